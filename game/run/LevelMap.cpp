#include "game/run/LevelMap.h"

#include <algorithm>

#include "game/progress/Parse.h"

namespace game {

namespace {

bool blank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f')
            return false;
    return true;
}

std::vector<std::string> splitAt(std::string_view text, char separator) {
    // Counted first: a map is split into every cell of its level at the start of each run, and a
    // list grown one cell at a time moved each cell's text again at every doubling.
    std::vector<std::string> out;
    out.reserve(size_t(std::count(text.begin(), text.end(), separator)) + 1);
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(separator, begin);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(begin, end - begin);
        // A carriage return left alone by a line end is no cell and no field.
        if (!blank(piece))
            out.emplace_back(piece);
        begin = end + 1;
    }
    return out;
}

}  // namespace

std::vector<std::string> LevelMap::splitCells(const std::string& text) {
    // Line feeds are left out of each cell as it is split off, which is what leaving them out of the
    // whole text first gives (no line feed is a "-"), without copying the map a character at a time.
    std::vector<std::string> out;
    out.reserve(size_t(std::count(text.begin(), text.end(), '-')) + 1);
    const std::string_view all(text);
    size_t begin = 0;
    while (begin <= all.size()) {
        size_t end = all.find('-', begin);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view piece = all.substr(begin, end - begin);
        begin = end + 1;
        if (blank(piece))
            continue;
        // A map's cells come one a line: a line feed at either end of a cell, none inside it.
        while (!piece.empty() && piece.front() == '\n')
            piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == '\n')
            piece.remove_suffix(1);
        if (piece.find('\n') == std::string_view::npos) {
            out.emplace_back(piece);
            continue;
        }
        std::string cell;
        cell.reserve(piece.size());
        for (char c : piece)
            if (c != '\n')
                cell.push_back(c);
        out.push_back(std::move(cell));
    }
    return out;
}

std::vector<std::string> LevelMap::splitFields(const std::string& entry) {
    return splitAt(entry, ',');
}

std::string LevelMap::parseCell(const std::string& entry, int terrainCount, int enemyCount, CellFields& out,
                                std::string* note) {
    const std::vector<std::string> fields = splitFields(entry);
    CellFields parsed{};
    // Numbers first, then the count, so the message points at the field a person would look for.
    for (size_t i = 0; i < fields.size() && i < size_t(kFieldCount); ++i)
        if (!parseInt32(fields[i], parsed[i]))
            return "field " + std::to_string(i) + " is not a number";
    // Fields 0..9 make the cell; any after them mean nothing to the track and are passed over.
    if (fields.size() < size_t(kFieldCount))
        return std::to_string(fields.size()) + " fields instead of " + std::to_string(kFieldCount);
    if (note && fields.size() > size_t(kFieldCount))
        *note = std::to_string(fields.size()) + " fields, the ones after the tenth are ignored";
    if (parsed[0] < 0 || parsed[0] >= terrainCount)
        return "terrain index " + std::to_string(parsed[0]) + " is outside 0.." +
               std::to_string(terrainCount - 1);
    for (int i = 1; i < kFieldCount; ++i)
        if (parsed[size_t(i)] < 0 || parsed[size_t(i)] >= enemyCount)
            return "field " + std::to_string(i) + ": track object index " +
                   std::to_string(parsed[size_t(i)]) + " is outside 0.." + std::to_string(enemyCount - 1);
    out = parsed;
    return {};
}

std::string LevelMap::validate(const std::string& text, int level, int terrainCount, int enemyCount) {
    const std::vector<std::string> cells = splitCells(text);
    // No cell would finish the level at its first step and unlock the next one for nothing.
    if (cells.empty())
        return "level " + std::to_string(level) + ": the map has no cells";
    for (size_t i = 0; i < cells.size(); ++i) {
        CellFields fields;
        const std::string problem = parseCell(cells[i], terrainCount, enemyCount, fields);
        if (!problem.empty())
            return "level " + std::to_string(level) + ", cell " + std::to_string(i + 1) + ": " + problem;
    }
    return {};
}

bool LevelMap::levelNumberOf(const std::string& sceneName, int& out) {
    // One pass, as a plain replace would do it: the pieces left around an occurrence are not rescanned.
    std::string rest;
    size_t from = 0;
    for (size_t at = sceneName.find("Level"); at != std::string::npos; at = sceneName.find("Level", from)) {
        rest.append(sceneName, from, at - from);
        from = at + 5;
    }
    rest.append(sceneName, from, std::string::npos);
    return parseInt32(rest, out);
}

}  // namespace game
