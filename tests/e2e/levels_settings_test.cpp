// The player's settings at work in the game's own level: swipes steer and a swipe never fires, the
// hits the player feels (a buzz on a bomb, a crash and a shield, a shake on the first two), and
// vibration off and reduced motion taking them away again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/common/GameState.h"
#include "game/hud/GuiHitFlash.h"
#include "game/run/CameraShake.h"
#include "game/run/PlayerMovement.h"
#include "tests/e2e/level_support.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using game::PlayerMovement;
using leveltest::Level;

const std::string kOpen = "1,0,0,0,0,0,0,0,0,0-\n";
// Puts `object` fifth of the nine places, the middle lane of the cell's middle row: 4 gives
// "1,0,0,0,0,4,0,0,0,0-".
std::string middleLane(int object) {
    return "1,0,0,0,0," + std::to_string(object) + ",0,0,0,0-\n";
}
std::string open(int cells) {
    std::string map;
    for (int i = 0; i < cells; ++i)
        map += kOpen;
    return map;
}

// `feed` runs between the start of the frame and the game's own step, so a touch set there is
// handled in that frame.
void frameWith(Level& level, const std::function<void(engine::Input&)>& feed) {
    double dt = 0;
    level.backend.beginFrame(level.runtime, dt);
    feed(level.runtime.input());
    level.runtime.frame(dt);
    level.backend.endFrame(level.runtime);
}
void frames(Level& level, int count) {
    for (int i = 0; i < count; ++i)
        frameWith(level, [](engine::Input&) {});
}
// Plays until the character exists, takes input and is not paused; touches sent earlier would not
// test steering. It uses `EXPECT_TRUE` because googletest's `ASSERT_` macros work only in
// functions returning void. The reference must not outlive `level`.
PlayerMovement& startRunning(Level& level) {
    EXPECT_TRUE(level.runUntil(
        [&level] {
            const PlayerMovement* pm = level.state().playerMovement.instance.get();
            return pm && pm->allowButton && !pm->pause;
        },
        15));
    return *level.state().playerMovement.instance;
}
// One finger along `path` (screen pixels, origin bottom-left), a frame a point, lifted at the end.
void drag(Level& level, const std::vector<Vec2>& path) {
    // A path of n points takes n + 1 frames: three points give Began, Moved, Moved, and then Ended
    // at the last point again. The path must not be empty, as `path.back()` is read.
    for (size_t i = 0; i < path.size(); ++i) {
        const TouchPhase phase = i == 0 ? TouchPhase::Began : TouchPhase::Moved;
        frameWith(level, [&](engine::Input& in) { in.setTouch({1, path[i], phase}); });
    }
    frameWith(level, [&](engine::Input& in) { in.setTouch({1, path.back(), TouchPhase::Ended}); });
}

