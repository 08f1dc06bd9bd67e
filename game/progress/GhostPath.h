#pragma once

// The best run of a level as its ghost replays it: where across the track the berry was at every
// fixed step of running, in hundredths of a unit, kept in "ghostN.jv" beside the saves. Forward it
// needs nothing: the berry runs at the track's one speed, so the step number says how far along it
// is. As text, runs of the same value are written once with their count ("-100*240"): a level's path
// is a few kilobytes, where the session record of the same run would be hundreds.
//
//   tumbleberry ghost 1
//   level 15
//   map 8c2f0e1a44b1d3e9      a checksum of the map the run was played on
//   points 1699
//   steps 9301
//   path 0*611 -3 -9 ... -100*180 ...

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GhostPath {
    int level = 0;
    uint64_t mapCheck = 0;
    int points = 0;
    std::vector<int16_t> across;  // hundredths of a unit, one a fixed step of running

    static constexpr int kDaily = 0;         // the level number of the daily level's ghost
    static std::string fileName(int level);  // "ghost3.jv", the daily's "ghost-daily.jv"
    // A checksum of a map text, so a ghost of another map is never shown on this one.
    static uint64_t checkOf(std::string_view mapText);
    // Hundredths of a unit, as the path keeps them.
    static int16_t quantise(float x);

    std::string text() const;
    // None, with the first problem in `why`, when the text is not a ghost.
    static std::optional<GhostPath> parse(std::string_view text, std::string& why);
};

}  // namespace game
