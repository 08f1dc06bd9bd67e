#pragma once

// The time model. Game time advances by scaled time; the frame delta is the real delta times the time
// scale, with the real delta clamped so a stall cannot trigger a spiral of fixed steps. Inside a
// fixed step, deltaTime() is the fixed duration and time() is the fixed-step clock.

namespace engine {

class Time {
public:
    // Game (scaled) seconds since the runtime started; inside a fixed step, the fixed-step clock.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Game seconds of this frame, or the fixed duration inside a fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    long frameCount() const { return frameCount_; }
    long fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

    // Driven by the runtime's loop only.
    void beginFrame(double realDelta);
    // The fixed clock moves at the start of a step, so inside step k it reads k x fixed duration.
    void beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }
    // Fixed steps the loop dropped after a hitch: the fixed clock moves on without them.
    void skipFixedTime(double seconds) { fixedTime_ += seconds; }
    // Scaled seconds this frame added to the fixed-step accumulator.
    double scaledFrameDelta() const { return deltaTime_; }

private:
    double time_ = 0;
    double fixedTime_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    long frameCount_ = 0;
    long fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
