#pragma once

// The character's motion, read from its animator's "run", "dead" and "finish" parameters and written
// into the animator's pose, which the renderer draws on top of the object's transform: a bobbing
// stride while it runs, a topple forward at death, hops and a spin at the finish, a slow breath while
// it stands. Put it after the animator on the same object, so it reads the phase of this frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderables.h"

namespace game {

class CharacterMotion : public engine::Behaviour {
public:
    void Update() override;

private:
    // The pose for the parameters at the animator's phase; the first call that sees "dead" or
    // "finish" notes the phase it began at.
    engine::Mat4 pose(const engine::Animator& animator);

    // The animator beside it, found once (components stay with their object for its whole life).
    engine::Ref<engine::Animator> animator_;
    // The parameters as last read, and the animator's change count then (never a count it starts
    // at, so the first pose reads them).
    unsigned long parametersRead_ = ~0ul;
    bool dead_ = false, finish_ = false, run_ = false;
    double deadSince = -1;
    double finishSince = -1;
};

}  // namespace game
