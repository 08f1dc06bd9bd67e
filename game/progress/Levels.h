#pragma once

// The highest unlocked level, kept in "levels.jv" as bare decimal digits ("1" at the first start).

#include <string>

namespace engine {
class Platform;
}

namespace game {

class Levels {
public:
    // Loads the unlocked level, creating the file with "1" when it is missing. A file that does not
    // parse counts as 1 and is left as it is, as does one below 1 (with a log line); one that cannot
    // be read leaves the value as it was. A leading byte-order mark is skipped.
    void LoadLevels(const engine::Platform& platform);
    void LoadLevels(const std::string& dataDir);
    // 0 until the first successful load.
    int MaxAllowLevel() const { return maxAllowLevel; }
    // Kept for the callers that still name it; the unlock goes through the level completion.
    static void SaveLevels(int /*level*/) {}

    // The value stored in "levels.jv": 1 when the file is missing, does not parse or holds less. Throws
    // std::runtime_error when the file is there but cannot be read, so nobody overwrites it blind.
    static int readSaved(const std::string& dataDir);

private:
    int maxAllowLevel = 0;
};

}  // namespace game
