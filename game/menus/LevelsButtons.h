#pragma once

// The level select panel: builds a grid of level buttons from a template when it starts, locks the
// levels above the highest unlocked one, and appends the panel's fixed buttons as a last row. Taps
// reach the buttons directly; a remote, keys or a pad move a highlighted selection over the grid.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "game/common/SubmitGuard.h"

namespace game {

class LevelsButtons : public engine::Behaviour {
public:
    int selectIndex = 0;
    int selectIndexRow = 0;
    int selectIndexColumn = 0;
    // Every selectable button in grid order: level buttons row by row, then the fixed buttons.
    std::vector<engine::Ref<engine::UiButton>> Buttons;
    int countColumns = 5;
    // The last row is the row of fixed buttons.
    int countRows = 4;
    engine::Ref<engine::UiButton> selectButton;
    engine::Ref<engine::UiButton> prevButton;
    // The level button template (scene): a ButtonLevel, a UiButton, children "Label" and "Lock".
    engine::PrefabRef ButtonPrefab;
    // The fixed buttons of the last row, left to right (scene).
    std::vector<engine::Ref<engine::UiButton>> ButtonsStatic;
    // Added to a button's number (1 to 15) to give its level (scene).
    int startIndex = 0;
    bool isLock = false;
    std::string currentButton;
    bool isPressed = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    SubmitGuard submit_{0};  // an OK already down as the panel opened does not start a level
};

}  // namespace game
