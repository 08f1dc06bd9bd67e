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

// Levels of detail: 0 is the finest; each further level has fewer triangles, for the shape seen
// smaller on the screen. Shapes with flat faces only have one level.
inline constexpr int kDetailLevels = 4;
int detailLevels(PrimitiveShape shape);
// `detail` outside the shape's levels is taken as the nearest one.
MeshData buildPrimitive(PrimitiveShape shape, int detail = 0);

}  // namespace engine::sdl
