#include "game/progress/Progress.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/progress/Score.h"
#include "game/progress/ScoreXml.h"
#include "game/progress/XmlHelper.h"

namespace game {

namespace {

// Every table lookup is safe anyway (Score clamps), but a clamped value in memory means the next save
// writes a sane file back.
int clampedLevel(const char* name, int value) {
    const int clamped = Score::clampLevel(value);
    if (clamped != value)
        engine::Log::warning(std::string("score.xml: ") + name + " " + std::to_string(value) + " is outside 0..3, using " +
                             std::to_string(clamped));
    return clamped;
}

}  // namespace

void saveScore(const std::string& dataDir) {
    try {
        ScoreXml record;
        record.Score = Score::Points;
        record.ScoreMultiplerIndex = Score::ScoreMultiplerIndex;
        record.EnergyMultiplerIndex = Score::EnergyMultiplerIndex;
        record.ShootSpeedIndex = Score::ShootSpeedIndex;
        XmlHelper::SerializeToXML(record, dataDir + "/score.xml");
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("saveScore: ") + e.what());
    }
}

void loadScore(const std::string& dataDir) {
    try {
        const std::string path = dataDir + "/score.xml";
        if (!engine::Storage::exists(path)) {
            saveScore(dataDir);
            return;
        }
        const ScoreXml record = XmlHelper::DeserializeFromXML<ScoreXml>(path);
        // Assigned only after a complete read, so a broken file leaves Score as it was.
        Score::EnergyMultiplerIndex = clampedLevel("EnergyMultiplerIndex", record.EnergyMultiplerIndex);
        Score::Points = record.Score;
        Score::ScoreMultiplerIndex = clampedLevel("ScoreMultiplerIndex", record.ScoreMultiplerIndex);
        Score::ShootSpeedIndex = clampedLevel("ShootSpeedIndex", record.ShootSpeedIndex);
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("loadScore: ") + e.what());
    }
}

void saveScore(const engine::Platform& platform) {
    if (platform.storageWritable()) saveScore(platform.persistentDataPath());
}

void loadScore(const engine::Platform& platform) {
    if (!platform.hasStorage()) return;
    const std::string path = platform.persistentDataPath() + "/score.xml";
    // An unwritable directory: read what is there, but never try to create the file.
    if (!platform.storageWritable() && !engine::Storage::exists(path)) return;
    loadScore(platform.persistentDataPath());
}

}  // namespace game
