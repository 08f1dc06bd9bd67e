#pragma once

#include <string_view>

namespace game {

// A decimal 32-bit integer with optional white space around it and an optional leading sign, as the
// saved files and the level maps write numbers. False (and `out` untouched) for anything else,
// including values that do not fit.
bool parseInt32(std::string_view text, int& out);

}  // namespace game
