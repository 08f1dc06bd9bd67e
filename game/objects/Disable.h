#pragma once

// Destroys its object 3 s after it starts: for effects that must end themselves.

#include "engine/core/Behaviour.h"

namespace game {

class Disable : public engine::Behaviour {
public:
    static constexpr float kLifetime = 3;

    void Start() override;
};

}  // namespace game
