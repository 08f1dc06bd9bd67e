#include "game/menus/UpgradePanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/progress/Progress.h"
#include "game/progress/Score.h"

namespace game {

namespace {
engine::Ref<engine::GameObject> childRef(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = parent.findChild(name);
    if (!child) {
        engine::Log::error(std::string("shop panel has no child ") + name);
        return nullptr;
    }
    return child->ref();
}
}  // namespace

void UpgradePanel::Start() {
    buttonScore = childRef(gameObject(), "ScoreButton");
    buttonAmmo = childRef(gameObject(), "AmmoButton");
    buttonEnergy = childRef(gameObject(), "EnergyButton");
    if (engine::GameObject* points = gameObject().findChild("Points"))
        if (auto* text = points->getComponent<engine::UiText>()) totalPoints = points->componentRef(*text);
}

// The success flag is not looked at: the record is saved after every press.
void UpgradePanel::ScoreUpgrade() {
    Score::UpgradeScoreMultipler();
    saveScore();
}

void UpgradePanel::EnergyUpgrade() {
    Score::UpgradeEnergyMultipler();
    saveScore();
}

void UpgradePanel::AmmoUpgrade() {
    Score::UpgradeShootSpeed();
    saveScore();
}

void UpgradePanel::saveScore() { game::saveScore(platform()); }

void UpgradePanel::FixedUpdate() {
    if (totalPoints) totalPoints->text = std::to_string(Score::Points);
    lightPips(buttonScore, Score::ScoreMultiplerIndex);
    lightPips(buttonEnergy, Score::EnergyMultiplerIndex);
    lightPips(buttonAmmo, Score::ShootSpeedIndex);
}

void UpgradePanel::lightPips(const engine::Ref<engine::GameObject>& button, int index) {
    if (!button) return;
    // Pips above the level are left alone: a pip once lit stays lit while the panel lives.
    const int lit = std::min(index + 1, 4);
    for (int m = 1; m <= lit; ++m) {
        engine::GameObject* pip = button->findChild("Level" + std::to_string(m));
        if (!pip) continue;
        if (auto* sprite = pip->getComponent<engine::UiImage>()) sprite->color = engine::Color::white();
    }
}

}  // namespace game
