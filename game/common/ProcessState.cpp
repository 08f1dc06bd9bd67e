/*
 * Puts static members of the score, level, player and HUD classes back to fixed values. Score and
 * Levels reset themselves, while the others are assigned here one by one, so a static added to
 * those classes needs its own line in this function.
 */
#include "game/common/ProcessState.h"

#include "game/hud/GuiButtons.h"
#include "game/hud/GuiEnergy.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/hud/GuiPauseButton.h"
#include "game/hud/GuiPosition.h"
#include "game/hud/GuiScore.h"
#include "game/hud/GuiStartCounter.h"
#include "game/progress/Levels.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"

namespace game {

void resetProcessState() {
    Score::resetForTests();
    Levels::resetForTests();

    PlayerMovement::instance.reset();
    // Clearing an event drops its subscribers, so handlers from an earlier session are not called
    // in the next one.
    PlayerMovement::OnDead.clear();
    PlayerMovement::OnFinish.clear();
    PlayerMovement::dead = PlayerMovement::protect = PlayerMovement::IsBlanaActive = false;
    PlayerMovement::endProtect = 0;

    GuiScore::IsShowing = GuiEnergy::IsShowing = GuiEnergyEmpty::IsShowing = false;
    GuiPosition::IsShowing = GuiButtons::IsShowing = GuiPauseButton::IsShowing = false;
    GuiEnergyEmpty::TextEnum = GuiEnergyEmpty::energyEmpty;
    GuiPauseButton::OnClickedPause.clear();
    GuiPauseButton::OnClickedMenu.clear();
    GuiPauseButton::OnClickedMute.clear();

    GuiStartCounter::OnStart.clear();
    GuiStartCounter::StartTime = 0;
    GuiStartCounter::timeleft = 0;
    GuiStartCounter::run = false;
    GuiStartCounter::current.reset();
}

}  // namespace game
