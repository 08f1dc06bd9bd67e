/*
 * Loads the unlocked level into a static value shared by the whole program. The platform overload
 * settles the cases without usable storage and passes the rest to the directory overload, which
 * creates a missing file or calls readSaved. Exceptions from either step end there as a log
 * warning.
 */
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
            // Set before the write, so the first level is open even when the file cannot be
            // created.
            maxAllowLevel = 1;
            if (!engine::Storage::writeAll(path, "1"))
                throw std::runtime_error("cannot write " + path);
            return;
        }
        maxAllowLevel = readSaved(dataDir);
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("LoadLevels: ") + e.what());
    }
}

void Levels::LoadLevels(const engine::Platform& platform) {
    if (!platform.hasStorage())
        return;
    const std::string path = platform.persistentDataPath() + "/levels.jv";
    // Read-only storage that already holds the file goes on to the normal load, which then has no
    // need to write.
    if (!platform.storageWritable() && !engine::Storage::exists(path)) {
        // Nothing to read and nowhere to write: play with the first level open.
        maxAllowLevel = 1;
        return;
    }
    LoadLevels(platform.persistentDataPath());
}

int Levels::readSaved(const std::string& dataDir) {
    const std::string path = dataDir + "/levels.jv";
    if (!engine::Storage::exists(path))
        return 1;
    std::string why;
    const std::optional<std::string> text = engine::Storage::readAll(path, engine::Storage::kReadLimit, &why);
    if (!text)
        throw std::runtime_error("cannot read " + path + ": " + why);
    int level = 1;
    // Text such as "abc" or an empty file ends here as level 1, without a log line.
    if (!parseSavedNumber(*text, level))
        return 1;
    if (level < 1) {
        // Level1 is always open; a hand-edited 0 or less would lock every level without a word.
        engine::Log::warning(path + " holds " + std::to_string(level) + ", below the first level; using 1");
        return 1;
    }
    return level;
}

}  // namespace game
