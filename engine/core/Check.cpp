/*
 * Reports a broken invariant with its file and line, then aborts, or with NDEBUG defined logs it
 * and returns false.
 */
#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool checkFailed(std::string_view message, const char* file, int line) {
    const std::string where = std::string(file) + ":" + std::to_string(line);
#ifndef NDEBUG
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s: internal fault: %.*s\n", where.c_str(), int(message.size()), message.data());
    std::abort();
#else
    Log::error("internal fault at " + where + ": " + std::string(message));
    return false;
#endif
}

}  // namespace engine
