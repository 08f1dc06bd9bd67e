#pragma once

// Keeps an exponential running average of the frame time, for looking at in a debugger.

#include "engine/core/Behaviour.h"

namespace game {

class FPS : public engine::Behaviour {
public:
    void Update() override;
    float average() const { return deltaTime; }

private:
    float deltaTime = 0;
};

}  // namespace game
