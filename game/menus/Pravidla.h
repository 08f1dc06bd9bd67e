#pragma once

// The rules screen: a full-screen picture with a close button, shown to players who have fewer than
// 500 points. Once closed it stays closed until its scene loads again. Under the picture's rows it
// explains the controls the player holds: the touch zones or the swipes (as the settings choose) on a
// phone, the keys in a window on a computer, the remote on a television.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/PictureWords.h"
#include "game/common/SubmitGuard.h"

namespace engine {
class Runtime;
}

namespace game {

class Pravidla : public engine::Behaviour {
public:
    engine::TextureRef BackBroundTexture;  // the rules picture (scene)
    PictureWords CardWords;                // its title and lines (scene)
    engine::GuiStyleRef ButtonStyleBack;   // the close button (scene)
    bool isShow = true;
    // The lines that explain the controls (scene), one set for each way of playing.
    std::vector<std::string> ControlsTouch, ControlsSwipes, ControlsKeys, ControlsRemote;
    engine::GuiStyleRef ControlsStyle;  // scene

    // The set for this device and, on a touch screen, for the touch controls chosen now.
    const std::vector<std::string>& controls() const;

    // Players with at least this many points know the rules.
    static constexpr int kPointsToSkip = 500;

    static void AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight);

    // Whether the screen is up this pass.
    bool showing() const;

    // Opens the screen whatever the points, as the main menu's HELP button does; it closes as ever.
    void Show();

    void Start() override;
    // Without a pointer (a remote, keys, a pad) "Submit" or a back key closes the screen.
    void Update() override;
    void OnGUI() override;

private:
    bool requested_ = false;  // opened by Show(): shown past the points mark too
    SubmitGuard submit_{0};   // the OK that opened the screen does not close it
};

}  // namespace game
