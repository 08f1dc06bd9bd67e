#pragma once

// Holds its object's animation still for `delay` seconds, then lets it run, so that a row of equal
// objects does not move in step.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderables.h"

namespace game {

class AnimatorDelay : public engine::Behaviour {
public:
    float delay = 0;

    void Start() override;
    void Update() override;

    float waited() const { return delayDelta; }

private:
    engine::Ref<engine::Animator> animator;
    float delayDelta = 0;
};

}  // namespace game
