// The grid navigators on small panels of their own: the general navigator's wrap rules and start-up
// check, and the level select's fallbacks where its grid has no button or its level has no scene.

#include "menus_fixture.h"

#include <vector>

#include "engine/core/Prefab.h"
#include "game/menus/ArrowDetect.h"
#include "game/menus/ButtonLevel.h"
#include "game/menus/LevelsButtons.h"

namespace menutest {
namespace {

// Counts the "OnClick" messages its button receives.
class ClickCounter : public engine::Behaviour, public engine::ClickHandler {
public:
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

struct Move {
    float h, v;
};
const Move R{1, 0}, L{-1, 0}, U{0, 1}, D{0, -1};

class GridNavigation : public MenuFixture {
protected:
    engine::Ref<game::ArrowDetect> nav;

    // A scene of its own holding a panel of `buttons` buttons "B0".."Bn-1" under a navigator of
    // `rows` x `columns`; "Menu" (build index 0) is an empty scene to go back to.
    void build(int buttons, int rows, int columns) {
        if (runtime.buildList().empty())
            runtime.addScene("Menu", [](engine::Scene&) {});
        const std::string name = "Grid" + std::to_string(runtime.buildList().size());
        runtime.addScene(name, [=, this](engine::Scene& scene) {
            engine::GameObject& canvas = scene.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            engine::GameObject& panel = scene.createObject("Panel", &canvas);
            auto& arrows = panel.addComponent<game::ArrowDetect>();
            arrows.countRows = rows;
            arrows.countColumns = columns;
            for (int i = 0; i < buttons; ++i) {
                engine::GameObject& b = scene.createObject("B" + std::to_string(i), &panel);
                arrows.Buttons.push_back(b.componentRef(b.addComponent<engine::UiButton>()));
                b.addComponent<ClickCounter>();
            }
            nav = panel.componentRef(arrows);
        });
        runtime.loadSceneNow(runtime.buildIndexOf(name));
        frame();
    }
    int clicksOn(int i) { return find("B" + std::to_string(i))->getComponent<ClickCounter>()->clicks; }
};

TEST_F(GridNavigation, WrapsThroughTheGridAsInTheTables) {
    struct Case {
        int buttons, rows, columns;
        std::vector<Move> moves;
        const char* expected;
    };
    const Case cases[] = {
        // One row of three: both axes step through one list, wrapping at both ends.
        {3, 1, 3, {R}, "B1"},
        {3, 1, 3, {D, D}, "B2"},
        {3, 1, 3, {R, R, R}, "B0"},
        {3, 1, 3, {D, D, D}, "B0"},
        {3, 1, 3, {L}, "B2"},
        {3, 1, 3, {U}, "B2"},
        {3, 1, 3, {U, U, U}, "B0"},
        // 2 x 3: buttons listed row by row.
        {6, 2, 3, {D}, "B3"},
        {6, 2, 3, {D, R, R}, "B5"},
        {6, 2, 3, {R, R, R}, "B0"},     // right from the last column: the first cell
        {6, 2, 3, {D, L}, "B5"},        // left from the first column: the last cell
        {6, 2, 3, {D, D}, "B1"},        // down from the last row: the top of the next column
        {6, 2, 3, {R, U}, "B3"},        // up from the first row: the bottom of the previous column
        {6, 2, 3, {U}, "B5"},           // up from the first column's top: the last cell
        {6, 2, 3, {D, R, R, D}, "B0"},  // down from the last column's bottom: the first cell
        // 2 x 2.
        {4, 2, 2, {R, R}, "B0"},
        {4, 2, 2, {D, L}, "B3"},
        {4, 2, 2, {D, D}, "B1"},
        {4, 2, 2, {R, U}, "B2"},
        // Fewer buttons than cells: a cell without a button selects the first one.
        {2, 2, 2, {D}, "B0"},
        {2, 2, 2, {R}, "B1"},
    };
    for (const Case& c : cases) {
        build(c.buttons, c.rows, c.columns);
        std::string trace;
        for (const Move& m : c.moves) {
            trace += "(" + std::to_string(int(m.h)) + "," + std::to_string(int(m.v)) + ")";
            push(m.h, m.v);
        }
        EXPECT_EQ(highlighted("Panel"), c.expected)
            << c.rows << " x " << c.columns << " with " << c.buttons << ", moves " << trace;
    }
}

TEST_F(GridNavigation, InvalidGridFailsTheStartUpAndSelectsNothing) {
    struct Case {
        int buttons, rows, columns;
        bool valid;
    };
    const Case cases[] = {
        {3, 2, 2, false}, {3, 1, 2, false}, {4, 0, 2, false}, {4, 2, 0, false}, {4, 2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.buttons) + " buttons, " + std::to_string(c.rows) + " x " +
                     std::to_string(c.columns));
        log.sink().clear();
        build(c.buttons, c.rows, c.columns);
        push(1, 0);
        submit();
        EXPECT_EQ(log.contains("nesedi pocet riadkov a stlpcov"), !c.valid);
        EXPECT_EQ(highlighted("Panel"), c.valid ? "B1" : "");
        EXPECT_EQ(clicksOn(1), c.valid ? 1 : 0);
    }
}

TEST_F(GridNavigation, SubmitClicksOnReleaseAndBackspaceLoadsTheMenuOnKeyDown) {
    build(3, 1, 3);
    frame([](engine::Input& in) { in.setSubmit(true); });
    frames(2);
    EXPECT_EQ(clicksOn(0), 0);
    frame([](engine::Input& in) { in.setSubmit(false); });
    EXPECT_EQ(clicksOn(0), 1);

    frame([](engine::Input& in) { in.setKey(engine::Key::Backspace, true); });
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
}

TEST_F(GridNavigation, HoldingAnAxisMovesOnceUntilBothAxesRestAtZero) {
    build(3, 1, 3);
    for (int i = 0; i < 5; ++i)
        frame([](engine::Input& in) { in.setAxis("Horizontal", 1); });
    EXPECT_EQ(highlighted("Panel"), "B1");
    // Switching axes without passing through rest does not count as a new push.
    frame([](engine::Input& in) {
        in.setAxis("Horizontal", 0);
        in.setAxis("Vertical", -1);
    });
    EXPECT_EQ(highlighted("Panel"), "B1");
    push(0, 0);
    push(0, -1);
    EXPECT_EQ(highlighted("Panel"), "B2");
}

// The level select built from a bare template, to reach what the menu scene never sets up.
class LevelGrid : public MenuFixture {
protected:
    engine::Ref<game::LevelsButtons> levels;

