#pragma once

// Pictures of the menus' own: the close button of the rules screen and the way-home button of the
// congratulations screen. Both buttons carry no text, so the picture says what they do.

#include "engine/gui/Gui.h"
#include "game/common/PictureWords.h"

namespace content {

// A round button with a cross; lit while pressed or hovered.
engine::GuiStyleRef makeCloseButtonStyle();
// A wide bar with a house in its middle.
engine::GuiStyleRef makeHomeButtonStyle();

// The menus' and screens' pictures.
namespace art {
engine::TextureRef lockPicture();
engine::TextureRef buttonBackground(bool lit);
engine::TextureRef blackPicture();
engine::TextureRef rulesPicture();
// The card's title and lines, over the rules picture drawn at 1920 x 1080.
game::PictureWords rulesWords();
engine::TextureRef winPanelPicture();
engine::TextureRef pip(bool on);
engine::TextureRef titlePicture();
engine::TextureRef closePicture(bool lit);
engine::TextureRef homePicture(bool lit);
}  // namespace art

}  // namespace content
