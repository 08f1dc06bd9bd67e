#include "game/hud/GuiPosition.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"

namespace game {

void GuiPosition::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    positionStartBar = {-1000, 10, 800, 64};
    positionEndBar = {600, 10, 800, 64};
    positionStartBacteria = {-1000, 10, 64, 64};
    positionEndBacteria = {600, 10, 64, 64};
    timeleft = StartDelay;
}

void GuiPosition::FixedUpdate() {
    if (!GameState::of(*this).guiPosition.IsShowing)
        return;
    timerOneSec();
    if (run == 1) {
        // 7 units a position from 20 units inside the bar's left end, counted in whole units as the
        // position is; nothing holds the marker within the bar.
        const int x = 620 + 7 * GameState::of(*this).score.Position;
        positionBacteria = {float(x), 10, 64, 64};
    }
}

void GuiPosition::timerOneSec() {
    if (!StartDelayElapsed(timeleft, run, time().deltaTime()))
        return;
    StartSlide(*this, positionStartBacteria, positionEndBacteria,
               [this](const engine::Rect& r) { MoveLabelBacteria(r); });
    StartSlide(*this, positionStartBar, positionEndBar,
               [this](const engine::Rect& r) { MoveLabelBarEmpty(r); });
}

void GuiPosition::MoveLabelBacteria(const engine::Rect& newCoordinates) {
    positionBacteria = newCoordinates;
}
void GuiPosition::MoveLabelBarEmpty(const engine::Rect& newCoordinates) {
    positionBar = newCoordinates;
}

void GuiPosition::OnGUI() {
    engine::Gui& ui = gui();
    if (!GameState::of(*this).guiPosition.IsShowing || ui.inertPass())
        return;
    // The marker's place along the bar is in the bar's own units: both keep one scale.
    KeepProportions(runtime(), anchor::kTop);
    if (BarEmpty)
        ui.DrawTexture(positionBar, BarEmpty);
    if (BacteriaBar)
        ui.DrawTexture(positionBacteria, BacteriaBar);
}

}  // namespace game
