#pragma once

// Easing curves: the value for a move from `from` to `to` at progress p (0..1, ending at exactly 1).

#include "engine/core/Math.h"

namespace engine {

enum class Ease {
    Linear,
    EaseInOutBack,  // s = 1.70158 x 1.525; overshoots both ends by about 10 %
    EaseInBack,     // s = 1.70158; backs off about 10 % before accelerating
    EaseInOutSine,  // (1 - cos(pi p)) / 2
    EaseOutExpo,    // 1 - 2^(-10 p)
};

float ease(Ease curve, float from, float to, float p);
// The same for each of the three coordinates, with the same numbers; the curve's own part (a cosine,
// a power) is worked out once where the formula lets it be.
Vec3 ease(Ease curve, Vec3 from, Vec3 to, float p);

// A move's three coordinates at once, from `from` by `change` (to - from, worked out once for the
// whole move): the numbers ease() gives each coordinate of the same move.
//
// Three curves put the start plus the change times a factor of p alone, in one order of operations
// (sharesFactor): the factor can then be worked out once and handed to easeByFactor. The other two
// multiply the change by p first, so each coordinate takes the whole formula (easeEach).
inline bool sharesFactor(Ease curve) {
    return curve == Ease::EaseInOutBack || curve == Ease::EaseInOutSine || curve == Ease::EaseOutExpo;
}
// Whether the factor calls into the maths library (a cosine, a power): worth keeping once known.
inline bool factorIsCostly(Ease curve) {
    return curve == Ease::EaseInOutSine || curve == Ease::EaseOutExpo;
}
// The factor of p alone, for a curve that shares one.
float easeFactor(Ease curve, float p);
inline float easeByFactor(Ease curve, float from, float change, float factor) {
    switch (curve) {
        case Ease::EaseInOutBack:
            return from + change / 2 * factor;
        case Ease::EaseInOutSine:
            return from + change * factor / 2;
        default:
            return from + change * factor;
    }
}
inline Vec3 easeByFactor(Ease curve, Vec3 from, Vec3 change, float factor) {
    return {easeByFactor(curve, from.x, change.x, factor), easeByFactor(curve, from.y, change.y, factor),
            easeByFactor(curve, from.z, change.z, factor)};
}
// For the curves that share no factor (Linear, EaseInBack).
inline float easeEach(Ease curve, float from, float change, float p) {
    if (curve == Ease::Linear)
        return from + change * p;
    constexpr float s = 1.70158f;
    return from + change * p * p * ((s + 1) * p - s);
}
inline Vec3 easeEach(Ease curve, Vec3 from, Vec3 change, float p) {
    return {easeEach(curve, from.x, change.x, p), easeEach(curve, from.y, change.y, p),
            easeEach(curve, from.z, change.z, p)};
}

}  // namespace engine
