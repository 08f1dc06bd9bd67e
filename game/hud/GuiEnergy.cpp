/*
 * Draws the energy gauge as three layers that slide in together after a delay, then follows the
 * score's energy. Start subscribes to energy changes, and each change runs a short tween that ends
 * in UpdateEnergyDisplay, which sets the width of the filled bar. The slides and that tween both
 * write positionFull, so a change stops whatever is still running before it starts its own.
 */
#include "game/hud/GuiEnergy.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"

namespace game {

void GuiEnergy::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    positionStart = {-1000, 110, 400, 128};
    positionEndEmpty = {95, 165, 348, 64};
    // The filled bar shares its left edge and height with the empty one; only the width differs,
    // as that is what shows the energy.
    positionEndFull = {95, 165, 0, 64};
    positionEndFrame = {5, 110, 450, 128};
    timeleft = StartDelay;
    energyDisplay = float(GameState::of(*this).score.Energy) * kUnitsPerEnergy;
    positionFull.width = energyDisplay;
    // The handler captures this object, so OnDestroy has to remove it. Changes arrive whether or
    // not the gauge is showing.
    GameState::of(*this).score.subscribeOnEnergyChanged(
        this, [this](int total, int different) { Score_OnEnergyChanged(total, different); });
}

void GuiEnergy::FixedUpdate() {
    if (GameState::of(*this).guiEnergy.IsShowing)
        timerOneSec();
}

void GuiEnergy::timerOneSec() {
    if (!StartDelayElapsed(timeleft, run, time().deltaTime()))
        return;
    StartSlide(*this, positionStart, positionEndEmpty, [this](const engine::Rect& r) { MoveLabelEmpty(r); });
    StartSlide(*this, positionStart, positionEndFull, [this](const engine::Rect& r) { MoveLabelFull(r); });
    StartSlide(*this, positionStart, positionEndFrame, [this](const engine::Rect& r) { MoveLabelFrame(r); });
}

void GuiEnergy::MoveLabelEmpty(const engine::Rect& newCoordinates) {
    positionEmpty = newCoordinates;
}
// Replaces the whole rect, width included, so during the slide the width comes from the slide and
// not from the energy.
void GuiEnergy::MoveLabelFull(const engine::Rect& newCoordinates) {
    positionFull = newCoordinates;
}
void GuiEnergy::MoveLabelFrame(const engine::Rect& newCoordinates) {
    positionFrame = newCoordinates;
}

void GuiEnergy::Score_OnEnergyChanged(int total, int different) {
    // Unfinished slides stop where they stand: the gauge's edge must follow the energy from now on.
    tweens().stopAll(*this);
    // different is signed, so total - different is the energy before the change. A hit that leaves
    // 95 with different -5 runs from 100 to 95, and the bar shrinks from 348 to 330.6 units. An
    // earlier change still in progress has been stopped above, and this one starts from its own
    // old value.
    tweens().value(*this, float(total - different), float(total), 0.5f, engine::Ease::EaseInBack,
                   [this](float v) { UpdateEnergyDisplay(v); });
}

void GuiEnergy::UpdateEnergyDisplay(float newEnergy) {
    energyDisplay = newEnergy * kUnitsPerEnergy;
    positionFull.width = energyDisplay;
}

void GuiEnergy::OnGUI() {
    engine::Gui& ui = gui();
    if (!GameState::of(*this).guiEnergy.IsShowing || ui.inertPass())
        return;
    // The bars sit in the frame's window: the three keep one scale, under the score in the corner.
    KeepProportions(runtime(), anchor::kTopLeft);
    // Drawing order makes the layers: the filled part covers the empty bar, and the frame with its
    // words covers both.
    if (progressBarEmpty)
        ui.DrawTexture(positionEmpty, progressBarEmpty);
    if (progressBarFull)
        ui.DrawTexture(positionFull, progressBarFull);
    if (progressBarFrame) {
        ui.DrawTexture(positionFrame, progressBarFrame);
        drawPictureWords(ui, progressBarFrameWords, positionFrame);
    }
}

void GuiEnergy::OnDestroy() {
    GameState::of(*this).score.unsubscribeOnEnergyChanged(this);
}

}  // namespace game
