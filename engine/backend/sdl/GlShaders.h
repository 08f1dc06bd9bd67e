#pragma once

// The renderer's programs: lit, fogged, instanced meshes for the 3D pass, tinted quads of colour or
// of coverage for the 2D pass, and the sky's gradient on the 2D pass's vertices.

#include <string>
#include <vector>

#include "engine/backend/sdl/GlHandles.h"

namespace engine::sdl {

// An empty program, with `error` set, when a shader does not compile or the pair does not link.
GlProgram buildMeshProgram(std::string& error);
GlProgram buildUiProgram(std::string& error);
GlProgram buildUiMaskProgram(std::string& error);
GlProgram buildSkyProgram(std::string& error);

// Every shader body without its version line, for the tests that hold them to GLSL ES 3.00 as well.
struct ShaderSource {
    const char* name;
    bool vertex;  // else a fragment shader
    const char* body;
};
std::vector<ShaderSource> shaderSources();

}  // namespace engine::sdl
