#include "content/Content.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Storage.h"
#include "game/run/MapTexts.h"

namespace content {

void registerScenes(engine::Runtime& runtime, const ContentOptions& options) {
    // Every map is read once, when a scene of its level first starts (a run reads the maps of the
    // levels it plays), and every level scene shares that one copy; the builders share one copy of
    // the rest of the options. Scenes are rebuilt on every load, so copies would add up.
    const game::MapTexts maps(size_t(kLevelCount) + 1, [sources = options](size_t level) {
        return level == 0 ? std::string() : loadMapText(sources, int(level));
    });
    auto rest = std::make_shared<ContentOptions>(options);
    rest->mapOverrides.clear();

    runtime.addScene("Menu", [rest](engine::Scene& scene) { buildMenuScene(scene, *rest); });
    for (int level = 1; level <= kLevelCount; ++level) {
        runtime.addScene("Level" + std::to_string(level), [rest, maps, level](engine::Scene& scene) {
            buildLevelScene(scene, *rest, maps, level);
        });
    }
    runtime.addScene("Congratulations",
                     [rest](engine::Scene& scene) { buildCongratulationsScene(scene, *rest); });
    if (options.daily)
        runtime.addScene(kDailySceneName, [rest](engine::Scene& scene) { buildDailyScene(scene, *rest); });
}

std::string defaultAssetsDir() {
#ifdef TB_ASSETS_DIR
    return TB_ASSETS_DIR;
#else
    namespace fs = std::filesystem;
    const std::string exe = engine::executableDirectory();
    if (!exe.empty()) {
        // The build's own folder first, and as plain text: the folder the system names is already in
        // its normal form, and every headless run starts by looking here.
        const std::string beside = exe + (exe.back() == '/' ? "assets" : "/assets");
        if (engine::isDirectory(beside + "/levels"))
            return beside;
        // Installed: the data under share/ beside the program's bin/.
        const fs::path installed = fs::path(exe) / ".." / "share" / "tumbleberry-rush" / "assets";
        std::error_code ec;
        if (fs::is_directory(installed / "levels", ec))
            return installed.lexically_normal().string();
    }
    return "assets";
#endif
}

std::string loadMapText(const ContentOptions& options, int level) {
    if (auto it = options.mapOverrides.find(level); it != options.mapOverrides.end())
        return it->second;
    const std::string path = options.assetsDir + "/levels/level" + std::to_string(level) + ".txt";
    // Read whole at once, rather than through a file stream and a string stream with their buffers and
    // locales: the first scene of every run reads its map.
    std::string why;
    std::optional<std::string> text = engine::Storage::readAll(path, engine::Storage::kReadLimit, &why);
    if (!text) {
        engine::Log::warning("map of level " + std::to_string(level) + " not found: " + path + " (" + why +
                             ")");
        return {};
    }
    return std::move(*text);
}

}  // namespace content
