#include "game/progress/Levels.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Platform.h"
#include "game/progress/Parse.h"

namespace game {

namespace {
constexpr const char* kLevelsFile = "levels.jv";
}  // namespace

void Levels::LoadLevels(const engine::Platform& platform) {
    engine::Storage* storage = platform.storage();
    if (!storage)
        return;
    const std::optional<int> saved = readSaved(*storage);
    maxAllowLevel = saved.value_or(1);
    // As at the first start; the storage skips a file that cannot be saved and says why once.
    if (!saved)
        storage->save(kLevelsFile, "1");
}

std::optional<int> Levels::readSaved(engine::Storage& storage) {
    const std::optional<std::string> text = storage.load(kLevelsFile);
    if (!text)
        return std::nullopt;
    int level = 1;
    if (!parseSavedNumber(*text, level)) {
        // Read as the first level, as always; kept aside so the next unlock cannot write over it.
        storage.moveAside(kLevelsFile,
                          "'" + engine::printable(text->substr(0, 40)) + "' is not a level number");
        return std::nullopt;
    }
    if (level < 1) {
        // Level1 is always open; a hand-edited 0 or less would lock every level without a word.
        engine::Log::warning(storage.pathOf(kLevelsFile) + " holds " + std::to_string(level) +
                             ", below the first level; using 1");
        return 1;
    }
    return level;
}

}  // namespace game
