#include "game/progress/Progress.h"

#include <exception>
#include <filesystem>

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
        engine::Log::warning(std::string("score.xml: ") + name + " " + std::to_string(value) +
                             " is outside 0..3, using " + std::to_string(clamped));
    return clamped;
}

ScoreXml currentRecord(const Score& score) {
    ScoreXml record;
    record.Score = score.Points;
    record.ScoreMultiplerIndex = score.ScoreMultiplerIndex;
    record.EnergyMultiplerIndex = score.EnergyMultiplerIndex;
    record.ShootSpeedIndex = score.ShootSpeedIndex;
    return record;
}

std::string recordText(const ScoreXml& record) {
    XmlHelper::Fields fields;
    for (const auto& [name, member] : ScoreXml::xmlFields)
        fields.emplace_back(name, record.*member);
    return XmlHelper::format(ScoreXml::xmlName, fields);
}

void assign(const ScoreXml& record, Score& score) {
    // Assigned only after a complete read, so a broken file leaves Score as it was.
    score.EnergyMultiplerIndex = clampedLevel("EnergyMultiplerIndex", record.EnergyMultiplerIndex);
    score.Points = record.Score;
    score.ScoreMultiplerIndex = clampedLevel("ScoreMultiplerIndex", record.ScoreMultiplerIndex);
    score.ShootSpeedIndex = clampedLevel("ShootSpeedIndex", record.ShootSpeedIndex);
}

constexpr const char* kScoreFile = "score.xml";

}  // namespace

void saveScore(const Score& score, const std::string& dataDir) {
    try {
        XmlHelper::SerializeToXML(currentRecord(score), dataDir + "/score.xml");
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("saveScore: ") + e.what());
    }
}

void loadScore(Score& score, const std::string& dataDir) {
    try {
        const std::string path = dataDir + "/score.xml";
        if (!engine::Storage::exists(path)) {
            saveScore(score, dataDir);
            return;
        }
        assign(XmlHelper::DeserializeFromXML<ScoreXml>(path), score);
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("loadScore: ") + e.what());
    }
}

void saveScore(const Score& score, const engine::Platform& platform) {
    engine::Storage* storage = platform.storage();
    // The storage logs a failing save once, and skips a file that failed to load.
    if (storage && storage->writable())
        storage->save(kScoreFile, recordText(currentRecord(score)));
}

void loadScore(Score& score, const engine::Platform& platform) {
    engine::Storage* storage = platform.storage();
    if (!storage)
        return;
    const std::string path = storage->directory() + "/" + kScoreFile;
    std::error_code ec;
    // Followed through links: a link to nothing yet is a save to be made, and one that cannot even
    // be looked at (ec set) is held below like any other file that does not load.
    if (!std::filesystem::exists(path, ec) && !ec) {
        // An unwritable directory: play on what is in memory, but never try to create the file.
        storage->release(kScoreFile);
        saveScore(score, platform);
        return;
    }
    try {
        assign(XmlHelper::DeserializeFromXML<ScoreXml>(path), score);
        storage->release(kScoreFile);
    } catch (const std::exception& e) {
        // Saving over it would put zero points and no upgrades in place of everything bought.
        storage->hold(kScoreFile, std::string("does not load (") + e.what() + ")");
    }
}

}  // namespace game
