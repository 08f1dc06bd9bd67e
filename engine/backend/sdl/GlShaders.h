#pragma once

// The renderer's two programs: lit, fogged, instanced meshes for the 3D pass and textured, tinted
// quads for the 2D pass.

#include <string>

#include "engine/backend/sdl/GlHandles.h"

namespace engine::sdl {

// An empty program, with `error` set, when a shader does not compile or the pair does not link.
GlProgram buildMeshProgram(std::string& error);
GlProgram buildUiProgram(std::string& error);

}  // namespace engine::sdl
