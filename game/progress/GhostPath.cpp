/*
 * Turns a recorded run into a compact text and back. A position is made a whole number by
 * `quantise`, `text` folds equal neighbours into counted runs, and `parse` unfolds them, checking
 * each header line before it touches the path. The limits in `parse` match what `quantise` can
 * produce, so changing one means changing the other. `mapCheck` is only carried here; comparing it
 * with `checkOf` of the current map is up to the caller.
 */
#include "game/progress/GhostPath.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

constexpr std::string_view kFirstLine = "tumbleberry ghost 1";
// Longer than any level could run; a path past it is a damaged file, not a run.
constexpr long kMostSteps = 1'000'000;

// True only when the entire text is one decimal integer: no spaces, no plus sign, nothing
// trailing. On "12x" it returns false although `out` has already become 12, so callers must not
// use `out` after a failure.
bool whole(std::string_view text, long long& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// The value after `key ` on a line of its own, or none.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
    // The `<=` also refuses a key with nothing after it, and the space check keeps "levels 3" from
    // passing as "level".
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

}  // namespace

std::string GhostPath::fileName(int level) {
    return level == kDaily ? "ghost-daily.jv" : "ghost" + std::to_string(level) + ".jv";
}

// 64-bit FNV-1a over the raw bytes; the multiplication wraps by design. Bytes are taken as
// unsigned so that those above 127 hash alike on every platform. Any change here, or in the map
// text's line ends, makes stored ghosts stop matching their maps.
uint64_t GhostPath::checkOf(std::string_view mapText) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : mapText) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Rounds to the nearest hundredth and clamps to -300..300, so 1.234 gives 123 and 7.5 gives 300.
// The clamp comes before the cast, which keeps the value within 16 bits.
int16_t GhostPath::quantise(float x) {
    // A lane is a unit wide; a berry far off the track is still written as a number that reads back.
    return int16_t(std::lround(std::fmax(-300.0f, std::fmin(300.0f, x * 100.0f))));
}

std::string GhostPath::text() const {
    char check[24];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(mapCheck));
    std::string out = std::string(kFirstLine) + "\nlevel " + std::to_string(level) + "\nmap " + check +
                      "\npoints " + std::to_string(points) + "\nsteps " + std::to_string(across.size()) +
                      "\npath";
    // Each pass writes one run and jumps past it: 0, 0, 0, -3 becomes " 0*3 -3". A run of one gets
    // no count. With no steps the line is just "path", which still reads back.
    for (size_t i = 0; i < across.size();) {
        size_t run = 1;
        while (i + run < across.size() && across[i + run] == across[i])
            ++run;
        out += " " + std::to_string(across[i]);
        if (run > 1)
            out += "*" + std::to_string(run);
        i += run;
    }
    return out + "\n";
}

std::optional<GhostPath> GhostPath::parse(std::string_view text, std::string& why) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    // Six lines are required; any after the sixth are ignored.
    if (lines.size() < 6 || lines[0] != kFirstLine) {
        why = "not a ghost of this game";
        return std::nullopt;
    }
    GhostPath ghost;
    long long level = 0, points = 0, steps = 0;
    const auto levelText = valueOf(lines[1], "level");
    const auto map = valueOf(lines[2], "map");
    const auto pointsText = valueOf(lines[3], "points");
    const auto stepsText = valueOf(lines[4], "steps");
    if (!levelText || !whole(*levelText, level) || level < 0 || level > 1000) {
        why = "line 2 is not its level";
        return std::nullopt;
    }
    // Exactly 16 hex digits, as `text` pads them with zeros; the pointer check refuses a value
    // that stops early at some other character.
    if (!map || map->size() != 16 ||
        std::from_chars(map->data(), map->data() + 16, ghost.mapCheck, 16).ptr != map->data() + 16) {
        why = "line 3 is not its map's checksum";
        return std::nullopt;
    }
    if (!pointsText || !whole(*pointsText, points) || points < 0 || points > INT32_MAX) {
        why = "line 4 is not its points";
        return std::nullopt;
    }
    // This bound also limits the memory reserved below, since the count comes from the file.
    if (!stepsText || !whole(*stepsText, steps) || steps < 0 || steps > kMostSteps) {
        why = "line 5 is not its number of steps";
        return std::nullopt;
    }
    std::string_view path = lines[5];
    if (path.substr(0, 4) != "path") {
        why = "line 6 is not its path";
        return std::nullopt;
    }
    path.remove_prefix(4);
    ghost.across.reserve(size_t(steps));
    size_t at = 0;
    while (at < path.size()) {
        while (at < path.size() && path[at] == ' ')
            ++at;
        if (at == path.size())
            break;
        size_t end = path.find(' ', at);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view word = path.substr(at, end - at);
        at = end;
        const size_t star = word.find('*');
        long long value = 0, run = 1;
        // Without a star, `substr(0, npos)` is the whole word and the run stays 1. The run is
        // measured against the steps still to fill before anything is inserted, so "5*999999999"
        // fails rather than growing the vector.
        if (!whole(word.substr(0, star), value) || value < -300 || value > 300 ||
            (star != std::string_view::npos && (!whole(word.substr(star + 1), run) || run < 1)) ||
            run > steps - (long long)(ghost.across.size())) {
            why = "the path does not read at '" + std::string(word.substr(0, 20)) + "'";
            return std::nullopt;
        }
        ghost.across.insert(ghost.across.end(), size_t(run), int16_t(value));
    }
    // Too many steps were already refused in the loop, so this catches a path that ends early.
    if ((long long)(ghost.across.size()) != steps) {
        why = "the path has " + std::to_string(ghost.across.size()) + " steps, not " + std::to_string(steps);
        return std::nullopt;
    }
    ghost.level = int(level);
    ghost.points = int(points);
    return ghost;
}

}  // namespace game
