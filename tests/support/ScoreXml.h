#pragma once

// The bytes the game writes to "score.xml" for a set of points and upgrade levels, for tests that
// seed a data directory or check what a run left in it.

#include <string>

namespace testsupport {

inline std::string scoreXml(int points, int scoreIndex, int energyIndex, int shootIndex) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<ScoreXml xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "  <Score>" +
           std::to_string(points) +
           "</Score>\n"
           "  <ScoreMultiplerIndex>" +
           std::to_string(scoreIndex) +
           "</ScoreMultiplerIndex>\n"
           "  <EnergyMultiplerIndex>" +
           std::to_string(energyIndex) +
           "</EnergyMultiplerIndex>\n"
           "  <ShootSpeedIndex>" +
           std::to_string(shootIndex) +
           "</ShootSpeedIndex>\n"
           "</ScoreXml>";
}

}  // namespace testsupport
