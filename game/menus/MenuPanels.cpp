#include "game/menus/MenuPanels.h"

#include "engine/input/Input.h"
#include "game/menus/ArrowDetect.h"
#include "game/menus/GridSelection.h"
#include "game/menus/Pravidla.h"

namespace game {

void MenuPanels::Start() {
    ShowMain();
    // At the start nothing has been read twice yet: only whether the rules cover the menu counts.
    rulesWereUp_ = false;
    syncCanvasWithRules();
}

void MenuPanels::ShowMain() {
    show(MainPanel);
    if (MainNavigator && openedBy_) {
        const auto& buttons = MainNavigator->Buttons;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].get() == openedBy_.get())
                MainNavigator->Select(int(i));
    }
    openedBy_ = nullptr;
}

void MenuPanels::ShowLevels() {
    show(LevelsPanel);
    openedBy_ = LevelsOpener;
}

void MenuPanels::ShowShop() {
    show(ShopPanel);
    openedBy_ = ShopOpener;
}

void MenuPanels::ShowSettings() {
    show(SettingsPanel);
    openedBy_ = SettingsOpener;
}

void MenuPanels::ShowRules() {
    if (!Rules)
        return;
    Rules->Show();
    openedBy_ = HelpOpener;
}

void MenuPanels::show(const engine::Ref<engine::GameObject>& panel) {
    for (const auto* p : {&MainPanel, &LevelsPanel, &ShopPanel, &SettingsPanel})
        if (*p && p->get() != panel.get())
            (*p)->setActive(false);
    if (panel)
        panel->setActive(true);
}

void MenuPanels::syncCanvasWithRules() {
    if (!Canvas)
        return;
    // The menu wakes one frame after the rules have closed, whichever of the two behaviours runs
    // first: the key or tap that closed them is never read a second time by a menu button.
    const bool up = Rules && Rules->showing();
    const bool covered = up || rulesWereUp_;
    rulesWereUp_ = up;
    if (Canvas->activeSelf() == covered) {
        Canvas->setActive(!covered);
        // The main panel's navigator starts on its first button when it wakes; a player who came
        // from HELP goes on from there.
        if (!covered && MainPanel && MainPanel->activeSelf() && openedBy_ &&
            openedBy_.get() == HelpOpener.get())
            ShowMain();
    }
}

void MenuPanels::Update() {
    syncCanvasWithRules();
    if (!Canvas || !Canvas->activeSelf())
        return;

    if (backKeyDown(input()) && MainPanel && !MainPanel->activeSelf())
        ShowMain();
}

}  // namespace game
