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
};

}  // namespace game
