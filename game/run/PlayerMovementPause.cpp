// The player controller's pause, menu and mute: what the pause button's events and the pause key do.

#include "game/run/PlayerMovement.h"

#include <exception>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/hud/GuiPausePanel.h"
#include "game/hud/GuiStartCounter.h"
#include "game/menus/GridSelection.h"
#include "game/run/RunScript.h"

namespace game {

using engine::Log;

namespace {
constexpr float kPauseTimeScale = 0.001f;
}  // namespace

bool PlayerMovement::pauseWhileAway() {
    if (!allowButton || isFinish || pause)
        return false;
    GuiPauseButton_OnClickedPause();
    return true;
}

void PlayerMovement::GuiPauseButton_OnClickedPause() {
    if (runScript)
        runScript->GuiPauseButton_OnClickedPause();
    if (pause) {
        // After a crash the level starts again on its own: a countdown would only be cut off by that
        // restart, its numbers over the crash message.
        const bool crashed = shared().dead;
        Log::info(crashed ? "resume: dead" : "resume: countdown");
        time().setTimeScale(1);
        showPauseText = false;
        if (pausePanel)
            pausePanel->Close();
        if (crashed)
            pause = false;
        else
            GuiStartCounter::StartCounter(runtime(), 3);
    } else {
        Log::info("pause");
        time().setTimeScale(kPauseTimeScale);
        pause = true;
        if (animator)
            animator->SetInteger("run", 0);
        showPauseText = true;
        endProtectPauseTime = shared().endProtect - float(time().time());
        if (pausePanel)
            pausePanel->Open();
    }
}

bool PlayerMovement::remoteArrowPauses() const {
    // Many remotes have no play-pause or menu key, and Back leaves the level. Up and Down steer
    // nothing in a run, so on a television they pause one that is under way; they never resume, as on
    // the panel they move its focus, and a crash or the finish has its own way on.
    return upOrDownKeyDown(input()) && allowButton && !isFinish && !pause && !shared().dead &&
           platform().isTelevision();
}

void PlayerMovement::pauseGame() {
    if (allowButton && !isFinish && !pause)
        GuiPauseButton_OnClickedPause();
}

void PlayerMovement::GuiPauseButton_OnClickedMenu() {
    loading = true;
    runtime().loadScene("Menu");
}

void PlayerMovement::GuiPauseButton_OnClickedMute() {
    try {
        // 100, not 1: the volume the mute toggle has always restored.
        audio().setListenerVolume(audio().listenerVolume() > 0 ? 0.0f : 100.0f);
    } catch (const std::exception& e) {
        Log::error(std::string("mute: ") + e.what());
    }
}

}  // namespace game
