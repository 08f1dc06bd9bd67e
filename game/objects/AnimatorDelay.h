#pragma once

// Holds its object's animation still for `delay` seconds, then lets it run, so that a row of equal
// objects does not move in step.

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace game {

class AnimatorDelay : public engine::Behaviour {
public:
    float delay = 0;

    void Start() override;
    void Update() override;

    float waited() const { return delayDelta; }

private:
    engine::Animator* animator = nullptr;  // a component of this same object, so it outlives us
    float delayDelta = 0;
};

}  // namespace game
