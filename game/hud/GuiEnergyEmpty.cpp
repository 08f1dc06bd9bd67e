/*
 * Shows one line of text that slides to the middle of the screen, worded by the reason held in the
 * shared GameState. While the message is up, FixedUpdate picks the words and then counts the delay
 * that starts the slide, and OnGUI draws the result.
 */
#include "game/hud/GuiEnergyEmpty.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/common/GameState.h"

namespace game {

void GuiEnergyEmpty::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    positionScore1 = {-1000, 400, 128, 128};
    positionScore2 = {900, 400, 128, 128};
    timeleft = 0.2f;
}

void GuiEnergyEmpty::FixedUpdate() {
    if (!GameState::of(*this).guiEnergyEmpty.IsShowing)
        return;
    // The reason is read again at each fixed step, so a change of TextEnum while the message is up
    // changes the words. A value without a case leaves the previous text, at first the one for
    // empty energy.
    switch (GameState::of(*this).guiEnergyEmpty.TextEnum) {
        case newRecord:
            energyEmptyDisplay = "Yes! New record!";
            break;
        case energyEmpty:
            energyEmptyDisplay = "Oops! Your energy is empty!";
            break;
        case hitPillar:
            energyEmptyDisplay = "Bang! A pillar stops even the shield!";
            break;
        case hitObstacle:
            energyEmptyDisplay = "Crash! An obstacle stood in your lane!";
            break;
        case ownShot:
            energyEmptyDisplay = "Ouch! Your own shot bounced back!";
            break;
    }
    timerOneSec();
}

void GuiEnergyEmpty::timerOneSec() {
    if (!StartDelayElapsed(timeleft, run, time().deltaTime()))
        return;
    StartSlide(*this, positionScore1, positionScore2, [this](const engine::Rect& r) { MoveLabelScore(r); });
}

// Both layers of the label are set here from one rect, so they stay the same distance apart
// through the slide. Before the first step they wait at x -1000, left of the layout.
void GuiEnergyEmpty::MoveLabelScore(const engine::Rect& newCoordinates) {
    positionScore = newCoordinates;
    positionScoreShift = LayerShift(newCoordinates);
}

void GuiEnergyEmpty::OnGUI() {
    if (!GameState::of(*this).guiEnergyEmpty.IsShowing)
        return;
    KeepProportions(runtime(), anchor::kCentre);
    LayeredLabel(gui(), positionScore, positionScoreShift, energyEmptyDisplay, ScoreStyleZ0, ScoreStyleZ1);
}

}  // namespace game
