#pragma once

// A 5 x 7 pixel font for the words painted into pictures.

#include <string_view>

#include "content/Paint.h"

namespace content::paint {

// Width in pixels of `text` at `scale` pixels per font dot.
float textWidth(std::string_view text, float scale);
// Paints `text` with its top-left corner at `origin`, each font dot a rounded square.
void drawText(Image& img, std::string_view text, Vec2 origin, float scale, Color color);
// Centred text with a dark drop shadow, the way every painted word is shown.
void drawTextCentred(Image& img, std::string_view text, Vec2 centre, float scale, Color color);

}  // namespace content::paint
