#include "game/hud/GuiStartCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
// Bumped by every StartCounter, so a tick can tell that an OnStart handler restarted the countdown
// and must not then switch the new countdown off.
int countdownGeneration = 0;
}  // namespace

void GuiStartCounter::StartCounter(int startTime) {
    run = true;
    StartTime = startTime;
    timeleft = 0;
    ++countdownGeneration;
}

void GuiStartCounter::Awake() { current = gameObject().componentRef<GuiStartCounter>(*this); }

void GuiStartCounter::Start() {
    resolutions = {kReferenceWidth, kReferenceHeight};
    position1 = {-1000, 300, 500, 500};
    position2 = {700, 300, 500, 500};
    run = false;
}

void GuiStartCounter::FixedUpdate() {
    if (current.get() == this) timerOneSec();
}

void GuiStartCounter::timerOneSec() {
    if (!run) return;
    timeleft -= time().deltaTime();
    if (!(timeleft < 0)) return;
    timeleft = 1.5f;
    if (StartTime < 0) {
        const int generation = countdownGeneration;
        OnStart.raise();
        if (generation != countdownGeneration) return;  // restarted from inside OnStart: that one stands
        startCounterString.clear();
        run = false;
    } else {
        position = position1;
        startCounterString = StartTime > 0 ? std::to_string(StartTime) : std::string("GO!");
        playClip(StartTime > 0 ? 1 : 0);
        tweens().rect(*this, position1, position2, 0.6f, engine::Ease::EaseInOutBack,
                      [this](const engine::Rect& r) { MoveLabel(r); });
    }
    StartTime -= 1;
}

void GuiStartCounter::MoveLabel(const engine::Rect& newCoordinates) { position = newCoordinates; }

void GuiStartCounter::playClip(size_t index) {
    auto* source = gameObject().getComponent<engine::AudioSource>();
    if (!source || index >= Zvuky.size() || !Zvuky[index]) {
        engine::Log::warning("GuiStartCounter: no sound source or clip " + std::to_string(index));
        return;
    }
    source->PlayOneShot(Zvuky[index]);
}

void GuiStartCounter::OnGUI() {
    AutoResize(runtime(), resolutions.width, resolutions.height);
    LayeredLabel(gui(), position, LayerShift(position), startCounterString, StyleStartCounterZ0, StyleStartCounterZ1);
}

void GuiStartCounter::OnDestroy() {
    // The state is process-wide: a countdown of this scene must not go on in the next one.
    run = false;
    if (current.get() == this) current.reset();
}

}  // namespace game
