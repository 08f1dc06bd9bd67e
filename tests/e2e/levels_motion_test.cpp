// Motion on screen: the track runs in fixed steps of 0.02 s, so a 60 Hz screen that drew the poses of
// the steps would show no forward motion in one frame of six. Drawn between the last two steps, every
// frame moves on by about the same distance, and what the game computes stays the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"
#include "tests/e2e/level_support.h"

namespace {

using leveltest::Level;

std::string openMap(int cells) {
    std::string map;
    for (int i = 0; i < cells; ++i)
        map += "1,0,0,0,0,0,0,0,0,0-\n";
    return map;
}

// The camera's forward travel in each of `frames` frames once the run is under way: as drawn, and as
// the fixed steps left it.
struct Travel {
    std::vector<float> drawn, stepped;
};

Travel travel(Level& level, int frames) {
    auto* run = level.component<game::RunScript>("Track");
    EXPECT_TRUE(level.runUntil([&] { return run && run->playerPosition > 0.5f; }, 15))
        << "the run never started";
    engine::GameObject* camera = level.runtime.activeScene()->find("Main Camera");
    Travel t;
    float drawnBefore = 0, steppedBefore = 0;
    for (int f = 0; f <= frames; ++f) {
        const float drawn = camera->drawnWorldMatrix(level.runtime.interpolationAlpha())[3].z;
        const float stepped = camera->position().z;
        if (f > 0) {
            t.drawn.push_back(drawn - drawnBefore);
            t.stepped.push_back(stepped - steppedBefore);
        }
        drawnBefore = drawn;
        steppedBefore = stepped;
        level.runUntil([] { return false; }, 1.0 / 60);
    }
    return t;
}

TEST(SmoothMotion, EveryFrameAt60FpsMovesTheViewOnByAboutTheSameDistance) {
    Level level(openMap(12), true);
    const Travel t = travel(level, 120);
    const float mean = std::accumulate(t.drawn.begin(), t.drawn.end(), 0.0f) / float(t.drawn.size());
    ASSERT_GT(mean, 0);
    const auto [least, most] = std::minmax_element(t.drawn.begin(), t.drawn.end());
    EXPECT_GT(*least, mean * 0.1f) << "a frame with no forward motion";
    EXPECT_LT(*most, mean * 1.3f);
    // The berry's step into the next segment drops the part of a step past its end, so the frame
    // around it moves less; every other frame moves on by the same distance.
    const long even = std::count_if(t.drawn.begin(), t.drawn.end(),
                                    [&](float d) { return std::abs(d - mean) < mean * 0.2f; });
    EXPECT_GE(even, long(t.drawn.size()) - 4);
    // The fault it mends: as stepped, one frame in six does not move at all.
    EXPECT_GE(std::count(t.stepped.begin(), t.stepped.end(), 0.0f), 15);
}

TEST(SmoothMotion, DrawingBetweenStepsChangesNothingTheGameComputes) {
    struct Outcome {
        int points, energy, position;
        float playerPosition;
        long steps;
        bool operator==(const Outcome&) const = default;
    };
    auto play = [](bool interpolate) {
        Level level(openMap(12) + "1,0,0,0,0,1,0,0,0,0-\n1,0,0,0,0,2,0,0,0,0-\n" + openMap(4), interpolate);
        level.runUntil([] { return false; }, 14);
        auto* run = level.component<game::RunScript>("Track");
        return Outcome{level.state().score.Points, level.state().score.Energy, level.state().score.Position,
                       run->playerPosition, level.runtime.time().fixedStepCount()};
    };
    const Outcome plain = play(false), smooth = play(true);
    EXPECT_TRUE(plain == smooth);
    EXPECT_GT(plain.playerPosition, 1);
}

}  // namespace
