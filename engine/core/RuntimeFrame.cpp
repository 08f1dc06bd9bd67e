// The frame loop: one frame in the order Runtime.h writes down, its fixed steps and its walks.

#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"

namespace engine {

// Advances the engine by one frame: frame() guards against nesting and measures, while frameBody()
// runs input, the fixed steps that are due, the Update walk, routines, timers, tweens, the GUI
// pass and rendering. Destructions and scene changes wait for the end of the body, after the
// walks. The time left in accumulator_ carries over to the next frame, and interpolationAlpha()
// gives it as a fraction of a step.
void Runtime::fixedStep() {
    time_.beginFixedStep();
    runPendingStarts();
    if (interpolation_)
        for (const auto& object : scene_->objects())
            object->rememberPoseBeforeStep();
    forEachBehaviour(kHookFixedUpdate, [](Behaviour& b) {
        if (b.started_ && b.enabled_ && b.gameObject().activeInHierarchy())
            b.FixedUpdate();
    });
    physics_->step(time_.fixedDeltaTime());
    if (interpolation_)
        for (const auto& object : scene_->objects())
            object->rememberPoseAfterStep();
    time_.endFixedStep();
    validateHere("after a fixed step");
}

void Runtime::updateWalk() {
    const long thisFrame = time_.frameCount();
    forEachBehaviour(kHookUpdate, [thisFrame](Behaviour& b) {
        // The hold needs no clearing: a behaviour enabled during frame 12's update phase is
        // stamped 12, is skipped here, and passes in frame 13.
        if (b.started_ && b.enabled_ && b.gameObject().activeInHierarchy() &&
            b.updateHeldInFrame_ != thisFrame)
            b.Update();
    });
}

float Runtime::interpolationAlpha() const {
    const double fixed = time_.fixedDeltaTime();
    // With 0.005 s left over and a step of 0.02 s this gives 0.25.
    return fixed > 0 ? float(std::clamp(accumulator_ / fixed, 0.0, 1.0)) : 1.0f;
}

void Runtime::frame(double realDeltaSeconds) {
    if (!TB_CHECK(!inFrame_, "a frame was run from inside a frame"))
        return;
    inFrame_ = true;
    // Clears the flag on every way out, an exception from a hook included; left set, it would
    // refuse each later frame() and loadSceneNow().
    struct FrameEnd {
        bool& flag;
        ~FrameEnd() { flag = false; }
    } frameEnd{inFrame_};
    // Measured only while the overlay shows it: a run nobody watches (headless) reads no clock.
    const bool measured = perf_.visible();
    const double began = measured ? PerfMonitor::now() : 0;
    double rendering = 0;
    frameBody(realDeltaSeconds, measured, rendering);
    if (measured)
        perf_.frameDone(realDeltaSeconds, PerfMonitor::now() - began - rendering, rendering);
}

void Runtime::frameBody(double realDeltaSeconds, bool measured, double& renderSeconds) {
    time_.beginFrame(realDeltaSeconds);
    input_->latch();
    if (input_->getKeyDown(Key::F3))
        perf_.toggle();
    if (!scene_)
        return;
    runPendingStarts();

    accumulator_ += time_.scaledFrameDelta();
    const double fixed = time_.fixedDeltaTime();
    int steps = 0;
    // With a step of 0.02, an accumulator of 0.05 runs two steps and keeps about 0.01. With a cap
    // of 5, 0.13 runs five, then skips 0.02 and keeps 0.01.
    while (accumulator_ >= fixed) {
        if (steps == options_.maxFixedStepsPerFrame) {
            // Too far behind (a hitch, or a huge time scale): drop the rest rather than stall further.
            // The fixed clock skips the dropped steps, so it keeps reading the game time.
            const double kept = std::fmod(accumulator_, fixed);
            time_.skipFixedTime(accumulator_ - kept);
            accumulator_ = kept;
            break;
        }
        fixedStep();
        accumulator_ -= fixed;
        ++steps;
    }

    runPendingStarts();
    // enableBehaviour() reads this flag to hold back a first Update, so it must cover both the UI
    // callbacks and the walk.
    updating_ = true;
    ui_->update();
    updateWalk();
    updating_ = false;
    scene_->spins().advance(time_.deltaTime());
    resumeRoutines();
    runTimers();
    tweens_->advance(time_.deltaTime());
    audio_->update();

    const Input& in = *input_;
    gui_->beginPass(in.pointerPosition(), in.pointerHeld(), in.pointerPressed(), in.pointerReleased());
    forEachBehaviour(kHookOnGUI, [this](Behaviour& b) {
        if (!b.started_ || !b.enabled_ || !b.gameObject().activeInHierarchy())
            return;
        gui_->resetState();
        b.OnGUI();
    });
    gui_->endPass();

    if (renderer_) {
        const double drawing = measured ? PerfMonitor::now() : 0;
        renderer_->render(*this);
        if (measured)
            renderSeconds = PerfMonitor::now() - drawing;
    }

    // destroy() without a delay only queues, so its objects stay in the scene until here. Their
    // list slots become null, and compacting comes after.
    flushDestroys();
    compactBehaviours();
    if (pendingScene_) {
        if (sceneFade_ > 0 && scene_) {
            // The old scene plays on while it darkens; the load waits for the black.
            const double now = time_.unscaledTime();
            // Unscaled time keeps the fade moving when game time is stopped; -1 means no fade has
            // begun.
            if (fadeOutSince_ < 0)
                fadeOutSince_ = now;
            if (now - fadeOutSince_ < sceneFade_)
                return;
        }
        const int next = *pendingScene_;
        // Cleared before the load, so a loadScene() made by the new scene's set-up stays pending
        // for a later frame.
        pendingScene_.reset();
        const bool faded = fadeOutSince_ >= 0;
        fadeOutSince_ = -1;
        replaceScene(next);
        fadeInSince_ = faded ? time_.unscaledTime() : -1;
    }
}

void Runtime::setSceneFade(float seconds) {
    sceneFade_ = std::max(0.0f, seconds);
}

float Runtime::sceneFadeOpacity() const {
    if (sceneFade_ <= 0)
        return 0;
    const double now = time_.unscaledTime();
    // For a fade of 0.5 s, 0.2 s in, this gives 0.4 going out and 0.6 coming in.
    if (fadeOutSince_ >= 0)
        return float(std::clamp((now - fadeOutSince_) / sceneFade_, 0.0, 1.0));
    if (fadeInSince_ >= 0)
        return float(std::clamp(1 - (now - fadeInSince_) / sceneFade_, 0.0, 1.0));
    return 0;
}

}  // namespace engine
