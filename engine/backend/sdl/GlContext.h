#pragma once

// Which kind of GL context the window asks for. The desktop asks for OpenGL 3.3 core unless
// TUMBLEBERRY_GL=es (OpenGL ES 3.0, what phones and WebGL2 offer) is set, so the ES path is tried
// on any machine with Mesa; the browser always has ES 3.0.

#include <string>

namespace engine::sdl {

struct GlContextRequest {
    bool es = false;
    int major = 3, minor = 3;
    // "OpenGL 3.3" or "OpenGL ES 3.0", for messages.
    std::string name() const;
};

// From the environment's TUMBLEBERRY_GL: "es" for ES 3.0; unset, empty or "desktop" for 3.3 core.
// Anything else is a typo: false, with `error` naming it.
bool glContextRequest(const char* setting, GlContextRequest& request, std::string& error);

// The shaders' first line for a context whose GL_VERSION reads `version`.
const char* glslVersionLine(const char* version);

}  // namespace engine::sdl
