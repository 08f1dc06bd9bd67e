#include "game/menus/ButtonLevel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"
#include "game/common/PlayClip.h"
#include "game/progress/Bests.h"

namespace game {

namespace {
const engine::Color kLockedButton = engine::Color::rgb(125, 105, 125);
const engine::Color kLockedDigits = engine::Color::rgb(185, 165, 185);
}  // namespace

void ButtonLevel::SetLock(bool lock) {
    isLock = lock;
    if (engine::GameObject* picture = gameObject().findChild("Lock"))
        picture->setActive(lock);
    if (!lock)
        return;
    if (auto* button = gameObject().getComponent<engine::UiButton>())
        button->normalColor = kLockedButton;
    if (engine::GameObject* label = gameObject().findChild("Label")) {
        if (auto* text = label->getComponent<engine::UiText>())
            text->color = kLockedDigits;
    }
}

void ButtonLevel::SetLevel(int number) {
    level = number;
    if (engine::GameObject* label = gameObject().findChild("Label"))
        if (auto* text = label->getComponent<engine::UiText>())
            text->text = std::to_string(number);
}

void ButtonLevel::SetBest(int points, double seconds) {
    const auto write = [this](const char* child, const std::string& text) {
        if (engine::GameObject* o = gameObject().findChild(child))
            if (auto* label = o->getComponent<engine::UiText>())
                label->text = text;
    };
    write("BestPoints", std::to_string(points));
    write("BestTime", minutesAndSeconds(seconds));
    if (engine::GameObject* label = gameObject().findChild("Label")) {
        label->setLocalPosition(kNumberWithBest);
        if (auto* text = label->getComponent<engine::UiText>())
            text->fontSize = kNumberWithBestSize;
    }
}

void ButtonLevel::OnClick() {
    if (isLock) {
        PlayClip(gameObject(), Zvuky, kSoundLocked, "ButtonLevel");
        if (shakeLeft_ <= 0)
            home_ = gameObject().localPosition();
        shakeLeft_ = kShakeSeconds;
        return;
    }
    // A button may offer a level that has no scene (a number above the last level). Loading its build
    // index would start whatever scene happens to sit there, so only a level's own scene is loaded.
    const std::string name = "Level" + std::to_string(level);
    if (runtime().buildIndexOf(name) != level) {
        engine::Log::warning("no scene for level " + std::to_string(level));
        return;
    }
    runtime().loadScene(level);
}

void ButtonLevel::Update() {
    if (shakeLeft_ <= 0)
        return;
    // Real time: the menu may have been left at the pause's time scale by a level.
    shakeLeft_ -= time().unscaledDeltaTime();
    if (shakeLeft_ <= 0) {
        gameObject().setLocalPosition(home_);
        return;
    }
    // A side-to-side "no" that dies away.
    const float t = kShakeSeconds - shakeLeft_;
    const float offset = 14.0f * (shakeLeft_ / kShakeSeconds) * std::sin(t * 2 * 3.14159265f * 9);
    gameObject().setLocalPosition(home_ + engine::Vec3(offset, 0, 0));
}

}  // namespace game
