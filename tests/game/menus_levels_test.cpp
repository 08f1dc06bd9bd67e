// The level select of the menu scene: the grid it builds, the locks read from "levels.jv", and its
// navigation by axes and "Submit".

#include "menus_fixture.h"

#include <vector>

#include "game/menus/ButtonLevel.h"

namespace menutest {
namespace {

class LevelSelect : public MenuFixture {
protected:
    // The menu with enough points that the rules screen stays away, the level select open.
    void openLevelSelect(const std::string& levels) {
        writeFile(file("levels.jv"), levels);
        writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
        if (runtime.buildList().empty())
            content::registerScenes(runtime, content::ContentOptions{});
        runtime.loadSceneNow(0);
        frames(2);
        press("LevelsButton");
        frames(2);
    }
    std::string selected() { return highlighted("LevelsPanel"); }
    engine::GameObject& levelButton(int j) { return *find("LevelButton" + std::to_string(j)); }
};

TEST_F(LevelSelect, GridIsNumberedInReadingOrderAndLockedAboveTheUnlockedLevel) {
    struct Case {
        const char* file;
        int unlocked;
    };
    // A file that does not parse counts as 1, and so does one below 1: Level1 is never locked.
    const Case cases[] = {{"1", 1}, {"3", 3},  {" 3\n", 3}, {"abc", 1},
                          {"0", 1}, {"-2", 1}, {"15", 15},  {"16", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("levels.jv = '") + c.file + "'");
        openLevelSelect(c.file);
        for (int j = 1; j <= 15; ++j) {
            SCOPED_TRACE("button " + std::to_string(j));
            engine::GameObject& button = levelButton(j);
            const int row = (j - 1) / 5, column = (j - 1) % 5;
            EXPECT_EQ(button.localPosition(), engine::Vec3(-240 + 160 * column, 180 - 160 * row, 0));
            EXPECT_EQ(button.findChild("Label")->getComponent<engine::UiText>()->text, std::to_string(j));
            EXPECT_EQ(button.getComponent<game::ButtonLevel>()->level, j);
            EXPECT_EQ(button.findChild("Lock")->activeSelf(), j > c.unlocked);
        }
    }
}

TEST_F(LevelSelect, LockedButtonIgnoresTapAndSubmitWhileTheSelectionStillMovesOntoIt) {
    openLevelSelect("1");
    push(1, 0);
    EXPECT_EQ(selected(), "LevelButton2");
    submit();
    press("LevelButton2");
    frame();
    EXPECT_EQ(runtime.activeSceneName(), "Menu");

    push(-1, 0);
    EXPECT_EQ(selected(), "LevelButton1");
    submit();
    EXPECT_EQ(runtime.activeSceneName(), "Level1");
}

TEST_F(LevelSelect, ALockedLevelAnswersAPressAndIsDrawnDimmedWithItsPadlockClearOfTheDigits) {
    openLevelSelect("3");
    const auto item = [&](const std::string& button) {
        for (const engine::UiDrawItem& i : runtime.ui().drawItems())
            if (i.object == find(button))
                return i;
        return engine::UiDrawItem{};
    };
    EXPECT_EQ(item("LevelButton3").tint, engine::Color::white());
    const engine::Color dim = item("LevelButton4").tint;
    EXPECT_LT(dim.r + dim.g + dim.b, 2.0f) << "a locked level is drawn darker than an open one";

    // Every padlock stays clear of the box the digits take (about 0.6 of the size a digit, centred).
    for (int j : {4, 9, 15}) {
        SCOPED_TRACE("button " + std::to_string(j));
        engine::GameObject& label = *levelButton(j).findChild("Label");
        engine::GameObject& lock = *levelButton(j).findChild("Lock");
        const engine::UiText& text = *label.getComponent<engine::UiText>();
        const engine::Rect box = runtime.ui().screenRect(label, text.size);
        const float scale = box.height / text.size.y;
        const float w = 0.6f * float(text.fontSize) * float(text.text.size()) * scale,
                    h = 0.75f * float(text.fontSize) * scale;
        const engine::Rect digits{box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
        const engine::Rect padlock =
            runtime.ui().screenRect(lock, lock.getComponent<engine::UiImage>()->size);
        const bool apart = padlock.x >= digits.x + digits.width || padlock.x + padlock.width <= digits.x ||
                           padlock.y >= digits.y + digits.height || padlock.y + padlock.height <= digits.y;
        EXPECT_TRUE(apart);
    }

    // A press on a locked level: a sound, and the button shakes and comes back to its place.
    const engine::Vec3 home = levelButton(4).localPosition();
    const size_t before = runtime.audio().playedCount();
    press("LevelButton4");
    frames(3);
    EXPECT_EQ(runtime.audio().playedCount(), before + 1);
    EXPECT_NE(levelButton(4).localPosition(), home);
    seconds(1);
    EXPECT_EQ(levelButton(4).localPosition(), home);
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
    // Submit on it answers the same way.
    push(1, 0), push(1, 0), push(1, 0);
    EXPECT_EQ(selected(), "LevelButton4");
    submit();
    EXPECT_EQ(runtime.audio().playedCount(), before + 2);
}

TEST_F(LevelSelect, TapOnAnUnlockedButtonLoadsItsLevel) {
    openLevelSelect("4");
    press("LevelButton4");
    frame();
    EXPECT_EQ(runtime.activeSceneName(), "Level4");
}

TEST_F(LevelSelect, EachEdgeWrapsWithinItsOwnRowOrColumn) {
    struct Move {
        float h, v;
    };
    const Move R{1, 0}, L{-1, 0}, U{0, 1}, D{0, -1}, DR{1, -1};
    struct Case {
        std::vector<Move> moves;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "LevelButton1"},
        {{L}, "LevelButton5"},
        {{R, R, R, R, R}, "LevelButton1"},
        {{D, R}, "LevelButton7"},
        {{DR}, "LevelButton7"},  // a diagonal push moves a row and a column at once
        {{U}, "BackButton"},     // up from the top row: the row of fixed buttons
        {{U, D}, "LevelButton1"},
        {{D, D, D}, "BackButton"},
        {{D, D, D, D}, "LevelButton1"},
        {{U, L}, "BackButton"},     // left from the first fixed button stays on it (one fixed button)
        {{U, R}, "BackButton"},     // right past the last fixed button wraps to the first
        {{R, R, U}, "BackButton"},  // the column was cut to the fixed row's width
        {{R, R, U, D}, "LevelButton1"},
    };
    for (const Case& c : cases) {
        openLevelSelect("15");
        std::string trace;
        for (const Move& m : c.moves) {
            trace += "(" + std::to_string(int(m.h)) + "," + std::to_string(int(m.v)) + ")";
            push(m.h, m.v);
        }
        EXPECT_EQ(selected(), c.expected) << "moves " << trace;
    }
}

TEST_F(LevelSelect, HeldAxisMovesOnceAndSubmitActsOnRelease) {
    openLevelSelect("15");
    for (int i = 0; i < 10; ++i)
        frame([](engine::Input& in) { in.setAxis("Horizontal", 1); });
    EXPECT_EQ(selected(), "LevelButton2");
    // Back to exactly 0 on both axes before the next step counts.
    push(0.5f, 0);
    EXPECT_EQ(selected(), "LevelButton2");
    push(1, 0);
    EXPECT_EQ(selected(), "LevelButton3");

    frame([](engine::Input& in) { in.setSubmit(true); });
    frames(3);
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
    frame([](engine::Input& in) { in.setSubmit(false); });
    EXPECT_EQ(runtime.activeSceneName(), "Level3");
}

TEST_F(LevelSelect, ReopeningStartsTheSelectionAgainAtTheFirstButton) {
    openLevelSelect("15");
    push(0, -1);
    EXPECT_EQ(selected(), "LevelButton6");
    press("BackButton");
    frames(2);
    EXPECT_TRUE(find("MainPanel"));
    press("LevelsButton");
    frames(2);
    EXPECT_EQ(selected(), "LevelButton1");
    // Built once: reopening adds no second grid.
    int copies = 0;
    for (const auto& o : runtime.activeScene()->objects())
        copies += o->name() == "LevelButton1";
    EXPECT_EQ(copies, 1);
}

TEST_F(LevelSelect, AfterAMouseClickOnLevelsSubmitStartsTheSelectionNotTheLevelUnderThePointer) {
    writeFile(file("levels.jv"), "15");
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    startGame();
    frames(2);
    clickAt(middleOf("LevelsButton"));
    frames(2);
    ASSERT_TRUE(find("LevelsPanel"));
    const std::vector<std::string> pointed = drawnButtons(false);
    ASSERT_EQ(pointed.size(), 1u);
    EXPECT_NE(pointed[0], "LevelButton1");
    EXPECT_EQ(drawnButtons(true), std::vector<std::string>{"LevelButton1"});
    submit();
    EXPECT_EQ(runtime.activeSceneName(), "Level1");
}

}  // namespace
}  // namespace menutest
