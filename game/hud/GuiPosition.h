#pragma once

// The progress bar at the top of a level: a bar and a marker whose place along it follows the
// character's position on the track (7 units per position, from 20 units inside the bar's left end).

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"

namespace game {

class GuiPosition : public engine::Behaviour {
public:
    engine::TextureRef BarEmpty;
    engine::TextureRef BacteriaBar;
    float StartDelay = 2;
    engine::Rect positionStartBar;
    engine::Rect positionEndBar;
    engine::Rect positionBar;
    engine::Rect positionStartBacteria;
    engine::Rect positionEndBacteria;
    engine::Rect positionBacteria{-1000, 50, 64, 64};
    Resolution resolutions;
    float timeleft = 0;
    int run = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;

    void timerOneSec();
    void MoveLabelBacteria(const engine::Rect& newCoordinates);
    void MoveLabelBarEmpty(const engine::Rect& newCoordinates);
};

}  // namespace game
