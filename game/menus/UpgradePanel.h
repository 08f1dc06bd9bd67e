#pragma once

// The upgrade shop: shows the points and, per upgrade, four pips lit up to its level; each button asks
// Score to buy the next step and saves the progress, whether the purchase went through or not. A
// refused purchase says on the price line how many points are missing, for a few seconds.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class UpgradePanel : public engine::Behaviour {
public:
    // Found by name among the panel's direct children when it starts.
    engine::Ref<engine::GameObject> buttonScore;   // "ScoreButton"
    engine::Ref<engine::GameObject> buttonAmmo;    // "AmmoButton"
    engine::Ref<engine::GameObject> buttonEnergy;  // "EnergyButton"
    engine::Ref<engine::UiText> totalPoints;       // the label on "Points"
    engine::Ref<engine::UiText> priceLine;         // the label on "Price"
    static constexpr float kRefusalSeconds = 3;
    static constexpr engine::Color kRefusalColor = engine::Color::rgb(255, 120, 110);

    void ScoreUpgrade();
    void EnergyUpgrade();
    void AmmoUpgrade();

    void Start() override;
    void FixedUpdate() override;

    // What the price line says after a refused purchase of the step at `level`, with `points`.
    static std::string RefusalText(int level, int points);

    enum class Upgrade { Score, Energy, Shooting };
    // What the next step of an upgrade now at `level` gives, and what it costs, as its button says.
    static std::string NextStepText(Upgrade upgrade, int level);
    static std::string CostText(int level);

private:
    void saveScore();
    void bought(bool ok, int level);
    std::string priceText_;
    engine::Color priceColor_ = engine::Color::white();
    double refusedUntil_ = -1;
    static void lightPips(const engine::Ref<engine::GameObject>& button, int index);
    static void describe(const engine::Ref<engine::GameObject>& button, Upgrade upgrade, int index);
};

}  // namespace game
