#pragma once

// The pause panel: while the game is paused the scene is dimmed and a panel offers RESUME (focused)
// and MENU. It is worked alike by a tap, the mouse, the arrows and OK, a pad or a remote, and it shows
// on every device, a television included, where it is the only way to see what the keys will do.
// It decides nothing itself: the player controller opens and closes it and says what its two
// buttons do. The back keys are the controller's too, as they mean something in every phase.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"
#include "game/common/SubmitGuard.h"

namespace game {

class GuiPausePanel : public engine::Behaviour {
public:
    engine::TextureRef Card;           // scene: the panel's picture
    engine::GuiStyleRef TitleStyleZ0;  // scene: the title "Pause", back layer
    engine::GuiStyleRef TitleStyleZ1;  // scene: front layer
    engine::GuiStyleRef ButtonStyle;   // scene: the two buttons
    std::function<void()> onResume;    // set by the controller
    std::function<void()> onMenu;      // set by the controller

    // Reference-layout rectangles. The card sits in the middle of the screen, clear of the HUD's
    // corners; the buttons are big enough for a thumb.
    static constexpr engine::Rect kCardRect{610, 250, 700, 580};
    static constexpr engine::Rect kTitleRect{610, 280, 700, 150};
    static constexpr engine::Rect kResumeRect{710, 460, 500, 130};
    static constexpr engine::Rect kMenuRect{710, 630, 500, 130};
    // How dark the scene goes behind the panel.
    static constexpr float kDimOpacity = 0.55f;

    enum Choice { kResume = 0, kMenu = 1 };

    void Open();
    void Close();
    bool isOpen() const { return open_; }
    int focused() const { return focus_; }

    void Update() override;
    void OnGUI() override;

private:
    void choose(int choice);
    bool open_ = false;
    int focus_ = kResume;
    bool isPressed_ = false;  // an axis push already moved the focus; cleared once both are at rest
    SubmitGuard submit_;
};

}  // namespace game
