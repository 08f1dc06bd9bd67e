#pragma once

// The start countdown "3", "2", "1", "GO!" in the middle of the screen, 1.5 s a step, with a sound at
// each step; OnStart is raised when it is over. The level run starts it at the level start and again
// when the player resumes from a pause. It has no visibility flag: it always draws its text, which is
// empty while no countdown runs.

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"

namespace engine {
class Runtime;
}

namespace game {

class GuiStartCounter : public engine::Behaviour {
public:
    using StartAction = engine::StaticEvent<GuiStartCounter>;

    engine::GuiStyleRef StyleStartCounterZ1;
    engine::GuiStyleRef StyleStartCounterZ0;
    enum SoundIndex : size_t { kSoundGo = 0, kSoundNumber = 1, kSoundCount = 2 };
    std::vector<engine::AudioClipRef> Zvuky;  // by SoundIndex
    Resolution resolutions;
    std::string startCounterString;
    engine::Rect position1;
    engine::Rect position2;
    engine::Rect position;

    // The countdown's state (OnStart, StartTime, timeleft, run) is in the game state (GameState.h),
    // so the level run can start it without a reference.

    // Shows `startTime` at the next fixed step, then counts down to "GO!" and raises OnStart.
    static void StartCounter(engine::Runtime& runtime, int startTime);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

    void timerOneSec();
    void MoveLabel(const engine::Rect& newCoordinates);

    static constexpr float kTickSeconds = 1.5f;
    static constexpr float kSlideInSeconds = 0.6f;
};

}  // namespace game
