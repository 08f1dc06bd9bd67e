#pragma once

// A day of the proleptic Gregorian calendar, as the player's clock names it. The daily level is made
// from it, so the arithmetic is plain integers: the same date gives the same day number on every
// platform and in every build.

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // "YYYY-MM-DD" with a real day of a year from 1970 to 9999; nothing for anything else.
    static std::optional<CalendarDate> parse(std::string_view text);
    // The date of day `days` counted from 1970-01-01 (day 0).
    static CalendarDate fromDays(long days);
    // The player's local date now.
    static CalendarDate today();

    long days() const;
    // 0 Monday .. 6 Sunday.
    int weekday() const;
    std::string text() const;  // "YYYY-MM-DD"

    bool operator==(const CalendarDate&) const = default;
};

}  // namespace game
