#pragma once

// The level map format: cells separated by "-", each cell ten comma-separated decimal fields (the
// ground model, then a 3 x 3 grid of track objects row by row, 0 for an empty place). Line feeds are
// removed first; pieces that are empty or white space only are dropped, so maps with Windows line
// ends read like the others. The track builder and the content checks share these routines.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelMap {
    static constexpr int kFieldCount = 10;
    using CellFields = std::array<int, kFieldCount>;

    // "" when every cell is well-formed, otherwise the first problem, naming the level and the
    // 1-based cell: "level 3, cell 12: field 4 is not a number". A map of no cells is refused.
    static std::string validate(const std::string& text, int level, int terrainCount = 4,
                                int enemyCount = 10);

    // The cell entries of a map text, in track order.
    static std::vector<std::string> splitCells(const std::string& text);
    // The fields of one cell entry (empty and blank pieces dropped), as written.
    static std::vector<std::string> splitFields(const std::string& entry);
    // Parses one entry into `out`; "" when it is well-formed, otherwise the problem ("field 4 is not
    // a number", "9 fields instead of 10", "terrain index 7 is outside 0..3"). Fields after the tenth
    // are ignored, and `note` (when given) then says so.
    static std::string parseCell(const std::string& entry, int terrainCount, int enemyCount, CellFields& out,
                                 std::string* note = nullptr);

    // The level number of a scene name: every "Level" removed, the rest parsed ("Level3" -> 3).
    static bool levelNumberOf(const std::string& sceneName, int& out);
};

}  // namespace game
