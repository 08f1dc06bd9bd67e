#pragma once

// The scene builders of the build list. Each fills an empty scene with its objects; the runtime sets
// the behaviours up once the build is over.

#include "content/Content.h"

namespace engine {
class Scene;
}

namespace content {

void buildMenuScene(engine::Scene& scene, const ContentOptions& options);
// "Level1".."Level15": the track, the character, the HUD and the win panel of level `level`.
void buildLevelScene(engine::Scene& scene, const ContentOptions& options, int level);
void buildCongratulationsScene(engine::Scene& scene, const ContentOptions& options);

}  // namespace content
