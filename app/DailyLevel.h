#pragma once

// The daily level as the game offers it: the date's candidate maps are played headless by the
// built-in player (the one --autoplay runs) from fresh saves, each a whole session of its own, and
// the first that it finishes with energy to spare is the day's. About ten milliseconds a candidate;
// everything is deterministic, so a date always gives the same map. Should none pass, the day gets
// the first shipped level of its group, which is known to be finishable.

#include <string>
#include <vector>

#include "game/daily/CalendarDate.h"

namespace app {

// Energy the built-in player must still have at the finish for a map to count as proven: a margin
// for a person, who plays less exactly than it does.
inline constexpr int kDailyEnergyMargin = 5;

struct DailyLevel {
    game::CalendarDate date;
    int group = 0;       // the group of levels whose rules made it
    int candidate = -1;  // the proven candidate; -1 when none was (the map is then a shipped one)
    std::string map;
    int cells = 0;
    // The built-in player's run of `map`.
    bool finished = false;
    int points = 0;
    int energy = 0;
    double seconds = 0;
    int tries = 0;  // candidates played

    bool proven() const { return candidate >= 0; }
};

// `shippedMaps`: level N's shipped map text at element N.
DailyLevel proveDailyLevel(const game::CalendarDate& date, const std::vector<std::string>& shippedMaps);

// One line for the log: the date, which candidate was proven and what the built-in player made of it.
std::string dailySummary(const DailyLevel& daily);

// The shipped maps from the assets folder, element N for level N (the rules' source).
std::vector<std::string> shippedLevelMaps();

}  // namespace app
