#include "game/hud/GuiStartCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/common/PlayClip.h"

namespace game {

void GuiStartCounter::StartCounter(int startTime) {
    run = true;
    StartTime = startTime;
    timeleft = 0;
}

void GuiStartCounter::Awake() {
    current = gameObject().componentRef<GuiStartCounter>(*this);
}

void GuiStartCounter::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    position1 = {-1000, 300, 500, 500};
    position2 = {700, 300, 500, 500};
    run = false;
}

void GuiStartCounter::FixedUpdate() {
    if (current.get() == this)
        timerOneSec();
}

void GuiStartCounter::timerOneSec() {
    if (!run)
        return;
    timeleft -= time().deltaTime();
    if (!(timeleft < 0))
        return;
    timeleft = kTickSeconds;
    if (StartTime < 0) {
        OnStart.raise();
        // A handler that started a new countdown has put timeleft back to 0: that countdown stands,
        // and switching it off here would leave the level waiting for an OnStart that never comes.
        if (timeleft != kTickSeconds)
            return;
        startCounterString.clear();
        run = false;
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
    AutoResize(runtime(), resolutions.width, resolutions.height);
    KeepProportions(runtime(), anchor::kCentre);
    LayeredLabel(gui(), position, LayerShift(position), startCounterString, StyleStartCounterZ0,
                 StyleStartCounterZ1);
}

void GuiStartCounter::OnDestroy() {
    // The state is process-wide: a countdown of this scene must not go on in the next one.
    run = false;
    if (current.get() == this)
        current.reset();
}

}  // namespace game
