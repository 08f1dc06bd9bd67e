#pragma once

// What the command line knows of the game: it listens for the level's finish and death, keeps
// count of shots across level restarts, and writes the level's fields into the report. Everything
// game-specific the app needs lives here, so the session and the engine stay game-agnostic.

#include <string>

namespace engine {
class Runtime;
}

namespace game {
class GameState;
}

namespace app {

class JsonObject;

class GameWatch {
public:
    // Watches the game of `runtime`, which outlives the watch.
    explicit GameWatch(engine::Runtime& runtime);
    ~GameWatch();
    GameWatch(const GameWatch&) = delete;
    GameWatch& operator=(const GameWatch&) = delete;

    // After every frame: notices scene loads and the controller's shots.
    void afterFrame(engine::Runtime& runtime);

    int finishes() const { return finishes_; }  // OnFinish repeats every fixed step; counted raw
    int deaths() const { return deaths_; }
    // The level scene now loaded has been finished / has seen its character die.
    bool finishedInScene() const { return finishedInScene_; }
    bool deadInScene() const { return deadInScene_; }

    // Fields that only a level has: null outside a level.
    void addLevelFields(JsonObject& report) const;
    void addScoreFields(JsonObject& report) const;
    int totalShots() const;

private:
    game::GameState& state_;
    int finishes_ = 0;
    int deaths_ = 0;
    bool finishedInScene_ = false;
    bool deadInScene_ = false;
    size_t scenesSeen_ = 0;
    // Shots of the controllers of earlier loads, and of the live one as last seen.
    int shotsBefore_ = 0;
    int lastControllerShots_ = 0;
    int lastLane_ = -1;  // the live controller's target lane as last seen; -1 outside a level
};

// "" when the map text is sound for level `level`, otherwise what is wrong and where.
std::string validateLevelMap(const std::string& text, int level);

}  // namespace app
