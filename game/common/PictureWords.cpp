#include "game/common/PictureWords.h"

namespace game {

void drawPictureWords(engine::Gui& gui, const PictureWords& words, const engine::Rect& picture) {
    // A picture still sliding in from nowhere (an empty rectangle) shows nothing, nor its words.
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
