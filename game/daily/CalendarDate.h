#pragma once

// A day of the proleptic Gregorian calendar, as the player's clock names it (the platform's local
// date), with the arithmetic the daily level is made of: plain integers, so the same date gives the
// same day number on every platform and in every build.

#include <optional>
#include <string_view>

#include "engine/platform/LocalDate.h"

namespace game {

struct CalendarDate : engine::LocalDate {
    CalendarDate() = default;
    explicit CalendarDate(const engine::LocalDate& date) : engine::LocalDate(date) {}

    // "YYYY-MM-DD" with a real day of a year from 1970 to 9999; nothing for anything else.
    static std::optional<CalendarDate> parse(std::string_view text);
    // The date of day `days` counted from 1970-01-01 (day 0).
    static CalendarDate fromDays(long days);

    long days() const;
    // 0 Monday .. 6 Sunday.
    int weekday() const;

    bool operator==(const CalendarDate&) const = default;
};

}  // namespace game
