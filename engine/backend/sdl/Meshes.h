#pragma once

// Triangle meshes of the unit primitive shapes (sizes in engine/core/Renderables.h). Pure data, no
// GL: the renderer uploads them once. Triangles wind so that cross(b - a, c - a) points out of the
// solid.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Renderables.h"

namespace engine::sdl {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData buildPrimitive(PrimitiveShape shape);

}  // namespace engine::sdl
