// What every HUD element shares: the stretch of the 1920 x 1080 layout onto the screen, the start
// delay counted in fixed steps, and a slide-in that runs on whether the element is shown or not.
// GuiScore (fixed 1 s delay) and GuiPauseButton (fixed rectangles) stand in for all of them.

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "tests/game/hud_fixture.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace hudtest;
using game::GuiPauseButton;
using game::GuiScore;

// Tests the behaviour common to the HUD elements: scaling to the screen, the start delay and the
// slide. The scaling cases pair a screen size with the factors expected on each axis, width / 1920
// and height / 1080. The slide tests keep one score element in a scene, switch its IsShowing flag
// and count fixed steps, reading the run flag, the live tweens and the drawn rectangles to tell
// waiting, sliding and resting apart.
struct ScreenCase {
    int width, height;
    float sx, sy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class HudScaling : public GameFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(HudScaling, ReferenceRectanglesAreStretchedToTheScreenOnEachAxis) {
    const ScreenCase c = GetParam();
    runtime.platform().setScreenSize(c.width, c.height);
    auto pause = texture("pause");
    load([&](engine::Scene& s) { addElement<GuiPauseButton>(s).Pause = pause; });
    state().guiPauseButton.IsShowing = true;
    steps(1);

    const auto draws = drawsOf(pause);
    ASSERT_EQ(draws.size(), 1u);
    const engine::Rect r = draws[0]->screenRect();
    // The axes scale independently: on 2400 x 1080, x becomes 1790 * 1.25 = 2237.5 while y stays
    // 20.
    EXPECT_FLOAT_EQ(r.x, 1790 * c.sx);
    EXPECT_FLOAT_EQ(r.y, 20 * c.sy);
    EXPECT_FLOAT_EQ(r.width, 128 * c.sx);
    EXPECT_FLOAT_EQ(r.height, 128 * c.sy);
    // At the reference size the matrix must be exactly the identity, not merely close to it.
    if (c.width == 1920 && c.height == 1080) {
        EXPECT_EQ(draws[0]->matrix, engine::Mat4(1.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudScaling,
                         ::testing::Values(ScreenCase{1920, 1080, 1, 1}, ScreenCase{3840, 2160, 2, 2},
                                           ScreenCase{960, 540, 0.5f, 0.5f},
                                           ScreenCase{2400, 1080, 1.25f, 1}),
                         testsupport::NameFromPrint());

TEST_F(GameFixture, AutoResizeIsSetAlsoWhileAnElementIsHidden) {
    runtime.platform().setScreenSize(2400, 1080);
    // Starts as all zeros, so the checks fail if the spy's OnGUI never runs.
    engine::Mat4 seen{0.0f};
    struct Spy : engine::Behaviour {
        engine::Mat4* out = nullptr;
        void OnGUI() override {
            game::AutoResize(runtime(), 1920, 1080);
            *out = gui().matrix();
        }
    };
    load([&](engine::Scene& s) { s.createObject("spy").addComponent<Spy>().out = &seen; });
    steps(1);
    EXPECT_FLOAT_EQ(seen[0][0], 1.25f);
    EXPECT_FLOAT_EQ(seen[1][1], 1.0f);
    EXPECT_FLOAT_EQ(seen[2][2], 1.0f);
    EXPECT_FLOAT_EQ(seen[3][0], 0.0f);
}

class HudSlide : public GameFixture {
protected:
    GuiScore* score = nullptr;
    engine::TextureRef points = texture("points");

    void SetUp() override {
        GameFixture::SetUp();
        load([&](engine::Scene& s) {
            score = &addElement<GuiScore>(s);
            score->Points = points;
        });
    }
    // Counts the tweens still running on the score element: 1 during the slide, 0 before and after
    // it.
    size_t tweensOfScore() { return runtime.tweens().countFor(*score); }
};

TEST_F(HudSlide, OneSecondDelayStartsTheSlideOnThe51stCountedStepAndNeverAgain) {
    state().guiScore.IsShowing = true;
    steps(50);
    EXPECT_EQ(score->run, 0);
    // Fifty steps of 0.02 s make up the full second, but a remainder must still be left, which is
    // why the slide waits for step 51.
    EXPECT_GT(score->timeleft, 0.0f);
    EXPECT_EQ(tweensOfScore(), 0u);
    steps(1);
    EXPECT_EQ(score->run, 1);
    EXPECT_EQ(tweensOfScore(), 1u);

    steps(60);  // the slide is over
    EXPECT_EQ(tweensOfScore(), 0u);
    state().guiScore.IsShowing = false;
    steps(5);
    state().guiScore.IsShowing = true;
    // Long enough for a second 51-step delay to run out, so a slide that could start again would
    // have its chance.
    steps(100);
    EXPECT_EQ(tweensOfScore(), 0u);
    EXPECT_EQ(score->positionScore, (engine::Rect{90, 20, 128, 128}));
}

TEST_F(HudSlide, HidingHalfwayThroughTheDelayPausesItAndItResumesFromWhereItWas) {
    state().guiScore.IsShowing = true;
    steps(25);
    state().guiScore.IsShowing = false;
    steps(200);
    EXPECT_EQ(score->run, 0);
    state().guiScore.IsShowing = true;
    // With the 25 steps before hiding this makes 50 counted steps; the 200 hidden ones add
    // nothing, and the next step starts the slide.
    steps(25);
    EXPECT_EQ(score->run, 0);
    steps(1);
    EXPECT_EQ(score->run, 1);
}

TEST_F(HudSlide, HiddenMidSlideKeepsSlidingAndIsDrawnAtTheEndWhenShownAgain) {
    state().guiScore.IsShowing = true;
    // The slide starts on step 51, so this stops about halfway through it.
    steps(51 + 25);
    const float midway = score->positionScore.x;
    state().guiScore.IsShowing = false;
    steps(1);
    EXPECT_TRUE(drawsOf(points).empty());
    // The tween goes on while nothing is drawn, and these steps carry it past its end.
    steps(40);
    EXPECT_NE(score->positionScore.x, midway);
    state().guiScore.IsShowing = true;
    steps(1);
    const auto draws = drawsOf(points);
    ASSERT_EQ(draws.size(), 1u);
    // The texture has a rectangle of its own, apart from positionScore, which rests at 90, 20.
    EXPECT_EQ(draws[0]->rect, (engine::Rect{5, 10, 64, 64}));
}

TEST_F(HudSlide, BackInOutSlideOvershootsItsEndByAboutTenPercent) {
    state().guiScore.IsShowing = true;
    steps(51);
    float furthest = score->positionScore.x;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        furthest = std::max(furthest, score->positionScore.x);
    }
    // From -1000 to 90 the curve passes 90 by about 109 units.
    EXPECT_NEAR(furthest, 90 + 109, 3);
    EXPECT_FLOAT_EQ(score->positionScore.x, 90);
}

TEST_F(HudSlide, NothingIsVisibleBeforeTheSlideBegins) {
    state().guiScore.IsShowing = true;
    // Well inside the 50-step delay, so the element is shown but has not moved yet.
    steps(10);
    // Each rectangle must end left of x = 0; the text is printed to identify the one that fails.
    for (const auto& c : runtime.gui().drawList())
        EXPECT_LT(c.rect.x + c.rect.width, 0) << c.text;
}

}  // namespace
