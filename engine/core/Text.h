#pragma once

// Text from outside the program (files, the command line, paths) on its way to a terminal or a JSON
// report, where raw control bytes or broken UTF-8 would do harm.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length of the well-formed UTF-8 sequence starting at `text[at]`, or 0 when none starts there
// (a stray continuation byte, an overlong form, a surrogate, a cut-off sequence).
size_t utf8SequenceLength(std::string_view text, size_t at);

// `text` with every control byte and every byte outside well-formed UTF-8 written as \xNN, so a
// line stays one line and the terminal is never sent escape sequences.
std::string printable(std::string_view text);

}  // namespace engine
