#pragma once

// Working the menus without touch. What both grid navigators do alike: read one push of the virtual
// axes, take the selection to a button the pointer moves onto, move the hover highlight onto the
// selected button, and click it on "Submit"; only their wrap at the edges differs. And the back keys
// that the menu's screens answer to.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace game {

// One push moves the selection one cell; a diagonal push moves a row and a column in the same frame.
// A held axis does not repeat: the next push counts only once both axes are back at exactly 0.
inline void readAxisPush(const engine::Input& input, int& row, int& column, bool& isPressed) {
    if (input.getAxisRaw("Horizontal") == 0 && input.getAxisRaw("Vertical") == 0) isPressed = false;
    if (isPressed) return;
    if (input.getAxisRaw("Horizontal") > 0) { ++column; isPressed = true; }
    if (input.getAxisRaw("Horizontal") < 0) { --column; isPressed = true; }
    if (input.getAxisRaw("Vertical") < 0) { ++row; isPressed = true; }
    if (input.getAxisRaw("Vertical") > 0) { --row; isPressed = true; }
}

// The pointer and the keys share one selection: when the pointer comes onto one of `buttons` (moved
// there, or the panel opened under it) the selection goes to that button, so the pointer's highlight
// and the selection's are the same one. A pointer resting where it is does not pull the selection
// back after the keys moved it on. `pointed` is the button the pointer was over in the last frame.
// Returns the index in `buttons` of the button the pointer just came onto, or -1.
inline int pointerArrivedAt(const std::vector<engine::Ref<engine::UiButton>>& buttons,
                            engine::Ref<engine::UiButton>& pointed) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        const engine::Ref<engine::UiButton>& button = buttons[i];
        if (!button || !button->pointerOver()) continue;
        if (pointed && pointed.get() == button.get()) return -1;
        pointed = button;
        return int(i);
    }
    pointed = nullptr;
    return -1;
}

inline void highlightSelection(const std::vector<engine::Ref<engine::UiButton>>& buttons,
                               const engine::Ref<engine::UiButton>& selected,
                               engine::Ref<engine::UiButton>& previous) {
    // A destroyed button compares as none, so a selection that lost its button is highlighted anew.
    if (!selected || (previous && selected.get() == previous.get())) return;
    previous = selected;
    selected->setHover(true);
    for (const auto& button : buttons)
        if (button && button.get() != selected.get()) button->setHover(false);
}

// Backspace, Escape or the pad's back button (6) went down in this frame.
inline bool backKeyDown(const engine::Input& input) {
    return input.getKeyDown(engine::Key::Backspace) || input.getKeyDown(engine::Key::Escape) ||
           input.getPadButtonDown(6);
}

// "Submit" acts on its release, and reaches every "OnClick" handler of the button's object, as a tap.
inline void clickOnSubmit(const engine::Input& input, const engine::Ref<engine::UiButton>& selected) {
    if (input.getButtonUp("Submit") && selected) engine::sendMessage(selected->gameObject(), "OnClick");
}

}  // namespace game
