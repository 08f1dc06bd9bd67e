#pragma once

// The character's motion, read from its animator's "run", "dead" and "finish" parameters and written
// into the animator's pose, which the renderer draws on top of the object's transform: a bobbing
// stride while it runs, a topple forward at death, hops and a spin at the finish, a slow breath while
// it stands. Put it after the animator on the same object, so it reads the phase of this frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Renderables.h"

namespace game {

class CharacterMotion : public engine::Behaviour {
public:
    void Update() override;

private:
    // The pose for the parameters at the animator's phase; the first call that sees "dead" or
    // "finish" notes the phase it began at.
    engine::Mat4 pose(const engine::Animator& animator);

    double deadSince = -1;
    double finishSince = -1;
};

}  // namespace game
