#pragma once

// The window backend as a module of its own: it carries the SDL, GL and sound libraries with it, so
// a headless run, which never loads it, maps none of them and starts without resolving their
// symbols. The module finds the engine in the executable that loads it.

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"

namespace engine::sdl {

using WindowBackendFactory = std::unique_ptr<engine::Backend> (*)(const WindowOptions&, std::string& error);

// The one symbol the module exports: its factory.
inline constexpr const char* kWindowModuleEntry = "tb_window_backend_factory";

// Loads the module from beside the running executable, or else from where the build put it, and
// makes the window backend with it. Null, with the reason in `error`, when either step fails. The
// module stays loaded for the rest of the process: the backend's code and the GL driver's live in it.
std::unique_ptr<engine::Backend> loadWindowBackend(const WindowOptions& options, std::string& error);

}  // namespace engine::sdl

extern "C" engine::sdl::WindowBackendFactory tb_window_backend_factory();
