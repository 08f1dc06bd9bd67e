/*
 * Generates the vertices and triangle indices of the primitive shapes around the origin.
 * buildPrimitive turns a shape and a detail level into segment counts and calls one generator,
 * which adds vertices first and then names them by index in addTriangle, together with a rough
 * outward direction that settles the winding. Vertices are repeated where neighbouring faces need
 * different normals, as at a box edge or the rim of a cap.
 */
#include "engine/backend/sdl/Meshes.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Adds a triangle, turning it round if its winding disagrees with the outward direction given.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    // Just the sign matters, so outward need not be normalised or exact. In plane(), the first
    // triangle's edges (1,0,0) and (1,0,1) cross to (0,-1,0), which opposes the normal (0,1,0), so
    // b and c trade places.
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0)
        std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Returns the new vertex's index and never merges duplicates. The normal may have any length
// except 0, which cannot be normalised.
uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return uint32_t(m.vertices.size() - 1);
}

// The corners must follow the outline, in either direction, because the quad is split along the
// diagonal from a to c.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const uint32_t ia = addVertex(m, a, normal), ib = addVertex(m, b, normal);
    const uint32_t ic = addVertex(m, c, normal), id = addVertex(m, d, normal);
    addTriangle(m, ia, ib, ic, normal);
    addTriangle(m, ia, ic, id, normal);
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0), u(0), v(0);
            n[axis] = float(sign);
            // The remainder wraps the other two axes round: for axis 2, u lies along x and v along
            // y. With axis 0 and sign 1 the face centre is (0.5,0,0) and the corners are
            // (0.5,±0.5,±0.5).
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            addQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

MeshData sphere(int rings, int segments) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * float(r) / float(rings);
        // Runs to segments inclusive, so the seam has two columns at the same place and a row
        // holds segments + 1 vertices; the index arithmetic below relies on that width.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * float(s) / float(segments);
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            addVertex(m, n * 0.5f, n);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 24 segments, r = 1 and s = 2 give a = 27, b = 28, c = 52 and d = 53: a and b on
            // one ring, c and d beneath them.
            const uint32_t a = uint32_t(r * (segments + 1) + s), b = a + 1;
            const uint32_t c = a + uint32_t(segments + 1), d = c + 1;
            const Vec3 out = m.vertices[a].position + m.vertices[d].position;
            // In the first row a and b both sit at the pole, and in the last row c and d do, so
            // one triangle of the pair would have no area and is left out.
            if (r > 0)
                addTriangle(m, a, b, d, out);
            if (r < rings - 1)
                addTriangle(m, a, d, c, out);
        }
    }
    return m;
}

// A solid of revolution about y: a side between two radii and flat caps where a radius is not 0.
MeshData revolved(float bottomRadius, float topRadius, int segments) {
    MeshData m;
    // Tilts the side's normal to stand square on it: a cone gives 0.5, and (1,0.5) is
    // perpendicular to its side, which runs (-0.5,1) in radius and height. A cylinder gives 0, a
    // level normal.
    const float slope = bottomRadius - topRadius;  // over a height of 1
    for (int s = 0; s < segments; ++s) {
        const float t0 = 2 * kPi * float(s) / float(segments), t1 = 2 * kPi * float(s + 1) / float(segments);
        const Vec3 d0(std::cos(t0), 0, std::sin(t0)), d1(std::cos(t1), 0, std::sin(t1));
        const Vec3 n0 = glm::normalize(d0 + Vec3(0, slope, 0)), n1 = glm::normalize(d1 + Vec3(0, slope, 0));
        const uint32_t a = addVertex(m, d0 * bottomRadius + Vec3(0, -0.5f, 0), n0);
        const uint32_t b = addVertex(m, d1 * bottomRadius + Vec3(0, -0.5f, 0), n1);
        const uint32_t c = addVertex(m, d1 * topRadius + Vec3(0, 0.5f, 0), n1);
        const uint32_t d = addVertex(m, d0 * topRadius + Vec3(0, 0.5f, 0), n0);
        const Vec3 out = d0 + d1;
        addTriangle(m, a, b, c, out);
        // With a top radius of 0, c and d coincide at the apex, so this triangle would be empty.
        if (topRadius > 0)
            addTriangle(m, a, c, d, out);
        // Caps get vertices of their own, since their normals point straight down or up while the
        // side's point outward; each segment adds one wedge per cap.
        for (int cap = 0; cap < 2; ++cap) {
            const float radius = cap == 0 ? bottomRadius : topRadius;
            if (radius <= 0)
                continue;
            const float y = cap == 0 ? -0.5f : 0.5f;
            const Vec3 n(0, cap == 0 ? -1 : 1, 0);
            const uint32_t centre = addVertex(m, Vec3(0, y, 0), n);
            const uint32_t e0 = addVertex(m, d0 * radius + Vec3(0, y, 0), n);
            const uint32_t e1 = addVertex(m, d1 * radius + Vec3(0, y, 0), n);
            addTriangle(m, centre, e0, e1, n);
        }
    }
    return m;
}

