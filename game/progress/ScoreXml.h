#pragma once

// The record kept in "score.xml": the points owned and the three bought upgrade levels. The field
// table drives the generic XML routines of XmlHelper; its order is the order written to the file.

#include <array>
#include <string_view>
#include <utility>

namespace game {

struct ScoreXml {
    int Score = 0;
    int ScoreMultiplerIndex = 0;
    int EnergyMultiplerIndex = 0;
    int ShootSpeedIndex = 0;

    static constexpr std::string_view xmlName = "ScoreXml";
    static constexpr std::array<std::pair<std::string_view, int ScoreXml::*>, 4> xmlFields = {{
        {"Score", &ScoreXml::Score},
        {"ScoreMultiplerIndex", &ScoreXml::ScoreMultiplerIndex},
        {"EnergyMultiplerIndex", &ScoreXml::EnergyMultiplerIndex},
        {"ShootSpeedIndex", &ScoreXml::ShootSpeedIndex},
    }};
};

}  // namespace game
