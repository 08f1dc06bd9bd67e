// Whole level scenes played through the runtime: set-up, the delayed start and the countdown, input,
// energy, the shield, death and restart, the pause menu, the finish with its saves, and sharing.

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "game/hud/GuiButtons.h"
#include "game/hud/GuiEnergy.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/hud/GuiPauseButton.h"
#include "game/hud/GuiScore.h"
#include "game/objects/CharacterMotion.h"
#include "game/progress/Score.h"
#include "run_fixture.h"

namespace {

using game::GuiPauseButton;
using game::PlayerMovement;
using game::Score;
using runtest::cell;
using runtest::emptyMap;

// Plays whole level scenes through the fixture's runtime and checks what a player would notice:
// lanes, shots, energy, sounds, HUD drawing and saved files. A test normally fills a map, loads
// the scene, lets `startRunning` pass the loading delay and the countdown, then feeds input frame
// by frame and reads the results from the controller, the track and the shared game state. That
// state belongs to the runtime, not to the scene, so values set before a load are still there when
// the level sets itself up. The helpers answer questions about the HUD, the sound log, the draw
// list and the opened link. Times are worked out from frames of 0.02 s.
class LevelTest : public runtest::RunFixture {
protected:
    // True only when all four flags are up, so a false result says that at least one part is
    // hidden, not that all of them are.
    bool hudShowing() {
        return state().guiScore.IsShowing && state().guiEnergy.IsShowing &&
               state().guiPauseButton.IsShowing && state().guiButtons.IsShowing;
    }
    size_t played(const std::string& clip) { return runtime.audio().countPlayed(clip); }
    size_t drawn(const std::string& text) { return runtime.gui().findText(text).size(); }
    // Counts by texture name, which works because the fixture names the banner's texture
    // "loading". Draws without a texture are skipped before their name is read.
    size_t drawsOfLoading() {
        size_t n = 0;
        for (const auto& c : runtime.gui().drawList())
            n += c.texture && c.texture->name == "loading";
        return n;
    }
    // The cast is unchecked: it holds only while the platform's opener is the logging one, so a
    // test that installs another opener must not call this.
    std::string lastUrl() {
        return static_cast<engine::LoggingUrlOpener&>(runtime.platform().urlOpener()).lastUrl();
    }
};

TEST_F(LevelTest, SetUpResetsTheRunAndHidesTheHud) {
    // The values set before the load all differ from those expected after it (70 against 11, 40
    // against 0, 12 against 0), so the checks cannot pass on a state the load never touched.
    state().score.Energy = 70;
    state().score.Position = 40;
    state().score.PointsInLevel = 12;
    state().guiScore.IsShowing = state().guiPauseButton.IsShowing = true;
    state().playerMovement.dead = true;
    state().playerMovement.protect = state().playerMovement.IsBlanaActive = true;
    loadMap(emptyMap(30), "Level4");
    EXPECT_EQ(state().score.Energy, 11);
    EXPECT_EQ(state().score.Position, 0);
    EXPECT_EQ(state().score.PointsInLevel, 0);
    EXPECT_FALSE(state().guiScore.IsShowing);
    EXPECT_FALSE(state().guiPauseButton.IsShowing);
    EXPECT_FALSE(state().playerMovement.dead);
    EXPECT_FALSE(state().playerMovement.protect || state().playerMovement.IsBlanaActive);
    EXPECT_EQ(state().playerMovement.instance.get(), pm.get());
    // The next level follows from the scene loaded: Level4 gives the name "Level5" and the number
    // 5.
    EXPECT_EQ(pm->nextLevel, "Level5");
    EXPECT_EQ(pm->nextLevelInt, 5);
    // One for each of the three lane anchors the fixture puts under the player root.
    EXPECT_EQ(pm->PlayerPathLenght, 3);
    EXPECT_EQ(runtime.platform().targetFrameRate(), 999);
    EXPECT_EQ(runtime.platform().sleepTimeout(), engine::Platform::kSleepNever);
    // The first start writes the progress files.
    EXPECT_TRUE(exists("score.xml"));
    // The draw list is filled by a frame, so one has to run before the banner can be counted.
    frame();
    EXPECT_EQ(drawsOfLoading(), 1u);
}

TEST_F(LevelTest, CountdownStartsAfterTwoRealSecondsWhateverTheTimeScale) {
    // On the scaled clock a wait of 2 s would take 2 / 0.001 = 2000 real seconds, far beyond the
    // frames allowed below, so the test passes only if the delay runs on real time.
    runtime.time().setTimeScale(0.001f);  // as a paused level left it
    loadMap(emptyMap(30));
    // 99 frames are 1.98 s, the last moment at which the level must still be loading; the wait
    // that follows gives it five more frames at most.
    frames(99);
    EXPECT_TRUE(pm->enable);
    EXPECT_FALSE(hudShowing());
    ASSERT_TRUE(until([&] { return !pm->enable; }, 5));
    // The tolerance is one frame of 0.02 s plus a little for rounding.
    EXPECT_NEAR(runtime.time().unscaledTime(), 2.0, 0.021);
    EXPECT_FLOAT_EQ(runtime.time().timeScale(), 1.0f);
    EXPECT_TRUE(hudShowing());
    EXPECT_FALSE(pm->loading);
    EXPECT_FLOAT_EQ(pm->shootDelay, state().score.ShootSpeed());

    const double go = gameTime();
    std::vector<std::pair<std::string, double>> shown;
    // The limit of 10 game seconds ends the loop if the countdown never hands over; a normal one
    // takes about 6.
    while (!pm->allowButton && gameTime() - go < 10) {
        frame();
        // A text stays up for many frames, so it is noted only when it differs from the last one
        // noted. That leaves one entry per step, with the time it first appeared.
        for (const char* text : {"3", "2", "1", "GO!"})
            if (drawn(text) && (shown.empty() || shown.back().first != text))
                shown.emplace_back(text, gameTime() - go);
    }
    // Has to stop the test on failure, because the loop below indexes four entries.
    ASSERT_EQ(shown.size(), 4u);
    // Each step of 1.5 s ends at the first fixed step past it: allow that step per interval.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(shown[i].second, 1.5 * double(i), 0.03 * double(i) + 0.03) << shown[i].first;
    // Four texts of 1.5 s each: 4 * 1.5 = 6 s from the start of the countdown to the run.
    EXPECT_NEAR(gameTime() - go, 6.0, 0.15) << "OnStart one step of 1.5 s after GO!";
    EXPECT_FALSE(pm->pause);
    EXPECT_TRUE(track->allowRun);
    EXPECT_EQ(model->getComponent<engine::Animator>()->GetInteger("run"), 1);
}

TEST_F(LevelTest, KeysAndAxesChangeLaneOncePerPress) {
    loadMap(emptyMap(30));
    startRunning();
    EXPECT_EQ(pm->currentPathIndex, 1);
    // Held for many frames: one lane.
    for (int i = 0; i < 10; ++i)
        frameWith([](engine::Input& in) { in.setKey(engine::Key::Right, true); });
    EXPECT_EQ(pm->currentPathIndex, 2);
    // The key must be seen released before it counts as a new press. Without this frame the next
    // check would hold merely because the key was still down, not because the lane index stops at
    // 2.
    frameWith([](engine::Input& in) { in.setKey(engine::Key::Right, false); });
    frameWith([](engine::Input& in) { in.setKey(engine::Key::Right, true); });
    EXPECT_EQ(pm->currentPathIndex, 2) << "the last lane stays the last";
    frameWith([](engine::Input& in) { in.setKey(engine::Key::Right, false); });
    // Two different keys for the same direction: A takes the lane from 2 to 1, Left from 1 to 0.
    tapKey(engine::Key::A);
    tapKey(engine::Key::Left);
    EXPECT_EQ(pm->currentPathIndex, 0);
    tapKey(engine::Key::Left);
    EXPECT_EQ(pm->currentPathIndex, 0);
    // A stick: only the sign counts.
    frameWith([](engine::Input& in) { in.setAxis("Horizontal", 0.3f); });
    // The stick is still pushed during these frames; if a held axis repeated, the lane would move
    // on from 1 to 2.
    frames(5);
    EXPECT_EQ(pm->currentPathIndex, 1);
    frameWith([](engine::Input& in) { in.setAxis("Horizontal", 0); });
    // The model follows to its lane's anchor.
    frames(60);
    // Lane 1's anchor stands at x 0, and 60 frames give the model 1.2 s to settle there.
    EXPECT_NEAR(model->localPosition().x, 0.0f, 0.01f);
    // Lane 2's anchor is at x +1. Four frames after the press the model must have left 0 but still
    // be in the first half of the way.
    frameWith([](engine::Input& in) { in.setKey(engine::Key::D, true); });
    frames(3);
    EXPECT_GT(model->localPosition().x, 0.05f);
    EXPECT_LT(model->localPosition().x, 0.5f) << "eases, does not jump";
}

// Sets no device, so it relies on the runtime's default one accepting touches; the desktop case
// has its own test below.
TEST_F(LevelTest, TouchZonesOnAPhone) {
    loadMap(emptyMap(30));
    startRunning();
    // `lane` is the lane expected after a tap that starts from lane 1, and `shots` is how many
    // shots that tap alone adds. The rows at (1500, 1000) and (960, 500) expect neither, so they
    // mark places outside the zones.
    struct Row {
        engine::Vec2 at;
        int lane;
        int shots;
    };
    // Each tap from lane 1 with a fresh shot interval.
    const Row rows[] = {{{100, 500}, 0, 0},
                        {{700, 500}, 2, 0},
                        {{1500, 500}, 1, 1},
                        {{1500, 1000}, 1, 0},
                        {{960, 500}, 1, 0}};
    for (const Row& row : rows) {
        // Written directly, so a row does not depend on where the one before it left the player.
        pm->currentPathIndex = 1;
        const int shots = pm->shotsFired;
        // 30 frames are 0.6 s, longer than the 0.5 s shot interval, so a shot from an earlier row
        // cannot block this one.
        frames(30);
        frameWith([&](engine::Input& in) { in.setTouch({1, row.at, engine::TouchPhase::Began}); });
        // The finger is lifted because the next row uses the same id for a new tap.
        frameWith([&](engine::Input& in) { in.setTouch({1, row.at, engine::TouchPhase::Ended}); });
        EXPECT_EQ(pm->currentPathIndex, row.lane) << row.at.x << "," << row.at.y;
        EXPECT_EQ(pm->shotsFired - shots, row.shots) << row.at.x << "," << row.at.y;
    }
    // A finger held in the shoot zone fires once; a new tap fires again.
    const int before = pm->shotsFired;
    frameWith([](engine::Input& in) { in.setTouch({2, {1500, 300}, engine::TouchPhase::Began}); });
    for (int i = 0; i < 60; ++i)
        frameWith([](engine::Input& in) { in.setTouch({2, {1500, 300}, engine::TouchPhase::Stationary}); });
    // The hold lasts 60 frames, 1.2 s, which is more than two shot intervals; a zone that repeated
    // while held would have fired again.
    EXPECT_EQ(pm->shotsFired, before + 1);
    frameWith([](engine::Input& in) { in.setTouch({2, {1500, 300}, engine::TouchPhase::Ended}); });
    frameWith([](engine::Input& in) { in.setTouch({3, {1500, 300}, engine::TouchPhase::Began}); });
    EXPECT_EQ(pm->shotsFired, before + 2);

    // Two fingers landing in one frame: the first in the platform's order registers, unless an ended
    // touch comes between them.
    frameWith([](engine::Input& in) { in.setTouch({3, {1500, 300}, engine::TouchPhase::Ended}); });
    // With the interval run out, a shot would be possible in the next frame, so its absence shows
    // that the second finger was not taken and not that the shot came too early.
    frames(30);
    pm->currentPathIndex = 1;
    frameWith([](engine::Input& in) {
        in.setTouch({4, {100, 500}, engine::TouchPhase::Began});
        in.setTouch({5, {1500, 500}, engine::TouchPhase::Began});
    });
    // The left zone of finger 4 wins, moving lane 1 to 0, and finger 5's shot is dropped: the
    // count stays at `before` + 2.
    EXPECT_EQ(pm->currentPathIndex, 0);
    EXPECT_EQ(pm->shotsFired, before + 2);
    frameWith([](engine::Input& in) {
        in.setTouch({4, {100, 500}, engine::TouchPhase::Ended});
        in.setTouch({5, {1500, 500}, engine::TouchPhase::Ended});
    });
    frames(30);
    // Back in the middle, so that a lane request carried out for finger 6 would show as lane 0.
    pm->currentPathIndex = 1;
    frameWith([](engine::Input& in) {
        in.setTouch({6, {100, 500}, engine::TouchPhase::Began});
        in.setTouch({7, {700, 500}, engine::TouchPhase::Ended});
        in.setTouch({8, {1500, 500}, engine::TouchPhase::Began});
    });
    EXPECT_EQ(pm->shotsFired, before + 3) << "the touch after the ended one registers too";
    EXPECT_EQ(pm->currentPathIndex, 1) << "the shot used up the lane request";
}

TEST_F(LevelTest, TouchesAreIgnoredOffAndroid) {
    // Set before the level loads, so the controller meets a desktop from its first frame on.
    runtime.platform().setDevice(engine::DeviceKind::Desktop);
    loadMap(emptyMap(30));
    startRunning();
    // The same spot that moves the player to lane 0 in the phone test.
    frameWith([](engine::Input& in) { in.setTouch({1, {100, 500}, engine::TouchPhase::Began}); });
    EXPECT_EQ(pm->currentPathIndex, 1);
}

TEST_F(LevelTest, SubmitShootsOnReleaseWithinTheShotInterval) {
    loadMap(emptyMap(30));
    startRunning();
    frameWith([](engine::Input& in) { in.setSubmit(true); });
    // Submit acts on the way up, unlike the lane keys, which act on the way down.
    EXPECT_EQ(pm->shotsFired, 0) << "not on press";
    frameWith([](engine::Input& in) { in.setSubmit(false); });
    EXPECT_EQ(pm->shotsFired, 1);
    EXPECT_EQ(played("shot"), 1u);
    // 0.2 s later, inside the 0.5 s interval: dropped.
    frames(8);
    // Eight idle frames plus this press and its release make ten since the first shot: 10 * 0.02 =
    // 0.2 s.
    frameWith([](engine::Input& in) { in.setSubmit(true); });
    frameWith([](engine::Input& in) { in.setSubmit(false); });
    EXPECT_EQ(pm->shotsFired, 1);
    // The bullet flies forward and is gone 0.3 s after it was fired.
    EXPECT_FALSE(runtime.activeScene()->findWithTag("Untagged").empty());
}

TEST_F(LevelTest, LanesAndShotsAreIgnoredBeforeTheRunAndWhilePaused) {
    loadMap(emptyMap(30));
    // Ten frames are 0.2 s, well within the 2 s loading delay, so the key below arrives before
    // even the countdown has begun.
    frames(10);
    tapKey(engine::Key::Right);
    EXPECT_EQ(pm->currentPathIndex, 1);
    EXPECT_EQ(state().score.Energy, 11) << "no drain before the run";
    startRunning();
    clickPause();
    tapKey(engine::Key::Right);
    // Makes sure the unchanged lane is that of the paused level, and not of a scene left behind by
    // the click.
    EXPECT_EQ(runtime.activeSceneName(), "Level1");
    EXPECT_EQ(pm->currentPathIndex, 1);
}

TEST_F(LevelTest, EscapeBackspaceAndPadBackLeaveForTheMenu) {
    for (int way = 0; way < 3; ++way) {
        loadMap(emptyMap(30));
        startRunning();
        frameWith([way](engine::Input& in) {
            if (way == 0)
                in.setKey(engine::Key::Escape, true);
            if (way == 1)
                in.setKey(engine::Key::Backspace, true);
            if (way == 2)
                in.setPadButton(6, true);
        });
        // Checked right after the frame that carried the press, so the change of scene has to be
        // done within that frame.
        EXPECT_EQ(runtime.activeSceneName(), "Menu") << way;
        // The key or button was never released; without the reset it would still be down when the
        // next round loads its level.
        runtime.input().reset();
    }
}

TEST_F(LevelTest, EnergyDrainsOneUnitPerSecondOfRunning) {
    loadMap(emptyMap(30));
    startRunning();
    const double t0 = gameTime();
    // The level starts with 11 units, so 10 is reached after the first full second and 7, below,
    // after the fourth.
    ASSERT_TRUE(until([this] { return state().score.Energy == 10; }));
    EXPECT_NEAR(gameTime() - t0, 1.0, 0.03);
    ASSERT_TRUE(until([this] { return state().score.Energy == 7; }));
    EXPECT_NEAR(gameTime() - t0, 4.0, 0.1);
}

TEST_F(LevelTest, EnergyRunningOutKillsAndTheLevelRestartsFiveSecondsLater) {
    int deaths = 0;
    // The handler holds a reference to a local, and the state outlives the test body, which is why
    // it is removed at the end.
    state().playerMovement.OnDead.add(this, [&] { ++deaths; });
    loadMap(emptyMap(30));
    startRunning();
    // 11 units at one per second last about 11 s; the limit of 1000 frames is 20 s.
    ASSERT_TRUE(until([this] { return state().playerMovement.dead; }, 1000));
    const double died = gameTime();
    EXPECT_EQ(state().score.Energy, 0);
    EXPECT_TRUE(state().guiEnergyEmpty.IsShowing);
    EXPECT_EQ(state().guiEnergyEmpty.TextEnum, game::GuiEnergyEmpty::energyEmpty);
    EXPECT_FALSE(state().guiButtons.IsShowing);
    EXPECT_FALSE(track->allowRun);
    EXPECT_TRUE(model->findChild("Hviezdicky")->activeSelf());
    EXPECT_EQ(model->getComponent<engine::Animator>()->GetInteger("dead"), 1);
    EXPECT_EQ(model->getComponent<engine::Animator>()->GetInteger("run"), 0);
    EXPECT_TRUE(log.contains("Dead"));
    // A second fatal event changes nothing; lanes and shots are refused, the camera glides.
    PlayerMovement::Dead(runtime);
    tapKey(engine::Key::Right);
    EXPECT_EQ(pm->currentPathIndex, 1);
    const engine::Vec3 cameraAt = camera->position();
    // One second, so the camera is looked at well before the restart at five seconds puts up a new
    // scene.
    frames(50);
    EXPECT_LT(glm::distance(camera->position(), marker->position()),
              glm::distance(cameraAt, marker->position()));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(played("death"), 1u);

    // The restart loads the scene of the same name, so only the growing list of loads can tell
    // that it happened.
    const size_t loads = runtime.scenesLoaded().size();
    ASSERT_TRUE(until([&] { return runtime.scenesLoaded().size() > loads; }, 400));
    EXPECT_NEAR(gameTime() - died, 5.0, 0.05);
    EXPECT_EQ(runtime.activeSceneName(), "Level1");
    EXPECT_FALSE(state().playerMovement.dead);
    EXPECT_EQ(state().score.Energy, 11);
    EXPECT_FALSE(state().guiEnergyEmpty.IsShowing);
    state().playerMovement.OnDead.remove(this);
}

TEST_F(LevelTest, WhileDeadOnlyTheMenuKeysWork) {
    loadMap(emptyMap(30));
    startRunning();
    // Kills at once through the static entry point, without waiting for the energy to run out.
    PlayerMovement::Dead(runtime);
    frameWith([](engine::Input& in) { in.setSubmit(true); });
    frameWith([](engine::Input& in) { in.setSubmit(false); });
    tapKey(engine::Key::Left);
    // A touch in the shoot zone, which on a living player would fire.
    frameWith([](engine::Input& in) { in.setTouch({1, {1500, 500}, engine::TouchPhase::Began}); });
    EXPECT_EQ(pm->shotsFired, 0);
    EXPECT_EQ(pm->currentPathIndex, 1);
    tapKey(engine::Key::Escape);
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
}

TEST_F(LevelTest, PillarAndUnshieldedObstacleKill) {
    // Three solid kinds, each placed in the centre field of the grid and so in the lane where the
    // player starts.
    for (int kind : {6, 5, 9}) {
        loadMap(cell({0, 0, 0, 0, kind, 0, 0, 0, 0}) + "-" + emptyMap(10));
        startRunning();
        ASSERT_TRUE(until([this] { return state().playerMovement.dead; }, 400)) << "kind " << kind;
        // The player's box and the obstacle's are both 0.6 deep, so they meet when their centres
        // are 0.3 + 0.3 = 0.6 apart: 11.9 - 0.6 = 11.3, give or take 0.4.
        EXPECT_NEAR(track->player->position().z, 11.9f - 0.6f, 0.4f) << "at the obstacle";
    }
}

// The pose follows the animator's parameters as the controller changes them: a breath while it
// waits, the lean of the stride once it runs, the topple onto the track once a pillar kills it.
TEST_F(LevelTest, TheCharacterStandsRunsAndTopplesAsItsAnimatorSays) {
    loadMap(cell({0, 0, 0, 0, 6, 0, 0, 0, 0}) + "-" + emptyMap(10));
    // The fixture's character comes without this component, so the test adds it before the first
    // frame.
    model->addComponent<game::CharacterMotion>();
    const auto* animator = model->getComponent<engine::Animator>();
    // Degrees between the posed up direction and the upright one.
    const auto tilt = [&] {
        // The fourth component is 0, so the pose's translation drops out and only its turning and
        // scaling reach the vector.
        const engine::Vec3 up = engine::Vec3(animator->pose() * engine::Vec4(0, 1, 0, 0));
        // Dividing by the length takes out any scale. The clamp matters for the upright pose,
        // where rounding can give slightly more than 1 and `acos` would return NaN.
        return glm::degrees(std::acos(std::clamp(up.y / glm::length(up), -1.0f, 1.0f)));
    };
    frames(3);
    EXPECT_NEAR(tilt(), 0.0f, 0.01f);
    startRunning();
    frames(3);
    // 10 degrees forward, and a sway of up to 5 about the track.
    EXPECT_GE(tilt(), 9.9f);
    // A lean of 10 degrees with a sway of 5 across it tilts by acos(cos 10 * cos 5), about 11.2
    // degrees, so 11.3 leaves a little room.
    EXPECT_LE(tilt(), 11.3f);
    ASSERT_TRUE(until([this] { return state().playerMovement.dead; }, 400));
    frames(40);
    EXPECT_NEAR(tilt(), 85.0f, 0.1f);
}

TEST_F(LevelTest, ObstacleInAnotherLaneIsPassedBy) {
    // One obstacle stands in the right column and one in the left; the player stays in the middle
    // and must pass between them untouched. Both kinds kill when met head on.
    loadMap(cell({0, 0, 0, 0, 0, 6, 0, 0, 0}) + "-" + cell({0, 0, 0, 5, 0, 0, 0, 0, 0}) + "-" + emptyMap(2));
    startRunning();
    ASSERT_TRUE(until([&] { return track->playerPosition > 3; }, 400));
    EXPECT_FALSE(state().playerMovement.dead);
}

TEST_F(LevelTest, ShieldLastsTenSecondsAndASecondPickupExtendsIt) {
    loadMap(emptyMap(30));
    startRunning();
    // The starting 11 units would last about 11 s, but the extended shield is followed for 6 + 10
    // = 16 s.
    state().score.Energy = 100;  // outlive the shield
    // The pickup raises only `protect`; the controller's next frame turns that into the visible
    // shield and sets `IsBlanaActive`, hence the checks on both sides of the frame below.
    PlayerMovement::Protect(runtime);
    const double t = gameTime();
    EXPECT_TRUE(state().playerMovement.protect);
    EXPECT_FALSE(state().playerMovement.IsBlanaActive);
    EXPECT_FALSE(model->findChild("Blana")->activeSelf());
    frame();
    EXPECT_TRUE(state().playerMovement.IsBlanaActive);
    EXPECT_TRUE(model->findChild("Blana")->activeSelf());
    EXPECT_EQ(drawn("10.0"), 1u) << "the countdown shows from the pickup";
    // The second pickup comes at 6 s. If it did not extend the shield, the end would come at 10 s,
    // only 4 s after it, instead of at 16 s.
    ASSERT_TRUE(until([&] { return gameTime() >= t + 6; }));
    const double second = gameTime();
    PlayerMovement::Protect(runtime);
    // Also stops when the shield drops early, so the check after it fails at that moment instead
    // of waiting on.
    ASSERT_TRUE(
        until([&] { return !state().playerMovement.IsBlanaActive || gameTime() > second + 9.9; }, 1000));
    EXPECT_TRUE(state().playerMovement.IsBlanaActive) << "still up just before the extended end";
    ASSERT_TRUE(until([this] { return !state().playerMovement.IsBlanaActive; }, 1000));
    EXPECT_GT(gameTime(), second + 10);
    // At most one fixed step late, with a little for rounding.
    EXPECT_LE(gameTime(), second + 10 + 0.021);
    EXPECT_FALSE(state().playerMovement.protect);
    EXPECT_FALSE(model->findChild("Blana")->activeSelf());
}

TEST_F(LevelTest, ShieldIsFrozenWhilePausedAndDuringTheResumeCountdown) {
    loadMap(emptyMap(30));
    startRunning();
    state().score.Energy = 100;
    PlayerMovement::Protect(runtime);
    // Runs the shield down to about 4.2 s, less than the 6 s resume countdown, so a shield that
    // kept running through the countdown would be gone before the run goes on.
    ASSERT_TRUE(until([this] {
        return state().playerMovement.endProtect - float(state().playerMovement.instance->time().time()) <=
               4.2f;
    }));
    const double left = state().playerMovement.endProtect - gameTime();
    clickPause();
    const double frozen =
        state().playerMovement.endProtect - runtime.time().fixedTime();  // after the click's frames
    EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0.001f);
    // At the paused scale these 500 frames pass only 10 * 0.001 = 0.01 s of game time.
    frames(500);  // ten real seconds
    EXPECT_EQ(drawn("4.2"), 0u) << "the countdown is not drawn while paused";
    clickPause();
    ASSERT_TRUE(until([&] { return !pm->pause; }, 1000));
    // Confirms that about 4.2 s were left, so "4.2" was the right text to look for while paused.
    EXPECT_NEAR(left, 4.2, 0.021);
    // Read on the fixed clock: the paused frames moved the frame clock a little ahead of it.
    EXPECT_NEAR(state().playerMovement.endProtect - runtime.time().fixedTime(), frozen, 0.021)
        << "give or take one fixed step";
    EXPECT_TRUE(state().playerMovement.IsBlanaActive);
}

