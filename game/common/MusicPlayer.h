#pragma once

// The music of a scene: loops its tune (a tune already playing from the scene before plays on), holds
// it while the game is paused, and in a level answers the finish with a fanfare and then the win
// panel's jingle. The tracks come from the scene.

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticEvent.h"

namespace game {

class MusicPlayer : public engine::Behaviour {
public:
    engine::MusicTrack music;  // looped, `musicDelay` real seconds after the start
    float musicDelay = 0;
    engine::MusicTrack startJingle;   // once, when the scene starts
    engine::MusicTrack finishJingle;  // a level's finish: the tune stops and this plays
    engine::MusicTrack winJingle;     // then this, as the win panel settles
    float winJingleDelay = 1.1f;

    void Start() override;
    void Update() override;

    // The game's pause is a time scale near 0; the tune is held below this.
    static constexpr float kPausedTimeScale = 0.01f;

private:
    engine::Subscription onFinish;  // ends with the player
    void PlayerMovement_OnFinish();
    engine::Routine afterSeconds(float seconds, engine::MusicTrack track, bool loop);
    engine::Routine prepareJingles();
    static constexpr float kPrepareAfterSeconds = 3;
    bool finished_ = false;
};

}  // namespace game
