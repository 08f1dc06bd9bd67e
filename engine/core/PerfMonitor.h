#pragma once

// What the performance overlay shows (F3, or --perf): frames per second, the mean and worst frame
// time of the last second, the CPU time of the game and the engine per frame apart from the
// rendering, the draw calls and objects of the last frame drawn, and the input latency: the time
// from a steering input's arrival to the frame in which the target lane changed. Only measured and
// shown here: nothing of the game reads it, so runs repeat whatever the machine's speed. It is
// measured while it is shown, so a run nobody watches (headless) never reads the clock; shown again,
// it fills in over its first second.

#include <deque>
#include <string>
#include <vector>

namespace engine {

class PerfMonitor {
public:
    // Seconds of a steady clock, for these measurements only.
    static double now();

    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    void toggle() { visible_ = !visible_; }

    // The runtime, at the end of each frame: its real duration, and the seconds spent in the frame
    // outside and inside the renderer.
    void frameDone(double realDelta, double cpuSeconds, double renderSeconds);
    // The renderer, once it has drawn a frame.
    void setRenderCounts(int drawCalls, int objectsDrawn);

    // A steering input arrived (a direction key, the horizontal axis, a touch) at steady time `at`,
    // to be read in frame `frame`. The first one not yet answered by a lane change counts.
    void inputArrived(double at, long frame);
    // The target lane changed in frame `frame`, presented at steady time `at`.
    void laneChanged(long frame, double at);

    struct Latency {
        long frames = -1;  // -1: none measured yet
        double seconds = 0;
    };
    const Latency& lastLatency() const { return latency_; }

    double framesPerSecond() const;
    double meanFrameSeconds() const;
    double worstFrameSeconds() const;
    double meanCpuSeconds() const;
    double meanRenderSeconds() const;

    // The overlay's text, one line each.
    std::vector<std::string> lines() const;

private:
    struct Sample {
        double delta, cpu, render;
    };
    std::deque<Sample> window_;  // the frames of the last second
    double windowSeconds_ = 0;
    int drawCalls_ = 0, objectsDrawn_ = 0;
    bool visible_ = false;
    bool waiting_ = false;
    double arrivedAt_ = 0;
    long arrivedFrame_ = 0;
    Latency latency_;
};

}  // namespace engine
