#include "game/common/AutoResize.h"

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
    const engine::Platform& platform = runtime.platform();
    const float sx = float(platform.screenWidth()) / float(screenWidth);
    const float sy = float(platform.screenHeight()) / float(screenHeight);
    // No translation and no rotation: the matrix is the scale alone (every HUD element asks for it
    // every frame, and two products with the identity give back the very same numbers).
    runtime.gui().setMatrix(glm::scale(engine::Mat4(1.0f), engine::Vec3(sx, sy, 1.0f)));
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