TEST_F(LevelTest, ThePauseLabelBlinksOnRealTimeWhateverThePausesTimeScale) {
    // Hidden one second, shown two, on the real clock: a pause scale other than 0.001 keeps the pace.
    loadMap(emptyMap(30));
    startRunning();
    // The last scale stops the game clock altogether, so a blink that depended on it would never
    // change.
    for (float scale : {0.001f, 0.01f, 0.0f}) {
        SCOPED_TRACE(scale);
        clickPause();
        ASSERT_TRUE(pm->pause);
        // Set after the click, because pausing puts in its own scale of 0.001.
        runtime.time().setTimeScale(scale);
        pm->pauseBlinkTime1 = 0;
        pm->pauseBlinkTime2 = 0;
        std::string shown;  // one letter a frame: '.' hidden, 'P' shown
        // 4 / 0.02 = 200 frames: one second hidden, two shown, and one more so that the start of
        // the next hidden stretch is on record.
        for (int i = 0; i < 4 / runtest::kStep; ++i) {
            frame();
            shown += drawn("Pause") > 0 ? 'P' : '.';
        }
        // With the timers at 0, a cycle starts: about 1 s hidden, then about 2 s shown.
        const size_t firstShown = shown.find('P');
        // If the label never showed, `firstShown` is `npos` and this search finds nothing either,
        // so the one assertion below covers both cases.
        const size_t nextHidden = shown.find('.', firstShown);
        ASSERT_NE(nextHidden, std::string::npos) << shown;
        EXPECT_NEAR(double(firstShown) * runtest::kStep, 1.0, 2.5 * runtest::kStep) << shown;
        EXPECT_NEAR(double(nextHidden - firstShown) * runtest::kStep, 2.0, 2.5 * runtest::kStep) << shown;
        // Resumes and waits for the run, since the next round's first click must pause again and
        // not resume.
        clickPause();
        ASSERT_TRUE(until([&] { return !pm->pause; }, 1000));
    }
}

