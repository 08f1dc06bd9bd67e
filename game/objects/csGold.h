#pragma once

// Spins its object about the world's vertical axis through its own pivot, 5 radians a second, every
// frame while it is enabled. The spin is the engine's (GameObject::startSpin): a track's pickups are
// not called every frame, their rotations are worked out when something looks at them. They hang
// under unturned parents (the track, or the character they fly off beside), whose vertical is the
// world's.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class csGold : public engine::Behaviour {
public:
    static constexpr float kRadiansPerSecond = 5;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The turn of one frame of that many seconds.
    static engine::Quat turnOfFrame(float frameSeconds);
};

}  // namespace game
