#pragma once

// The navigator of a menu panel whose buttons the scene lists: a remote, keys or a pad move a
// highlighted selection over the grid (the pointer
// takes it along onto the button it comes onto), "Submit" clicks it, and Backspace goes back to the menu.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class ArrowDetect : public engine::Behaviour {
public:
    int selectIndexRow = 0;
    int selectIndexColumn = 0;
    // The panel's buttons, row by row (scene).
    std::vector<engine::Ref<engine::UiButton>> Buttons;
    int countColumns = 0;  // scene
    int countRows = 0;     // scene
    engine::Ref<engine::UiButton> selectButton;
    engine::Ref<engine::UiButton> prevButton;
    // The button under the pointer in the last frame.
    engine::Ref<engine::UiButton> pointedButton;
    bool isPressed = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Non-zero rows and columns, and a whole number of rows of buttons.
    bool gridValid() const;

private:
    bool valid_ = false;
};

}  // namespace game
