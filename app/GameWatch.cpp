/*
 * Keeps a record of finishes, deaths and shots beside a running game and copies the game's state
 * into the report on request. Finishes and deaths arrive through the player's events, while shots
 * and lane changes are found by comparing one frame with the last. afterFrame therefore belongs
 * after each frame: shots fired since its last call are lost once a new scene replaces the
 * controller.
 */
#include "app/GameWatch.h"

#include <optional>

#include "app/Json.h"
#include "engine/core/Runtime.h"
#include "game/common/GameState.h"
#include "game/run/LevelMap.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"

namespace app {

using game::PlayerMovement;

GameWatch::GameWatch(engine::Runtime& runtime) : state_(game::GameState::of(runtime)) {
    state_.playerMovement.OnFinish.add(this, [this] {
        ++finishes_;
        finishedInScene_ = true;
    });
    state_.playerMovement.OnDead.add(this, [this] {
        ++deaths_;
        deadInScene_ = true;
    });
}

// The handlers capture this, so they must be gone before the object is; this is also the key they
// were added under.
GameWatch::~GameWatch() {
    state_.playerMovement.OnFinish.remove(this);
    state_.playerMovement.OnDead.remove(this);
}

void GameWatch::afterFrame(engine::Runtime& runtime) {
    const size_t loaded = runtime.scenesLoaded().size();
    if (loaded != scenesSeen_) {
        // Every load brings a fresh controller whose count starts again at 0.
        scenesSeen_ = loaded;
        finishedInScene_ = false;
        deadInScene_ = false;
        // Has to happen before the new controller is read below: 12 shots before a restart and 3
        // after it give 12 + 3 = 15.
        shotsBefore_ += lastControllerShots_;
        lastControllerShots_ = 0;
        lastLane_ = -1;
    }
    const PlayerMovement* controller = state_.playerMovement.instance.get();
    if (controller)
        lastControllerShots_ = controller->shotsFired;
    // The overlay's input latency ends in the frame whose target lane changed.
    const int lane = controller ? controller->currentPathIndex : -1;
    // A lane of -1 on either side means nothing to compare with, so entering a level does not
    // count as a lane change.
    if (lane >= 0 && lastLane_ >= 0 && lane != lastLane_ && runtime.perf().visible())
        runtime.perf().laneChanged(runtime.time().frameCount(), engine::PerfMonitor::now());
    lastLane_ = lane;
}

int GameWatch::totalShots() const {
    return shotsBefore_ + lastControllerShots_;
}

void GameWatch::addScoreFields(JsonObject& report) const {
    report.add("points", state_.score.Points);
    report.add("points_in_level", state_.score.PointsInLevel);
    report.add("energy", state_.score.Energy);
    report.add("position", state_.score.Position);
    // The highest level the player may start, as last loaded from the saves (0 before any load).
    report.add("unlocked_level", state_.levels.MaxAllowLevel());
}

void GameWatch::addLevelFields(JsonObject& report) const {
    std::optional<float> playerPosition;
    std::optional<int> cellCount, lane;
    if (const PlayerMovement* controller = state_.playerMovement.instance.get()) {
        lane = controller->currentPathIndex;
        // With a controller but no track, the lane is reported and the other two stay empty.
        if (const game::RunScript* track = controller->runScript.get()) {
            playerPosition = track->playerPosition;
            cellCount = track->cellCount;
        }
    }
    report.add("player_position", playerPosition);
    report.add("cell_count", cellCount);
    report.add("lane", lane);
}

std::string validateLevelMap(const std::string& text, int level) {
    return game::LevelMap::validate(text, level);
}

}  // namespace app
