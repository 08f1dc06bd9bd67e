#pragma once

// The energy gauge under the score: an empty bar, the filled part whose width follows the energy
// (3.48 units per energy unit, so 100 fills the 348-unit bar) and a frame over both.

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"
#include "game/common/PictureWords.h"

namespace game {

class GuiEnergy : public engine::Behaviour {
public:
    static constexpr float kUnitsPerEnergy = 3.48f;

    float StartDelay = 2.5f;
    engine::TextureRef progressBarEmpty;
    engine::TextureRef progressBarFull;
    engine::TextureRef progressBarFrame;
    PictureWords progressBarFrameWords;  // the frame's "2" of "O2"
    float energyDisplay = 0;
    Resolution resolutions;
    engine::Rect positionStart;
    engine::Rect positionEndEmpty;
    engine::Rect positionEndFull;
    engine::Rect positionEndFrame;
    engine::Rect positionEmpty;
    engine::Rect positionFull;
    engine::Rect positionFrame;
    float timeleft = 0;
    int run = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

    void timerOneSec();
    void MoveLabelEmpty(const engine::Rect& newCoordinates);
    void MoveLabelFull(const engine::Rect& newCoordinates);
    void MoveLabelFrame(const engine::Rect& newCoordinates);
    void Score_OnEnergyChanged(int total, int different);
    void UpdateEnergyDisplay(float newEnergy);
};

}  // namespace game
