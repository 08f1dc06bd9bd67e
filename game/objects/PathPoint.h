#pragma once

// A marker for laying out scenes: the scene view draws it as a blue wire sphere of radius 0.25. It
// does nothing in the running game.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class PathPoint : public engine::Behaviour {
public:
    static constexpr float kMarkerRadius = 0.25f;
    static constexpr engine::Color kMarkerColor{0, 0, 1, 1};
};

}  // namespace game
