#pragma once

// Switches the menu between its panels (main, level select, shop, settings) and keeps the widgets asleep
// while the rules screen covers them, so a tap or "Submit" meant for the rules never reaches a menu button.
// The back keys (Backspace, Escape, the pad's back button) lead from a sub-panel to the main one.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class ArrowDetect;
class Pravidla;

class MenuPanels : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Canvas;         // scene: holds the panels
    engine::Ref<engine::GameObject> MainPanel;      // scene
    engine::Ref<engine::GameObject> LevelsPanel;    // scene
    engine::Ref<engine::GameObject> ShopPanel;      // scene
    engine::Ref<engine::GameObject> SettingsPanel;  // scene
    engine::Ref<Pravidla> Rules;                    // scene; may be null
    // The main panel's navigator and its buttons that open the level select and the shop (scene):
    // coming back from a panel, the focus is on the button that opened it.
    engine::Ref<ArrowDetect> MainNavigator;
    engine::Ref<engine::UiButton> LevelsOpener;
    engine::Ref<engine::UiButton> ShopOpener;
    engine::Ref<engine::UiButton> SettingsOpener;
    engine::Ref<engine::UiButton> HelpOpener;  // the rules screen's button (scene)

    void ShowMain();
    void ShowLevels();
    void ShowShop();
    void ShowSettings();
    // The rules screen over the menu, for any player; the focus comes back to HELP when it closes.
    void ShowRules();

    void Start() override;
    void Update() override;

private:
    void show(const engine::Ref<engine::GameObject>& panel);
    void syncCanvasWithRules();

    bool rulesWereUp_ = false;
    engine::Ref<engine::UiButton> openedBy_;
};

}  // namespace game
