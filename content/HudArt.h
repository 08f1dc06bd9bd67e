#pragma once

// The level scene's pictures: the gauges, the track bar, the HUD buttons and the on-screen controls.

#include "content/Paint.h"
#include "game/common/PictureWords.h"

namespace content::art {

// The tumbleberry: the game's emblem, also on the title.
void drawBerry(paint::Image& img, engine::Vec2 c, float r);

engine::TextureRef pointsIcon();
engine::TextureRef energyBar(bool full);
engine::TextureRef energyFrame();
// The 2 of the frame's "O2", over the frame drawn at its own size.
game::PictureWords energyFrameWords();
engine::TextureRef progressBar();
engine::TextureRef progressMarker();
engine::TextureRef pauseButton();
engine::TextureRef menuButton();
engine::TextureRef muteButton(bool muted);
engine::TextureRef arrowControl(bool left);
engine::TextureRef shotControl();
engine::TextureRef loadingBanner();
// The banner's word, over the banner drawn at 1920 x 200.
game::PictureWords loadingWords();
engine::TextureRef hudButtonBackground();
engine::TextureRef pauseCard();

}  // namespace content::art
