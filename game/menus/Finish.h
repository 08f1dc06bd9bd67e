#pragma once

// The congratulations screen: a wide button without text, styled by the scene, the back keys and OK
// all lead back to the menu.

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/SubmitGuard.h"

namespace engine {
class Runtime;
}

namespace game {

class Finish : public engine::Behaviour {
public:
    engine::GuiStyleRef CreditsStyle;  // the button (scene)
    engine::GuiStyleRef textScoreZ0;   // back layer of the text (scene)
    engine::GuiStyleRef textScoreZ1;   // front layer of the text (scene)

    static void AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight);

    void Awake() override;
    void Start() override;
    void OnGUI() override;
    void Update() override;

private:
    SubmitGuard submit_{0};  // the OK that brought the player here does not take them on
};

}  // namespace game
