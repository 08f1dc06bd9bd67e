#include "game/common/AutoResize.h"

#include <algorithm>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"

namespace game {

void AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight) {
    // A zero reference size would divide by zero; keep the matrix as it is instead of filling it with
    // infinities that would make every later draw and button test meaningless.
    if (screenWidth <= 0 || screenHeight <= 0)
        return;
    const engine::Rect safe = runtime.platform().safeArea();
    const float sx = safe.width / float(screenWidth);
    const float sy = safe.height / float(screenHeight);
    // No rotation, and no translation unless the safe area starts inside the screen: the matrix is
    // then the scale alone (every HUD element asks for it every frame, and two products with the
    // identity give back the very same numbers).
    engine::Mat4 m = glm::scale(engine::Mat4(1.0f), engine::Vec3(sx, sy, 1.0f));
    if (safe.x != 0 || safe.y != 0) {
        m[3][0] = safe.x;
        m[3][1] = safe.y;
    }
    runtime.gui().setMatrix(m);
}

void KeepProportions(engine::Runtime& runtime, engine::Vec2 anchor) {
    const engine::Rect safe = runtime.platform().safeArea();
    const float sx = safe.width / float(kReferenceWidth);
    const float sy = safe.height / float(kReferenceHeight);
    const float s = std::min(sx, sy);
    // A layout point p lands on safe.xy + anchor * (sx, sy) + (p - anchor) * s.
    engine::Mat4 m = glm::scale(engine::Mat4(1.0f), engine::Vec3(s, s, 1.0f));
    m[3][0] = safe.x + anchor.x * sx - anchor.x * s;
    m[3][1] = safe.y + anchor.y * sy - anchor.y * s;
    runtime.gui().setMatrix(m);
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
