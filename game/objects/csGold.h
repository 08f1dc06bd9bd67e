#pragma once

// Spins its object about the world's vertical axis through its own pivot, 5 radians a second.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class csGold : public engine::Behaviour {
public:
    static constexpr float kRadiansPerSecond = 5;

    void Update() override;

private:
    // The turn of the last frame time seen: frames mostly last the same, so the sine and cosine are
    // worked out again only when the frame time changes.
    float turnFrameTime_ = -1;
    engine::Quat turn_ = engine::identityRotation();
};

}  // namespace game
