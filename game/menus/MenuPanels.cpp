#include "game/menus/MenuPanels.h"

#include "engine/input/Input.h"
#include "game/menus/Pravidla.h"

namespace game {

namespace {
constexpr int kPadBack = 6;
}

void MenuPanels::Start() {
    ShowMain();
    syncCanvasWithRules();
}

void MenuPanels::ShowMain() { show(MainPanel); }
void MenuPanels::ShowLevels() { show(LevelsPanel); }
void MenuPanels::ShowShop() { show(ShopPanel); }

void MenuPanels::show(const engine::Ref<engine::GameObject>& panel) {
    for (const auto* p : {&MainPanel, &LevelsPanel, &ShopPanel})
        if (*p && p->get() != panel.get()) (*p)->setActive(false);
    if (panel) panel->setActive(true);
}

void MenuPanels::syncCanvasWithRules() {
    if (!Canvas) return;
    const bool covered = Rules && Rules->showing();
    if (Canvas->activeSelf() == covered) Canvas->setActive(!covered);
}

void MenuPanels::Update() {
    // Decided from the state the previous frame left: the frame in which the rules close is not the
    // frame in which the menu wakes, so the key that closed them is not read twice.
    const bool wasCovered = Canvas && !Canvas->activeSelf();
    syncCanvasWithRules();
    if (wasCovered) return;

    const bool back = input().getKeyDown(engine::Key::Backspace) || input().getKeyDown(engine::Key::Escape) ||
                      input().getPadButtonDown(kPadBack);
    if (back && MainPanel && !MainPanel->activeSelf()) ShowMain();
}

}  // namespace game
