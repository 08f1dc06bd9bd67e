#pragma once

// The points corner of a level: the points icon, the player's total points and the level's name, both
// as layered labels. Slides in from the left a second after the HUD is shown; every change of the
// points counts the number to its new value and flashes the front layer green.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"

namespace game {

class GuiScore : public engine::Behaviour {
public:
    std::string scoreDisplay;
    std::string levelName;
    engine::TextureRef Points;
    engine::GuiStyleRef ScoreStyleZ0;
    engine::GuiStyleRef ScoreStyleZ1;  // its text colour is tinted by `g`
    float g = 1;                       // 0 green .. 1 white
    Resolution resolutions;
    engine::Rect positionScore1;
    engine::Rect positionScore2;
    engine::Rect positionScore{-1000, 5, 450, 128};
    engine::Rect positionScoreShift{-1000, 5, 450, 128};
    engine::Rect positionScoreLevel{-1000, 5, 450, 128};
    engine::Rect positionScoreLevelShift{-1000, 5, 450, 128};
    engine::Rect positionPointsTexture{-1000, 5, 450, 128};
    float timeleft = 0;
    int run = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

    void timerOneSec();
    void MoveLabelScore(const engine::Rect& newCoordinates);

    // The level name stands 250 units right of the points; a number too long for that gap is drawn
    // smaller, so the two never overlap. A digit of the bold font is about 0.7 of its size wide.
    static constexpr float kScoreGap = 230;
    static constexpr float kDigitWidth = 0.7f;
    static int ScoreFontSize(int styleSize, size_t characters);
    // The name ends short of the progress bar, which starts 260 units right of it on the widest
    // layout the bar leaves: "Level15" at full size ran under the bar's end. A letter or digit of a
    // name is about 0.62 of the size wide on average.
    static constexpr float kNameGap = 255;
    static constexpr float kNameCharacterWidth = 0.62f;
    static int NameFontSize(int styleSize, size_t characters);
    void Score_OnScoreChanged(int total, int different);
    void UpdateScoreDisplay(int newScore);
    void UpdateScoreDisplayColorG(int g);

private:
    int scoreShown_ = 0;  // the number scoreDisplay reads
    engine::GuiStyleRef fittedZ0_, fittedZ1_, fittedNameZ0_, fittedNameZ1_;
};

}  // namespace game
