#include "game/run/BestRun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/progress/Bests.h"
#include "game/progress/Score.h"
#include "game/progress/Settings.h"
#include "game/run/LevelMap.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"

namespace game {

namespace {

// The berry's root rides at this height; the ghost bobs a little about it, so that it reads as
// rolling even when it keeps to one lane.
constexpr float kRideHeight = 0.7f;
constexpr float kBobHeight = 0.06f;
constexpr float kBobPerStep = 0.35f;

}  // namespace

void BestRun::Start() {
    if (newBestLabel)
        newBestLabel->setActive(false);
    if (!dailyDate.empty())
        level_ = GhostPath::kDaily;
    else if (!LevelMap::levelNumberOf(gameObject().scene().name(), level_) || level_ < 1)
        level_ = kNoBests;
    if (level_ != kNoBests && showGhost && sessionSettings(runtime()).ghosts)
        loadGhost();
    if (ghost)
        ghost->setActive(ghostPath_.has_value());
    if (ghostPath_)
        placeGhost();
}

void BestRun::loadGhost() {
    engine::Storage* storage = platform().storage();
    const std::string name = GhostPath::fileName(level_);
    const std::optional<std::string> text = storage ? storage->load(name) : std::nullopt;
    if (!text)
        return;
    std::string why;
    std::optional<GhostPath> path = GhostPath::parse(*text, why);
    if (!path) {
        // Moved aside by the storage, with one line: the level plays on without a ghost, and the
        // next best run's ghost takes the name.
        storage->moveAside(name, why);
        return;
    }
    if (path->level != level_ || path->mapCheck != GhostPath::checkOf(mapText())) {
        engine::Log::info(name + " was run on another map; no ghost until a new best");
        return;
    }
    ghostPath_ = std::move(path);
}

const std::string& BestRun::mapText() const {
    static const std::string none;
    if (!runScript)
        return none;
    // The track builder runs element `fixedMapIndex` (the daily's) or that of the level's number.
    const int index = runScript->fixedMapIndex >= 0 ? runScript->fixedMapIndex : level_;
    return index >= 0 && size_t(index) < runScript->map.size() ? runScript->map[size_t(index)] : none;
}

void BestRun::FixedUpdate() {
    if (!runScript || level_ == kNoBests)
        return;
    if (!done_ && runScript->allowRun) {
        if (runStart_ < 0)
            runStart_ = time().time();
        if (runner)
            path_.push_back(GhostPath::quantise(runner->localPosition().x));
        if (ghostPath_)
            placeGhost();
    }
    if (!done_ && controller && controller->isFinish) {
        done_ = true;
        finished();
    }
}

void BestRun::placeGhost() {
    if (!ghost || ghostPath_->across.empty())
        return;
    // Both run at the track's one speed from the same start, so the ghost is as far along as the
    // berry after as many steps of running; across, it is where the best run was.
    // The step just run: the berry's place at it is the last of `path_`.
    const size_t step = std::min(path_.empty() ? 0 : path_.size() - 1, ghostPath_->across.size() - 1);
    const float along = RunScript::kStartTimer +
                        float(path_.size()) * float(time().fixedDeltaTime()) * runScript->playerRunSpeed;
    const float z = along * runScript->cellSpacing - runScript->cellSpacing / 2;
    const float x = float(ghostPath_->across[step]) / 100.0f;
    const float bob = kBobHeight * std::fabs(std::sin(float(path_.size()) * kBobPerStep));
    ghost->setPosition(engine::Vec3(x, kRideHeight + bob, z));
}

void BestRun::finished() {
    engine::Storage* storage = platform().storage();
    Bests bests = Bests::load(storage);
    const double seconds = runStart_ < 0 ? 0.0 : time().time() - runStart_;
    const int points = GameState::of(*this).score.PointsInLevel;
    const bool daily = level_ == GhostPath::kDaily;
    if (!(daily ? bests.offerDaily(dailyDate, points, seconds) : bests.offer(level_, points, seconds)))
        return;
    newBest_ = true;
    if (newBestLabel)
        newBestLabel->setActive(true);
    engine::Log::info("new best of " +
                      (daily ? "the daily level " + dailyDate : "level " + std::to_string(level_)) + ": " +
                      std::to_string(points) + " points");
    bests.save(storage);
    GhostPath run;
    run.level = level_;
    run.points = points;
    run.mapCheck = GhostPath::checkOf(mapText());
    run.across = path_;
    if (storage && storage->writable())
        storage->save(GhostPath::fileName(level_), run.text());
}

}  // namespace game
