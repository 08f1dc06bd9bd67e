/*
 * Sets the animator's speed to 0 at start, adds up frame times, then restores speed 1 and disables
 * itself.
 */
#include "game/objects/AnimatorDelay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void AnimatorDelay::Start() {
    if (auto* found = gameObject().getComponent<engine::Animator>()) {
        animator = gameObject().componentRef<engine::Animator>(*found);
        found->speed = 0;
    } else {
        engine::Log::warning("AnimatorDelay: no animator on " + gameObject().name());
    }
}

void AnimatorDelay::Update() {
    delayDelta += time().deltaTime();
    // The comparison is strict: a delay of 0 ends on the first frame with time above 0.
    if (!(delayDelta > delay))
        return;
    if (engine::Animator* a = animator.get())
        a->speed = 1;
    setEnabled(false);
}

}  // namespace game
