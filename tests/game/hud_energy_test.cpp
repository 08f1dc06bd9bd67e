// The energy gauge and the energy-empty message.

#include <algorithm>

#include "game/common/GameState.h"
#include "tests/game/hud_fixture.h"

namespace {

using namespace hudtest;
using game::GuiEnergy;
using game::GuiEnergyEmpty;
using game::Score;

// Checks the energy gauge and the energy-empty message through their slides, their texts and the
// gauge's reaction to energy changes. The tests change the score and the IsShowing flags in the
// runtime's game state, step the frames and read the rectangles back from the elements. The fill
// is 3.48 units wide for each unit of energy, so a full 100 gives 348.
class EnergyGauge : public GameFixture {
protected:
    GuiEnergy* gauge = nullptr;
    engine::TextureRef full = texture("full");

    void SetUp() override {
        GameFixture::SetUp();
        // Set before the scene loads, so that the gauge finds 11 when it starts.
        state().score.Energy = 11;
        load([&](engine::Scene& s) {
            gauge = &addElement<GuiEnergy>(s);
            gauge->progressBarEmpty = texture("empty");
            gauge->progressBarFull = full;
            gauge->progressBarFrame = texture("frame");
        });
    }
    void slideIn() {
        state().guiEnergy.IsShowing = true;
        steps(126 + 55);  // 2.5 s of delay, then the 1 s slide
    }
};

TEST_F(EnergyGauge, StartsAtTheEnergyAndRestsWithAnEmptyFillUntilTheFirstChange) {
    steps(1);
    EXPECT_FLOAT_EQ(gauge->energyDisplay, 11 * 3.48f);
    EXPECT_FLOAT_EQ(gauge->positionFull.width, 11 * 3.48f);
    slideIn();
    EXPECT_EQ(gauge->positionEmpty, (engine::Rect{95, 165, 348, 64}));
    // The slide leaves the fill at width 0, although it was 38.28 wide on the first step.
    EXPECT_EQ(gauge->positionFull, (engine::Rect{95, 165, 0, 64}));
    EXPECT_EQ(gauge->positionFrame, (engine::Rect{5, 110, 450, 128}));
}

TEST_F(EnergyGauge, DropEasesTheFillWithABackInCurve) {
    slideIn();
    state().score.AddEnergy(-1);
    float widest = 0;
    // The widest point lies partway through the easing, so the width is sampled on every step and
    // not just at the end.
    for (int i = 0; i < 26; ++i) {
        steps(1);
        widest = std::max(widest, gauge->positionFull.width);
    }
    // From 38.28 to 34.8, first widening by about a tenth of the change.
    EXPECT_NEAR(widest, 38.63f, 0.05f);
    EXPECT_FLOAT_EQ(gauge->positionFull.width, 34.8f);
    EXPECT_EQ(gauge->positionFull.x, 95);
    const auto draws = drawsOf(full);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0]->rect.width, 34.8f);
}

TEST_F(EnergyGauge, CappedGainArrivesAsNoChangeAndFillsTheBarAtOnce) {
    slideIn();
    // Energy is capped at 100: adding 10 to 95 records a difference of 0, not 5, and the gauge
    // must then jump to 100 * 3.48 = 348 without easing.
    state().score.Energy = 95;
    state().score.AddEnergy(10);
    ASSERT_EQ(state().score.EnergyDiferent, 0);
    steps(1);
    EXPECT_FLOAT_EQ(gauge->positionFull.width, 348);
}

TEST_F(EnergyGauge, ChangeDuringTheSlideStopsAllThreeSlides) {
    state().guiEnergy.IsShowing = true;
    // About 20 steps into the slide, so all three parts are still on their way.
    steps(126 + 20);
    const engine::Rect empty = gauge->positionEmpty, frame = gauge->positionFrame;
    state().score.AddEnergy(-1);
    steps(60);
    EXPECT_EQ(gauge->positionEmpty, empty);
    EXPECT_EQ(gauge->positionFrame, frame);
    // Shows that the frame really was stopped short; had it already arrived, the equalities above
    // would prove nothing.
    EXPECT_NE(frame, (engine::Rect{5, 110, 450, 128}));
}

class EnergyEmptyMessage : public GameFixture {
protected:
    GuiEnergyEmpty* message = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        load([&](engine::Scene& s) { message = &addElement<GuiEnergyEmpty>(s); });
    }
};

TEST_F(EnergyEmptyMessage, SlidesInAFifthOfASecondAfterItIsShownAndRestsMidScreen) {
    // Thirty hidden steps exceed the 0.2 s delay, yet none count: the slide still needs 11 shown
    // steps.
    steps(30);  // hidden: nothing moves, nothing is drawn
    EXPECT_EQ(message->run, 0);
    EXPECT_TRUE(runtime.gui().findText("Oops! Your energy is empty!").empty());
    state().guiEnergyEmpty.IsShowing = true;
    steps(10);
    EXPECT_EQ(message->run, 0);
    steps(1);
    EXPECT_EQ(message->run, 1);
    steps(51);
    EXPECT_EQ(message->positionScore, (engine::Rect{900, 400, 128, 128}));
    EXPECT_EQ(message->positionScoreShift, (engine::Rect{898, 390, 128, 128}));
    EXPECT_EQ(runtime.gui().findText("Oops! Your energy is empty!").size(), 2u);
}

TEST_F(EnergyEmptyMessage, NewRecordChosenBeforeShowingChangesTheText) {
    state().guiEnergyEmpty.TextEnum = GuiEnergyEmpty::newRecord;
    state().guiEnergyEmpty.IsShowing = true;
    // One step is enough, since the text is picked and drawn before the slide starts.
    steps(1);
    EXPECT_EQ(message->energyEmptyDisplay, "Yes! New record!");
    EXPECT_EQ(runtime.gui().findText("Yes! New record!").size(), 2u);
}

}  // namespace
