// The start countdown: its timing in fixed steps, its sounds, OnStart, restarts and the slide of
// each number.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "game/common/GameState.h"
#include "tests/game/hud_fixture.h"

namespace {

using namespace hudtest;
using game::GuiStartCounter;

// Checks the start countdown by counting fixed steps from the StartCounter call and noting when
// each text appears, which sounds play and when OnStart is raised. Clips and styles carry nothing
// but a name, which is what the assertions look them up by. The fixture subscribes to OnStart once
// the scene is loaded, and its run() advances the clock and the log together, so tests that check
// step numbers must use run() and not steps().
std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    return c;
}

class Countdown : public GameFixture {
protected:
    GuiStartCounter* counter = nullptr;
    int started = 0;
    int startedAtStep = -1;
    int step = 0;
    // Step (counted from the StartCounter call) at which each text first appeared.
    std::vector<std::pair<int, std::string>> shown;

    void SetUp() override {
        GameFixture::SetUp();
        load([&](engine::Scene& s) {
            engine::GameObject& o = s.createObject("counter");
            o.addComponent<engine::AudioSource>();
            counter = &o.addComponent<GuiStartCounter>();
            // The order matters: the first clip is the one heard at GO!, the second the one heard
            // with each number.
            counter->Zvuky = {clip("go"), clip("number")};
            counter->StyleStartCounterZ0 = style("back");
            counter->StyleStartCounterZ1 = style("front");
        });
        state().guiStartCounter.OnStart.add(this, [this] {
            ++started;
            startedAtStep = step + 1;  // raised inside the step that run() is about to count
        });
        // Lets the counter live through one frame before any test calls StartCounter; it is left
        // out of step, so counting still begins at the call.
        steps(1);
    }
    void run(int count) {
        for (int i = 0; i < count; ++i) {
            steps(1);
            ++step;
            // Logs a text only when it differs from the last one; the empty check makes the first
            // step log its text even when that is "".
            if (shown.empty() || shown.back().second != counter->startCounterString)
                shown.emplace_back(step, counter->startCounterString);
        }
    }
    size_t played(const std::string& name) { return runtime.audio().countPlayed(name); }
};

TEST_F(Countdown, FromThreeShowsEachStepEveryOneAndAHalfSecondsThenRaisesOnStartOnce) {
    GuiStartCounter::StartCounter(runtime, 3);
    run(400);
    // 1.5 s of 0.02 s steps runs out on the 76th step after a tick.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "3"}, {77, "2"}, {153, "1"}, {229, "GO!"}, {305, ""}};
    // Ticks are 76 steps apart, so the fifth falls on 1 + 4 * 76 = 305, the step that clears the
    // text and raises OnStart.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(startedAtStep, 305);
    EXPECT_FALSE(state().guiStartCounter.run);
    // Five ticks take the value from 3 down to -2: three numbers, GO! at 0 and OnStart at -1.
    EXPECT_EQ(state().guiStartCounter.StartTime, -2);
    EXPECT_EQ(played("number"), 3u);
    EXPECT_EQ(played("go"), 1u);
}

TEST_F(Countdown, EachNumberSlidesInToTheMiddleAndIsDrawnAsALayeredLabel) {
    GuiStartCounter::StartCounter(runtime, 3);
    run(1);
    EXPECT_LT(counter->position.x, -900);
    run(35);  // 0.6 s slide, then it stands still
    EXPECT_EQ(counter->position, (engine::Rect{700, 300, 500, 500}));
    const auto draws = runtime.gui().findText("3");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->style.name, "back");
    EXPECT_EQ(draws[0]->rect, (engine::Rect{700, 300, 500, 500}));
    EXPECT_EQ(draws[1]->style.name, "front");
    // The front label lies 2 units left of and 10 above the back one.
    EXPECT_EQ(draws[1]->rect, (engine::Rect{698, 290, 500, 500}));
}

TEST_F(Countdown, RestartWhileRunningBeginsAgainAtTheNextStepWithItsSound) {
    GuiStartCounter::StartCounter(runtime, 3);
    run(80);
    ASSERT_EQ(counter->startCounterString, "2");
    GuiStartCounter::StartCounter(runtime, 3);
    run(1);
    EXPECT_EQ(counter->startCounterString, "3");
    // One sound each for "3" and "2", then one for the new "3".
    EXPECT_EQ(played("number"), 3u);
    run(400);
    // Uninterrupted, the first countdown would have raised OnStart on step 305; only the second
    // one gets that far.
    EXPECT_EQ(started, 1);
}

TEST_F(Countdown, FromZeroShowsGoAndFromBelowZeroOnlyRaisesOnStart) {
    GuiStartCounter::StartCounter(runtime, 0);
    run(1);
    EXPECT_EQ(counter->startCounterString, "GO!");
    // Step 76 in all, one short of the tick that follows GO!.
    run(75);
    EXPECT_EQ(started, 0);
    run(1);
    EXPECT_EQ(started, 1);

    shown.clear();
    // Restarts the count so that startedAtStep is measured from the second call.
    step = 0;
    GuiStartCounter::StartCounter(runtime, -1);
    run(1);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(startedAtStep, 1);
    EXPECT_EQ(counter->startCounterString, "");
    EXPECT_EQ(played("number"), 0u);
}

TEST_F(Countdown, RaisingOnStartWithNoSubscribersIsHarmless) {
    // This also drops the fixture's own subscriber, so the test looks at the run flag instead of
    // started.
    state().guiStartCounter.OnStart.clear();
    GuiStartCounter::StartCounter(runtime, -1);
    run(2);
    EXPECT_FALSE(state().guiStartCounter.run);
}

TEST_F(Countdown, HandlerThatRestartsTheCountdownFromOnStartIsNotCutShort) {
    // The address of shown serves as a key different from the fixture's own. The handler sets the
    // countdown going again while OnStart is still being raised, so clearing the run flag after
    // the handlers return would lose the restart.
    state().guiStartCounter.OnStart.add(&shown, [this] { GuiStartCounter::StartCounter(runtime, 1); });
    GuiStartCounter::StartCounter(runtime, -1);
    run(2);
    EXPECT_TRUE(state().guiStartCounter.run);
    EXPECT_EQ(counter->startCounterString, "1");
}

TEST_F(Countdown, IdleCounterDrawsOnlyAnEmptyText) {
    run(10);
    for (const auto& c : runtime.gui().drawList())
        EXPECT_EQ(c.text, "");
}

TEST_F(Countdown, LeavingTheSceneStopsACountdownSoItCannotGoOnInTheNext) {
    GuiStartCounter::StartCounter(runtime, 3);
    run(1);
    runtime.addScene("Other", [](engine::Scene&) {});
    runtime.loadSceneNow(runtime.buildIndexOf("Other"));
    // These fields belong to the runtime's game state, which outlives the scene, so loading
    // another scene has to reset them.
    EXPECT_FALSE(state().guiStartCounter.run);
    EXPECT_EQ(state().guiStartCounter.current, nullptr);
}

}  // namespace
