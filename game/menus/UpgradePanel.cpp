#include "game/menus/UpgradePanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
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
        if (auto* text = points->getComponent<engine::UiText>())
            totalPoints = points->componentRef(*text);
    if (engine::GameObject* price = gameObject().findChild("Price"))
        if (auto* text = price->getComponent<engine::UiText>()) {
            priceLine = price->componentRef(*text);
            priceText_ = text->text;
            priceColor_ = text->color;
        }
}

std::string UpgradePanel::RefusalText(int level, int points) {
    if (level >= int(Score::MultiplerPrice.size()))
        return "THIS UPGRADE IS AT ITS TOP STEP";
    // A step is bought with more points than its price.
    const long missing = long(Score::MultiplerPrice[size_t(std::max(level, 0))]) + 1 - points;
    return "NOT ENOUGH POINTS: " + std::to_string(missing) +
           (missing == 1 ? " MORE POINT NEEDED" : " MORE POINTS NEEDED");
}

void UpgradePanel::bought(bool ok, int level) {
    if (!priceLine)
        return;
    if (ok) {
        refusedUntil_ = -1;
        priceLine->text = priceText_;
        priceLine->color = priceColor_;
        return;
    }
    priceLine->text = RefusalText(level, GameState::of(*this).score.Points);
    priceLine->color = kRefusalColor;
    refusedUntil_ = time().unscaledTime() + kRefusalSeconds;
}

// The success flag is not looked at: the record is saved after every press.
void UpgradePanel::ScoreUpgrade() {
    const int level = GameState::of(*this).score.ScoreMultiplerIndex;
    bought(GameState::of(*this).score.UpgradeScoreMultipler(), level);
    saveScore();
}

void UpgradePanel::EnergyUpgrade() {
    const int level = GameState::of(*this).score.EnergyMultiplerIndex;
    bought(GameState::of(*this).score.UpgradeEnergyMultipler(), level);
    saveScore();
}

void UpgradePanel::AmmoUpgrade() {
    const int level = GameState::of(*this).score.ShootSpeedIndex;
    bought(GameState::of(*this).score.UpgradeShootSpeed(), level);
    saveScore();
}

void UpgradePanel::saveScore() {
    game::saveScore(GameState::of(*this).score, platform());
}

void UpgradePanel::FixedUpdate() {
    if (totalPoints)
        totalPoints->text = std::to_string(GameState::of(*this).score.Points);
    if (priceLine && refusedUntil_ >= 0 && time().unscaledTime() >= refusedUntil_) {
        refusedUntil_ = -1;
        priceLine->text = priceText_;
        priceLine->color = priceColor_;
    }
    lightPips(buttonScore, GameState::of(*this).score.ScoreMultiplerIndex);
    lightPips(buttonEnergy, GameState::of(*this).score.EnergyMultiplerIndex);
    lightPips(buttonAmmo, GameState::of(*this).score.ShootSpeedIndex);
}

void UpgradePanel::lightPips(const engine::Ref<engine::GameObject>& button, int index) {
    if (!button)
        return;
    // Pips above the level are left alone: a pip once lit stays lit while the panel lives.
    const int lit = std::min(index + 1, 4);
    for (int m = 1; m <= lit; ++m) {
        engine::GameObject* pip = button->findChild("Level" + std::to_string(m));
        if (!pip)
            continue;
        if (auto* sprite = pip->getComponent<engine::UiImage>())
            sprite->color = engine::Color::white();
    }
}

}  // namespace game
