#pragma once

// Internal invariants: a broken one is a fault in our own code, never in the player's input (bad
// input gets a message at the boundary). A debug build stops at the spot with the message, so the
// fault is seen where it happens; a release build writes the message to the log and the caller
// takes its safe way out.
//
//     if (!TB_CHECK(!inFrame_, "a scene loaded at once from inside a frame")) return;

#include <string_view>

namespace engine {

// True when `ok`. Otherwise: debug builds print the message and abort; release builds log it as an
// error and return false.
bool checkInvariant(bool ok, std::string_view message, const char* file, int line);

}  // namespace engine

#define TB_CHECK(condition, message) \
    (::engine::checkInvariant(bool(condition), (message), __FILE__, __LINE__))
