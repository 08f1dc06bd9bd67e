// The HUD of the game's own level scene, as a phone and as a television show it: the touch buttons
// and the control images are left out on a television, while the rest of the HUD is not.

#include "menus_fixture.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>

#include "content/Art.h"
#include "game/common/GameState.h"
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
        EXPECT_FALSE(state().guiStartCounter.run) << "the countdown did not end";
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
        ASSERT_TRUE(state().playerMovement.instance);
        ASSERT_FALSE(state().playerMovement.instance->pause) << "the run has not started";
    }
    game::PlayerMovement& player() { return *state().playerMovement.instance; }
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
        const float position = state().score.Position;
        way.tap();
        EXPECT_TRUE(player().pause);
        EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0.001f);
        seconds(2);
        EXPECT_NEAR(state().score.Position, position, 0.2f);
        // As with the pause button, the back keys wait while the game is paused.
        keyTap(engine::Key::Escape);
        frame();
        EXPECT_EQ(runtime.activeSceneName(), "Level1");

        way.tap();
        EXPECT_FLOAT_EQ(runtime.time().timeScale(), 1);
        EXPECT_TRUE(state().guiStartCounter.run) << "resuming runs the countdown";
        seconds(7);
        EXPECT_FALSE(player().pause);
        EXPECT_GT(state().score.Position, position + 1);
        resetGameState();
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

// On screens of other shapes than the layout's the HUD keeps the layout's rectangles, and the
// buttons' hit areas with them, but draws every picture and every text at its own proportions: round
// buttons stay round on a tablet, the gauge stays in its frame on a wide phone. On a television, and
// inside a phone's system insets, it keeps to the safe area.
struct Screen {
    const char* name;
    int width, height;
    engine::DeviceKind device;
    engine::Insets insets;
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

class HudShapes : public LevelRun, public ::testing::WithParamInterface<Screen> {};

TEST_P(HudShapes, PicturesKeepTheirShapeInsideTheirRectanglesAndTheSafeArea) {
    const Screen& screen = GetParam();
    runtime.platform().setScreenSize(screen.width, screen.height);
    runtime.platform().setSafeInsets(screen.insets);
    startLevelOne(screen.device);
    const engine::Rect safe = runtime.platform().safeArea();
    if (screen.device == engine::DeviceKind::Television) {
        EXPECT_EQ(safe, (engine::Rect{96, 54, 1728, 972})) << "5 % of the screen at every edge";
    }
    const float sx = safe.width / 1920, sy = safe.height / 1080, s = std::min(sx, sy);
    const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
        const float e = 0.5f;
        return inner.x >= outer.x - e && inner.y >= outer.y - e &&
               inner.x + inner.width <= outer.x + outer.width + e &&
               inner.y + inner.height <= outer.y + outer.height + e;
    };
    const content::Textures& t = content::textures();
    int pictures = 0, buttons = 0, texts = 0;
    for (const engine::GuiDrawCommand& c : runtime.gui().drawList()) {
        const engine::Rect r = c.screenRect();
        if (r.width <= 0 || r.height <= 0 || r.width >= float(screen.width))
            continue;  // nothing to see, or what covers the whole screen (the flash of a hit)
        SCOPED_TRACE(c.texture ? c.texture->name : c.text);
        const engine::Rect drawn = c.kind == engine::DrawKind::Button ? c.faceRect() : r;
        EXPECT_TRUE(inside(drawn, safe));
        EXPECT_NEAR(drawn.width / drawn.height, c.rect.width / c.rect.height, 0.01f) << "the shape is kept";
        EXPECT_FLOAT_EQ(c.textScale(), s) << "text is sized by the smaller scale";
        if (c.kind == engine::DrawKind::Button) {
            ++buttons;
            EXPECT_TRUE(inside(drawn, r)) << "the picture stays in its hit area";
            // The hit area is the layout's rectangle, stretched into the safe area.
            EXPECT_NEAR(r.x, safe.x + c.rect.x * sx, 0.5f);
            EXPECT_NEAR(r.width, c.rect.width * sx, 0.5f);
            EXPECT_NEAR(r.height, c.rect.height * sy, 0.5f);
            // Against the top-right corner: the row of buttons ends at the right and hangs from the top.
            EXPECT_NEAR(drawn.y, r.y, 0.5f);
            EXPECT_NEAR(drawn.x + drawn.width, r.x + r.width, 0.5f);
        } else if (c.texture) {
            ++pictures;
        } else if (!c.text.empty()) {
            ++texts;
        }
        if (c.texture == t.energyEmpty) {
            // The empty bar keeps its place in the frame's window, whatever the screen's shape.
            for (const engine::GuiDrawCommand& f : runtime.gui().drawList()) {
                if (f.texture == t.energyFrame) {
                    EXPECT_NEAR(r.x - f.screenRect().x, 90 * s, 0.5f);
                }
            }
        }
    }
    if (screen.device != engine::DeviceKind::Television) {
        EXPECT_EQ(buttons, 3) << "pause, menu and mute";
    }
    EXPECT_GE(pictures, 5);
    EXPECT_GE(texts, 2) << "the points and the level's name";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HudShapes,
    ::testing::Values(Screen{"tablet_4x3", 2048, 1536, engine::DeviceKind::Phone, {}},
                      Screen{"phone_20x9", 2400, 1080, engine::DeviceKind::Phone, {}},
                      Screen{"phone_20x9_with_a_notch_and_a_gesture_bar",
                             2400,
                             1080,
                             engine::DeviceKind::Phone,
                             {120, 0, 0, 48}},
                      Screen{"window_1280x720", 1280, 720, engine::DeviceKind::Phone, {}},
                      Screen{"television", 1920, 1080, engine::DeviceKind::Television, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest
