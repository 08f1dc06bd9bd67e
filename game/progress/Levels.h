#pragma once

// The highest unlocked level, kept in "levels.jv" as bare decimal digits ("1" at the first start).

#include <optional>
#include <string>

namespace engine {
class Platform;
class Storage;
}  // namespace engine

namespace game {

class Levels {
public:
    // Loads the unlocked level, creating the file with "1" when it is missing. A file that cannot be
    // read or does not parse counts as 1 and is moved aside by the storage (then "1" is saved); one
    // below 1 counts as 1 and stays (with a log line). A leading byte-order mark is skipped.
    void LoadLevels(const engine::Platform& platform);
    // 0 until the first successful load.
    int MaxAllowLevel() const { return maxAllowLevel; }
    // Kept for the callers that still name it; the unlock goes through the level completion.
    static void SaveLevels(int /*level*/) {}

    // The value stored in "levels.jv", at least 1; none when there is no file to read (missing, moved
    // aside as unreadable or not a number, or leading to what is no file).
    static std::optional<int> readSaved(engine::Storage& storage);

private:
    int maxAllowLevel = 0;
};

}  // namespace game
