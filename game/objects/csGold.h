#pragma once

// Spins its object about the world's vertical axis through its own pivot, 5 radians a second.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Time;
}

namespace game {

class csGold : public engine::Behaviour {
public:
    static constexpr float kRadiansPerSecond = 5;
    // Its Update is the turn and nothing else: the runtime may count frames instead of calling it.
    static constexpr bool kSpinsInPlace = true;

    void Awake() override;
    void Update() override;

private:
    // The runtime's clock, which outlives every behaviour: dozens of pickups read it every frame.
    const engine::Time* clock_ = nullptr;
    // The turn of the last frame time seen: frames mostly last the same, so the sine and cosine are
    // worked out again only when the frame time changes.
    float turnFrameTime_ = -1;
    engine::Quat turn_ = engine::identityRotation();
};

}  // namespace game
