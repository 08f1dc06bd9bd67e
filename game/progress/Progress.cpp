#include "game/progress/Progress.h"

#include <exception>
#include <optional>
#include <string>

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

void assign(const ScoreXml& record, Score& score) {
    // Assigned only after a complete read, so a broken file leaves Score as it was.
    score.EnergyMultiplerIndex = clampedLevel("EnergyMultiplerIndex", record.EnergyMultiplerIndex);
    score.Points = record.Score;
    score.ScoreMultiplerIndex = clampedLevel("ScoreMultiplerIndex", record.ScoreMultiplerIndex);
    score.ShootSpeedIndex = clampedLevel("ShootSpeedIndex", record.ShootSpeedIndex);
}

constexpr const char* kScoreFile = "score.xml";

}  // namespace

void saveScore(const Score& score, const engine::Platform& platform) {
    engine::Storage* storage = platform.storage();
    // The storage logs a failing save once, and skips a file that leads to no file of ours.
    if (storage && storage->writable())
        storage->save(kScoreFile, XmlHelper::SerializeToText(currentRecord(score)));
}

void loadScore(Score& score, const engine::Platform& platform) {
    engine::Storage* storage = platform.storage();
    if (!storage)
        return;
    if (const std::optional<std::string> text = storage->load(kScoreFile)) {
        try {
            assign(XmlHelper::DeserializeFromText<ScoreXml>(*text), score);
            return;
        } catch (const std::exception& e) {
            // Kept under a name of its own, so the saves from here on lose neither it nor what is
            // earned now.
            storage->moveAside(kScoreFile, e.what());
        }
    }
    // As at the first start: the file is made from what Score holds.
    saveScore(score, platform);
}

}  // namespace game
