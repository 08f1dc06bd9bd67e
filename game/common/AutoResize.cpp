#include "game/common/AutoResize.h"

#include <algorithm>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

engine::Mat4 scaleAndShift(float sx, float sy, float x, float y) {
    engine::Mat4 m(1.0f);
    m[0][0] = sx;
    m[1][1] = sy;
    m[3][0] = x;
    m[3][1] = y;
    return m;
}

}  // namespace

void AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight) {
    // A zero reference size would divide by zero; keep the matrix as it is instead of filling it with
    // infinities that would make every later draw and button test meaningless.
    if (screenWidth <= 0 || screenHeight <= 0)
        return;
    const engine::Rect& safe = runtime.platform().safeArea();
    const float sx = safe.width / float(screenWidth);
    const float sy = safe.height / float(screenHeight);
    // A scale and a translation, no rotation: written into the identity as glm::scale and a
    // translation would make them (the scales are positive and finite, so no product with a zero
    // differs). Every HUD element asks for it every frame.
    runtime.gui().setMatrix(scaleAndShift(sx, sy, safe.x, safe.y));
}

void KeepProportions(engine::Runtime& runtime, engine::Vec2 anchor) {
    const engine::Rect& safe = runtime.platform().safeArea();
    const float sx = safe.width / float(kReferenceWidth);
    const float sy = safe.height / float(kReferenceHeight);
    const float s = std::min(sx, sy);
    // A layout point p lands on safe.xy + anchor * (sx, sy) + (p - anchor) * s.
    runtime.gui().setMatrix(
        scaleAndShift(s, s, safe.x + anchor.x * sx - anchor.x * s, safe.y + anchor.y * sy - anchor.y * s));
}

bool StartDelayElapsed(float& timeleft, int& run, float stepSeconds) {
    if (run != 0)
        return false;
    timeleft -= stepSeconds;
    if (timeleft < 0) {
        run = 1;
        return true;
    }
    return false;
}

void StartSlide(engine::Behaviour& owner, const engine::Rect& from, const engine::Rect& to,
                std::function<void(const engine::Rect&)> moveLabel, float seconds) {
    owner.tweens().rect(owner, from, to, seconds, engine::Ease::EaseInOutBack, std::move(moveLabel));
}

}  // namespace game
