#pragma once

#include <string>
#include <string_view>

namespace game {

// A decimal 32-bit integer with optional white space around it and an optional leading sign, as the
// saved files and the level maps write numbers. False (and `out` untouched) for anything else,
// including values that do not fit.
bool parseInt32(std::string_view text, int& out);

// A number saved alone in a file ("levels.jv", "texture.jv"): parseInt32 after a UTF-8 byte-order
// mark, which an editor may have put in front.
bool parseSavedNumber(std::string_view text, int& out);

// A number as the format "{0:0.0}" writes it: taken to seven significant digits, then to one decimal
// rounded half away from zero ("7.3" for 7.25, where printf would give "7.2"). Meant for values of
// everyday size, such as the shield's seconds left.
std::string formatOneDecimal(float value);

}  // namespace game
