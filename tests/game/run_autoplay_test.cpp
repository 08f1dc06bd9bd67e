// The built-in player plays a whole level through the input paths a person uses: it has to dodge
// pillars and hard obstacles, shoot ordinary ones, and pick up oxygen to outlast the energy drain.

#include <vector>

#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/AutoPlayer.h"
#include "run_fixture.h"

namespace {

using game::PlayerMovement;
using runtest::cell;

// Eleven segments of running (about 21 s) on 11 energy: without the oxygen the run dies.
std::string obstacleCourse() {
    const std::vector<std::string> cells = {
        cell(),
        cell({0, 0, 0, 0, 6, 0, 0, 0, 0}),  // pillar in the middle
        cell({0, 0, 0, 2, 0, 0, 0, 0, 0}),  // oxygen on the left
        cell({0, 0, 0, 5, 5, 5, 0, 0, 0}),  // a wall of ordinary obstacles: only a shot gets through
        cell({0, 0, 0, 6, 0, 2, 0, 0, 0}),  // pillar left, oxygen right
        cell({0, 0, 0, 6, 9, 0, 0, 0, 0}),  // pillar left, hard obstacle in the middle
        cell({7, 0, 0, 0, 0, 0, 0, 0, 3}),  // points left, shield right
        cell({0, 2, 0, 0, 0, 0, 0, 0, 0}),  // oxygen in the middle
        cell({0, 0, 0, 0, 4, 6, 0, 0, 0}),  // bomb middle, pillar right
        cell({0, 0, 0, 0, 8, 0, 0, 0, 0}),  // armoured obstacle in the middle
        cell(),
    };
    std::string map;
    for (const auto& c : cells)
        map += c + "-\n";
    return map;
}

class AutoPlayTest : public runtest::RunFixture {
protected:
    struct Outcome {
        bool finished = false;
        bool died = false;
        std::vector<int> lanes;  // the target lane at every frame
        int shots = 0;
        int points = 0;  // of this level (the total carries over through the score file)
    };

    // `beforeFrame(i)` runs before frame i's input is fed.
    template <class BeforeFrame>
    Outcome play(BeforeFrame beforeFrame) {
        Outcome out;
        int finishes = 0;
        state().playerMovement.OnFinish.add(this, [&] { ++finishes; });
        loadMap(obstacleCourse());
        game::AutoPlayer player;
        for (int i = 0; i < 3000 && !finishes && !state().playerMovement.dead; ++i) {
            beforeFrame(i);
            runtime.input().beginFrame();
            player.feed(runtime);
            runtime.frame(runtest::kStep);
            out.lanes.push_back(pm->currentPathIndex);
        }
        out.finished = finishes > 0;
        out.died = state().playerMovement.dead;
        out.shots = pm->shotsFired;
        out.points = state().score.PointsInLevel;
        state().playerMovement.OnFinish.remove(this);
        return out;
    }
    Outcome play() {
        return play([](int) {});
    }
};

TEST_F(AutoPlayTest, FinishesTheCourseAlive) {
    const Outcome out = play();
    EXPECT_FALSE(out.died) << "died at track position " << track->playerPosition;
    EXPECT_TRUE(out.finished);
    EXPECT_GT(out.shots, 0) << "the wall is shot through";
    EXPECT_GT(out.points, 0);
    // It steered: more than one lane was used.
    int changes = 0;
    for (size_t i = 1; i < out.lanes.size(); ++i)
        changes += out.lanes[i] != out.lanes[i - 1];
    EXPECT_GE(changes, 3);
}

TEST_F(AutoPlayTest, SameLevelSameRun) {
    const Outcome first = play();
    runtime.resetAppState();
    const Outcome second = play();
    EXPECT_EQ(first.lanes, second.lanes);
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_EQ(first.points, second.points);
}

// The player keeps what it has seen from frame to frame (the lanes, the segments' objects and their
// lanes); lanes that move under it must be seen at once. Mirrored just as the run starts, the left lane
// stands on the right: a player still going by where they stood steers into what it means to dodge.
// (A validating build also checks every frame's look against one made from everything read anew.)
TEST_F(AutoPlayTest, FinishesTheCourseWithTheLanesMirroredAsItStarts) {
    bool mirrored = false;
    const Outcome out = play([&](int) {
        if (mirrored || track->playerPosition < 0.2f)
            return;
        for (size_t lane = 0; lane < pm->PlayerPath.size(); ++lane)
            pm->PlayerPath[lane]->setLocalPosition({1.0f - float(lane), 0, 0});
        mirrored = true;
    });
    ASSERT_TRUE(mirrored);
    EXPECT_FALSE(out.died) << "died at track position " << track->playerPosition;
    EXPECT_TRUE(out.finished);
}

TEST_F(AutoPlayTest, DoesNothingBeforeTheRunStarts) {
    loadMap(obstacleCourse());
    game::AutoPlayer player;
    for (int i = 0; i < 100; ++i) {
        runtime.input().beginFrame();
        player.feed(runtime);
        runtime.frame(runtest::kStep);
    }
    EXPECT_EQ(runtime.input().getAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(pm->currentPathIndex, 1);
    EXPECT_EQ(pm->shotsFired, 0);
}

}  // namespace
