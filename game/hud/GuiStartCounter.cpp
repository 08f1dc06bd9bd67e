#include "game/hud/GuiStartCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/common/GameState.h"
#include "game/common/PlayClip.h"

namespace game {

void GuiStartCounter::StartCounter(engine::Runtime& runtime, int startTime) {
    GuiStartCounterState& counter = GameState::of(runtime).guiStartCounter;
    counter.run = true;
    counter.StartTime = startTime;
    counter.timeleft = 0;
}

void GuiStartCounter::Awake() {
    GameState::of(*this).guiStartCounter.current = gameObject().componentRef<GuiStartCounter>(*this);
}

void GuiStartCounter::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    position1 = {-1000, 300, 500, 500};
    position2 = {700, 300, 500, 500};
    GameState::of(*this).guiStartCounter.run = false;
}

void GuiStartCounter::FixedUpdate() {
    if (GameState::of(*this).guiStartCounter.current.get() == this)
        timerOneSec();
}

void GuiStartCounter::timerOneSec() {
    GuiStartCounterState& counter = GameState::of(*this).guiStartCounter;
    int& StartTime = counter.StartTime;
    float& timeleft = counter.timeleft;
    if (!counter.run)
        return;
    timeleft -= time().deltaTime();
    if (!(timeleft < 0))
        return;
    timeleft = kTickSeconds;
    if (StartTime < 0) {
        counter.OnStart.raise();
        // A handler that started a new countdown has put timeleft back to 0: that countdown stands,
        // and switching it off here would leave the level waiting for an OnStart that never comes.
        if (timeleft != kTickSeconds)
            return;
        startCounterString.clear();
        counter.run = false;
    } else {
        position = position1;
        startCounterString = StartTime > 0 ? std::to_string(StartTime) : std::string("GO!");
        PlayClip(gameObject(), Zvuky, StartTime > 0 ? kSoundNumber : kSoundGo, "GuiStartCounter");
        StartSlide(
            *this, position1, position2, [this](const engine::Rect& r) { MoveLabel(r); }, kSlideInSeconds);
    }
    StartTime -= 1;
}

void GuiStartCounter::MoveLabel(const engine::Rect& newCoordinates) {
    position = newCoordinates;
}

void GuiStartCounter::OnGUI() {
    if (gui().inertPass())
        return;
    // KeepProportions sets the whole matrix: scaling to the reference size first would be undone.
    KeepProportions(runtime(), anchor::kCentre);
    LayeredLabel(gui(), position, LayerShift(position), startCounterString, StyleStartCounterZ0,
                 StyleStartCounterZ1);
}

void GuiStartCounter::OnDestroy() {
    // The state outlives the scene: a countdown of this scene must not go on in the next one.
    GuiStartCounterState& counter = GameState::of(*this).guiStartCounter;
    counter.run = false;
    if (counter.current.get() == this)
        counter.current.reset();
}

}  // namespace game
