/*
 * Converts dates to a count of days from 1970-01-01 and back in whole-number arithmetic, and takes
 * the weekday from that count.
 */
#include "game/daily/CalendarDate.h"

namespace game {

std::optional<CalendarDate> CalendarDate::parse(std::string_view text) {
    const std::optional<engine::LocalDate> date = engine::LocalDate::parse(text);
    return date ? std::optional<CalendarDate>(CalendarDate(*date)) : std::nullopt;
}

// The civil-from-days and days-from-civil conversions by eras of 400 years, whose calendar repeats.
long CalendarDate::days() const {
    // Years start in March here, so a leap day comes last. For 1970-01-01, y is 1969, era 4,
    // yearOfEra 369, dayOfYear 306 and dayOfEra 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    const long y = long(year) - (month <= 2 ? 1 : 0);
    const long era = y / 400;
    const long yearOfEra = y - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::fromDays(long days) {
    const long z = days + 719468;
    const long era = z / 146097;
    const long dayOfEra = z - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    CalendarDate d;
    d.day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    d.month = int(mp < 10 ? mp + 3 : mp - 9);
    d.year = int(yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

int CalendarDate::weekday() const {
    // 1970-01-01 was a Thursday.
    return int(((days() % 7) + 7 + 3) % 7);
}

}  // namespace game
