#pragma once

// Small value types shared by every engine module. Vectors and quaternions come from glm; the world is
// y up, +z along the track and +x to the right as the camera sees it (left-handed, as the renderer
// projects it). Quaternion arithmetic does not care about handedness, only the projection does.

#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

// Screen-space rectangle: x (left), y (top), width, height; y grows downward.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color rgb(int r, int g, int b, float a = 1.0f) {
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
    }
    bool operator==(const Color&) const = default;
};

// std::lround for a number well inside int's range, in line: halves go away from zero. What is left
// after the whole part is exact in single precision, so it is compared with a half as lround does.
inline int roundToInt(float v) {
    const int whole = int(v);
    const float rest = v - float(whole);
    return rest >= 0.5f ? whole + 1 : rest <= -0.5f ? whole - 1 : whole;
}

inline Quat identityRotation() {
    return Quat(1, 0, 0, 0);
}

// Euler angles in degrees, applied z first, then x, then y (so yaw is outermost): the convention
// in which (0, 180, 0) turns an object's forward axis from +z to -z.
Quat quatFromEuler(Vec3 degrees);
// Inverse of quatFromEuler; each angle in [0, 360).
Vec3 eulerFromQuat(Quat q);
// Rotation whose forward (+z) axis points along `forward`, with `up` as close to +y as it can be.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

}  // namespace engine
