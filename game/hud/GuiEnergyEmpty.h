#pragma once

// The one-line message in the middle of the screen that the level run shows once the energy has run
// out, or when the berry dies another way, in words that name what killed it (or, when a caller picks
// it, the new-record message).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"

namespace game {

class GuiEnergyEmpty : public engine::Behaviour {
public:
    enum text { energyEmpty = 0, newRecord = 1, hitPillar = 2, hitObstacle = 3, ownShot = 4 };

    std::string energyEmptyDisplay = "Oops! Your energy is empty!";
    engine::GuiStyleRef ScoreStyleZ0;
    engine::GuiStyleRef ScoreStyleZ1;
    Resolution resolutions;
    engine::Rect positionScore1;
    engine::Rect positionScore2;
    engine::Rect positionScore{-1000, 400, 450, 128};
    engine::Rect positionScoreShift{-1000, 400, 450, 128};
    float timeleft = 0;
    int run = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;

    void timerOneSec();
    void MoveLabelScore(const engine::Rect& newCoordinates);
};

}  // namespace game
