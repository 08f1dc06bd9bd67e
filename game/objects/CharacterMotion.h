#pragma once

// The character's motion, read from its animator's "run", "dead" and "finish" parameters and written
// into the animator's pose, which the renderer draws on top of the object's transform: a bobbing
// stride while it runs, a topple forward at death, hops and a spin at the finish, a slow breath while
// it stands. Put it after the animator on the same object, so it reads the phase of this frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderables.h"

namespace game {

class CharacterMotion : public engine::Behaviour, public engine::PoseMaker {
public:
    void Update() override;
    // The pose for the parameters and the phase of the last Update; the animator asks for it when
    // its pose is read.
    engine::Mat4 makePose() override;

private:
    // Reads the parameters at the animator's phase; the first call that sees "dead" or "finish"
    // notes the phase it began at.
    void read(const engine::Animator& animator);

    // The animator beside it, found once (components stay with their object for its whole life).
    engine::Ref<engine::Animator> animator_;
    // The parameters as last read, and the animator's change count then (never a count it starts
    // at, so the first pose reads them).
    unsigned long parametersRead_ = ~0ul;
    bool dead_ = false, finish_ = false, run_ = false;
    double deadSince = -1;
    double finishSince = -1;
    double phase_ = 0;  // the animator's phase when last read
};

}  // namespace game
