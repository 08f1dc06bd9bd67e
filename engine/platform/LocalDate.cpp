/*
 * Converts calendar dates to and from fixed ten-character text and reads the current one from the
 * system clock; parsing relies on the helpers for digits, month lengths and leap years.
 */
#include "engine/platform/LocalDate.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

bool digits(std::string_view text, int& out) {
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    return !text.empty();
}

}  // namespace

std::optional<LocalDate> LocalDate::parse(std::string_view text) {
    LocalDate d;
    // The length test comes first, so the indexing and the substr calls stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(text.substr(0, 4), d.year) ||
        !digits(text.substr(5, 2), d.month) || !digits(text.substr(8, 2), d.day))
        return std::nullopt;
    // The month's range is checked before daysInMonth uses it as an index; 2023-02-29 fails here,
    // as 29 exceeds 28.
    if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

LocalDate LocalDate::now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return {};
    LocalDate d;
    // The tm fields count years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    return d;
}

std::string LocalDate::text() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

}  // namespace engine
