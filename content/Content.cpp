#include "content/Content.h"

#include <fstream>
#include <sstream>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace content {

void registerScenes(engine::Runtime& runtime, const ContentOptions& options) {
    // The builders keep their own copy: the options outlive the call, the scenes are rebuilt on
    // every load.
    runtime.addScene("Menu", [options](engine::Scene& scene) { buildMenuScene(scene, options); });
    for (int level = 1; level <= kLevelCount; ++level) {
        runtime.addScene("Level" + std::to_string(level),
                         [options, level](engine::Scene& scene) { buildLevelScene(scene, options, level); });
    }
    runtime.addScene("Congratulations",
                     [options](engine::Scene& scene) { buildCongratulationsScene(scene, options); });
}

std::string loadMapText(const ContentOptions& options, int level) {
    if (auto it = options.mapOverrides.find(level); it != options.mapOverrides.end()) return it->second;
    const std::string path = options.assetsDir + "/levels/level" + std::to_string(level) + ".txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::warning("map of level " + std::to_string(level) + " not found: " + path);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace content
