// The time model: the fixed-step accumulator at the pause's time scale and at normal speed, the cap
// on steps per frame, the long-frame clamp, and routines waiting on game or real time.

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/SceneFixture.h"
#include "tests/support/CaseNames.h"

using namespace engine;
using enginetest::SceneFixture;

namespace {

struct StepRow {
    double frame;     // real seconds per frame
    float scale;      // time scale
    int frames;       // frames run
    int maxSteps;     // cap on fixed steps per frame
    long steps;       // fixed steps expected in all
    double gameTime;  // game seconds expected in all
};

void PrintTo(const StepRow& r, std::ostream* os) {
    *os << "frames of " << int(r.frame * 1000 + 0.5) << " ms scale " << r.scale << " times " << r.frames
        << " cap " << r.maxSteps;
}

class FixedStepTest : public ::testing::TestWithParam<StepRow> {};

TEST_P(FixedStepTest, StepsAndGameTime) {
    const StepRow row = GetParam();
    RuntimeOptions options;
    options.maxFixedStepsPerFrame = row.maxSteps;
    Runtime runtime(options);
    runtime.addScene("T", [](Scene& s) { s.createObject("Empty"); });
    runtime.loadSceneNow(0);
    runtime.time().setTimeScale(row.scale);
    for (int i = 0; i < row.frames; ++i)
        runtime.frame(row.frame);
    EXPECT_EQ(runtime.time().fixedStepCount(), row.steps);
    EXPECT_NEAR(runtime.time().time(), row.gameTime, 1e-6);
    // The fixed clock never runs ahead of the game clock, nor more than a step behind it, also when
    // steps were dropped.
    EXPECT_LE(runtime.time().fixedTime(), runtime.time().time() + 1e-6);
    EXPECT_GT(runtime.time().fixedTime(), runtime.time().time() - runtime.time().fixedDeltaTime());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FixedStepTest,
    ::testing::Values(
        // 60 frames a second at normal speed: 50 steps a second, none in the very first frame.
        StepRow{1.0 / 60, 1, 1, 10, 0, 1.0 / 60}, StepRow{1.0 / 60, 1, 2, 10, 1, 2.0 / 60},
        StepRow{1.0 / 60, 1, 60, 10, 50, 1.0},
        // A frame exactly as long as a step, and one a little longer than two.
        StepRow{0.02, 1, 10, 10, 10, 0.2}, StepRow{0.045, 1, 3, 10, 6, 0.135},
        // The pause's time scale: one step per 20 real seconds.
        StepRow{1.0 / 60, 0.001f, 1199, 10, 0, 1199 / 60.0 * 0.001},
        StepRow{1.0 / 60, 0.001f, 2500, 10, 2, 2500 / 60.0 * 0.001},
        // A 0.25 s hitch would need 12 steps: capped at 10, the rest dropped, not carried on.
        StepRow{0.25, 1, 1, 10, 10, 0.25}, StepRow{0.25, 1, 2, 10, 20, 0.5},
        // A 2 s stall counts as a third of a second (16 steps), whatever the cap.
        StepRow{2.0, 1, 1, 100, 16, 1.0 / 3}, StepRow{2.0, 1, 1, 10, 10, 1.0 / 3},
        // Paused during a stall: the clamp applies before the scale.
        StepRow{2.0, 0.001f, 1, 10, 0, 1.0 / 3 * 0.001},
        // Time scale 0: nothing moves, however long it runs.
        StepRow{1.0 / 60, 0, 600, 10, 0, 0}),
    testsupport::NameFromPrint());

class TimeTest : public SceneFixture {};

TEST_F(TimeTest, FixedStepSeesFixedDurationAndRealTimeIsKeptApart) {
    struct StepClock : Behaviour {
        std::vector<float> deltas;
        std::vector<double> times;
        void FixedUpdate() override {
            deltas.push_back(time().deltaTime());
            times.push_back(time().time());
        }
    };
    StepClock* clock = nullptr;
    load([&](Scene& s) { clock = &s.createObject("Clock").addComponent<StepClock>(); });
    runtime.time().setTimeScale(0.5f);
    frames(120);
    ASSERT_EQ(clock->deltas.size(), 50u);
    for (float d : clock->deltas)
        EXPECT_FLOAT_EQ(d, 0.02f);
    EXPECT_NEAR(clock->times.back(), 50 * 0.02, 1e-5);
    EXPECT_NEAR(runtime.time().unscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(runtime.time().time(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(runtime.time().deltaTime(), float(1.0 / 60 * 0.5));
    EXPECT_FLOAT_EQ(runtime.time().unscaledDeltaTime(), float(1.0 / 60));
}

// Waits on either clock and records when it resumed.
class Waiter : public Behaviour {
public:
    double resumedGame = -1;
    double resumedReal = -1;
    int steps = 0;
    bool stopSelf = false;

    Routine waitGame(double seconds) {
        ++steps;
        co_await WaitForSeconds{seconds};
        ++steps;
        resumedGame = time().time();
    }
    Routine waitReal(double seconds) {
        ++steps;
        co_await WaitForRealSeconds{seconds};
        ++steps;
        resumedReal = time().unscaledTime();
    }
    Routine everyFrame() {
        for (;;) {
            ++steps;
            if (stopSelf)
                stopAllRoutines();
            co_await NextFrame{};
        }
    }
};

TEST_F(TimeTest, RoutinesWaitOnGameOrRealTime) {
    Waiter* game = nullptr;
    Waiter* real = nullptr;
    load([&](Scene& s) {
        game = &s.createObject("G").addComponent<Waiter>();
        real = &s.createObject("R").addComponent<Waiter>();
    });
    frames(1);
    runtime.time().setTimeScale(0.001f);  // paused
    game->startRoutine(game->waitGame(1));
    real->startRoutine(real->waitReal(2));
    // Both ran up to their wait at once.
    EXPECT_EQ(game->steps, 1);
    EXPECT_EQ(real->steps, 1);

    runFor(1.9);
    EXPECT_EQ(real->steps, 1);
    runFor(0.2);
    EXPECT_EQ(real->steps, 2) << "the loading delay runs on real time, also while paused";
    EXPECT_NEAR(real->resumedReal, 1.0 / 60 + 2, 1.0 / 60 + 1e-9);
    EXPECT_EQ(game->steps, 1) << "a second of game time takes 1000 s at the pause's scale";

    runtime.time().setTimeScale(1);
    runFor(1.1);
    EXPECT_EQ(game->steps, 2);
    EXPECT_GE(game->resumedGame, 1.0);
}

TEST_F(TimeTest, RoutinesEndWithTheirBehaviourOrWhenStopped) {
    Waiter* w = nullptr;
    Waiter* other = nullptr;
    load([&](Scene& s) {
        w = &s.createObject("W").addComponent<Waiter>();
        other = &s.createObject("O").addComponent<Waiter>();
    });
    frames(1);
    w->startRoutine(w->everyFrame());
    other->startRoutine(other->everyFrame());
    frames(3);
    EXPECT_EQ(w->steps, 4);

    // A routine that stops its behaviour's routines stops itself too, and nobody else's.
    w->stopSelf = true;
    frames(3);
    EXPECT_EQ(w->steps, 5);
    EXPECT_EQ(other->steps, 7);

    // Destroying the behaviour's object ends its routine without another step.
    Ref<GameObject> ref = other->gameObject().ref();
    runtime.destroy(other->gameObject());
    frames(1);
    ASSERT_FALSE(ref);
    frames(3);  // would touch the destroyed behaviour if the routine were resumed
}

}  // namespace
