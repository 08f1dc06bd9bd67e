// The small screens: the fader's timings and events, the rules screen at the 500-point mark, the
// congratulations screen's ways home and the win panel of a level.

#include "menus_fixture.h"

#include <functional>

#include "content/Art.h"
#include "game/common/GameState.h"
#include "game/common/SubmitGuard.h"
#include "game/menus/Fader.h"
#include "game/menus/winpanel.h"

namespace menutest {
namespace {

// --- fader -------------------------------------------------------------------------------------------

class FaderTest : public MenuFixture {
protected:
    // Filled in while the scene is built, so it can be used only after SetUp has loaded "Faded".
    engine::Ref<game::Fader> fader;
    // A texture made for this test alone: overlay() tells the fader's draw command from others by
    // comparing against it.
    engine::TextureRef picture = engine::makeTexture("black", 1, 1, {0, 0, 0, 255});
    int fadeIns = 0, fadeOuts = 0;
    // Starts at -1 so that an event that never came fails the lower bound checked in the first
    // test; the upper bound alone would let -1 through.
    float alphaAtFadeIn = -1;

    // Loads the scene but runs no frame, so a test's first frame() is also the fader's first. The
    // screen size is fixed here because the overlay's rectangle is compared with it.
    void SetUp() override {
        MenuFixture::SetUp();
        runtime.platform().setScreenSize(1280, 720);
        runtime.addScene("Faded", [this](engine::Scene& scene) {
            engine::GameObject& object = scene.createObject("Fader");
            auto& f = object.addComponent<game::Fader>();
            f.blackTexture = picture;
            fader = object.componentRef(f);
            // Both handlers are added while the scene is built, before any frame, so the fade-in
            // that the scene starts by itself is counted too.
            f.FadeInDone.add(this, [this] {
                ++fadeIns;
                alphaAtFadeIn = fader->alphaFadeValue;
            });
            f.FadeOutDone.add(this, [this] { ++fadeOuts; });
        });
        runtime.loadSceneNow(0);
    }
    // Null when the last frame drew no overlay. The pointer leads into the draw list, so ask again
    // after running frames instead of keeping it.
    const engine::GuiDrawCommand* overlay() {
        for (const auto& c : runtime.gui().drawList())
            if (c.texture == picture)
                return &c;
        return nullptr;
    }
};

TEST_F(FaderTest, SceneOpensCoveredAndClearsInOneSecondRaisingFadeInDoneOnce) {
    frame();
    const engine::GuiDrawCommand* first = overlay();
    ASSERT_TRUE(first);
    EXPECT_GT(first->tint.a, 0.95f);
    EXPECT_EQ(first->tint.r, first->tint.a);
    EXPECT_EQ(first->screenRect(), (engine::Rect{0, 0, 1280, 720}));  // screen pixels, no scaling

    // The alpha falls by 1 a second and the event waits for a value below 0.05, which is due at
    // about 0.95 s: not yet here, but passed after the next 0.1 s.
    seconds(0.9);
    EXPECT_EQ(fadeIns, 0);
    seconds(0.1);
    EXPECT_EQ(fadeIns, 1);
    // Raised at the first frame below 0.05, not later.
    EXPECT_LT(alphaAtFadeIn, 0.05f);
    // One frame at 60 a second takes off 1/60, about 0.0167, so the first value below 0.05 cannot
    // be lower than about 0.0333. The 1e-4 leaves room for rounding.
    EXPECT_GT(alphaAtFadeIn, 0.05f - 1.0f / 60.0f - 1e-4f);
    seconds(0.1);
    // The event comes a little before the end of the fade: the alpha still has to run down to
    // exactly 0, where the overlay is no longer drawn at all.
    EXPECT_EQ(fader->alphaFadeValue, 0);
    EXPECT_TRUE(fader->Done());
    EXPECT_FALSE(overlay());
    seconds(1);
    EXPECT_EQ(fadeIns, 1);

    fader->FadeIn();
    seconds(1.1);
    EXPECT_EQ(fadeIns, 2);
}

TEST_F(FaderTest, FadeOutsStopAtTheirOpacityLogItAndRaiseFadeOutDoneOnce) {
    struct Case {
        // The fade to start, the opacity it must stop at and the seconds by which it is there.
        // Rising by 1 a second from 0, it meets 0.95 after 0.95 s and 0.5 after 0.5 s; the extra
        // 0.02 s covers the frame steps.
        void (game::Fader::*start)();
        float stop;
        double reachedBy;
    };
    for (const Case c :
         {Case{&game::Fader::FadeOut, 0.95f, 0.97}, Case{&game::Fader::FadeOut50, 0.5f, 0.52}}) {
        SCOPED_TRACE(c.stop);
        // Waits out a running fade-in, the scene's own in the first round and the one started at
        // the end of the loop in the second, so that each fade-out begins from 0. The counter and
        // the log are cleared only after that.
        seconds(1.2);
        fadeOuts = 0;
        log.sink().clear();
        ((*fader).*c.start)();
        // Stops 0.05 s short: at 0.92 s the alpha is still under 0.95, and at 0.47 s under 0.5.
        // The three frames that follow carry it over the stop.
        seconds(c.reachedBy - 0.05);
        EXPECT_EQ(fadeOuts, 0);
        seconds(0.05);
        EXPECT_EQ(fadeOuts, 1);
        EXPECT_FLOAT_EQ(fader->alphaFadeValue, c.stop);
        // std::to_string writes six decimals, so the log must hold "0.950000" or "0.500000".
        EXPECT_TRUE(log.contains(std::to_string(c.stop)));
        seconds(1);
        EXPECT_EQ(fadeOuts, 1);
        EXPECT_FLOAT_EQ(fader->alphaFadeValue, c.stop);
        EXPECT_FALSE(fader->Done());  // the overlay is up
        ASSERT_TRUE(overlay());
        EXPECT_FLOAT_EQ(overlay()->tint.a, c.stop);
        fader->FadeIn();
    }
}

TEST_F(FaderTest, RunsOnGameTime) {
    // At half speed one second takes off only half of the cover, 1 to 0.5. The event's 0.05 would
    // need about 1.9 s.
    runtime.time().setTimeScale(0.5f);
    seconds(1);
    EXPECT_EQ(fadeIns, 0);
    EXPECT_NEAR(fader->alphaFadeValue, 0.5f, 0.02f);
}

// --- rules screen --------------------------------------------------------------------------------------

class RulesScreen : public MenuFixture {
protected:
    // The score file has to be there before the start, since the menu takes its points from the
    // file and not from what the state holds.
    void openMenu(int points) {
        writeFile(file("score.xml"), scoreXml(points, 0, 0, 0));
        startGame();
        frames(3);
    }
    // Looks at what the last frame really drew, by the picture of the rules, and not at a flag of
    // the component.
    bool rulesDrawn() {
        for (const auto& c : runtime.gui().drawList())
            if (c.texture == content::textures().rules)
                return true;
        return false;
    }
};

TEST_F(RulesScreen, ShowsBelowFiveHundredPointsOnly) {
    openMenu(499);
    EXPECT_TRUE(rulesDrawn());
    EXPECT_FALSE(find("NewGameButton"));  // the menu sleeps under it
    runtime.loadSceneNow(0);
    state().score.Points = 500;
    frames(3);
    // The file still says 499, and the menu reloads it.
    EXPECT_TRUE(rulesDrawn());

    // Exactly 500, now in the file: the mark itself already counts as enough, and 499 above was
    // the last value that shows the rules.
    writeFile(file("score.xml"), scoreXml(500, 0, 0, 0));
    runtime.loadSceneNow(0);
    frames(3);
    EXPECT_FALSE(rulesDrawn());
    EXPECT_TRUE(find("NewGameButton"));
}

TEST_F(RulesScreen, ExplainsTheControlsThePlayerHolds) {
    // The words that only the right explanation holds, and one it must not hold.
    const struct Case {
        const char* name;
        engine::DeviceKind device;
        // Wins over the other two settings: the desktop case keeps the phone as its device and
        // swipes in its file, and must still name the keys.
        bool desktopWindow;
        const char* settings;  // the settings file, "" for none
        std::vector<std::string> says;
        // For swipes this is the longer "TAP LEFT", because that explanation has a "TAP: SHOOT" of
        // its own and a plain "TAP" would be found in it.
        const char* never;
    } cases[] = {
        {"phone", engine::DeviceKind::Phone, false, "", {"TAP LEFT", "TAP RIGHT"}, "SWIPE"},
        {"phone with swipes",
         engine::DeviceKind::Phone,
         false,
         "controls swipes\n",
         {"SWIPE", "TAP: SHOOT"},
         "TAP LEFT"},
        // Escape and Back close the pause panel rather than leave: the lines say so.
        {"desktop window",
         engine::DeviceKind::Phone,
         true,
         "controls swipes\n",
         {"ARROWS", "SPACE", "P: PAUSE", "ESCAPE", "RESUME"},
         "TAP"},
        {"television",
         engine::DeviceKind::Television,
         false,
         "",
         {"OK: SHOOT", "PAUSE", "BACK", "RESUME"},
         "TAP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.platform().setDevice(c.device);
        runtime.platform().setDesktopWindow(c.desktopWindow);
        // A file written for an earlier case must not decide this one: the television has none of
        // its own and comes right after a case with swipes. Removing a file that does not exist is
        // no error.
        std::filesystem::remove(file("settings.txt"));
        if (*c.settings)
            writeFile(file("settings.txt"), c.settings);
        openMenu(0);
        std::string text;
        // Joins the labels with line breaks, so that no expected word can be found across the seam
        // of two labels.
        for (const auto& command : runtime.gui().drawList())
            if (command.kind == engine::DrawKind::Label)
                text += command.text + "\n";
        for (const std::string& word : c.says)
            EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
        EXPECT_EQ(text.find(c.never), std::string::npos) << text;
        resetGameState();
    }
}

TEST_F(RulesScreen, ItsCloseButtonShowsTheFocusUntilThePointerIsUsed) {
    openMenu(0);
    // The focus of the first button drawn. It is also false when no button is drawn at all, so the
    // check for true comes first and shows that there is one.
    const auto focused = [&] {
        for (const auto& c : runtime.gui().drawList())
            if (c.kind == engine::DrawKind::Button)
                return c.focused;
        return false;
    };
    EXPECT_TRUE(focused());
    frame([](engine::Input& in) { in.setPointer({300, 300}); });
    frame();
    EXPECT_FALSE(focused());
    // A television has nothing to point with: a mouse reported at rest there hides nothing.
    runtime.platform().setDevice(engine::DeviceKind::Television);
    // The pointer moves once more, from 300 to 320, so it is the device kind that brings the focus
    // back and not a pointer left alone.
    frame([](engine::Input& in) { in.setPointer({320, 300}); });
    frame();
    EXPECT_TRUE(focused());
}

TEST_F(RulesScreen, ItsButtonClosesItForTheRestOfTheScene) {
    openMenu(0);
    // The button at (1320, 880, 550, 150) of the 1920 x 1080 layout.
    frame([](engine::Input& in) {
        // The middle of that rectangle: 1320 + 550 / 2 = 1595 and 880 + 150 / 2 = 955.
        in.setPointer({1595, 955});
        in.setPointerButton(true);
    });
    frame([](engine::Input& in) { in.setPointerButton(false); });
    frames(3);
    EXPECT_FALSE(rulesDrawn());
    EXPECT_TRUE(find("NewGameButton"));
    EXPECT_EQ(runtime.activeSceneName(), "Menu");

    // Closing is not remembered beyond the scene: the file still says 0 points, so loading the
    // menu again brings the rules back.
    runtime.loadSceneNow(0);
    frames(2);
    EXPECT_TRUE(rulesDrawn());
}

TEST_F(RulesScreen, RemoteClosesItWithoutTheSameKeyReachingTheMenu) {
    for (bool viaSubmit : {true, false}) {
        SCOPED_TRACE(viaSubmit ? "Submit" : "Backspace");
        openMenu(0);
        if (viaSubmit)
            submit();
        else
            keyTap(engine::Key::Backspace);
        frames(3);
        EXPECT_FALSE(rulesDrawn());
        // NewGame is the selected button: a second reading of the Submit would have started Level1.
        EXPECT_EQ(highlighted("MainPanel"), "NewGameButton");
        EXPECT_EQ(runtime.activeSceneName(), "Menu");
        // Catches a load that was asked for but not yet carried out, which the scene's name alone
        // would not show.
        EXPECT_FALSE(runtime.sceneLoadPending());
        resetGameState();
    }
}

// --- congratulations screen --------------------------------------------------------------------------

class Congratulations : public MenuFixture {};

TEST_F(Congratulations, EveryWayHomeLeadsToTheMenu) {
    // Its button, and without a pointer the back keys and OK: a remote is never stuck here.
    const struct Way {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"button",
         [this] {
             clickAt({960, 700});
         }},  // anywhere in (0, 450, 1920, 500)
        {"Backspace", [this] { frame([](engine::Input& in) { in.setKey(engine::Key::Backspace, true); }); }},
        {"Escape", [this] { frame([](engine::Input& in) { in.setKey(engine::Key::Escape, true); }); }},
        {"pad 6", [this] { frame([](engine::Input& in) { in.setPadButton(6, true); }); }},
        {"Submit", [this] { submit(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The back key and pad cases press without releasing, so their button would still be down
        // when the next case starts.
        runtime.input().reset();
        runtime.time().setTimeScale(0.001f);  // left paused by a level
        startGame("Congratulations");
        EXPECT_EQ(runtime.time().timeScale(), 1);
        frames(2);
        EXPECT_FALSE(runtime.gui().findText("Congratulations! ").empty());
        way.leave();
        // No frame is run in between: each way home has already changed the scene by the end of
        // its own last frame.
        EXPECT_EQ(runtime.activeSceneName(), "Menu");
    }
}

TEST_F(Congratulations, AnOkHeldAsTheScreenOpensDoesNotLeaveIt) {
    frame([](engine::Input& in) { in.setSubmit(true); });
    startGame("Congratulations");
    frames(2);
    frame([](engine::Input& in) { in.setSubmit(false); });
    frames(2);
    EXPECT_EQ(runtime.activeSceneName(), "Congratulations");
    EXPECT_FALSE(runtime.sceneLoadPending());
    // A press that both begins and ends on this screen still works, so the held one was ignored
    // without leaving the button deaf.
    submit();
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
}

TEST_F(Congratulations, ItsButtonShowsTheFocusUntilThePointerIsUsed) {
    startGame("Congratulations");
    frames(2);
    const auto button = [&]() -> const engine::GuiDrawCommand* {
        for (const auto& c : runtime.gui().drawList())
            if (c.kind == engine::DrawKind::Button)
                return &c;
        return nullptr;
    };
    ASSERT_TRUE(button());
    EXPECT_TRUE(button()->focused);
    // A pointer that moves elsewhere takes the mark away, as its own hover shows where it points.
    frame([](engine::Input& in) { in.setPointer({960, 100}); });
    frame();
    EXPECT_FALSE(button()->focused);
    // An arrow key is enough to bring the mark back; nothing has to be clicked.
    frame([](engine::Input& in) { in.setKey(engine::Key::Right, true); });
    frame();
    EXPECT_TRUE(button()->focused);
}

// --- win panel ---------------------------------------------------------------------------------------------

class WinPanel : public MenuFixture {
protected:
    // Menu, Level1, Level2 and, unless left out, Congratulations; each level holds a win panel.
    void build(bool withCongratulations = true) {
        // The order gives the build indices that the tests load by: Menu 0, Level1 1, Level2 2,
        // Congratulations 3. Next relies on it as well, going on to the following index.
        runtime.addScene("Menu", [](engine::Scene&) {});
        for (const char* name : {"Level1", "Level2"}) {
            runtime.addScene(name, [](engine::Scene& scene) {
                engine::GameObject& canvas = scene.createObject("Canvas");
                canvas.addComponent<engine::Canvas>();
                engine::GameObject& panel = scene.createObject("WinPanel", &canvas);
                scene.createObject("Points", &panel).addComponent<engine::UiText>().text = "?";
                // The component sits on an object of its own, so it stays awake while the panel it
                // shows is switched off.
                auto& win = scene.createObject("Win").addComponent<game::winpanel>();
                win.WinPanel = panel.ref();
            });
        }
        if (withCongratulations)
            runtime.addScene("Congratulations", [](engine::Scene&) {});
    }
    void loadLevel(int index) {
        runtime.loadSceneNow(index);
        frame();
    }
    game::winpanel& win() { return *find("Win")->getComponent<game::winpanel>(); }
    // Searches the scene's object list by name because find() does not return an object that is
    // switched off, and these tests need the panel just while it is hidden.
    engine::GameObject* panel() {
        for (const auto& o : runtime.activeScene()->objects())
            if (o->name() == "WinPanel")
                return o.get();
        return nullptr;
    }
};

TEST_F(WinPanel, HiddenUntilTheFinishThenShowsThePointsOfTheLevel) {
    build();
    loadLevel(1);
    ASSERT_TRUE(panel());
    EXPECT_FALSE(panel()->activeSelf());
    // build() sets only WinPanel, so the component must have found its points text by itself.
    ASSERT_TRUE(win().Points);

    // The total and the points of the level differ, so a panel showing the total would fail.
    state().score.Points = 7000;
    state().score.PointsInLevel = 321;
    for (int i = 0; i < 3; ++i)
        win().PlayerMovement_OnFinish();  // repeated at every step
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_EQ(win().Points->getComponent<engine::UiText>()->text, "321");
}

TEST_F(WinPanel, ButtonsReplayGoHomeOrGoOn) {
    struct Case {
        int from;
        void (game::winpanel::*button)();
        const char* expected;
    };
    const Case cases[] = {
        {1, &game::winpanel::Rpt, "Level1"},
        {2, &game::winpanel::Rpt, "Level2"},
        {1, &game::winpanel::Home, "Menu"},
        {1, &game::winpanel::Next, "Level2"},
        {2, &game::winpanel::Next, "Congratulations"},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("from Level") + std::to_string(c.from) + " to " + c.expected);
        // Every case loads its own level first, so it does not matter where the one before ended.
        loadLevel(c.from);
        win().PlayerMovement_OnFinish();
        (win().*c.button)();
        frame();
        EXPECT_EQ(runtime.activeSceneName(), c.expected);
        // Only the level scenes of build() hold a win panel; in the other two panel() would be
        // null.
        if (std::string(c.expected).starts_with("Level")) {
            frame();
            EXPECT_FALSE(panel()->activeSelf());  // a fresh start of the scene: hidden again
        }
    }
}

// The game's own win panel, reached by finishing a short Level1.
class GameWinPanel : public MenuFixture {
protected:
    // Plays a short map in place of Level1's own until the panel is up, then waits until OK is
    // accepted.
    void finishLevelOne() {
        options.mapOverrides[1] = "1,0,0,0,0,0,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0-\n";
        writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
        runtime.input().reset();
        startGame("Level1");
        // At most 1800 frames, 30 seconds of play, so that a level which never finishes fails the
        // test and does not hang it.
        for (int i = 0; i < 60 * 30; ++i) {
            frame();
            if (engine::GameObject* panel = find("WinPanel"); panel && panel->activeInHierarchy())
                break;
        }
        ASSERT_TRUE(find("WinPanel") && find("WinPanel")->activeInHierarchy()) << "Level1 was not finished";
        // OK answers once the panel has been up for a moment.
        frames(int(game::SubmitGuard::kArmSeconds * 60) + 2);
    }
};

TEST_F(GameWinPanel, OpensWithTheFocusOnNextAndWorksByRemote) {
    // The scenes show the order of the row: repeat, home, next. From Next one push left is home
    // and two are repeat, while one push right wraps round to repeat.
    const struct Case {
        const char* name;
        std::function<void()> act;
        const char* scene;
    } cases[] = {
        {"OK", [this] { submit(); }, "Level2"},
        {"left, OK",
         [this] {
             push(-1, 0);
             submit();
         },
         "Menu"},
        {"left, left, OK",
         [this] {
             push(-1, 0);
             push(-1, 0);
             submit();
         },
         "Level1"},
        {"right wraps, OK",
         [this] {
             push(1, 0);
             submit();
         },
         "Level1"},
        {"Backspace", [this] { keyTap(engine::Key::Backspace); }, "Menu"},
        {"Escape", [this] { keyTap(engine::Key::Escape); }, "Menu"},
        {"pad 6", [this] { padTap(6); }, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finishLevelOne();
        EXPECT_EQ(highlighted("WinPanel"), "NextButton");
        EXPECT_EQ(drawnButtons(true), std::vector<std::string>{"NextButton"});
        c.act();
        frame();
        EXPECT_EQ(runtime.activeSceneName(), c.scene);
        resetGameState();
    }
}

// Without Congratulations Level2 has the last index, 2, so there is no scene 3 to go on to.
TEST_F(WinPanel, NextAfterTheLastSceneGoesHome) {
    build(false);
    loadLevel(2);
    win().Next();
    frame();
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
}

TEST_F(WinPanel, LeavingTheSceneUnsubscribes) {
    build();
    loadLevel(1);
    // The game state outlives the scene, so a handler left behind would call into a component that
    // is gone. The count is back at 0 right after the load, with no frame needed.
    EXPECT_EQ(state().playerMovement.OnFinish.size(), 1u);
    runtime.loadSceneNow(0);
    EXPECT_EQ(state().playerMovement.OnFinish.size(), 0u);
}

}  // namespace
}  // namespace menutest
