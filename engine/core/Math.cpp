/*
 * Converts between Euler angles in degrees, quaternions and a forward/up pair, keeping no state.
 * eulerFromQuat reads the matrix entries that the product order in quatFromEuler gives rise to, so
 * changing that order means deriving each of those entries again.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat quatFromEuler(Vec3 degrees) {
    const Vec3 r = degrees * kDegToRad;
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0)
        a += 360.0f;
    // A tiny negative such as -0.00001 rounds to exactly 360 once 360 is added, so values this
    // close to a full turn become 0.
    if (a >= 360.0f - 1e-4f)
        a = 0;
    return a;
}

Vec3 eulerFromQuat(Quat q) {
    // Rotation matrix of qy * qx * qz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sinX > 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f)
        return identityRotation();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // With forward parallel to up the cross product vanishes; for straight up or straight down
    // this substitute yields +x as the right axis.
    if (glm::length(r) < 1e-6f)
        r = glm::cross(Vec3(0, 0, f.y > 0 ? -1.0f : 1.0f), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
