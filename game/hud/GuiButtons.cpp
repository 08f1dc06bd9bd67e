/*
 * Slides three control pictures in from outside the layout after a delay, and draws them while the
 * player is not using keys or a pad. FixedUpdate counts the delay and starts the slides, whose
 * callbacks write the rects that OnGUI draws. The IsShowing flag comes from the shared GameState,
 * while OnGUI itself keeps track of whether keys are in use.
 */
#include "game/hud/GuiButtons.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/common/AndroidUtils.h"
#include "game/common/GameState.h"

namespace game {

void GuiButtons::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    // Rects ending in 1 are where a slide begins and those ending in 2 where it rests: the left
    // arrow travels from x -1000 to 50, the shot from 2920 to 1692.
    positionLB1 = {-1000, 0, 200, 200};
    positionLB2 = {50, 800, 200, 200};
    positionRB1 = {-1000, 0, 200, 200};
    positionRB2 = {550, 800, 200, 200};
    positionSB1 = {2920, 700, 200, 200};
    positionSB2 = {1692, 700, 200, 200};
    timeleft = StartDelay;
    run = 0;
    isAndroidTV = AndroidUtils::IsAndroidTv(platform());
}

// The delay runs down only while IsShowing is set, so hiding the controls holds it. On a
// television the slides are not started.
void GuiButtons::FixedUpdate() {
    if (GameState::of(*this).guiButtons.IsShowing && !isAndroidTV)
        timerOneSec();
}

void GuiButtons::timerOneSec() {
    if (!StartDelayElapsed(timeleft, run, time().deltaTime()))
        return;
    StartSlide(*this, positionLB1, positionLB2, [this](const engine::Rect& r) { MoveLabelLB(r); });
    StartSlide(*this, positionRB1, positionRB2, [this](const engine::Rect& r) { MoveLabelRB(r); });
    StartSlide(*this, positionSB1, positionSB2, [this](const engine::Rect& r) { MoveLabelSB(r); });
}

void GuiButtons::MoveLabelLB(const engine::Rect& newCoordinates) {
    positionLB = newCoordinates;
}
void GuiButtons::MoveLabelRB(const engine::Rect& newCoordinates) {
    positionRB = newCoordinates;
}
void GuiButtons::MoveLabelSB(const engine::Rect& newCoordinates) {
    positionSB = newCoordinates;
}

void GuiButtons::OnGUI() {
    // This runs ahead of the early return below, so keysInUse_ stays current even while the
    // pictures are hidden. A touch is tested first and wins over a key in the same frame.
    const engine::Input& in = input();
    bool touched = in.pointerPressed();
    for (const engine::Touch& touch : in.touches())
        touched = touched || touch.phase == engine::TouchPhase::Began;
    if (touched)
        keysInUse_ = false;
    else if (in.anyKeyDown() || in.anyPadButtonDown() || in.getAxisRaw(engine::Axis::Horizontal) != 0 ||
             in.getAxisRaw(engine::Axis::Vertical) != 0)
        keysInUse_ = true;
    engine::Gui& ui = gui();
    if (!GameState::of(*this).guiButtons.IsShowing || keysInUse_ || ui.inertPass())
        return;
    // The two arrows keep to the bottom-left corner, the shot to the bottom-right, each inside the
    // touch zone that does what it shows.
    KeepProportions(runtime(), anchor::kBottomLeft);
    if (leftButton)
        ui.DrawTexture(positionLB, leftButton);
    if (rightButton)
        ui.DrawTexture(positionRB, rightButton);
    KeepProportions(runtime(), anchor::kBottomRight);
    if (shotButton)
        ui.DrawTexture(positionSB, shotButton);
}

}  // namespace game
