#pragma once

// Internal invariants: a broken one is a fault in our own code, never in the player's input (bad
// input gets a message at the boundary). A debug build stops at the spot with the message, so the
// fault is seen where it happens; a release build writes the message to the log and the caller
// takes its safe way out.
//
//     if (!TB_CHECK(!inFrame_, "a scene loaded at once from inside a frame")) return;

#include <string_view>

namespace engine {

// A broken invariant: debug builds print the message and abort; release builds log it as an error
// and return false.
bool checkFailed(std::string_view message, const char* file, int line);

// True when `ok`. Otherwise as checkFailed. The test that holds stays in line: references check
// theirs every time they are followed.
inline bool checkInvariant(bool ok, std::string_view message, const char* file, int line) {
    return ok || checkFailed(message, file, line);
}

}  // namespace engine

#define TB_CHECK(condition, message) \
    (::engine::checkInvariant(bool(condition), (message), __FILE__, __LINE__))
