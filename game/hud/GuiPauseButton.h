#pragma once

// Pause, menu and mute buttons in the top-right corner of a level. A click only raises the matching
// event of the game state (GameState.h); the player controller decides what it means. Never shown on a
// television, where the remote's keys do the same work.

#include "engine/core/Behaviour.h"
#include "engine/core/StaticEvent.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"

namespace game {

class GuiPauseButton : public engine::Behaviour {
public:
    using ClickAction = engine::StaticEvent<GuiPauseButton>;

    engine::GuiSkinRef mySkin;
    engine::TextureRef Mute;
    // Shown in Mute's place while the listener volume is 0, so the player can see the sound is off.
    // Unset, the button keeps showing Mute.
    engine::TextureRef MuteOff;
    engine::TextureRef Menu;
    engine::TextureRef Pause;
    Resolution resolutions;
    bool isAndroidTV = false;

    static constexpr engine::Rect kPauseRect{1790, 20, 128, 128};
    static constexpr engine::Rect kMenuRect{1660, 20, 128, 128};
    static constexpr engine::Rect kMuteRect{1530, 20, 128, 128};

    void Start() override;
    void OnGUI() override;
};

}  // namespace game