    void build(int startIndex, bool withFixedButton, int rows = 4) {
        runtime.addScene("Menu", [=, this](engine::Scene& scene) {
            engine::GameObject& canvas = scene.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            engine::GameObject& panel = scene.createObject("LevelsPanel", &canvas);
            auto& grid = panel.addComponent<game::LevelsButtons>();
            grid.startIndex = startIndex;
            grid.countRows = rows;
            grid.ButtonPrefab = engine::makePrefab("LevelButton", [](engine::GameObject& root) {
                root.addComponent<engine::UiButton>();
                root.addComponent<game::ButtonLevel>();
                root.scene().createObject("Label", &root).addComponent<engine::UiText>();
                root.scene().createObject("Lock", &root);
            });
            if (withFixedButton) {
                engine::GameObject& back = scene.createObject("BackButton", &panel);
                back.setLocalPosition({0, -450, 0});  // below the level buttons, clear of them
                grid.ButtonsStatic.push_back(back.componentRef(back.addComponent<engine::UiButton>()));
            }
            levels = panel.componentRef(grid);
        });
        for (int level = 1; level <= 16; ++level)
            runtime.addScene(level == 16 ? "Congratulations" : "Level" + std::to_string(level),
                             [](engine::Scene&) {});
        runtime.loadSceneNow(0);
        frame();
    }
};

TEST_F(LevelGrid, WithoutFixedButtonsAMoveIntoTheLastRowSelectsTheFirstButton) {
    writeFile(file("levels.jv"), "15");
    build(0, false);
    ASSERT_EQ(levels->Buttons.size(), 15u);
    push(0, 1);
    EXPECT_EQ(highlighted("LevelsPanel"), "LevelButton1");
    EXPECT_EQ(levels->selectIndexRow, 3);  // row and column keep their values
    push(0, -1);
    push(1, 0);
    EXPECT_EQ(highlighted("LevelsPanel"), "LevelButton2");
}

TEST_F(LevelGrid, ThePointerHoversWithoutMovingTheSelection) {
    writeFile(file("levels.jv"), "15");
    build(0, true);
    frame([&](engine::Input& in) { in.setPointer(middleOf("LevelButton7")); });
    EXPECT_TRUE(find("LevelButton7")->getComponent<engine::UiButton>()->pointerOver());
    EXPECT_EQ(highlighted("LevelsPanel"), "LevelButton1");
    push(1, 0);
    EXPECT_EQ(highlighted("LevelsPanel"), "LevelButton2");
    // The fixed row is a row of its own: up from the top row, then up again to the last level row.
    push(0, 1);
    EXPECT_EQ(highlighted("LevelsPanel"), "BackButton");
    push(0, 1);
    EXPECT_EQ(highlighted("LevelsPanel"), "LevelButton11");
}

TEST_F(LevelGrid, AGridOfNoRowsOffersItsFixedButtonsAlone) {
    build(0, true, 0);
    ASSERT_EQ(levels->Buttons.size(), 1u);
    EXPECT_EQ(highlighted("LevelsPanel"), "BackButton");
    push(1, 0);
    push(0, -1);
    EXPECT_EQ(highlighted("LevelsPanel"), "BackButton");
}

TEST_F(LevelGrid, ALevelWithoutAScenePlaysNothingEvenWhenUnlocked) {
    writeFile(file("levels.jv"), "20");
    build(1, true);  // buttons offer levels 2..16; build index 16 is the congratulations screen
    engine::GameObject& last = *find("LevelButton15");
    EXPECT_EQ(last.getComponent<game::ButtonLevel>()->level, 16);
    EXPECT_TRUE(last.findChild("Lock")->activeSelf());
    last.getComponent<game::ButtonLevel>()->isLock = false;  // even forced open, it does not load
    last.getComponent<engine::UiButton>()->click();
    frame();
    EXPECT_EQ(runtime.activeSceneName(), "Menu");

    find("LevelButton14")->getComponent<engine::UiButton>()->click();
    frame();
    EXPECT_EQ(runtime.activeSceneName(), "Level15");
}

}  // namespace
}  // namespace menutest
