#pragma once

// A day of the calendar as the device's clock names it in the player's time zone: what a game that
// changes with the day (its daily level) asks the platform for, and what scripts and records say.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // "YYYY-MM-DD" with a real day of a year from 1970 to 9999; nothing for anything else.
    static std::optional<LocalDate> parse(std::string_view text);
    // The device clock's date now, in the local time zone (1970-01-01 should the system not say).
    static LocalDate now();

    std::string text() const;  // "YYYY-MM-DD"

    bool operator==(const LocalDate&) const = default;
};

}  // namespace engine
