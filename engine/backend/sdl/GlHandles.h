/*
 * Wraps each kind of OpenGL name in one template whose destructor calls the matching delete
 * function. The make functions generate a name and hand it straight to its owner, so callers hold
 * no bare GLuint to forget; programs and shaders have no such helper and are wrapped from a name
 * already created.
 */
#pragma once

// Move-only owners of OpenGL names. Each is released while the context that made it is still
// current: the renderer owning them is destroyed before the window backend deletes the context.

#include "engine/backend/sdl/Gl.h"

#include <utility>

namespace engine::sdl {

template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    // Takes over the name: no second owner may hold it, or it would be deleted twice.
    explicit GlName(GLuint name) : name_(name) {}
    ~GlName() { reset(); }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        // Without this check a self-move would delete the very name it is meant to keep.
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset() {
        // Zero means no name: empty and moved-from owners release nothing.
        if (name_)
            Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace gldelete {
inline void buffer(GLuint n) {
    glDeleteBuffers(1, &n);
}
inline void vertexArray(GLuint n) {
    glDeleteVertexArrays(1, &n);
}
inline void texture(GLuint n) {
    glDeleteTextures(1, &n);
}
inline void program(GLuint n) {
    glDeleteProgram(n);
}
inline void shader(GLuint n) {
    glDeleteShader(n);
}
}  // namespace gldelete

using GlBuffer = GlName<gldelete::buffer>;
using GlVertexArray = GlName<gldelete::vertexArray>;
using GlTexture = GlName<gldelete::texture>;
using GlProgram = GlName<gldelete::program>;
using GlShader = GlName<gldelete::shader>;

inline GlBuffer makeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return GlBuffer(n);
}
inline GlVertexArray makeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return GlVertexArray(n);
}
inline GlTexture makeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return GlTexture(n);
}

}  // namespace engine::sdl
