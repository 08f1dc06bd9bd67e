#pragma once

// The scene builders of the build list. Each fills an empty scene with its objects; the runtime sets
// the behaviours up once the build is over.

#include "content/Content.h"
#include "game/run/MapTexts.h"

namespace engine {
class Scene;
}

namespace content {

void buildMenuScene(engine::Scene& scene, const ContentOptions& options);
// "Level1".."Level15": the track, the character, the HUD and the win panel of level `level`.
// `maps` holds every level's map text, shared by all the level scenes.
void buildLevelScene(engine::Scene& scene, const ContentOptions& options, const game::MapTexts& maps,
                     int level);
// "Daily": a level scene running the daily level opened last (options.daily), in the looks of its
// group of levels; it unlocks nothing and its win panel has no way on.
void buildDailyScene(engine::Scene& scene, const ContentOptions& options);
void buildCongratulationsScene(engine::Scene& scene, const ContentOptions& options);

}  // namespace content
