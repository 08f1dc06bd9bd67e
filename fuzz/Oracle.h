#pragma once

// What every fuzz target checks beyond "no crash": a broken promise stops the run with the input
// that broke it, as a crash would.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline void require(bool holds, const char* promise, std::string_view detail = {}) {
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s: %.*s\n", promise, int(detail.size()), detail.data());
    std::abort();
}

// A message meant for one line of a terminal or a log.
inline bool oneLine(std::string_view message) {
    return !message.empty() && message.find('\n') == std::string_view::npos;
}

}  // namespace fuzz
