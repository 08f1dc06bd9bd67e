#pragma once

// Colour arithmetic both render passes share.

#include <algorithm>

#include "engine/core/Math.h"

namespace engine::sdl {

inline Color scaled(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
inline Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine::sdl
