/*
 * Applies a cached turn at each physics step; with smer at 1 on an axis, a 0.02 s step turns 4
 * degrees.
 */
#include "game/objects/Rotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void Rotate::FixedUpdate() {
    const engine::Vec3 degrees = smer * (time().deltaTime() * kDegreesPerSecond);
    if (!turnKnown_ || degrees != turnDegrees_) {
        turn_ = engine::quatFromEuler(degrees);
        turnDegrees_ = degrees;
        turnKnown_ = true;
    }
    gameObject().rotateLocally(turn_);
}

}  // namespace game
