// A whole level played headless by the built-in player, through the same session and loop as
// `tumbleberry --headless --autoplay`: how many frames and fixed steps a second of CPU buys, the CPU
// time a frame costs (start-up included in the whole level) and how many times faster than real time
// a level plays.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Session.h"
#include "engine/core/Runtime.h"

namespace {

std::string benchDataDir() {
    return (std::filesystem::temp_directory_path() / ("tb-bench-" + std::to_string(::getpid()))).string();
}

app::Options levelOptions(int level) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.scene = "Level" + std::to_string(level);
    o.sceneGiven = true;
    o.until = app::Until::Finish;
    o.dataDir = benchDataDir();
    return o;
}

// The textures and sounds are generated once per process, on the first load; that cost is not the
// level's.
void warmUp(int level) {
    app::Session session(levelOptions(level));
    std::string error;
    std::ostringstream notes;
    session.open(error, notes);
}

// CPU time per frame (printed with its unit, e.g. 11.1us), and seconds of play (60 frames each) per
// second of CPU: the real-time ratio (1.5k/s is 1500 times faster than real time).
void addFrameCounters(benchmark::State& state, long frames) {
    using benchmark::Counter;
    state.counters["cpu_per_frame"] = Counter(double(frames), Counter::kIsRate | Counter::kInvert);
    state.counters["realtime_ratio"] = Counter(double(frames) / 60.0, Counter::kIsRate);
}

// Load, loading banner, countdown and the run to the finish line, one level per iteration.
void WholeLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    warmUp(level);
    long frames = 0, steps = 0;
    for (auto _ : state) {
        app::Session session(levelOptions(level));
        std::string error;
        std::ostringstream notes;
        if (!session.open(error, notes)) {
            state.SkipWithError(error.c_str());
            return;
        }
        session.run();
        frames += session.runtime().time().frameCount();
        steps += session.runtime().time().fixedStepCount();
        if (session.stoppedBy() != "finish")
            state.SkipWithError(("level not finished: " + session.stoppedBy()).c_str());
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["fixed_steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    addFrameCounters(state, frames);
    std::filesystem::remove_all(benchDataDir());
}
BENCHMARK(WholeLevel)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

// Frames of a level in full run (after the countdown), without the cost of loading it. What they
// cost in instructions: bench/frame_instructions.sh.
void RunningFrames(benchmark::State& state) {
    app::Options options = levelOptions(int(state.range(0)));
    options.until = app::Until::None;
    app::Session session(options);
    std::string error;
    std::ostringstream notes;
    if (!session.open(error, notes)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Loading banner and countdown: eight seconds at 60 frames a second.
    for (int i = 0; i < 8 * 60; ++i)
        session.step();
    long frames = 0;
    for (auto _ : state) {
        if (!session.step()) {
            state.SkipWithError("the run stopped");
            break;
        }
        ++frames;
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    addFrameCounters(state, frames);
    std::filesystem::remove_all(benchDataDir());
}
BENCHMARK(RunningFrames)->Arg(1)->Arg(15)->Iterations(3000);

}  // namespace
