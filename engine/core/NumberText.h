#pragma once

// Numbers as text, the same on every platform: the report and the log must read alike in a window,
// headless and in the browser. The browser's standard library has no floating-point to_chars or
// from_chars, so there these fall back on our own exact routines; elsewhere they are the standard's.

#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as the same value, written as std::to_chars writes it with no
// format given: fixed or scientific, whichever is shorter, fixed on a tie; "inf", "-inf", "nan".
std::string shortestText(double value);
std::string shortestText(float value);

// The whole of `text` as a decimal number in from_chars' general form (no leading '+' or blanks, no
// hexadecimal). False, leaving `value` alone, when it is not one or is out of range.
bool parseNumberText(std::string_view text, double& value);

namespace portable {
// The fallbacks themselves, built everywhere so they are tested against the standard library.
std::string shortestText(double value);
std::string shortestText(float value);
bool parseNumberText(std::string_view text, double& value);
}  // namespace portable

}  // namespace engine