MeshData plane() {
    MeshData m;
    addQuad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return m;
}

MeshData ring(int major, int minor) {
    MeshData m;
    // The tube's middle runs at radius 0.4, so the ring reaches from 0.3 to 0.5 outward and from
    // -0.1 to 0.1 in height.
    const float tube = 0.1f, centre = 0.5f - tube;
    for (int i = 0; i <= major; ++i) {
        const float u = 2 * kPi * float(i) / float(major);
        const Vec3 dir(std::cos(u), 0, std::sin(u));
        for (int j = 0; j <= minor; ++j) {
            const float v = 2 * kPi * float(j) / float(minor);
            const Vec3 n = dir * std::cos(v) + Vec3(0, std::sin(v), 0);
            addVertex(m, dir * centre + n * tube, n);
        }
    }
    for (int i = 0; i < major; ++i) {
        for (int j = 0; j < minor; ++j) {
            const uint32_t a = uint32_t(i * (minor + 1) + j), b = a + 1;
            const uint32_t c = a + uint32_t(minor + 1), d = c + 1;
            // Normals rather than positions: on the inner half of the tube the surface faces the
            // axis, and a sum of positions would turn those triangles inside out.
            const Vec3 out = m.vertices[a].normal + m.vertices[d].normal;
            addTriangle(m, a, b, d, out);
            addTriangle(m, a, d, c, out);
        }
    }
    return m;
}

}  // namespace

int detailLevels(PrimitiveShape shape) {
    if (shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane)
        return 1;
    // A ring is seen small only as a thin band, where its tube's few sides never show.
    return shape == PrimitiveShape::Ring ? kDetailLevels - 1 : kDetailLevels;
}

MeshData buildPrimitive(PrimitiveShape shape, int detail) {
    // Round shapes lose segments with each level; every count stays a multiple of four (and the
    // sphere's rings even) so the extremes along each axis are vertices and the sizes hold.
    const int level = std::clamp(detail, 0, detailLevels(shape) - 1);
    // Indexed by level. A sphere falls from 624 triangles at level 0 to 48 at level 3.
    constexpr int kSphereRings[kDetailLevels] = {14, 10, 6, 4},
                  kSphereSegments[kDetailLevels] = {24, 16, 12, 8};
    constexpr int kRoundSegments[kDetailLevels] = {24, 16, 12, 8};
    constexpr int kRingMajor[kDetailLevels] = {32, 24, 16, 16}, kRingMinor[kDetailLevels] = {10, 8, 8, 8};
    switch (shape) {
        case PrimitiveShape::Box:
            return box();
        case PrimitiveShape::Sphere:
            return sphere(kSphereRings[level], kSphereSegments[level]);
        case PrimitiveShape::Cylinder:
            return revolved(0.5f, 0.5f, kRoundSegments[level]);
        case PrimitiveShape::Plane:
            return plane();
        case PrimitiveShape::Ring:
            return ring(kRingMajor[level], kRingMinor[level]);
        case PrimitiveShape::Cone:
            return revolved(0.5f, 0, kRoundSegments[level]);
    }
    // Reached for a value outside the enumeration, so the caller still gets a drawable mesh.
    return box();
}

}  // namespace engine::sdl
