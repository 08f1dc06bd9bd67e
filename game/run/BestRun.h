#pragma once

// The best run of a level, kept and shown: while the berry runs, where it is across the track is
// noted at every fixed step; a finish that beats the level's best points keeps the run in the bests
// and its path as the level's ghost, and shows "NEW BEST!" on the win panel. When the level starts,
// the ghost of the best run (if there is one, it was run on this very map, and the player has not
// switched ghosts off) rolls beside the berry as a translucent berry, step for step. It is only
// drawn: nothing collides with it, nothing reads it, so it changes nothing in the run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/progress/GhostPath.h"

namespace game {

class PlayerMovement;
class RunScript;

class BestRun : public engine::Behaviour {
public:
    // --- set by the scene ---
    engine::Ref<RunScript> runScript;
    engine::Ref<PlayerMovement> controller;
    engine::Ref<engine::GameObject> runner;        // the berry's model, which moves across the lanes
    engine::Ref<engine::GameObject> ghost;         // the ghost berry, placed in world space
    engine::Ref<engine::GameObject> newBestLabel;  // on the win panel, shown at a new best
    std::string dailyDate;  // the daily level's date: its best and ghost are that day's
    bool showGhost = true;  // and the player's settings say so too

    void Start() override;
    void FixedUpdate() override;

    bool newBest() const { return newBest_; }
    bool ghostShown() const { return ghostPath_.has_value(); }
    // The path noted so far in this run.
    const std::vector<int16_t>& path() const { return path_; }

private:
    void loadGhost();
    void placeGhost();
    void finished();
    const std::string& mapText() const;

    static constexpr int kNoBests = -1;
    // The level whose best this keeps (GhostPath::kDaily for the daily level), or kNoBests.
    int level_ = kNoBests;
    std::vector<int16_t> path_;
    std::optional<GhostPath> ghostPath_;
    double runStart_ = -1;
    bool done_ = false;
    bool newBest_ = false;
};

}  // namespace game
