#pragma once

// A needle that, forever, waits 0.5 s, shoots up to height 8, waits, and drops back to where it began.

#include "engine/core/Behaviour.h"

namespace game {

class Ihla : public engine::Behaviour {
public:
    static constexpr float kTopHeight = 8;
    static constexpr float kLegSeconds = 0.3f;
    static constexpr float kPauseSeconds = 0.5f;

    void Start() override;
};

}  // namespace game
