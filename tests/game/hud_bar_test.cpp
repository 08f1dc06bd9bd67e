// The progress bar with its marker, and the on-screen control images.

#include "game/common/GameState.h"
#include "tests/game/hud_fixture.h"

namespace {

using namespace hudtest;
using game::GuiButtons;
using game::GuiPosition;
using game::Score;

// Drives the progress bar and the on-screen control images frame by frame and compares their
// rectangles with exact layout values. Each fixture builds a scene with the elements under test,
// and the tests then set IsShowing in the runtime's game state and step past the start delay and
// the slide. The scene has to be loaded first, because the element pointers are filled in while it
// is built.
class ProgressBar : public GameFixture {
protected:
    GuiPosition* bar = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        load([&](engine::Scene& s) {
            bar = &addElement<GuiPosition>(s);
            bar->BarEmpty = texture("bar");
            bar->BacteriaBar = texture("marker");
        });
    }
};

TEST_F(ProgressBar, MarkerRestsOnTheBarAtItsTrackPosition) {
    state().guiPosition.IsShowing = true;
    // The 2 s delay is 100 steps and the slide starts on the 101st; the other 55 leave room for it
    // to finish.
    steps(101 + 55);
    EXPECT_EQ(bar->positionBar, (engine::Rect{600, 10, 800, 64}));
    EXPECT_EQ(bar->positionBacteria, (engine::Rect{620, 10, 64, 64}));
    state().score.Position = 50;
    steps(1);
    // The marker moves 7 units for each unit of Position: 620 + 7 * 50 = 970.
    EXPECT_EQ(bar->positionBacteria, (engine::Rect{970, 10, 64, 64}));
    const auto draws = drawsOf(bar->BacteriaBar);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->rect, (engine::Rect{970, 10, 64, 64}));
}

TEST_F(ProgressBar, WhileHiddenTheMarkerKeepsItsLastPlace) {
    state().guiPosition.IsShowing = true;
    steps(101 + 55);
    state().score.Position = 10;
    steps(1);
    state().guiPosition.IsShowing = false;
    state().score.Position = 30;
    steps(5);
    // Still 620 + 7 * 10; following Position to 30 while hidden would have given 830.
    EXPECT_EQ(bar->positionBacteria.x, 690);
    EXPECT_TRUE(drawsOf(bar->BacteriaBar).empty());
}

TEST_F(ProgressBar, NothingIsVisibleBeforeTheSlideStarts) {
    state().guiPosition.IsShowing = true;
    steps(100);
    EXPECT_EQ(bar->run, 0);
    // A right edge at or below 0 puts the whole rectangle off the left side of the screen.
    for (const auto& c : runtime.gui().drawList())
        EXPECT_LE(c.rect.x + c.rect.width, 0);
}

class ControlImages : public GameFixture {
protected:
    GuiButtons* images = nullptr;
    GuiPosition* bar = nullptr;
    void start(engine::DeviceKind device) {
        runtime.platform().setDevice(device);
        load([&](engine::Scene& s) {
            images = &addElement<GuiButtons>(s);
            images->leftButton = texture("left");
            images->rightButton = texture("right");
            images->shotButton = texture("shot");
            bar = &addElement<GuiPosition>(s, "bar");
            bar->BarEmpty = texture("bar");
        });
        state().guiButtons.IsShowing = state().guiPosition.IsShowing = true;
    }
};

TEST_F(ControlImages, SlideInThreeSecondsAfterShowingToTheBottomCorners) {
    start(engine::DeviceKind::Phone);
    steps(150);
    EXPECT_EQ(images->run, 0);
    EXPECT_EQ(images->positionLB, engine::Rect{});
    // The 3 s delay is 150 steps, so the slide starts on step 151 and has 55 steps to end.
    steps(1 + 55);
    EXPECT_EQ(images->positionLB, (engine::Rect{50, 800, 200, 200}));
    EXPECT_EQ(images->positionRB, (engine::Rect{550, 800, 200, 200}));
    EXPECT_EQ(images->positionSB, (engine::Rect{1692, 700, 200, 200}));
    EXPECT_EQ(drawsOf(images->shotButton).size(), 1u);
}

TEST_F(ControlImages, OnATelevisionTheImagesNeverShowAndTheBarIsUnaffected) {
    start(engine::DeviceKind::Television);
    // Far beyond the 151 steps after which a phone starts its slide, and enough for the bar to
    // come to rest.
    steps(400);
    EXPECT_EQ(images->run, 0);
    for (const engine::Rect& r : {images->positionLB, images->positionRB, images->positionSB})
        EXPECT_EQ(r, engine::Rect{});
    EXPECT_EQ(bar->positionBar, (engine::Rect{600, 10, 800, 64}));
}

}  // namespace
