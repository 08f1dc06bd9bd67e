#pragma once

// The upgrade shop: shows the points and, per upgrade, four pips lit up to its level; each button asks
// Score to buy the next step and saves the progress, whether the purchase went through or not.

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

    void ScoreUpgrade();
    void EnergyUpgrade();
    void AmmoUpgrade();

    void Start() override;
    void FixedUpdate() override;

private:
    void saveScore();
    static void lightPips(const engine::Ref<engine::GameObject>& button, int index);
};

}  // namespace game
