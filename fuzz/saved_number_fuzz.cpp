// levels.jv and texture.jv: a number alone in a file. Checked against a plain reference reading of
// the same rules (an optional byte-order mark, white space around, one sign, decimal digits that
// fit 32 bits), and what is read writes back as the same number.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Oracle.h"
#include "game/progress/Parse.h"

namespace {

bool reference(std::string_view text, int& out) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    long double value = 0;  // wide enough for any digit count's first overflow
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > 2147483648.0L)
            return false;
    }
    if (negative)
        value = -value;
    if (value > 2147483647.0L)
        return false;
    out = int(value);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int got = 12345, want = 12345;
    const bool ok = game::parseSavedNumber(text, got);
    fuzz::require(ok == reference(text, want), "accepts what the rules accept", text);
    if (!ok) {
        fuzz::require(got == 12345, "a refused text leaves the value alone", text);
        return 0;
    }
    fuzz::require(got == want, "reads the number the rules read", text);
    int again = 0;
    fuzz::require(game::parseSavedNumber(std::to_string(got), again) && again == got, "writes back the same",
                  text);
    return 0;
}
