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

}  // namespace engine