TEST_F(LevelTest, PauseAndResumeGoThroughTheCountdown) {
    loadMap(emptyMap(30));
    startRunning();
    frames(20);
    clickPause();
    const float position = track->playerPosition;
    EXPECT_TRUE(pm->pause);
    EXPECT_FALSE(track->allowRun);
    EXPECT_EQ(model->getComponent<engine::Animator>()->GetInteger("run"), 0);
    int pauseShown = 0;
    // 300 frames are 6 s, two blink cycles of 3 s. About 4 s of them show the label, some 200
    // frames, which leaves wide room between the bounds.
    for (int i = 0; i < 300; ++i) {
        frame();
        pauseShown += drawn("Pause") > 0;
    }
    EXPECT_GT(pauseShown, 100) << "blinks: shown two units of three";
    EXPECT_LT(pauseShown, 260);
    EXPECT_FLOAT_EQ(track->playerPosition, position);
    const int energy = state().score.Energy;

    clickPause();
    EXPECT_FLOAT_EQ(runtime.time().timeScale(), 1.0f);
    // The click alone leaves the old drawing in place; a frame has to redraw the HUD before the
    // label can be missing.
    frame();
    EXPECT_EQ(drawn("Pause"), 0u) << "gone at once";
    EXPECT_TRUE(pm->pause) << "held until the countdown ends";
    const double resumed = gameTime();
    // Removed during the countdown, so that finding the file afterwards proves a new save.
    std::filesystem::remove(dataDir + "/score.xml");
    ASSERT_TRUE(until([&] { return !pm->pause; }, 1000));
    EXPECT_TRUE(exists("score.xml")) << "every countdown's end saves";
    EXPECT_NEAR(gameTime() - resumed, 6.0, 0.15);
    EXPECT_EQ(state().score.Energy, energy) << "no drain during the countdown";
    EXPECT_TRUE(track->allowRun);
    EXPECT_EQ(model->getComponent<engine::Animator>()->GetInteger("run"), 1);
}

