#pragma once

// Working the menus without touch. What both grid navigators do alike: read one push of the virtual
// axes, move the hover highlight onto the selected button, and click it on "Submit"; only their wrap
// at the edges differs. The pointer's own hover is a mark of its own and never moves the selection,
// so "Submit" always clicks what the keys chose. And the back keys that the menu's screens answer to.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace game {

// One push moves the selection one cell; a diagonal push moves a row and a column in the same frame.
// A held axis does not repeat: the next push counts only once both axes are back at exactly 0.
inline void readAxisPush(const engine::Input& input, int& row, int& column, bool& isPressed) {
    if (input.getAxisRaw(engine::Axis::Horizontal) == 0 && input.getAxisRaw(engine::Axis::Vertical) == 0)
        isPressed = false;
    if (isPressed)
        return;
    if (input.getAxisRaw(engine::Axis::Horizontal) > 0) {
        ++column;
        isPressed = true;
    }
    if (input.getAxisRaw(engine::Axis::Horizontal) < 0) {
        --column;
        isPressed = true;
    }
    if (input.getAxisRaw(engine::Axis::Vertical) < 0) {
        ++row;
        isPressed = true;
    }
    if (input.getAxisRaw(engine::Axis::Vertical) > 0) {
        --row;
        isPressed = true;
    }
}

inline void highlightSelection(const std::vector<engine::Ref<engine::UiButton>>& buttons,
                               const engine::Ref<engine::UiButton>& selected,
                               engine::Ref<engine::UiButton>& previous) {
    // A destroyed button compares as none, so a selection that lost its button is highlighted anew.
    if (!selected || (previous && selected.get() == previous.get()))
        return;
    previous = selected;
    selected->setHover(true);
    for (const auto& button : buttons)
        if (button && button.get() != selected.get())
            button->setHover(false);
}

// Backspace, Escape or the pad's back button (6) went down in this frame.
inline bool backKeyDown(const engine::Input& input) {
    return input.getKeyDown(engine::Key::Backspace) || input.getKeyDown(engine::Key::Escape) ||
           input.getPadButtonDown(6);
}

// P, a remote's play-pause or menu key, or the pad's start button (7) went down in this frame.
inline bool pauseKeyDown(const engine::Input& input) {
    return input.getKeyDown(engine::Key::P) || input.getKeyDown(engine::Key::Pause) ||
           input.getPadButtonDown(7);
}

// The Up or Down arrow key went down in this frame: on a remote, its d-pad. A pad's d-pad and stick
// drive the axes instead, and W and S are a keyboard's.
inline bool upOrDownKeyDown(const engine::Input& input) {
    return input.getKeyDown(engine::Key::Up) || input.getKeyDown(engine::Key::Down);
}

}  // namespace game
