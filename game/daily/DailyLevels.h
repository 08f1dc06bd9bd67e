#pragma once

// The daily levels a session offers. The level of a date is made the first time the player opens
// the daily level on that date (the DAILY button, or a start straight into it), by the front end's
// maker, which proves the date's candidate maps; it is kept for the rest of the session, and the
// daily scene plays the one opened last. So a game left open past midnight offers the new day's
// level, while a death or a replay of the level in play keeps its map.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/daily/CalendarDate.h"
#include "game/run/MapTexts.h"

namespace game {

class DailyLevels {
public:
    struct Level {
        std::string date;  // "YYYY-MM-DD": whose best the level keeps; empty: none
        int group = 0;     // the group of levels whose looks it takes
        MapTexts map;      // the one map, element 0
    };
    // The level of a date, or nothing when none can be made.
    using Maker = std::function<std::optional<Level>(const CalendarDate& date)>;

    explicit DailyLevels(Maker maker) : maker_(std::move(maker)) {}

    // The level of `date`, made now unless it was before; from now on the one the daily scene
    // plays. Null when none can be made (the one in play stays).
    const Level* open(const CalendarDate& date);
    // The level opened last; null before the first.
    const Level* current() const { return current_ ? &made_[*current_].second : nullptr; }

private:
    Maker maker_;
    std::vector<std::pair<CalendarDate, Level>> made_;  // a day each: a few a session
    std::optional<size_t> current_;
};

}  // namespace game