TEST_F(LevelTest, PauseDuringTheFirstCountdownRestartsIt) {
    loadMap(emptyMap(30));
    ASSERT_TRUE(until([&] { return !pm->enable; }));
    // 150 * 0.02 = 3 s, half of the countdown.
    frames(150);  // three seconds into the countdown
    clickPause();
    const double restarted = gameTime();
    // No second click is made: the one click during the countdown starts it anew, and the run
    // follows by itself after 6 s, not after the 3 s that were left.
    ASSERT_TRUE(until([&] { return !pm->pause; }, 1000));
    EXPECT_NEAR(gameTime() - restarted, 6.0, 0.15) << "a full countdown from 3 again";
}

TEST_F(LevelTest, MuteTogglesBetweenZeroAndHundred) {
    loadMap(emptyMap(30));
    startRunning();  // the buttons show from the run on
    clickMute();
    EXPECT_FLOAT_EQ(runtime.audio().listenerVolume(), 0.0f);
    clickMute();
    // Unmuting sets 100 and does not bring back the earlier volume, which the fixture had set to
    // 1.
    EXPECT_FLOAT_EQ(runtime.audio().listenerVolume(), 100.0f);
    clickMute();
    EXPECT_FLOAT_EQ(runtime.audio().listenerVolume(), 0.0f);
}

