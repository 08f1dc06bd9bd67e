#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    unscaledTime_ += realDelta;
    // A long stall (a breakpoint, a slow load) is clamped so the game does not try to catch up on it.
    const double clamped = std::min<double>(realDelta, maximumDeltaTime_);
    unscaledDeltaTime_ = float(realDelta);
    deltaTime_ = float(clamped * timeScale_);
    time_ += clamped * timeScale_;
    ++frameCount_;
}

void Time::beginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepCount_;
}

}  // namespace engine
