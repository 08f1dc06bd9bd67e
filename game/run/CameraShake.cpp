#include "game/run/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Renderables.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

void CameraShake::Shake(float strength) {
    if (platform().reducedMotion())
        return;
    strength_ = left_ > 0 ? std::max(strength_, strength) : strength;
    left_ = kSeconds;
}

void CameraShake::Update() {
    auto* camera = gameObject().getComponent<engine::Camera>();
    if (!camera)
        return;
    if (left_ <= 0) {
        camera->shake = {0, 0, 0};
        return;
    }
    // Real time: a hit just before the pause still settles, and a fixed pattern of two unrelated
    // frequencies needs no random numbers, which belong to the game's seeded choices.
    const float dt = float(time().unscaledDeltaTime());
    left_ = std::max(0.0f, left_ - dt);
    phase_ += dt;
    const float fade = left_ / kSeconds;
    const float amount = strength_ * fade * fade;
    camera->shake = {amount * std::sin(phase_ * 71.0f), amount * 0.7f * std::sin(phase_ * 53.0f + 1.3f), 0};
}

void CameraShake::OnDisable() {
    left_ = 0;
    if (auto* camera = gameObject().getComponent<engine::Camera>())
        camera->shake = {0, 0, 0};
}

}  // namespace game