TEST_F(LevelTest, MenuButtonLoadsTheMenuAndTheControllerLetsGo) {
    loadMap(emptyMap(30));
    startRunning();
    // Pausing first slows the time scale to 0.001, which gives the check for 1 after leaving
    // something to prove.
    clickPause();
    clickMenu();
    frame();
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
    EXPECT_FLOAT_EQ(runtime.time().timeScale(), 1.0f) << "clean-up restores the time scale";
    // The controller's handlers and its named action must go with the scene, or a later event
    // would call into a controller that no longer exists.
    EXPECT_TRUE(state().guiPauseButton.OnClickedPause.empty());
    EXPECT_TRUE(state().playerMovement.OnDead.empty());
    EXPECT_FALSE(runtime.actions().has("shareScore"));
}

// Adds a count of finish events, registered before any level loads so that the first one is not
// missed.
class FinishTest : public LevelTest {
protected:
    int finishes = 0;
    void SetUp() override {
        LevelTest::SetUp();
        state().playerMovement.OnFinish.add(this, [this] { ++finishes; });
    }
};

TEST_F(FinishTest, FinishAtNinetyEightPercentOfTheLastSegmentUnlocksAndSavesOnce) {
    loadMap(emptyMap(3));
    startRunning();
    auto* animator = model->getComponent<engine::Animator>();
    // The finish animation begins at 3.4, well before the finish itself at 3.98, and no event may
    // have been raised by then.
    ASSERT_TRUE(until([&] { return animator->GetInteger("finish") == 1; }, 1000));
    EXPECT_GT(track->playerPosition, 3.4f);
    EXPECT_LT(track->playerPosition, 3.4f + 0.011f);
    EXPECT_EQ(finishes, 0);
    ASSERT_TRUE(until([&] { return finishes > 0; }, 1000));
    EXPECT_GE(track->playerPosition, 3.98f);
    // The upper bound allows little more than one step of travel, so the finish must come on the
    // first step past the mark.
    EXPECT_LT(track->playerPosition, 3.98f + 0.011f);
    EXPECT_TRUE(pm->isFinish);
    EXPECT_FALSE(track->allowRun);
    EXPECT_FALSE(state().guiScore.IsShowing || state().guiPauseButton.IsShowing ||
                 state().guiEnergy.IsShowing);
    // Finishing Level1 unlocks 2, which is above the 1 assumed for the missing file, so 2 is
    // written.
    EXPECT_EQ(file("levels.jv"), "2") << "a missing levels file counts as 1";
    EXPECT_TRUE(exists("score.xml"));

    // Raised at every step from now on; the saves are not repeated.
    std::filesystem::remove(dataDir + "/score.xml");
    // With both files gone, a repeated save would bring them back and be caught below.
    std::filesystem::remove(dataDir + "/levels.jv");
    const int energy = state().score.Energy;
    frames(10);
    // The first event plus one for each of the ten frames.
    EXPECT_EQ(finishes, 11);
    EXPECT_FALSE(exists("score.xml"));
    EXPECT_FALSE(exists("levels.jv"));
    EXPECT_EQ(state().score.Energy, energy) << "no drain after the finish";
    tapKey(engine::Key::Left);
    EXPECT_EQ(pm->currentPathIndex, 1) << "no input after the finish";
}

