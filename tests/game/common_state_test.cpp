// The game state belongs to its runtime: two games played side by side in one process keep their own
// points, their own controller and flags, and their own events.

#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/run/PlayerMovement.h"
#include "tests/support/Files.h"

namespace {

// One played game: a runtime with its own data directory, the scene at index 1 loaded, and a count
// of the deaths it announces. The handler captures this, so a Game has to stay at its address
// while subscribed.
struct Game {
    explicit Game(const testsupport::TempDir& temp, const std::string& name) {
        runtime.platform().setDataDirectory((temp / name).string());
        content::registerScenes(runtime, content::ContentOptions{});
        runtime.loadSceneNow(1);
        state().playerMovement.OnDead.add(this, [this] { ++deaths; });
    }
    // The body runs before the members are destroyed, so the runtime is still there to look the
    // state up in.
    ~Game() { state().playerMovement.OnDead.remove(this); }
    game::GameState& state() { return game::GameState::of(runtime); }
    void seconds(double s) {
        // The product is cut to whole frames: 0.1 s runs 6, and anything under 1/60 s runs none.
        for (int i = 0; i < int(s * 60); ++i)
            runtime.frame(1.0 / 60);
    }

    engine::Runtime runtime;
    int deaths = 0;
};

TEST(GameStateTest, TwoRuntimesInOneProcessDoNotSeeEachOther) {
    const testsupport::TempDir temp("tb-state");
    // Declared after temp, so both games are gone before the directory object is. Each has its own
    // subdirectory.
    Game first(temp, "first"), second(temp, "second");
    first.seconds(0.1);
    second.seconds(0.1);
    ASSERT_NE(&first.state(), &second.state());
    // Asserted rather than expected, because the next lines dereference the instance.
    ASSERT_TRUE(first.state().playerMovement.instance);
    EXPECT_EQ(&first.state().playerMovement.instance->runtime(), &first.runtime);
    EXPECT_EQ(&second.state().playerMovement.instance->runtime(), &second.runtime);

    // The games are changed in different ways, points and a death in one and a shield in the
    // other, so a leak in either direction fails a check below.
    first.state().score.AddPoints(40);
    game::PlayerMovement::Protect(second.runtime);
    game::PlayerMovement::Dead(first.runtime, game::GuiEnergyEmpty::hitPillar);
    first.seconds(0.1);
    second.seconds(0.1);

    EXPECT_EQ(first.state().score.PointsInLevel, 40);
    EXPECT_EQ(second.state().score.PointsInLevel, 0);
    EXPECT_TRUE(first.state().playerMovement.dead);
    EXPECT_FALSE(second.state().playerMovement.dead);
    // Exactly one, though more frames ran after the death.
    EXPECT_EQ(first.deaths, 1);
    EXPECT_EQ(second.deaths, 0);
    EXPECT_TRUE(first.state().guiEnergyEmpty.IsShowing);
    EXPECT_FALSE(second.state().guiEnergyEmpty.IsShowing);
    EXPECT_TRUE(second.state().playerMovement.IsBlanaActive) << "the shield went up in its own game";
    EXPECT_FALSE(first.state().playerMovement.IsBlanaActive);
}

TEST(GameStateTest, AFreshStateAfterAResetKeepsNothingOfTheLastSession) {
    const testsupport::TempDir temp("tb-state");
    Game game(temp, "one");
    // Points and a death go in first, so the zero and false below show the reset's work and not a
    // state nobody touched.
    game.state().score.AddPoints(40);
    game::PlayerMovement::Dead(game.runtime);
    game.state().playerMovement.OnDead.remove(&game);
    game.runtime.resetAppState();
    EXPECT_EQ(game.runtime.activeScene(), nullptr) << "the scene went with its state";
    EXPECT_EQ(game.state().score.Points, 0);
    EXPECT_FALSE(game.state().playerMovement.dead);
    EXPECT_FALSE(game.state().playerMovement.instance);
    EXPECT_TRUE(game.state().playerMovement.OnDead.empty());
    // Subscribed again under the same key, which is the one the destructor removes.
    game.state().playerMovement.OnDead.add(&game, [&game] { ++game.deaths; });
    game.runtime.loadSceneNow(1);
    game.seconds(0.1);
    EXPECT_TRUE(game.state().playerMovement.instance);
}

}  // namespace
