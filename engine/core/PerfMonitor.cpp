/*
 * Keeps a sliding window of about one second of frame samples, plus the delay between a steering
 * input and the lane change that answers it, and formats both as text. frameDone feeds the window
 * and the running total that the frame rate and mean frame time divide by or into. inputArrived
 * opens a pending measurement and laneChanged closes it, so both must be given times from the same
 * clock.
 */
#include "engine/core/PerfMonitor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace engine {

namespace {
// A steering input that changed no lane within this long was not meant to (a press at a wall).
constexpr double kInputForgotten = 0.5;

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    // A pattern may use fewer than three values, since printf ignores surplus arguments; text past
    // 127 characters is cut off.
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}
}  // namespace

double PerfMonitor::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PerfMonitor::frameDone(double realDelta, double cpuSeconds, double renderSeconds) {
    window_.push_back({std::max(0.0, realDelta), cpuSeconds, renderSeconds});
    windowSeconds_ += window_.back().delta;
    // The last second, but never fewer than the frame just done.
    while (window_.size() > 1 && windowSeconds_ - window_.front().delta >= 1.0 - 1e-9) {
        // The oldest frame leaves only while the rest still span a second: at 0.4 s a frame three
        // stay (1.2 s), as dropping one would leave 0.8 s. The 1e-9 absorbs rounding in the
        // running total.
        windowSeconds_ -= window_.front().delta;
        window_.pop_front();
    }
}

void PerfMonitor::setRenderCounts(int drawCalls, int objectsDrawn) {
    drawCalls_ = drawCalls;
    objectsDrawn_ = objectsDrawn;
}

void PerfMonitor::inputArrived(double at, long frame) {
    // A second press within the limit does not restart the measurement; after 0.5 s the pending
    // input is replaced.
    if (waiting_ && at - arrivedAt_ < kInputForgotten)
        return;
    waiting_ = true;
    arrivedAt_ = at;
    arrivedFrame_ = frame;
}

void PerfMonitor::laneChanged(long frame, double at) {
    if (!waiting_)
        return;
    // Cleared before the age check, so a stale input is used up too and the last good latency
    // stays.
    waiting_ = false;
    if (at - arrivedAt_ > kInputForgotten)
        return;
    latency_ = {std::max(0L, frame - arrivedFrame_), std::max(0.0, at - arrivedAt_)};
}

double PerfMonitor::framesPerSecond() const {
    return windowSeconds_ > 0 ? double(window_.size()) / windowSeconds_ : 0;
}

double PerfMonitor::meanFrameSeconds() const {
    return window_.empty() ? 0 : windowSeconds_ / double(window_.size());
}

double PerfMonitor::worstFrameSeconds() const {
    double worst = 0;
    for (const Sample& s : window_)
        worst = std::max(worst, s.delta);
    return worst;
}

double PerfMonitor::meanCpuSeconds() const {
    double sum = 0;
    for (const Sample& s : window_)
        sum += s.cpu;
    return window_.empty() ? 0 : sum / double(window_.size());
}

double PerfMonitor::meanRenderSeconds() const {
    double sum = 0;
    for (const Sample& s : window_)
        sum += s.render;
    return window_.empty() ? 0 : sum / double(window_.size());
}

std::vector<std::string> PerfMonitor::lines() const {
    std::vector<std::string> out;
    out.push_back(format("%.0f fps", framesPerSecond()));
    out.push_back(
        format("frame %.1f ms, worst %.1f ms", meanFrameSeconds() * 1000, worstFrameSeconds() * 1000));
    out.push_back(
        format("game %.2f ms, drawing %.2f ms", meanCpuSeconds() * 1000, meanRenderSeconds() * 1000));
    out.push_back("draw calls " + std::to_string(drawCalls_) + ", objects " + std::to_string(objectsDrawn_));
    // laneChanged stores no count below 0, so a negative one means nothing has been measured; an
    // answer in the same frame shows as 0.
    if (latency_.frames < 0)
        out.push_back("input to lane: -");
    else
        out.push_back(
            format("input to lane: %.0f frames, %.1f ms", double(latency_.frames), latency_.seconds * 1000));
    return out;
}

}  // namespace engine
