#pragma once

// The system's GL driver, loaded on a thread of its own while SDL starts. Loading it (Mesa's driver
// and the LLVM it links) is a fifth of the time to the first frame, and SDL would load it only when
// the window is made, after SDL_Init; the dynamic loader takes one library at a time, so the thread
// is started once the window module is in, and the GL library finds the driver already there.

#include <string>
#include <thread>
#include <vector>

#ifndef __EMSCRIPTEN__
namespace engine::sdl {

// Where the driver may be, in the order the GL library looks: each folder of LIBGL_DRIVERS_PATH
// (`searchPath`, colon-separated), then the system's own folder (`builtIn`, empty when unknown).
std::vector<std::string> glDriverCandidates(const char* searchPath, const std::string& builtIn);

// The first candidate that exists; empty when there is none, or where the GL is not a driver loaded
// from a file.
std::string glDriverFile();

// Starts loading `file` (nothing for an empty name). Joining the thread is never needed for the
// window: the GL library's own loading waits for it.
std::jthread preloadGlDriver(const std::string& file);

}  // namespace engine::sdl
#endif
