#include "game/progress/Levels.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/progress/Parse.h"

namespace game {

void Levels::LoadLevels(const std::string& dataDir) {
    try {
        const std::string path = dataDir + "/levels.jv";
        if (!engine::Storage::exists(path)) {
            maxAllowLevel = 1;
            if (!engine::Storage::writeAll(path, "1")) throw std::runtime_error("cannot write " + path);
            return;
        }
        const std::optional<std::string> text = engine::Storage::readAll(path);
        if (!text) throw std::runtime_error("cannot read " + path);
        int level = 0;
        maxAllowLevel = parseInt32(*text, level) ? level : 1;
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("LoadLevels: ") + e.what());
    }
}

void Levels::LoadLevels(const engine::Platform& platform) {
    if (!platform.hasStorage()) return;
    const std::string path = platform.persistentDataPath() + "/levels.jv";
    if (!platform.storageWritable() && !engine::Storage::exists(path)) {
        // Nothing to read and nowhere to write: play with the first level open.
        maxAllowLevel = 1;
        return;
    }
    LoadLevels(platform.persistentDataPath());
}

int Levels::readSaved(const std::string& dataDir) {
    const std::string path = dataDir + "/levels.jv";
    if (!engine::Storage::exists(path)) return 1;
    const std::optional<std::string> text = engine::Storage::readAll(path);
    if (!text) throw std::runtime_error("cannot read " + path);
    int level = 1;
    return parseInt32(*text, level) ? level : 1;
}

}  // namespace game
