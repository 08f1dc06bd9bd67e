#pragma once

// The navigator of a menu panel whose buttons the scene lists: a remote, keys or a pad move a
// highlighted selection over the grid, "Submit" clicks it, and the back keys click the panel's back
// button (without one, Backspace goes back to the menu).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "game/common/SubmitGuard.h"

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
    bool isPressed = false;
    // The button selected whenever the navigator is enabled (scene): the win panel opens on Next.
    int enabledSelection = 0;
    // The button that Backspace, Escape and the pad's back button click (scene): the way out of
    // the panel. Without one Backspace loads the menu scene.
    engine::Ref<engine::UiButton> BackButton;
    // Seconds after the navigator is enabled before OK answers (scene): a panel that opens in the
    // middle of play gives the keys that were in use a moment to come back up. Whatever the value, a
    // press that began before the panel opened never clicks it.
    double okDelay = 0;

    // Selects one of `Buttons` (a panel handing the focus back to the button that opened another);
    // an index outside the grid is ignored.
    void Select(int index);
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Non-zero rows and columns, and a whole number of rows of buttons.
    bool gridValid() const;

private:
    void goBack();
    bool valid_ = false;
    SubmitGuard submit_{0};
};

}  // namespace game
