// A level scene of the game played headless from its start to its win panel: the sounds of the
// countdown and of every contact come from the right slots, the HUD draws its pictures, and the win
// panel's buttons go where they say.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/Art.h"
#include "content/Content.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"

#include <unistd.h>

namespace {

// Cell 1: oxygen in the middle lane. Cell 2: a shield, then an obstacle the shield knocks away.
// Cell 3: a berry. The character starts in the middle lane and is never steered.
const std::string kMiddleLaneMap =
    "1,0,0,0,0,2,0,0,0,0-\n"
    "2,0,3,0,0,0,0,0,5,0-\n"
    "3,0,0,0,0,1,0,0,0,0-\n";

// Fixture that plays one level scene headless. `SetUp` prepares an empty data folder and attaches
// the backend, then a test calls `start` once and moves time on with `frame` or `runUntil`.
// googletest builds a new fixture for each test, so `finished` begins false every time and is
// never reset here.
class LevelScene : public ::testing::Test {
protected:
    // Declared before `backend`, so it is destroyed after it.
    engine::Runtime runtime;
    engine::HeadlessBackend backend;
    std::filesystem::path dataDir;
    bool finished = false;

    game::GameState& state() { return game::GameState::of(runtime); }

    void SetUp() override {
        // Process id and test name keep test processes running side by side out of each other's
        // data.
        dataDir = std::filesystem::temp_directory_path() /
                  ("tb-level-scene-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left; a missing folder is
        // not an error.
        std::filesystem::remove_all(dataDir);
        runtime.platform().setDataDirectory(dataDir.string());
        backend.attach(runtime);
    }
    void TearDown() override {
        // Takes off the callback that `start` added under the same key, `this`, while the runtime
        // is still alive; the callback writes to a member of this fixture.
        state().playerMovement.OnFinish.remove(this);
        std::filesystem::remove_all(dataDir);
    }

    void start(int level, const std::string& map) {
        content::ContentOptions options;
        // Only the level under test gets the map given here, and the override has to be in
        // `options` before the scenes are registered.
        options.mapOverrides[level] = map;
        content::registerScenes(runtime, options);
        runtime.loadSceneNow(level);
        state().playerMovement.OnFinish.add(this, [this] { finished = true; });
    }

    // Plays one frame. `beforeFrame` feeds the input after the backend has begun the frame and set
    // `dt`, but before the runtime runs it, so the game sees that input in this same frame.
    template <class F>
    void frame(F&& beforeFrame) {
        double dt = 0;
        backend.beginFrame(runtime, dt);
        beforeFrame(runtime.input());
        runtime.frame(dt);
        backend.endFrame(runtime);
    }
    void frame() {
        frame([](engine::Input&) {});
    }
    // Frames until `done` holds; false after `seconds` of simulated time.
    template <class F>
    bool runUntil(F done, double seconds) {
        // The deadline is on the backend's simulated clock, so the speed of the machine does not
        // matter. If `done` already holds, no frame is played.
        const double end = backend.realTime() + seconds;
        while (backend.realTime() < end) {
            if (done())
                return true;
            frame();
        }
        // Asked once more, so that a condition met by the very last frame still counts.
        return done();
    }
    // Counts by clip name, over everything played since the runtime was made.
    size_t played(const engine::AudioClipRef& clip) { return runtime.audio().countPlayed(clip->name); }
};

TEST_F(LevelScene, CountdownContactsAndHudUseTheirOwnPicturesAndSounds) {
    start(1, kMiddleLaneMap);
    const content::Sounds& s = content::sounds();
    const content::Textures& t = content::textures();

    // Loading banner, then the HUD slides in while "3", "2", "1", "GO!" count down.
    std::set<const engine::Texture*> drawn;
    // Gathers textures over many frames, because a picture counts as soon as any one frame drew
    // it. Textures are told apart by address, and commands without one are skipped.
    auto collect = [&] {
        for (const engine::GuiDrawCommand& c : runtime.gui().drawList())
            if (c.texture)
                drawn.insert(c.texture.get());
    };
    frame();
    collect();
    EXPECT_TRUE(drawn.contains(t.loadingBanner.get()));
    // 540 frames, nine seconds at 60 a second, enough for the loading banner and the whole
    // countdown.
    for (int i = 0; i < 60 * 9; ++i) {
        frame();
        collect();
    }
    // One tick each for "3", "2" and "1"; "GO!" has a clip of its own, so swapped slots would show
    // up as 1 and 3.
    EXPECT_EQ(played(s.countdownTick), 3u);
    EXPECT_EQ(played(s.countdownGo), 1u);
    for (const engine::TextureRef& hud :
         {t.pointsIcon, t.energyEmpty, t.energyFrame, t.progressBar, t.progressMarker, t.pauseButton,
          t.menuButton, t.muteButton, t.leftControl, t.rightControl, t.shotControl})
        EXPECT_TRUE(drawn.contains(hud.get())) << "the HUD never drew " << hud->name;

    // One shot, fired on the release of Submit.
    frame([](engine::Input& in) { in.setSubmit(true); });
    // Press and release need a frame each. The count of exactly one shows that the two together
    // fire a single shot.
    frame([](engine::Input& in) { in.setSubmit(false); });
    EXPECT_EQ(played(s.shot), 1u);

    ASSERT_TRUE(runUntil([&] { return finished; }, 20)) << "the level did not finish";
    EXPECT_FALSE(state().playerMovement.dead);
    // The map holds one oxygen, and either of the two clips may answer it, so only their sum is
    // fixed.
    EXPECT_EQ(played(s.oxygen1) + played(s.oxygen2), 1u);
    EXPECT_EQ(played(s.shieldPickup), 1u);
    // The shield (3) lies two rows before the obstacle (5) in the same lane, so it is already on
    // at the contact, and the obstacle is knocked away instead of ending the run.
    EXPECT_EQ(played(s.obstacleKnocked), 1u);
    EXPECT_EQ(played(s.points), 1u);
    // Nothing on this map kills or explodes, so either sound here would mean a contact was given
    // the wrong slot.
    EXPECT_EQ(played(s.death), 0u);
    EXPECT_EQ(played(s.bomb), 0u);

    // The win panel shows this level's points, not the total.
    frame();
    engine::GameObject* points = runtime.activeScene()->find("Points");
    ASSERT_NE(points, nullptr) << "the win panel is not shown";
    ASSERT_NE(points->getComponent<engine::UiText>(), nullptr);
    EXPECT_EQ(points->getComponent<engine::UiText>()->text, std::to_string(state().score.PointsInLevel));
    // Without points, a panel that showed "0" whatever happened would pass the comparison above.
    EXPECT_GT(state().score.PointsInLevel, 0);
}

TEST_F(LevelScene, DeathStopsTheRunShowsTheStarsAndRestartsTheLevel) {
    // A pillar (6) in the middle lane of the first cell, where the unsteered character must meet
    // it.
    start(2, "1,0,0,0,0,6,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0-\n");
    ASSERT_TRUE(runUntil([&] { return state().playerMovement.dead; }, 20)) << "the pillar did not kill";
    engine::GameObject* stars = runtime.activeScene()->find("Hviezdicky");
    ASSERT_NE(stars, nullptr) << "the stars are not shown after death";
    EXPECT_EQ(runtime.audio().countPlayed(content::sounds().death->name), 1u);
    // The camera glides off toward its marker, keeping the character in view.
    engine::GameObject* camera = runtime.activeScene()->find("Main Camera");
    engine::GameObject* marker = runtime.activeScene()->find("CameraNewPosioion");
    ASSERT_TRUE(camera && marker);
    // Two seconds later the camera must have closed more than a fifth of this distance: from 10
    // units away it has to be nearer than 8.
    const float before = glm::distance(camera->position(), marker->position());
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_LT(glm::distance(camera->position(), marker->position()), before * 0.8f);

    // The load in `start` is the first and the restart is the second. The scene name alone would
    // prove nothing, since Level2 was active before the death too.
    ASSERT_TRUE(runUntil([&] { return runtime.scenesLoaded().size() == 2; }, 6));
    EXPECT_EQ(runtime.activeSceneName(), "Level2");
}

TEST_F(LevelScene, TheMuteButtonShowsWhetherTheSoundIsOff) {
    start(1, "1,0,0,0,0,0,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0-\n");
    const content::Textures& t = content::textures();
    for (int i = 0; i < 60 * 5; ++i)
        frame();  // past the countdown: the HUD's buttons are up
    // Looks only at the draw list of the latest frame, so it tells what is on screen now, unlike a
    // set gathered over time.
    auto showing = [&](const engine::TextureRef& picture) {
        for (const engine::GuiDrawCommand& c : runtime.gui().drawList())
            if (c.texture == picture)
                return true;
        return false;
    };
    // Press, release, then one more frame, so that `showing` reads a HUD drawn after the click was
    // dealt with. The pointer position must lie on the mute button.
    auto clickMute = [&] {
        frame([](engine::Input& in) {
            in.setPointer({1590, 80});
            in.setPointerButton(true);
        });
        frame([](engine::Input& in) { in.setPointerButton(false); });
        frame();
    };
    ASSERT_TRUE(showing(t.muteButton));
    EXPECT_FALSE(showing(t.muteOff));

    clickMute();
    EXPECT_EQ(runtime.audio().listenerVolume(), 0.0f);
    EXPECT_TRUE(showing(t.muteOff));
    EXPECT_FALSE(showing(t.muteButton));

    // The second click must bring back both sound and picture, which shows that the button
    // toggles.
    clickMute();
    EXPECT_GT(runtime.audio().listenerVolume(), 0.0f);
    EXPECT_TRUE(showing(t.muteButton));
    EXPECT_FALSE(showing(t.muteOff));
}

// One button of the win panel, the level it is pressed on, and the name of the scene that must be
// active afterwards.
struct WinButtonCase {
    int level;
    const char* button;
    const char* leadsTo;
};

// googletest finds this by argument type, so it must stay in the namespace of `WinButtonCase`.
// Failure messages then read like "NextButton on Level1" instead of raw bytes.
void PrintTo(const WinButtonCase& c, std::ostream* os) {
    *os << c.button << " on Level" << c.level;
}

// `LevelScene` already derives from `::testing::Test`, so the parameter comes in through
// `WithParamInterface`; `TestWithParam` would bring in a second `Test` base.
class WinPanelButton : public LevelScene, public ::testing::WithParamInterface<WinButtonCase> {};

TEST_P(WinPanelButton, LeadsWhereItSays) {
    const WinButtonCase c = GetParam();
    // A single open cell gives a short run to the finish with nothing to hit.
    start(c.level, "1,0,0,0,0,0,0,0,0,0-\n");
    // Hidden until the finish: no button of the panel can be pressed before.
    frame();
    EXPECT_EQ(runtime.ui().findButton(c.button), nullptr);
    ASSERT_TRUE(runUntil([&] { return finished; }, 20));
    frame();
    ASSERT_NE(runtime.ui().findButton(c.button), nullptr);
    runtime.ui().press(c.button);
    // Waits for a second scene load rather than a name: `RptButton` leads from Level1 to Level1,
    // where the name never differs.
    ASSERT_TRUE(runUntil([&] { return runtime.scenesLoaded().size() == 2; }, 1));
    EXPECT_EQ(runtime.activeSceneName(), c.leadsTo);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WinPanelButton,
    ::testing::Values(WinButtonCase{1, "RptButton", "Level1"}, WinButtonCase{1, "HomeButton", "Menu"},
                      WinButtonCase{1, "NextButton", "Level2"},
                      WinButtonCase{content::kLevelCount, "NextButton", "Congratulations"}),
    [](const ::testing::TestParamInfo<WinButtonCase>& info) {
        // Gives names such as "NextButtonOnLevel1". The level is part of it because `NextButton`
        // is tried on two levels and test names must be unique.
        return std::string(info.param.button) + "OnLevel" + std::to_string(info.param.level);
    });

}  // namespace
