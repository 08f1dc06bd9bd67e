/*
 * Converts between text and numbers without exceptions: the parsers report failure by returning
 * false, and the formatter rounds in integers, working from the decimal digits that snprintf
 * produces.
 */
#include "game/progress/Parse.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

bool parseInt32(std::string_view text, int& out) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    // Digits only: a stray character anywhere makes the whole text no number, as the readers expect.
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // One above INT32_MAX is let through because "-2147483648" needs it before negation; the
        // range check below still rejects it without the minus. Stopping here also keeps a long
        // run of digits from overflowing 64 bits.
        if (value > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    out = int(value);
    return true;
}

bool parseSavedNumber(std::string_view text, int& out) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return parseInt32(text, out);
}

std::string formatOneDecimal(float value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.6e", double(value));  // "-d.dddddde+XX"
    const bool negative = digits[0] == '-';
    const char* p = digits + (negative ? 1 : 0);
    if (p[0] < '0' || p[0] > '9')
        return digits;  // inf, nan
    long long mantissa = p[0] - '0';
    // Starts at 2 to skip the decimal point, gathering seven digits in all.
    for (int i = 2; i < 8; ++i)
        mantissa = mantissa * 10 + (p[i] - '0');
    const int exponent = std::atoi(p + 9);
    // tenths = mantissa x 10^shift, rounded half away from zero; a value below 0.01 gives 0.
    const int shift = exponent - 5;
    long long tenths = 0;
    if (shift >= 0) {
        tenths = mantissa;
        // Seven digits times 10^11 stay below 10^18, so the cap keeps the product within 64 bits.
        for (int e = 0; e < shift && e < 11; ++e)
            tenths *= 10;
    } else if (shift >= -7) {
        long long divisor = 1;
        for (int e = shift; e < 0; ++e)
            divisor *= 10;
        // Adding half the divisor rounds halves up: 7.25 has mantissa 7250000 and shift -5, so
        // 7300000 / 100000 gives 73, written "7.3".
        tenths = (mantissa + divisor / 2) / divisor;
    }
    // A negative value that rounds to zero loses its sign: -0.04 gives "0.0".
    const std::string sign = negative && tenths != 0 ? "-" : "";
    return sign + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace game
