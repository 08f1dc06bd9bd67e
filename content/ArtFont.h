#pragma once

// The logo's own lettering: rounded dots on a 5 x 7 grid, only the letters of the game's name. Every
// other word the game shows is live text in the type of its labels.

#include <string_view>

#include "content/Paint.h"

namespace content::paint {

// `text` centred on `centre`, each font dot `scale` pixels, over a dark drop shadow. Letters the
// logo does not use are left as gaps.
void drawLogoText(Image& img, std::string_view text, Vec2 centre, float scale, Color color);

}  // namespace content::paint
