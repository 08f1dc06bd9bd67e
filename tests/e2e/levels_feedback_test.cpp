// What a level of the game tells the player when something goes wrong: every kind of death is named
// in words, and a bomb hit flashes red with the energy lost, unlike an obstacle shot down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/common/GameState.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/hud/GuiHitFlash.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "tests/e2e/level_support.h"

namespace {

using leveltest::Level;

std::string middleLane(int object) {
    return "1,0,0,0,0," + std::to_string(object) + ",0,0,0,0-\n";
}
const std::string kOpen = "1,0,0,0,0,0,0,0,0,0-\n";

TEST(LevelFeedback, EveryDeathNamesItsCause) {
    const struct {
        const char* cause;
        std::string map;
        int shootEvery;
        game::GuiEnergyEmpty::text words;
        const char* text;
    } rows[] = {
        {"pillar", kOpen + middleLane(6) + kOpen, 0, game::GuiEnergyEmpty::hitPillar,
         "Bang! A pillar stops even the shield!"},
        {"obstacle", kOpen + middleLane(5) + kOpen, 0, game::GuiEnergyEmpty::hitObstacle,
         "Crash! An obstacle stood in your lane!"},
        {"own shot", kOpen + middleLane(9) + kOpen, 20, game::GuiEnergyEmpty::ownShot,
         "Ouch! Your own shot bounced back!"},
        {"energy", kOpen + kOpen + kOpen + kOpen + kOpen + kOpen + kOpen + kOpen, 0,
         game::GuiEnergyEmpty::energyEmpty, "Oops! Your energy is empty!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cause);
        Level level(row.map);
        ASSERT_TRUE(level.runUntil([&] { return level.state().playerMovement.dead; }, 30, row.shootEvery));
        EXPECT_EQ(level.state().guiEnergyEmpty.TextEnum, row.words);
        level.runUntil([] { return false; }, 1.5);  // the message slides in
        EXPECT_TRUE(level.drewLabel(row.text));
    }
}

// The shield's seconds stand in the middle of the screen, where the crash message and the win panel
// come when the run is over; they are drawn only while it runs.
TEST(LevelFeedback, TheShieldsSecondsGiveWayWhenTheRunIsOver) {
    const auto drewSeconds = [](Level& level) {
        for (const engine::GuiDrawCommand& c : level.runtime.gui().drawList()) {
            const std::string& t = c.text;
            if (c.kind == engine::DrawKind::Label && t.size() >= 3 && t[t.size() - 2] == '.' &&
                std::all_of(t.begin(), t.end() - 2, ::isdigit) && std::isdigit(t.back()))
                return true;
        }
        return false;
    };
    const struct {
        const char* ending;
        std::string map;
    } rows[] = {
        {"a pillar through the shield", kOpen + middleLane(3) + middleLane(6) + kOpen},
        {"the finish", kOpen + middleLane(3) + kOpen},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ending);
        Level level(row.map);
        game::GameState& state = level.state();
        ASSERT_TRUE(level.runUntil([&] { return state.playerMovement.protect; }, 30));
        level.runUntil([] { return false; }, 0.1);
        EXPECT_TRUE(drewSeconds(level)) << "no seconds while the shield runs";
        const game::PlayerMovement* player = state.playerMovement.instance.get();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(level.runUntil([&] { return state.playerMovement.dead || player->isFinish; }, 20));
        level.runUntil([] { return false; }, 1.5);
        ASSERT_TRUE(state.playerMovement.protect) << "the shield ran out first";
        EXPECT_FALSE(drewSeconds(level));
    }
}

TEST(LevelFeedback, ABombHitFlashesRedWithTheEnergyLostAndAShotObstacleDoesNot) {
    Level level(kOpen + middleLane(5) + kOpen + middleLane(4) + kOpen);
    auto* flash = level.component<game::GuiHitFlash>("GuiHitFlash");
    ASSERT_NE(flash, nullptr);
    // Shooting all the way: the obstacle goes down, the bomb cannot be shot.
    ASSERT_TRUE(level.runUntil([&] { return level.state().score.PointsInLevel > 0; }, 20, 20));
    EXPECT_LT(flash->sinceHit(), 0);
    ASSERT_TRUE(level.runUntil([&] { return flash->sinceHit() >= 0; }, 10, 20));
    EXPECT_EQ(flash->lost(), -5);
    level.runUntil([] { return false; }, 0.05);
    EXPECT_TRUE(level.drewLabel("-5"));
    bool red = false;
    for (const engine::GuiDrawCommand& c : level.runtime.gui().drawList())
        red = red ||
              (c.kind == engine::DrawKind::Texture && c.tint.r > 0.9f && c.tint.g < 0.2f && c.tint.a > 0);
    EXPECT_TRUE(red) << "no red flash over the screen";
    level.runUntil([] { return false; }, game::GuiHitFlash::kPopupSeconds);
    EXPECT_FALSE(level.drewLabel("-5"));
}

TEST(LevelFeedback, ARunOfBerriesClimbsInPitchAndAGapStartsItAgain) {
    // Berries along the middle lane, three to a cell, as the levels lay them out.
    const std::string row = "1,0,1,0,0,1,0,0,1,0-\n";
    // Oxygen on the way keeps the berry running.
    std::string map = middleLane(2) + row + row + row + row + middleLane(2) + kOpen + kOpen +
                      "1,0,1,0,0,1,0,0,0,0-\n" + kOpen;
    Level level(map);
    ASSERT_TRUE(level.runUntil(
        [&] { return level.state().playerMovement.dead || level.state().score.PointsInLevel >= 30; }, 40));
    std::vector<std::string> blips;
    for (const engine::PlayedSound& sound : level.runtime.audio().history())
        if (sound.clip.rfind("points", 0) == 0)
            blips.push_back(sound.clip);
    const std::vector<std::string> expected = {
        "points", "points +1", "points +2", "points +3", "points +4", "points +5", "points +6", "points +7",
        // Past the top step, the top three take turns rather than one note over and over.
        "points +5", "points +6", "points +7", "points +5",
        // After the gap, a new streak.
        "points", "points +1"};
    EXPECT_EQ(blips, expected);
}

}  // namespace
