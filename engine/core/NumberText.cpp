#include "engine/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {

namespace portable {

namespace {

// A decimal d.ddd x 10^exponent: its digits without the point.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

template <class T>
bool readsBackAs(const Decimal& d, T value) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += "." + d.digits.substr(1);
    text += "e" + std::to_string(d.exponent);
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text.c_str(), nullptr) == value;
    else
        return std::strtod(text.c_str(), nullptr) == value;
}

void trimZeros(Decimal& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
}

// The decimal one unit of the last digit above or below `d`, at the same number of digits.
Decimal step(Decimal d, int direction) {
    std::string& s = d.digits;
    int i = int(s.size()) - 1;
    if (direction > 0) {
        while (i >= 0 && s[size_t(i)] == '9')
            s[size_t(i--)] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[size_t(i)];
        }
    } else {
        while (i >= 0 && s[size_t(i)] == '0')
            s[size_t(i--)] = '9';
        if (i < 0)
            return {};  // below zero: never a candidate
        --s[size_t(i)];
        if (s[0] == '0') {
            s.erase(s.begin());
            s.push_back('9');
            --d.exponent;
        }
    }
    return d;
}

// The decimal nearest to `value` with `precision` significant digits (printf rounds the exact value).
Decimal nearest(double magnitude, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    Decimal d;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

// Of the decimals that read back as the value, the one with the fewest digits, and of those the
// nearest. The nearest decimal at a precision can miss where the value's rounding interval is
// lopsided (just above a power of two) while its neighbour on the wide side reads back; no other
// decimal of that precision can then.
template <class T>
Decimal shortest(T magnitude) {
    const int maxDigits = std::numeric_limits<T>::max_digits10;
    Decimal found = nearest(double(magnitude), maxDigits);  // max_digits10 always reads back
    for (int precision = 1; precision < maxDigits; ++precision) {
        const Decimal d = nearest(double(magnitude), precision);
        if (readsBackAs(d, magnitude)) {
            found = d;
            break;
        }
        const Decimal up = step(d, 1), down = step(d, -1);
        if (readsBackAs(up, magnitude)) {
            found = up;
            break;
        }
        if (!down.digits.empty() && readsBackAs(down, magnitude)) {
            found = down;
            break;
        }
    }
    trimZeros(found);
    return found;
}

template <class T>
std::string format(T value) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value))
        return sign + "inf";
    if (value == 0)
        return sign + "0";
    const T magnitude = std::abs(value);
    const Decimal d = shortest(magnitude);
    const int n = int(d.digits.size());
    const int e = d.exponent;

    std::string scientific = d.digits.substr(0, 1);
    if (n > 1)
        scientific += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
    scientific += exponent;

    std::string fixed;
    if (e >= n - 1) {
        // A whole number is written out in full, digit for digit, as the standard library does.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", double(magnitude));
        fixed = buffer;
    } else if (e >= 0) {
        fixed = d.digits.substr(0, size_t(e + 1)) + "." + d.digits.substr(size_t(e + 1));
    } else {
        fixed = "0." + std::string(size_t(-e - 1), '0') + d.digits;
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string shortestText(double value) {
    return format(value);
}
std::string shortestText(float value) {
    return format(value);
}

bool parseNumberText(std::string_view text, double& value) {
    // strtod takes more than from_chars does: blanks, a '+', hexadecimal. Those are refused first.
    std::string_view body = text;
    if (!body.empty() && body.front() == '-')
        body.remove_prefix(1);
    if (body.empty())
        return false;
    const bool decimal =
        isDigit(body.front()) || (body.front() == '.' && body.size() > 1 && isDigit(body[1]));
    const bool word =
        body.front() == 'i' || body.front() == 'I' || body.front() == 'n' || body.front() == 'N';
    if (!decimal && !word)
        return false;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return false;
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return false;
    value = parsed;
    return true;
}

}  // namespace portable

namespace {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
constexpr bool kStandardFloatChars = true;
#else
constexpr bool kStandardFloatChars = false;
#endif

template <class T>
std::string standardText(T value) {
    if constexpr (kStandardFloatChars) {
        char buffer[64];
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (ec == std::errc())
            return std::string(buffer, ptr);
    }
    return portable::shortestText(value);
}

}  // namespace

std::string shortestText(double value) {
    return standardText(value);
}
std::string shortestText(float value) {
    return standardText(value);
}

bool parseNumberText(std::string_view text, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    double parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || ptr != end)
        return false;
    value = parsed;
    return true;
#else
    return portable::parseNumberText(text, value);
#endif
}

}  // namespace engine
