/*
 * Turns its object by a cached rotation; Awake must fetch the clock before Update reads it, and
 * the initial frame time of -1 forces the first computation.
 */
#include "game/objects/csGold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void csGold::Awake() {
    clock_ = &time();
}

void csGold::Update() {
    const float frameTime = clock_->deltaTime();
    if (frameTime != turnFrameTime_) {
        const float degrees = kRadiansPerSecond * frameTime * engine::kRadToDeg;
        turn_ = glm::angleAxis(degrees * engine::kDegToRad, engine::Vec3(0, 1, 0));
        turnFrameTime_ = frameTime;
    }
    gameObject().turnInPlace(turn_);
}

}  // namespace game
