/*
 * Draws three buttons in fixed places and turns each click into an event, with the television
 * check made once in Start and kept for every later pass.
 */
#include "game/hud/GuiPauseButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/menus/AndroidUtils.h"

namespace game {

void GuiPauseButton::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    isAndroidTV = AndroidUtils::IsAndroidTv(platform());
}

void GuiPauseButton::OnGUI() {
    AutoResize(runtime(), resolutions.width, resolutions.height);
    engine::Gui& ui = gui();
    ui.setSkin(mySkin);
    if (!IsShowing || isAndroidTV)
        return;
    if (ui.Button(kPauseRect, Pause))
        OnClickedPause.raise();
    if (ui.Button(kMenuRect, Menu))
        OnClickedMenu.raise();
    // Read from the listener at every pass, so the picture follows the volume whoever changed it.
    const bool muted = audio().listenerVolume() <= 0;
    if (ui.Button(kMuteRect, muted && MuteOff ? MuteOff : Mute))
        OnClickedMute.raise();
}

}  // namespace game
