#pragma once

// What a bomb hit looks like: the screen flashes red and the energy lost rises from the gauge as a
// "-5", so a hit reads differently from a shot that knocks an obstacle down (an explosion and green
// points). Any loss of energy bigger than the drain of one a second counts as a hit.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"

namespace game {

class GuiHitFlash : public engine::Behaviour {
public:
    engine::TextureRef flashTexture;  // scene: a white picture, tinted red over the screen
    engine::GuiStyleRef popupStyleZ0, popupStyleZ1;
    static constexpr float kFlashSeconds = 0.35f;
    static constexpr float kPopupSeconds = 1.0f;
    static constexpr float kFlashOpacity = 0.45f;
    // The popup rises from beside the energy gauge (layout units).
    engine::Rect popupFrom{470, 150, 200, 110};
    float popupRise = 90;

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;

    // Seconds of game time since the last hit, or a negative value before the first one.
    double sinceHit() const;
    int lost() const { return lost_; }

private:
    void Score_OnEnergyChanged(int total, int different);
    double hitAt_ = -1;
    int lost_ = 0;
};

}  // namespace game
