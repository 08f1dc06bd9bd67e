#include "app/GameWatch.h"

#include <optional>

#include "app/Json.h"
#include "engine/core/Runtime.h"
#include "game/progress/Score.h"
#include "game/run/LevelMap.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"

namespace app {

using game::PlayerMovement;

GameWatch::GameWatch() {
    PlayerMovement::OnFinish.add(this, [this] {
        ++finishes_;
        finishedInScene_ = true;
    });
    PlayerMovement::OnDead.add(this, [this] {
        ++deaths_;
        deadInScene_ = true;
    });
}

GameWatch::~GameWatch() {
    PlayerMovement::OnFinish.remove(this);
    PlayerMovement::OnDead.remove(this);
}

void GameWatch::afterFrame(engine::Runtime& runtime) {
    const size_t loaded = runtime.scenesLoaded().size();
    if (loaded != scenesSeen_) {
        // Every load brings a fresh controller whose count starts again at 0.
        scenesSeen_ = loaded;
        finishedInScene_ = false;
        deadInScene_ = false;
        shotsBefore_ += lastControllerShots_;
        lastControllerShots_ = 0;
    }
    if (const PlayerMovement* controller = PlayerMovement::instance.get())
        lastControllerShots_ = controller->shotsFired;
}

int GameWatch::totalShots() const { return shotsBefore_ + lastControllerShots_; }

void GameWatch::addScoreFields(JsonObject& report) const {
    report.add("points", game::Score::Points);
    report.add("points_in_level", game::Score::PointsInLevel);
    report.add("energy", game::Score::Energy);
    report.add("position", game::Score::Position);
}

void GameWatch::addLevelFields(JsonObject& report) const {
    std::optional<float> playerPosition;
    std::optional<int> cellCount, lane;
    if (const PlayerMovement* controller = PlayerMovement::instance.get()) {
        lane = controller->currentPathIndex;
        if (const game::RunScript* track = controller->runScript.get()) {
            playerPosition = track->playerPosition;
            cellCount = track->cellCount;
        }
    }
    report.add("player_position", playerPosition);
    report.add("cell_count", cellCount);
    report.add("lane", lane);
}

std::string validateLevelMap(const std::string& text, int level) { return game::LevelMap::validate(text, level); }

}  // namespace app
