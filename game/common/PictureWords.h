#pragma once

// Words that belong to a picture (a card's title, a banner's word) set as live text over it, in the
// type of every other label: painted into the picture they would be stretched with it, soft on a
// large screen, and in lettering of their own. A pass that keeps no commands (headless) pays only
// the calls.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/Gui.h"

namespace game {

struct PictureWord {
    engine::Rect rect;  // from the picture's top-left corner, in the units it is drawn in
    std::string text;
    engine::GuiStyleRef style;   // size, weight, colour and alignment
    engine::GuiStyleRef shadow;  // a dark copy drawn under the words at `shadowOffset`, or none
    engine::Vec2 shadowOffset{0, 0};
};
using PictureWords = std::vector<PictureWord>;

// Draws `words` over a picture drawn at `picture`, in the current matrix and depth. A word without
// a style is left out: a half-made scene shows its picture rather than stray default text. Over an
// empty rectangle (a picture not yet placed) nothing is drawn. In line: the HUD calls it every frame.
inline void drawPictureWords(engine::Gui& gui, const PictureWords& words, const engine::Rect& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        return;
    for (const PictureWord& word : words) {
        if (!word.style)
            continue;
        const engine::Rect at{picture.x + word.rect.x, picture.y + word.rect.y, word.rect.width,
                              word.rect.height};
        if (word.shadow)
            gui.Label({at.x + word.shadowOffset.x, at.y + word.shadowOffset.y, at.width, at.height},
                      word.text, *word.shadow);
        gui.Label(at, word.text, *word.style);
    }
}

}  // namespace game
