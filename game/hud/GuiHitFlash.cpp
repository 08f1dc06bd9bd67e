#include "game/hud/GuiHitFlash.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"

namespace game {

void GuiHitFlash::Awake() {
    GameState::of(*this).score.subscribeOnEnergyChanged(
        this, [this](int total, int different) { Score_OnEnergyChanged(total, different); });
}

void GuiHitFlash::OnDestroy() {
    GameState::of(*this).score.unsubscribeOnEnergyChanged(this);
}

double GuiHitFlash::sinceHit() const {
    return hitAt_ < 0 ? -1 : time().time() - hitAt_;
}

void GuiHitFlash::Score_OnEnergyChanged(int /*total*/, int different) {
    if (different >= -1)
        return;  // the drain, or a gain
    hitAt_ = time().time();
    lost_ = different;
}

void GuiHitFlash::OnGUI() {
    const double t = sinceHit();
    if (t < 0 || t >= kPopupSeconds)
        return;
    // Reduced motion keeps the number but drops the flash of the whole screen.
    if (t < kFlashSeconds && !platform().reducedMotion()) {
        // In screen pixels, as the fader covers the screen: the flash is not part of the layout.
        const float a = kFlashOpacity * float(1 - t / kFlashSeconds);
        gui().setColor(engine::Color{1.0f, 0.1f, 0.05f, a});
        const engine::Platform& p = platform();
        gui().DrawTexture({0, 0, float(p.screenWidth()), float(p.screenHeight())}, flashTexture);
        gui().setColor(engine::Color::white());
    }
    // The popup rises from the energy gauge, so it hangs from the same corner.
    KeepProportions(runtime(), anchor::kTopLeft);
    const float u = float(t / kPopupSeconds);
    engine::Rect r = popupFrom;
    r.y -= popupRise * u;
    // Full strength for the first half, then it fades as it rises.
    gui().setColor(engine::Color{1, 1, 1, std::clamp(2 - 2 * u, 0.0f, 1.0f)});
    LayeredLabel(gui(), r, LayerShift(r), std::to_string(lost_), popupStyleZ0, popupStyleZ1);
    gui().setColor(engine::Color::white());
}

}  // namespace game
