// The overlay's arithmetic: the last second of frames, and the latency from a steering input to the
// lane change it asked for.

#include <gtest/gtest.h>

#include "engine/core/PerfMonitor.h"

namespace {

using engine::PerfMonitor;

TEST(PerfMonitor, KeepsTheLastSecondOfFramesWithItsWorst) {
    PerfMonitor perf;
    perf.frameDone(0.5, 0.001, 0.002);  // a hitch that falls out of the window
    for (int i = 0; i < 60; ++i)
        perf.frameDone(1.0 / 60, 0.003, 0.004);
    EXPECT_NEAR(perf.framesPerSecond(), 60, 1e-6);
    EXPECT_NEAR(perf.meanFrameSeconds(), 1.0 / 60, 1e-9);
    EXPECT_NEAR(perf.worstFrameSeconds(), 1.0 / 60, 1e-9);
    EXPECT_NEAR(perf.meanCpuSeconds(), 0.003, 1e-9);
    perf.frameDone(0.1, 0.003, 0.004);
    EXPECT_NEAR(perf.worstFrameSeconds(), 0.1, 1e-9);
    EXPECT_LT(perf.framesPerSecond(), 60);
}

TEST(PerfMonitor, LatencyRunsFromTheFirstUnansweredInputToTheLaneChange) {
    PerfMonitor perf;
    EXPECT_EQ(perf.lastLatency().frames, -1);
    perf.laneChanged(3, 10.0);  // no input waiting: the built-in player, say
    EXPECT_EQ(perf.lastLatency().frames, -1);

    perf.inputArrived(10.000, 5);
    perf.inputArrived(10.010, 6);  // a second press before the change does not restart the clock
    perf.laneChanged(6, 10.030);
    EXPECT_EQ(perf.lastLatency().frames, 1);
    EXPECT_NEAR(perf.lastLatency().seconds, 0.030, 1e-9);

    // A press at the edge changes nothing; a change long after is not its answer.
    perf.inputArrived(20.0, 100);
    perf.laneChanged(200, 22.0);
    EXPECT_EQ(perf.lastLatency().frames, 1);
    perf.inputArrived(30.0, 300);
    perf.laneChanged(300, 30.004);
    EXPECT_EQ(perf.lastLatency().frames, 0);
    EXPECT_EQ(perf.lines().back(), "input to lane: 0 frames, 4.0 ms");
}

}  // namespace
