/*
 * Keeps one on/off choice in a save file and mirrors it in shown_ and on the button's label; the
 * static pair needs only a storage, so the choice can be read without a switch object.
 */
#include "game/menus/GhostSwitch.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/progress/SaveFile.h"

namespace game {

bool GhostSwitch::ghostsShown(engine::Storage* storage) {
    const std::optional<std::string> text = loadSaveFile(storage, kFile);
    // Only the start is compared: "off" followed by a line break still hides ghosts, while "OFF"
    // or an empty text shows them.
    return !text || text->rfind("off", 0) != 0;
}

void GhostSwitch::setGhostsShown(engine::Storage* storage, bool shown) {
    saveSaveFile(storage, kFile, shown ? "on" : "off");
}

void GhostSwitch::Start() {
    shown_ = ghostsShown(platform().storage());
    showLabel();
}

void GhostSwitch::OnClick() {
    shown_ = !shown_;
    setGhostsShown(platform().storage(), shown_);
    showLabel();
}

void GhostSwitch::showLabel() {
    if (engine::GameObject* label = gameObject().findChild("Label"))
        if (auto* text = label->getComponent<engine::UiText>())
            text->text = shown_ ? "GHOST ON" : "GHOST OFF";
}

}  // namespace game
