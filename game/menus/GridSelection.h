#pragma once

// What both grid navigators do once the selected cell is known: move the hover highlight onto the
// selected button when it changed, and off every other button.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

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

}  // namespace game
