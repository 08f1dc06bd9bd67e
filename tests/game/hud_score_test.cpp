// The points corner: its resting layout, and how it counts and flashes at each change of the points.

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "tests/game/hud_fixture.h"

namespace {

using namespace hudtest;
using game::GuiScore;
using game::Score;

// Checks the points corner by stepping a loaded scene and reading back both the element's own
// fields and the text it drew. Points go into the shared state before the scene loads, the slide
// is run to its end, and then a change of points sets off the count and the flash. Each text is
// drawn twice, in a back and a front style, which the tests tell apart by style name.
class ScoreDisplay : public GameFixture {
protected:
    GuiScore* score = nullptr;
    engine::GuiStyleRef front = style("front");
    engine::GuiStyleRef back = style("back");

    void loadWithPoints(int points) {
        state().score.Points = points;
        load(
            [&](engine::Scene& s) {
                // Each load creates a new element, so this pointer is replaced when a test loads
                // more than once.
                score = &addElement<GuiScore>(s);
                score->Points = texture("points");
                score->ScoreStyleZ0 = back;
                score->ScoreStyleZ1 = front;
            },
            "Level7");
    }
    void slideIn() {
        state().guiScore.IsShowing = true;
        // After 51 + 20 steps the element is still on its way, which the test of a change during
        // the slide relies on; after these 106 it rests.
        steps(51 + 55);
    }
    // The front-layer draw of `text` in the last pass.
    const engine::GuiDrawCommand* frontDraw(const std::string& text) {
        for (const auto* c : runtime.gui().findText(text))
            if (c->style.name == "front")
                return c;
        return nullptr;
    }
};

TEST_F(ScoreDisplay, RestsWithBothLayeredLabelsAndTheIconInPlace) {
    loadWithPoints(250);
    slideIn();
    EXPECT_EQ(score->positionScore, (engine::Rect{90, 20, 128, 128}));
    EXPECT_EQ(score->positionScoreShift, (engine::Rect{88, 10, 128, 128}));
    EXPECT_EQ(score->positionScoreLevel, (engine::Rect{340, 20, 128, 128}));
    EXPECT_EQ(score->positionScoreLevelShift, (engine::Rect{338, 10, 128, 128}));
    EXPECT_EQ(score->positionPointsTexture, (engine::Rect{5, 10, 64, 64}));

    // The total of every level so far, not only this one's, and the scene's name.
    const auto total = runtime.gui().findText("250");
    ASSERT_EQ(total.size(), 2u);
    EXPECT_EQ(total[0]->style.name, "back");
    EXPECT_EQ(total[1]->style.name, "front");
    EXPECT_LT(total[0]->order, total[1]->order);
    ASSERT_EQ(runtime.gui().findText("Level7").size(), 2u);
}

TEST_F(ScoreDisplay, ALongNumberIsDrawnSmallerSoItNeverReachesTheLevelName) {
    // The values run from one digit to the ten of the largest 32-bit int. Those of up to four
    // digits must keep the full size, the longer ones need only fit the gap.
    for (int points : {7, 1234, 56789, 1234567, 2147483647}) {
        SCOPED_TRACE(points);
        // Both style objects are shared by all the cases, so the size is set again to start each
        // case from 72, whatever the one before left.
        front->fontSize = back->fontSize = 72;  // the game's own size
        loadWithPoints(points);
        slideIn();
        const std::string shown = std::to_string(points);
        const auto draws = runtime.gui().findText(shown);
        ASSERT_EQ(draws.size(), 2u);
        for (const auto* d : draws) {
            // From the number's left edge to the level name's: 250 units, less a margin.
            EXPECT_LE(float(d->style.fontSize) * GuiScore::kDigitWidth * float(shown.size()),
                      GuiScore::kScoreGap);
            if (shown.size() <= 4) {
                EXPECT_EQ(d->style.fontSize, 72);
            }
        }
        EXPECT_EQ(draws[1]->style.name, "front");
    }
}

TEST_F(ScoreDisplay, ChangeCountsUpInHalfASecondWhileTheFlashFadesFromGreenToWhite) {
    loadWithPoints(100);
    slideIn();
    state().score.AddPoints(10);
    std::vector<int> shown;
    steps(1);
    // The lookup gives null when the front layer did not draw this text, and the next lines
    // dereference it.
    ASSERT_NE(frontDraw(score->scoreDisplay), nullptr);
    EXPECT_LT(frontDraw(score->scoreDisplay)->style.normal.textColor.r, 0.1f);  // green at first
    EXPECT_FLOAT_EQ(frontDraw(score->scoreDisplay)->style.normal.textColor.g, 1.0f);
    shown.push_back(std::stoi(score->scoreDisplay));
    for (int i = 0; i < 25; ++i) {
        steps(1);
        shown.push_back(std::stoi(score->scoreDisplay));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // One step into a count from 100 to 110, at most one point may have been added; the 25 further
    // steps must reach the total.
    EXPECT_LE(shown.front(), 101);
    EXPECT_EQ(shown.back(), 110);
    EXPECT_FLOAT_EQ(score->g, 1.0f);
    // The level label shares the front style, so it flashes too; both are white again now.
    EXPECT_FLOAT_EQ(frontDraw("Level7")->style.normal.textColor.b, 1.0f);
}

TEST_F(ScoreDisplay, SecondChangeMidCountJumpsToTheFirstTotalAndCountsOnWithAFreshFlash) {
    loadWithPoints(100);
    slideIn();
    state().score.AddPoints(10);
    steps(12);
    const int midway = std::stoi(score->scoreDisplay);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 110);
    state().score.AddPoints(10);
    steps(1);
    // The first count was somewhere between 100 and 110. The second change must finish it at once,
    // so the number is at least 110 after a single step, then climbs to 120 in the 25 that follow.
    EXPECT_GE(std::stoi(score->scoreDisplay), 110);
    // g runs from near 0 at the start of a flash to 1 at its end, so a low value here means the
    // flash began again.
    EXPECT_LT(score->g, 0.1f);
    steps(25);
    EXPECT_EQ(score->scoreDisplay, "120");
}

TEST_F(ScoreDisplay, ChangeOfZeroFlashesAndKeepsTheNumber) {
    loadWithPoints(40);
    slideIn();
    // The handler is called directly with a change of 0, so the total is 40 both before and after,
    // and only the flash can show that it ran.
    score->Score_OnScoreChanged(40, 0);
    steps(1);
    EXPECT_EQ(score->scoreDisplay, "40");
    EXPECT_LT(score->g, 0.1f);
}

TEST_F(ScoreDisplay, ChangeDuringTheSlideStopsItWhereItStoodForGood) {
    loadWithPoints(0);
    state().guiScore.IsShowing = true;
    steps(51 + 20);
    const engine::Rect stood = score->positionScore;
    state().score.AddPoints(2);
    // The slide would have needed at most 106 - 71 = 35 more steps, so 100 are ample to show that
    // it does not resume.
    steps(100);
    EXPECT_EQ(score->positionScore, stood);
    EXPECT_NE(stood, (engine::Rect{90, 20, 128, 128}));
    EXPECT_EQ(score->scoreDisplay, "2");
}

}  // namespace
