// The primitive meshes the window renderer draws: the sizes content relies on, and outward winding
// (the renderer culls back faces, so an inward triangle is a hole in the shape), at every level of
// detail.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/backend/sdl/Meshes.h"

namespace {

using engine::PrimitiveShape;
using engine::Vec3;

// The bounding box a shape must fill at each of its levels of detail.
struct ShapeRow {
    PrimitiveShape shape;
    const char* name;
    Vec3 min, max;
};

TEST(PrimitiveMeshes, HaveTheirDocumentedSizesAndFaceOutward) {
    const ShapeRow rows[] = {
        {PrimitiveShape::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Cylinder, "cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Plane, "plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {PrimitiveShape::Ring, "ring", {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
        {PrimitiveShape::Cone, "cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const ShapeRow& row : rows) {
        // Starts at the largest value so that detail 0 passes, and starts over for each shape,
        // since index counts are compared only within one shape.
        size_t finer = SIZE_MAX;
        for (int detail = 0; detail < engine::sdl::detailLevels(row.shape); ++detail) {
            SCOPED_TRACE(std::string(row.name) + " at detail " + std::to_string(detail));
            const engine::sdl::MeshData mesh = engine::sdl::buildPrimitive(row.shape, detail);
            ASSERT_FALSE(mesh.indices.empty());
            EXPECT_LT(mesh.indices.size(), finer) << "a coarser level has no fewer triangles";
            finer = mesh.indices.size();
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            // Begins inside out, so the first vertex sets both corners of the box.
            Vec3 lo(1e9f), hi(-1e9f);
            for (const auto& v : mesh.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
            }
            for (int axis = 0; axis < 3; ++axis) {
                // The tolerance leaves room for coarse round shapes: on a circle of radius 0.5
                // whose nearest vertex lies 16 degrees off the axis, the extent is about 0.481 and
                // still passes.
                EXPECT_NEAR(lo[axis], row.min[axis], 0.02f) << "axis " << axis;
                EXPECT_NEAR(hi[axis], row.max[axis], 0.02f) << "axis " << axis;
            }
            int inward = 0;
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                const auto& a = mesh.vertices[mesh.indices[i]];
                const auto& b = mesh.vertices[mesh.indices[i + 1]];
                const auto& c = mesh.vertices[mesh.indices[i + 2]];
                // Points to the side from which a, b, c run counter-clockwise. With a at the
                // origin, b = (0,0,1) and c = (1,0,0) it is (0,1,0), up; swapping b and c turns it
                // down.
                const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                // A triangle without area, such as one with two corners in the same place, has no
                // facing to check.
                if (glm::length(face) < 1e-9f)
                    continue;
                // The vertex normals point out of the solid; the face must agree with them.
                if (glm::dot(face, a.normal + b.normal + c.normal) <= 0)
                    ++inward;
            }
            // Counted over the whole mesh, so a wrongly wound shape gives one failure with its
            // number of triangles.
            EXPECT_EQ(inward, 0);
        }
    }
}

}  // namespace