TEST_F(FinishTest, UnlockNeverLowersTheSavedLevel) {
    // `saved` is the file's content before the level, `scene` the level finished, and `expected`
    // the content afterwards.
    struct Row {
        const char* saved;  // nullptr: no file
        const char* scene;
        const char* expected;
    };
    // The larger of the saved level and the finished level plus one is kept: "3" with Level1 stays
    // 3, since 2 is lower, while "3" with Level3 becomes 4. Text that is no number does not hold
    // back the unlock, so Level2 gives 3.
    for (Row row : {Row{"3", "Level1", "3"}, Row{"3", "Level3", "4"}, Row{"abc", "Level2", "3"},
                    Row{nullptr, "Level4", "5"}}) {
        // Clears what the row before saved; removing a file that is not there is no error.
        std::filesystem::remove(dataDir + "/levels.jv");
        if (row.saved)
            write("levels.jv", row.saved);
        loadMap(emptyMap(1), row.scene);
        startRunning();
        ASSERT_TRUE(until([&] { return pm->isFinish; }, 1000)) << row.scene;
        EXPECT_EQ(file("levels.jv"), row.expected) << row.scene;
    }
}

TEST_F(FinishTest, CameraGlidesToTheMarkerAfterTheFinish) {
    loadMap(emptyMap(1));
    startRunning();
    ASSERT_TRUE(until([&] { return pm->isFinish; }, 1000));
    const float before = glm::distance(camera->position(), marker->position());
    // Three seconds of gliding must cover more than half of the distance left at the finish.
    frames(150);
    EXPECT_LT(glm::distance(camera->position(), marker->position()), before * 0.5f);
}

