#pragma once

// The game's content: the build list of scenes (0 "Menu", 1..15 "Level1".."Level15",
// 16 "Congratulations"), the templates they use, generated textures and sounds, and the level maps.

#include <map>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace game {
class DailyLevels;
}

namespace content {

// Where the shipped data is, found at run time: the build's own place when it set one
// (TB_ASSETS_DIR, for a packager), else "assets" beside the executable (the build tree), else the
// install prefix's share/tumbleberry-rush/assets, else "assets" in the working directory.
std::string defaultAssetsDir();

struct ContentOptions {
    // Folder holding levels/levelN.txt.
    std::string assetsDir = defaultAssetsDir();
    // Map text by level number, replacing the shipped map (the --map option).
    std::map<int, std::string> mapOverrides;
    // The daily levels the session offers, made as the player opens them; none: the build list has
    // no daily scene.
    std::shared_ptr<game::DailyLevels> daily;
};

inline constexpr int kLevelCount = 15;
inline constexpr int kCongratulationsIndex = 16;
// After the campaign's scenes, so no level's "next" ever leads to it.
inline constexpr int kDailyIndex = 17;
inline constexpr char kDailySceneName[] = "Daily";

// Adds every scene of the game to the runtime's build list, in build order: the daily scene last,
// when the session offers the daily level.
void registerScenes(engine::Runtime& runtime, const ContentOptions& options);

// The map text of level N: the override if there is one, otherwise assets/levels/levelN.txt
// (empty when the file is missing).
std::string loadMapText(const ContentOptions& options, int level);

}  // namespace content
