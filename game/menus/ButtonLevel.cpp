#include "game/menus/ButtonLevel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"

namespace game {

void ButtonLevel::SetLock(bool lock) {
    isLock = lock;
    if (engine::GameObject* picture = gameObject().findChild("Lock")) picture->setActive(lock);
}

void ButtonLevel::SetLevel(int number) {
    level = number;
    if (engine::GameObject* label = gameObject().findChild("Label"))
        if (auto* text = label->getComponent<engine::UiText>()) text->text = std::to_string(number);
}

void ButtonLevel::OnClick() {
    if (isLock) return;
    // A button may offer a level that has no scene (a number above the last level). Loading its build
    // index would start whatever scene happens to sit there, so only a level's own scene is loaded.
    const std::string name = "Level" + std::to_string(level);
    if (runtime().buildIndexOf(name) != level) {
        engine::Log::warning("no scene for level " + std::to_string(level));
        return;
    }
    runtime().loadScene(level);
}

}  // namespace game