TEST_F(LevelTest, TextureFileIsCreatedThenRead) {
    loadMap(emptyMap(30));
    // The first start writes "0" but itself uses index 2; only a later load takes the index from
    // the file, as the first row below shows.
    EXPECT_EQ(file("texture.jv"), "0");
    EXPECT_EQ(pm->textureIndex, 2);
    EXPECT_TRUE(log.contains("Load texture index 2"));
    struct Row {
        const char* text;
        int index;
    };
    // Blanks and a line end around the number are accepted, and text that is no number counts as
    // 0.
    for (Row row : {Row{"0", 0}, Row{" 5\n", 5}, Row{"abc", 0}}) {
        write("texture.jv", row.text);
        // Loads Level1 again with the map set above, which the fixture still holds.
        load();
        EXPECT_EQ(pm->textureIndex, row.index) << row.text;
    }
}

TEST_F(LevelTest, ShareOpensTheFeedDialogAndGrantsTheBonusOnce) {
    loadMap(emptyMap(30), "Level2");
    // Set after the load, so the text of the link has a known number to show.
    state().score.Points = 1234;
    ASSERT_TRUE(runtime.actions().invoke("shareScore"));
    const std::string url = lastUrl();
    const std::string middle =
        "&display=popup&caption=Tumbleberry Rush&caption=Best score in Level2&name=Tumbleberry Rush"
        "&description=I want to share my score : 1234 Points.Overcome me!!!&picture=";
    // The order is checked piece by piece: the link, then the fixed middle part, then the redirect
    // address.
    EXPECT_NE(url.find("?app_id="), std::string::npos) << url;
    const size_t link = url.find("&link=");
    const size_t rest = url.find(middle);
    const size_t redirect = url.find("&redirect_uri=");
    ASSERT_NE(link, std::string::npos) << url;
    ASSERT_NE(rest, std::string::npos) << url;
    ASSERT_NE(redirect, std::string::npos) << url;
    EXPECT_LT(link, rest);
    EXPECT_LT(rest, redirect);
    EXPECT_EQ(url.find('%'), std::string::npos) << "no encoding of any kind";

    // 1234 + 9999 = 11233. The first link still shows 1234, so it is built before the bonus is
    // added; the second one, below, shows the new total.
    EXPECT_EQ(state().score.Points, 1234 + 9999);
    // This flag is what marks the bonus as given; it lives in the shared state and not in the
    // level's controller.
    EXPECT_TRUE(state().score.isAddFBBonusScore);
    EXPECT_NE(file("score.xml").find("<Score>11233</Score>"), std::string::npos);
    runtime.actions().invoke("shareScore");
    EXPECT_EQ(state().score.Points, 1234 + 9999) << "once per run of the application";
    EXPECT_NE(lastUrl().find("score : 11233 Points."), std::string::npos);
}

TEST_F(LevelTest, LoadingBannerShowsForTheFirstTwoSeconds) {
    loadMap(emptyMap(30));
    frame();
    EXPECT_EQ(drawsOfLoading(), 1u);
    ASSERT_TRUE(until([&] { return !pm->enable; }));
    // `enable` has just dropped, but the list may still hold the drawing made before that, so one
    // more frame runs before counting.
    frame();
    EXPECT_EQ(drawsOfLoading(), 0u);
}

}  // namespace
