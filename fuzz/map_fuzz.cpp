// A level map as --map reads it. Accepted maps read back the same once written out again in the
// canonical form; refused ones name the level in one line.

#include <cstdint>
#include <string>

#include "fuzz/Oracle.h"
#include "game/run/LevelMap.h"

using game::LevelMap;

// Validates the input as level 7, then parses each cell and builds a second text from the numbers
// alone. That text must be accepted in turn, split into as many cells and give equal fields, so
// whatever the first spelling of a map was, its meaning survives the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string problem = LevelMap::validate(text, 7);
    if (!problem.empty()) {
        // The number has to match the level passed to validate above.
        fuzz::require(problem.rfind("level 7", 0) == 0, "a refusal names the level", problem);
        fuzz::require(problem.find('\n') == std::string::npos, "a refusal is one line", problem);
        return 0;
    }
    const auto cells = LevelMap::splitCells(text);
    fuzz::require(!cells.empty(), "an accepted map has cells", text);
    std::string canonical;
    std::vector<LevelMap::CellFields> parsed;
    for (const std::string& cell : cells) {
        LevelMap::CellFields fields{};
        // The limits 4 and 10 are exclusive, as the checks below show: field 0 runs from 0 to 3,
        // the others from 0 to 9.
        fuzz::require(LevelMap::parseCell(cell, 4, 10, fields).empty(),
                      "every cell of an accepted map parses", cell);
        fuzz::require(fields[0] >= 0 && fields[0] < 4, "terrain in range", cell);
        for (int i = 1; i < LevelMap::kFieldCount; ++i)
            fuzz::require(fields[size_t(i)] >= 0 && fields[size_t(i)] < 10, "track object in range", cell);
        parsed.push_back(fields);
        // Fields 0 to 8 are followed by a comma and field 9 by "-" and a newline, which closes the
        // cell.
        for (int i = 0; i < LevelMap::kFieldCount; ++i)
            canonical += std::to_string(fields[size_t(i)]) + (i < 9 ? "," : "-\n");
    }
    fuzz::require(LevelMap::validate(canonical, 7).empty(), "the canonical form is accepted", canonical);
    const auto again = LevelMap::splitCells(canonical);
    // The counts must agree before the loop, which indexes parsed by positions in again.
    fuzz::require(again.size() == parsed.size(), "the canonical form has the same cells", canonical);
    for (size_t i = 0; i < again.size(); ++i) {
        LevelMap::CellFields fields{};
        LevelMap::parseCell(again[i], 4, 10, fields);
        fuzz::require(fields == parsed[i], "the canonical form reads back the same", again[i]);
    }
    return 0;
}