TEST(LevelSettings, SwipesChangeLanesAndNeverFireWhileTapsShoot) {
    // Forty open cells leave room to play all the rows in one run with nothing to hit.
    Level level(open(40), false, "controls swipes\n");
    PlayerMovement& pm = startRunning(level);
    // Stops here if the settings file had no effect, as the rows below hold only for swipes.
    ASSERT_EQ(pm.controls, game::TouchControls::Swipes);
    // The distances bracket the swipe: 60 pixels in "short drag" change no lane, while the 120 of
    // "slow swipe left", made in steps of 20 and 40, do. Travel therefore counts over the whole
    // touch and not per frame. "Short drag" is no tap either, so it fires nothing.
    const struct {
        const char* what;
        std::vector<Vec2> path;
        int lane;  // from lane 1
        int shots;
    } rows[] = {
        {"swipe left", {{1200, 400}, {1100, 400}, {950, 410}, {800, 420}}, 0, 0},
        {"swipe right", {{600, 400}, {750, 400}, {900, 390}}, 2, 0},
        // However long, one swipe is one lane.
        {"long swipe right", {{100, 300}, {600, 300}, {1200, 300}, {1800, 300}}, 2, 0},
        {"slow swipe left", {{900, 500}, {880, 500}, {860, 500}, {840, 500}, {820, 500}, {780, 500}}, 0, 0},
        {"tap on the right", {{1500, 500}}, 1, 1},
        // Where the zones would change lane, a tap shoots.
        {"tap on the left", {{100, 500}}, 1, 1},
        {"tap that wobbles", {{1000, 500}, {1010, 505}, {1004, 498}}, 1, 1},
        {"swipe up", {{1000, 200}, {1000, 400}, {1000, 600}}, 1, 0},
        {"short drag", {{1000, 500}, {1060, 500}}, 1, 0},
        {"tap in the top fifth", {{1500, 1000}}, 1, 0},
        {"swipe in the top fifth", {{1200, 950}, {800, 950}}, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Back to the middle lane, so that no row depends on the one before.
        pm.currentPathIndex = 1;
        frames(level, 40);  // past the shot interval
        // `shotsFired` keeps counting through the run, so each row compares with its own starting
        // value.
        const int shots = pm.shotsFired;
        drag(level, row.path);
        frames(level, 2);
        EXPECT_EQ(pm.currentPathIndex, row.lane);
        EXPECT_EQ(pm.shotsFired - shots, row.shots);
    }
}

// With no settings file written, the same touch at (100, 500) that shoots under swipes steers from
// lane 1 to lane 0.
TEST(LevelSettings, TheZonesStayTheDefault) {
    Level level(open(40));
    PlayerMovement& pm = startRunning(level);
    EXPECT_EQ(pm.controls, game::TouchControls::Zones);
    pm.currentPathIndex = 1;
    frameWith(level, [](engine::Input& in) { in.setTouch({1, {100, 500}, TouchPhase::Began}); });
    frameWith(level, [](engine::Input& in) { in.setTouch({1, {100, 500}, TouchPhase::Ended}); });
    EXPECT_EQ(pm.currentPathIndex, 0);
}

TEST(LevelSettings, BombsCrashesAndShieldsBuzzAndHitsShake) {
    const struct {
        const char* what;
        std::string map;
        std::string settings;
        // Null also means that no vibration at all may be counted.
        const char* buzz;  // the log line, or nothing
        bool shakes;
        bool flashes;
    } rows[] = {
        {"bomb", kOpen + middleLane(4) + open(6), "", "vibrate 70 ms", true, true},
        {"crash", kOpen + middleLane(5) + open(6), "", "vibrate 120 ms", true, false},
        {"pillar", kOpen + middleLane(6) + open(6), "", "vibrate 120 ms", true, false},
        {"shield", kOpen + middleLane(3) + open(6), "", "vibrate 35 ms", false, false},
        {"bomb, vibration off", kOpen + middleLane(4) + open(6), "vibration off\n", nullptr, true, true},
        {"bomb, reduced motion", kOpen + middleLane(4) + open(6), "reduced-motion on\n", "vibrate 70 ms",
         false, false},
        {"crash, reduced motion", kOpen + middleLane(5) + open(6), "reduced-motion on\n", "vibrate 120 ms",
         false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Made before the level, so it catches all that the level logs, and anew for each row, so
        // that a buzz from an earlier row cannot satisfy this one.
        engine::ScopedLogCapture log;
        Level level(row.map, false, row.settings);
        startRunning(level);
        auto* shake = level.component<game::CameraShake>("Main Camera");
        auto* flash = level.component<game::GuiHitFlash>("GuiHitFlash");
        ASSERT_NE(shake, nullptr);
        ASSERT_NE(flash, nullptr);
        bool shook = false, flashed = false;
        // Ends at the first sign of a hit. Several signs are needed: with vibration off the count
        // stays at 0, and only `sinceHit` tells that the bomb went off.
        ASSERT_TRUE(level.runUntil(
            [&] {
                shook = shook || shake->shaking();
                // Strong red with little green marks the flash; a picture drawn with a plain white
                // tint fails on green.
                for (const engine::GuiDrawCommand& c : level.runtime.gui().drawList())
                    flashed = flashed || (c.kind == engine::DrawKind::Texture && c.tint.r > 0.9f &&
                                          c.tint.g < 0.2f && c.tint.a > 0);
                return level.runtime.platform().vibrations() > 0 || level.state().playerMovement.dead ||
                       level.state().playerMovement.protect || flash->sinceHit() >= 0;
            },
            20));
        // Six more frames for a shake that starts only after the hit was noticed. Red is not
        // looked for here, so the flash must already be drawn when the first loop ends.
        level.runUntil(
            [&] {
                shook = shook || shake->shaking();
                return false;
            },
            0.1);
        // Exactly one buzz for one hit, so a contact reported twice would fail too.
        EXPECT_EQ(level.runtime.platform().vibrations(), row.buzz ? 1 : 0);
        if (row.buzz) {
            EXPECT_TRUE(log.contains(row.buzz));
        }
        EXPECT_EQ(shook, row.shakes);
        EXPECT_EQ(flashed, row.flashes);
    }
}

}  // namespace
