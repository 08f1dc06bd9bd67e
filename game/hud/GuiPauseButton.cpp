/*
 * Draws the three corner buttons in immediate mode and turns each press into an event on the game
 * state. Start asks once whether the device is a television, while the visibility flag is read
 * again on each pass that lays anything out.
 */
#include "game/hud/GuiPauseButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/common/AndroidUtils.h"
#include "game/common/GameState.h"

namespace game {

void GuiPauseButton::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    isAndroidTV = AndroidUtils::IsAndroidTv(platform());
}

void GuiPauseButton::OnGUI() {
    engine::Gui& ui = gui();
    // Buttons nothing draws and no press reaches: nothing to lay out.
    if (ui.inertPass())
        return;
    // The button rectangles are in reference units, so the scaling must be set before the first
    // Button call.
    AutoResize(runtime(), resolutions.width, resolutions.height);
    ui.setSkin(mySkin);
    if (!GameState::of(*this).guiPauseButton.IsShowing || isAndroidTV)
        return;
    if (ui.Button(kPauseRect, Pause))
        GameState::of(*this).guiPauseButton.OnClickedPause.raise();
    if (ui.Button(kMenuRect, Menu))
        GameState::of(*this).guiPauseButton.OnClickedMenu.raise();
    const bool muted = audio().listenerVolume() <= 0;
    if (ui.Button(kMuteRect, muted && MuteOff ? MuteOff : Mute))
        GameState::of(*this).guiPauseButton.OnClickedMute.raise();
}

}  // namespace game
