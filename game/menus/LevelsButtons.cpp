/*
 * Builds the level buttons once in Start, then in Update turns axis pushes into a row and column,
 * those into an index into Buttons, and "Submit" into an OnClick message to the selected button's
 * object. The order of Buttons ties the two halves together: a slot's index must equal row times
 * countColumns plus column, so slots are filled by position and stay null where a button is
 * absent. OnEnable resets the selection each time the panel opens, without rebuilding the grid.
 */
#include "game/menus/LevelsButtons.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/menus/ButtonLevel.h"
#include "game/menus/GridSelection.h"
#include "game/progress/Bests.h"
#include "game/progress/Levels.h"

namespace game {

void LevelsButtons::OnEnable() {
    submit_.open(time().realtimeSinceStartup());
    // With no previous button, the next Update sets the hover again even if the selection lands on
    // the same button as before.
    prevButton = nullptr;
    selectIndexRow = 0;
    selectIndexColumn = 0;
}

void LevelsButtons::Start() {
    selectIndexRow = 0;
    selectIndexColumn = 0;
    // A grid set to no rows or columns has no level buttons, and the fixed buttons still follow them.
    const int levelButtons = std::max(countColumns * (countRows - 1), 0);
    // With 5 columns and 4 rows, slots 0 to 14 are for levels and the fixed buttons start at 15.
    Buttons.assign(ButtonsStatic.size() + size_t(levelButtons), nullptr);

    // Again, so the locks follow what the levels file holds now.
    GameState::of(*this).levels.LoadLevels(platform());
    const Bests bests = Bests::load(platform().storage());

    if (!ButtonPrefab) {
        engine::Log::error("level select has no button template");
    } else {
        int j = 1;
        for (int i = 0; i <= countRows - 2; ++i) {
            for (int k = 0; k < countColumns; ++k) {
                engine::GameObject& copy = runtime().addChild(gameObject(), *ButtonPrefab);
                copy.setName("LevelButton" + std::to_string(j));
                copy.setLocalPosition({-240.0f + 160.0f * float(k), 180.0f - 160.0f * float(i), 0.0f});
                // j runs on across rows, so with startIndex 15 the first button gets level 16.
                const int number = j + startIndex;
                if (auto* button = copy.getComponent<ButtonLevel>()) {
                    button->SetLevel(number);
                    // A level without a scene cannot be played: it shows locked rather than as a
                    // button that silently does nothing.
                    const bool hasScene = runtime().buildIndexOf("Level" + std::to_string(number)) == number;
                    // The scene's build index must equal the number as well, because a level
                    // number doubles as the index that is loaded.
                    isLock = number > GameState::of(*this).levels.MaxAllowLevel() || !hasScene;
                    button->SetLock(isLock);
                    if (const std::optional<Bests::Best> best = bests.of(number); best && !isLock)
                        button->SetBest(best->points, best->seconds);
                }
                // A copy without a UiButton leaves its slot null, so the buttons after it keep
                // their indices.
                if (auto* ui = copy.getComponent<engine::UiButton>())
                    Buttons[size_t(j - 1)] = copy.componentRef(*ui);
                ++j;
            }
        }
    }
    for (size_t n = 0; n < ButtonsStatic.size(); ++n)
        Buttons[size_t(levelButtons) + n] = ButtonsStatic[n];

    if (!Buttons.empty() && Buttons[0]) {
        selectButton = Buttons[0];
        selectButton->setHover(true);
    }
}

void LevelsButtons::Update() {
    for (engine::Key key : input().keysDownThisFrame()) {
        currentButton = std::string(engine::keyName(key));
        engine::Log::info(currentButton);
    }

    readAxisPush(input(), selectIndexRow, selectIndexColumn, isPressed);

    // Each edge wraps within its own row or column; the last row is as wide as the fixed buttons.
    if (selectIndexRow < 0)
        selectIndexRow = countRows - 1;
    if (selectIndexRow > countRows - 1)
        selectIndexRow = 0;
    if (selectIndexColumn < 0)
        selectIndexColumn = countColumns - 1;
    // Coming down from column 4 onto a last row of three fixed buttons gives width 3, so the
    // column goes to 0.
    const int width = selectIndexRow > countRows - 2 ? int(ButtonsStatic.size()) : countColumns;
    if (selectIndexColumn > width - 1)
        selectIndexColumn = 0;

    // Row 3, column 1 with 5 columns gives 16, the second fixed button.
    selectIndex = selectIndexRow * countColumns + selectIndexColumn;
    if (selectIndex > int(Buttons.size()) - 1 || selectIndex < 0)
        selectIndex = 0;
    if (Buttons.empty())
        return;
    selectButton = Buttons[size_t(selectIndex)];

    highlightSelection(Buttons, selectButton, prevButton);
    // Read after the selection has moved, so a push and an OK in the same frame click the newly
    // chosen button.
    if (submit_.released(input(), time().realtimeSinceStartup()) && selectButton)
        engine::sendMessage(selectButton->gameObject(), "OnClick");
}

}  // namespace game
