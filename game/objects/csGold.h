#pragma once

// Spins its object about the world's vertical axis through its own pivot, 5 radians a second.

#include "engine/core/Behaviour.h"

namespace game {

class csGold : public engine::Behaviour {
public:
    static constexpr float kRadiansPerSecond = 5;

    void Update() override;
};

}  // namespace game
