#pragma once

// A short shake of the level's camera when the berry is hit (a bomb, a crash). It moves only what is
// drawn (the camera's shake offset), never the camera object, so nothing the game computes changes
// and the death camera's glide goes on under it. A player who asked for reduced motion gets none.

#include "engine/core/Behaviour.h"

namespace game {

class CameraShake : public engine::Behaviour {
public:
    static constexpr float kSeconds = 0.4f;
    static constexpr float kStrength = 0.12f;  // world units at the start, easing to nothing

    // Starts a shake, or restarts one under way at the larger of the two strengths.
    void Shake(float strength = kStrength);
    bool shaking() const { return left_ > 0; }

    void Update() override;
    void OnDisable() override;

private:
    float left_ = 0;
    float strength_ = 0;
    float phase_ = 0;
};

}  // namespace game
