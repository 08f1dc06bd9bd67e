#pragma once

// Spins its object about its own axes: `smer` x 200 degrees per second of physics time.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class Rotate : public engine::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 200;
    engine::Vec3 smer{0, 0, 0};

    void FixedUpdate() override;

private:
    // The turn of the last step's angles: steps mostly last the same, so the sines and cosines are
    // worked out again only when the angles change.
    engine::Vec3 turnDegrees_{0, 0, 0};
    engine::Quat turn_ = engine::identityRotation();
    bool turnKnown_ = false;
};

}  // namespace game
