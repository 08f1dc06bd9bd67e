#pragma once

// The on-screen control images (left, right, shoot) along the bottom of a level. They take no input:
// each lies inside the touch zone that does what it shows. Never shown on a television, and set aside
// while the player uses keys or a pad, until the next touch.

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"

namespace game {

class GuiButtons : public engine::Behaviour {
public:
    float StartDelay = 3;
    engine::TextureRef leftButton;
    engine::TextureRef rightButton;
    engine::TextureRef shotButton;
    Resolution resolutions;
    float timeleft = 0;
    engine::Rect positionLB1, positionLB2, positionLB;
    engine::Rect positionRB1, positionRB2, positionRB;
    engine::Rect positionSB1, positionSB2, positionSB;
    int run = 0;
    bool isAndroidTV = false;

    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;

    void timerOneSec();
    // A key or a pad was used since the last touch: the pictures of touch zones only clutter.
    bool keysInUse() const { return keysInUse_; }
    void MoveLabelLB(const engine::Rect& newCoordinates);
    void MoveLabelRB(const engine::Rect& newCoordinates);
    void MoveLabelSB(const engine::Rect& newCoordinates);

private:
    bool keysInUse_ = false;
};

}  // namespace game
