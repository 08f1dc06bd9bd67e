#pragma once

// The skies of the three groups of five levels, shared by the levels and the menu behind which the
// first group's track runs on: a peach dusk under plum, a moonlit night, an ember-red glow under black.

#include "engine/core/Math.h"

namespace content {

struct Sky {
    engine::Color top, horizon, land, sun, ambient;
};

inline constexpr Sky kSkies[] = {
    {engine::Color::rgb(45, 20, 85), engine::Color::rgb(250, 160, 140), engine::Color::rgb(95, 55, 95),
     engine::Color::rgb(255, 240, 225), engine::Color::rgb(105, 75, 105)},
    {engine::Color::rgb(4, 8, 30), engine::Color::rgb(60, 85, 150), engine::Color::rgb(25, 32, 60),
     engine::Color::rgb(200, 215, 255), engine::Color::rgb(70, 80, 120)},
    {engine::Color::rgb(18, 4, 6), engine::Color::rgb(215, 85, 40), engine::Color::rgb(55, 22, 20),
     engine::Color::rgb(255, 210, 170), engine::Color::rgb(110, 60, 55)},
};

}  // namespace content
