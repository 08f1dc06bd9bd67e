// Every shipped level can be finished: the built-in player runs each one headless, at simulated
// time, through the same scenes and the same loop as the game, and must reach the finish without
// dying once. A map change that makes a level impossible (oxygen too far apart, a wall with no way
// through) fails here, naming the level and where the character died.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/AutoPlayer.h"
#include "game/run/LevelMap.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"

#include <unistd.h>

namespace {

struct LevelOutcome {
    bool finished = false;
    bool died = false;
    int cellCount = 0;
    float position = 0;  // cells run when the run ended
    int energy = 0;
    std::string cause;  // what killed the character
    double gameTime = 0;
    int pointsInLevel = 0;
};

LevelOutcome playLevel(int level) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        ("tb-levels-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    std::filesystem::remove_all(dataDir);

    engine::ScopedLogCapture log;
    LevelOutcome out;
    {
        engine::Runtime runtime;
        auto state = [&]() -> game::GameState& { return game::GameState::of(runtime); };
        engine::HeadlessBackend backend;
        runtime.platform().setDataDirectory(dataDir.string());
        content::registerScenes(runtime, content::ContentOptions{});
        backend.attach(runtime);
        runtime.loadSceneNow(level);

        int owner = 0;
        state().playerMovement.OnFinish.add(&owner, [&] { out.finished = true; });
        state().playerMovement.OnDead.add(&owner, [&] { out.died = true; });

        game::AutoPlayer player;
        // Loading, countdown and two seconds a cell of this level's map, with room to spare.
        const size_t cells =
            game::LevelMap::splitCells(content::loadMapText(content::ContentOptions{}, level)).size();
        const double limit = 20.0 + 2.0 * double(cells + 5);
        while (!out.finished && !out.died && backend.realTime() < limit) {
            double dt = 0;
            if (!backend.beginFrame(runtime, dt))
                break;
            player.feed(runtime);
            runtime.frame(dt);
            backend.endFrame(runtime);
        }
        state().playerMovement.OnFinish.remove(&owner);
        state().playerMovement.OnDead.remove(&owner);

        if (auto* pm = state().playerMovement.instance.get())
            if (auto* rs = pm->runScript.get()) {
                out.cellCount = rs->cellCount;
                out.position = rs->playerPosition;
            }
        out.energy = state().score.Energy;
        out.gameTime = runtime.time().time();
        out.pointsInLevel = state().score.PointsInLevel;
    }
    if (out.died) {
        out.cause = out.energy == 0 ? "ran out of energy" : "a bullet bounced back";
        for (const engine::LogEntry& e : log.sink().entries())
            if (e.message.rfind("Collision with ", 0) == 0 && out.energy != 0)
                out.cause = e.message;
    }
    std::filesystem::remove_all(dataDir);
    return out;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, BuiltInPlayerFinishesItWithoutDying) {
    const int level = GetParam();
    const LevelOutcome run = playLevel(level);
    ASSERT_GT(run.cellCount, 0) << "Level" << level << " built no track";
    EXPECT_FALSE(run.died) << "Level" << level << ": died in cell " << int(run.position) << " of "
                           << run.cellCount << " (" << run.cause << ", energy " << run.energy << ")";
    EXPECT_TRUE(run.finished) << "Level" << level << ": not finished after " << run.gameTime << " s, at cell "
                              << run.position << " of " << run.cellCount;
    EXPECT_GT(run.pointsInLevel, 0) << "Level" << level << ": nothing collected";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevel, ::testing::Range(1, content::kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
