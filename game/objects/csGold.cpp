#include "game/objects/csGold.h"

#include "engine/core/GameObject.h"

namespace game {

engine::Quat csGold::turnOfFrame(float frameSeconds) {
    const float degrees = kRadiansPerSecond * frameSeconds * engine::kRadToDeg;
    return glm::angleAxis(degrees * engine::kDegToRad, engine::Vec3(0, 1, 0));
}

// It turns from the first frame it would have been updated in: once started, while enabled.
void csGold::Start() {
    gameObject().startSpin(&turnOfFrame);
}

void csGold::OnEnable() {
    if (started())
        gameObject().startSpin(&turnOfFrame);
}

void csGold::OnDisable() {
    gameObject().stopSpin();
}

}  // namespace game
