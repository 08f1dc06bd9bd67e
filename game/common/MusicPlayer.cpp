#include "game/common/MusicPlayer.h"
#include "game/common/GameState.h"

#include "engine/core/Runtime.h"
#include "game/run/PlayerMovement.h"

namespace game {

void MusicPlayer::Start() {
    // The finish is a long way off: its jingles are made once the start (and its tune) is over.
    if (!finishJingle.empty() || !winJingle.empty())
        startRoutine(prepareJingles());
    audio().playJingle(startJingle);
    if (musicDelay > 0) {
        audio().stopMusic();
        startRoutine(afterSeconds(musicDelay, music, true));
    } else {
        audio().playMusic(music);
    }
    if (finishJingle.empty() && winJingle.empty())
        return;
    // The event is raised at every fixed step after the finish; only the first one counts here.
    engine::Ref<MusicPlayer> self = gameObject().componentRef(*this);
    onFinish = GameState::of(*this).playerMovement.OnFinish.subscribe([self] {
        if (MusicPlayer* player = self.get())
            player->PlayerMovement_OnFinish();
    });
}

void MusicPlayer::Update() {
    audio().pauseMusic(time().timeScale() < kPausedTimeScale);
}

void MusicPlayer::PlayerMovement_OnFinish() {
    if (finished_)
        return;
    finished_ = true;
    audio().stopMusic();
    audio().playJingle(finishJingle);
    if (!winJingle.empty())
        startRoutine(afterSeconds(winJingleDelay, winJingle, false));
}

engine::Routine MusicPlayer::prepareJingles() {
    co_await engine::WaitForRealSeconds{kPrepareAfterSeconds};
    audio().prepare(finishJingle);
    audio().prepare(winJingle);
}

engine::Routine MusicPlayer::afterSeconds(float seconds, engine::MusicTrack track, bool loop) {
    co_await engine::WaitForRealSeconds{seconds};
    if (loop)
        audio().playMusic(track);
    else
        audio().playJingle(track);
}

}  // namespace game
