// The HUD of the game's own level scene, as a phone and as a television show it: the touch buttons
// and the control images are left out on a television, while the rest of the HUD is not.

#include "menus_fixture.h"

#include <functional>
#include <set>

#include "content/Art.h"
#include "game/hud/GuiStartCounter.h"

namespace menutest {
namespace {

class LevelHud : public MenuFixture {
protected:
    // Every texture the GUI showed during the first nine seconds of Level1 (the loading banner, the
    // countdown with the HUD sliding in, the start of the run). The control images are still drawn
    // on a television, at zero size, so only a draw that covers some of the screen counts.
    std::set<const engine::Texture*> drawnInLevel1(engine::DeviceKind device) {
        runtime.platform().setDevice(device);
        if (runtime.buildList().empty())
            content::registerScenes(runtime, content::ContentOptions{});
        runtime.loadSceneNow(runtime.buildIndexOf("Level1"));
        std::set<const engine::Texture*> drawn;
        for (int i = 0; i < 9 * 60; ++i) {
            frame();
            for (const engine::GuiDrawCommand& c : runtime.gui().drawList())
                if (c.texture && c.screenRect().width > 0 && c.screenRect().height > 0)
                    drawn.insert(c.texture.get());
        }
        return drawn;
    }
};

TEST_F(LevelHud, TelevisionLeavesOutTheTouchButtonsAndControlImagesOnly) {
    const content::Textures& t = content::textures();
    const engine::TextureRef always[] = {t.pointsIcon, t.energyEmpty, t.energyFrame, t.progressBar,
                                         t.progressMarker};
    const engine::TextureRef touchOnly[] = {t.pauseButton, t.menuButton,   t.muteButton,
                                            t.leftControl, t.rightControl, t.shotControl};
    for (engine::DeviceKind device : {engine::DeviceKind::Phone, engine::DeviceKind::Television}) {
        const bool tv = device == engine::DeviceKind::Television;
        SCOPED_TRACE(tv ? "television" : "phone");
        const auto drawn = drawnInLevel1(device);
        EXPECT_FALSE(game::GuiStartCounter::run) << "the countdown did not end";
        for (const engine::TextureRef& hud : always)
            EXPECT_TRUE(drawn.contains(hud.get())) << hud->name;
        for (const engine::TextureRef& hud : touchOnly)
            EXPECT_EQ(drawn.contains(hud.get()), !tv) << hud->name;
    }
}

// The run of Level1 under way: the loading banner and the countdown are over.
class LevelRun : public MenuFixture {
protected:
    void startLevelOne(engine::DeviceKind device) {
        runtime.platform().setDevice(device);
        runtime.input().reset();
        startGame("Level1");
        seconds(9);
        ASSERT_TRUE(game::PlayerMovement::instance);
        ASSERT_FALSE(game::PlayerMovement::instance->pause) << "the run has not started";
    }
    game::PlayerMovement& player() { return *game::PlayerMovement::instance; }
    bool drawn(const engine::TextureRef& texture) {
        for (const engine::GuiDrawCommand& c : runtime.gui().drawList())
            if (c.texture == texture && c.screenRect().width > 0 && c.screenRect().height > 0)
                return true;
        return false;
    }
};

TEST_F(LevelRun, ThePauseKeysOfARemoteAPadAndAKeyboardPauseAndResumeAsThePauseButtonDoes) {
    const struct Way {
        const char* name;
        std::function<void()> tap;
    } ways[] = {
        {"P", [this] { keyTap(engine::Key::P); }},
        {"remote's play-pause or menu key", [this] { keyTap(engine::Key::Pause); }},
        {"pad's start button", [this] { padTap(7); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        startLevelOne(engine::DeviceKind::Television);
        const float position = game::Score::Position;
        way.tap();
        EXPECT_TRUE(player().pause);
        EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0.001f);
        seconds(2);
        EXPECT_NEAR(game::Score::Position, position, 0.2f);
        // As with the pause button, the back keys wait while the game is paused.
        keyTap(engine::Key::Escape);
        frame();
        EXPECT_EQ(runtime.activeSceneName(), "Level1");

        way.tap();
        EXPECT_FLOAT_EQ(runtime.time().timeScale(), 1);
        EXPECT_TRUE(game::GuiStartCounter::run) << "resuming runs the countdown";
        seconds(7);
        EXPECT_FALSE(player().pause);
        EXPECT_GT(game::Score::Position, position + 1);
        resetStatics();
    }
}

TEST_F(LevelRun, AKeyOrAPadHidesTheControlImagesUntilTheNextTouch) {
    const content::Textures& t = content::textures();
    startLevelOne(engine::DeviceKind::Phone);
    seconds(1.5);  // the images have slid in
    ASSERT_TRUE(drawn(t.shotControl));
    keyTap(engine::Key::Right);
    frame();
    EXPECT_FALSE(drawn(t.leftControl));
    EXPECT_FALSE(drawn(t.shotControl));
    EXPECT_TRUE(drawn(t.pauseButton)) << "the pause, menu and mute buttons also answer the mouse";
    // A tap at the top of the screen, clear of the touch zones.
    frame([](engine::Input& in) { in.setTouch({0, {960, 1000}, engine::TouchPhase::Began}); });
    frame([](engine::Input& in) { in.setTouch({0, {960, 1000}, engine::TouchPhase::Ended}); });
    EXPECT_TRUE(drawn(t.shotControl));
    padTap(0);
    frame();
    EXPECT_FALSE(drawn(t.shotControl));
}

}  // namespace
}  // namespace menutest
