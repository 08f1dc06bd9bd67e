/*
 * Chooses between desktop OpenGL and OpenGL ES, for the context to request and for the matching
 * first line of the shaders.
 */
#include "engine/backend/sdl/GlContext.h"

#include <cstring>

namespace engine::sdl {

std::string GlContextRequest::name() const {
    return std::string(es ? "OpenGL ES " : "OpenGL ") + std::to_string(major) + "." + std::to_string(minor);
}

bool glContextRequest(const char* setting, GlContextRequest& request, std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)setting;
    (void)error;
    request = {true, 3, 0};
    return true;
#else
    const std::string value = setting ? setting : "";
    if (value.empty() || value == "desktop") {
        request = {false, 3, 3};
        return true;
    }
    if (value == "es") {
        request = {true, 3, 0};
        return true;
    }
    // The comparison is exact, so "ES" ends up here too; request keeps the values it came with.
    error = "TUMBLEBERRY_GL=" + value + ": expected es or desktop";
    return false;
#endif
}

const char* glslVersionLine(const char* version) {
    // ES contexts, WebGL2 among them, name themselves "OpenGL ES ..." in GL_VERSION.
    const bool es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    // Goes by what the context reports, not by what was requested; a null version counts as
    // desktop.
    return es ? "#version 300 es\n" : "#version 330 core\n";
}

}  // namespace engine::sdl
