// The main menu: what a first start leaves on disk, how saved progress comes in, the new game and the
// exit with its fade.

#include "menus_fixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "game/menus/Fader.h"
#include "game/menus/MenuBackdrop.h"
#include "game/menus/Pravidla.h"

namespace menutest {
namespace {

class MainMenu : public MenuFixture {
protected:
    game::Fader& fader() { return *find("MainMenu")->getComponent<game::Fader>(); }
};

TEST_F(MainMenu, FirstStartCreatesBothFilesWithLevelOneAndZeros) {
    startGame();
    frame();
    EXPECT_EQ(readFile(file("levels.jv")), "1");
    EXPECT_EQ(readFile(file("score.xml")), scoreXml(0, 0, 0, 0));
    EXPECT_EQ(state().levels.MaxAllowLevel(), 1);
    EXPECT_EQ(runtime.platform().sleepTimeout(), engine::Platform::kSleepNever);
}

TEST_F(MainMenu, SavedProgressComesIntoScoreWithoutEvents) {
    writeFile(file("score.xml"), scoreXml(12345, 1, 0, 2));
    writeFile(file("levels.jv"), "7");
    int raised = 0;
    state().score.subscribeOnScoreChanged(this, [&](int, int) { ++raised; });
    startGame();
    frame();
    EXPECT_EQ(state().score.Points, 12345);
    EXPECT_EQ(state().score.ScoreMultiplerIndex, 1);
    EXPECT_EQ(state().score.EnergyMultiplerIndex, 0);
    EXPECT_EQ(state().score.ShootSpeedIndex, 2);
    EXPECT_EQ(state().levels.MaxAllowLevel(), 7);
    EXPECT_EQ(raised, 0);
}

TEST_F(MainMenu, BrokenScoreFileKeepsScoreAndIsMovedAside) {
    const std::string broken = "<ScoreXml><Score>abc</Score></ScoreXml>";
    writeFile(file("score.xml"), broken);
    state().score.Points = 42;
    startGame();
    frame();
    EXPECT_EQ(state().score.Points, 42);
    EXPECT_EQ(readFile(file("score.xml.unreadable-1")), broken);
    EXPECT_EQ(readFile(file("score.xml")), scoreXml(42, 0, 0, 0));
}

TEST_F(MainMenu, NewGameAlwaysStartsLevelOne) {
    writeFile(file("levels.jv"), "9");
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));  // no rules screen in the way
    startGame();
    frame();
    press("NewGameButton");
    frame();
    EXPECT_EQ(runtime.activeSceneName(), "Level1");
}

TEST_F(MainMenu, ExitFadesOutThenQuitsTwoSecondsAfterTheFirstPress) {
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    startGame();
    seconds(1.5);  // the scene's own fade-in is over
    ASSERT_EQ(fader().alphaFadeValue, 0);

    press("ExitButton");
    seconds(0.5);
    EXPECT_NEAR(fader().alphaFadeValue, 0.5f, 0.05f);
    EXPECT_FALSE(runtime.platform().quitRequested());

    // A second press restarts the fade but not the clock of the first.
    press("ExitButton");
    EXPECT_LT(fader().alphaFadeValue, 0.1f);
    seconds(1.3);
    EXPECT_FALSE(runtime.platform().quitRequested());
    seconds(0.3);
    EXPECT_TRUE(runtime.platform().quitRequested());
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
}

TEST_F(MainMenu, BackOnTheMainPanelLeavesTheGameThroughTheExitFade) {
    // A television's Back at the root of an app leaves it; the menu is not loaded again.
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    const std::function<void()> backs[] = {[&] { keyTap(engine::Key::Backspace); },
                                           [&] { keyTap(engine::Key::Escape); }, [&] { padTap(6); }};
    bool first = true;
    for (const auto& back : backs) {
        startGame();
        seconds(1.5);
        back();
        seconds(1);
        EXPECT_GT(fader().alphaFadeValue, 0.8f);
        // The platform's quit, once asked for, stays asked for: the first case shows its timing.
        if (first) {
            EXPECT_FALSE(runtime.platform().quitRequested());
        }
        seconds(1.1);
        EXPECT_TRUE(runtime.platform().quitRequested());
        EXPECT_FALSE(runtime.sceneLoadPending());
        first = false;
    }
    EXPECT_EQ(runtime.scenesLoaded().size(), 3u);  // the three starts of the test, no reload
}

TEST_F(MainMenu, OneSubmitReopensASubPanelWithoutClickingInIt) {
    // Points enough for any purchase, so a stray click in the shop would show.
    writeFile(file("levels.jv"), "15");
    writeFile(file("score.xml"), scoreXml(20000, 0, 0, 0));
    startGame();
    frames(2);
    const auto selectOnMain = [&](const std::string& name) {
        for (int i = 0; i < 4 && highlighted("MainPanel") != name; ++i)
            push(1, 0);
        ASSERT_EQ(highlighted("MainPanel"), name);
    };
    for (const auto& [button, panel] :
         {std::pair{"LevelsButton", "LevelsPanel"}, std::pair{"ShopButton", "ShopPanel"},
          std::pair{"SettingsButton", "SettingsPanel"}}) {
        // The first opening, and a second one after going back: the panel is awake by then.
        for (int round = 0; round < 2; ++round) {
            selectOnMain(button);
            submit();
            frames(2);
            EXPECT_EQ(runtime.activeSceneName(), "Menu") << button << " round " << round;
            EXPECT_TRUE(find(panel)) << button << " round " << round;
            EXPECT_EQ(state().score.Points, 20000) << button << " round " << round;
            keyTap(engine::Key::Escape);
            frame();
            ASSERT_TRUE(find("MainPanel"));
        }
    }
    EXPECT_EQ(readFile(file("score.xml")), scoreXml(20000, 0, 0, 0));
}

// OK acts on its release, so an OK held while a tap opens a panel would click the panel's focused
// button as it comes up: a press that began before a panel opened never clicks in it.
TEST_F(MainMenu, AnOkHeldWhileATapOpensAPanelDoesNotClickInIt) {
    writeFile(file("levels.jv"), "15");
    writeFile(file("score.xml"), scoreXml(20000, 0, 0, 0));
    startGame();
    frames(2);
    for (const auto& [button, panel] :
         {std::pair{"LevelsButton", "LevelsPanel"}, std::pair{"ShopButton", "ShopPanel"},
          std::pair{"SettingsButton", "SettingsPanel"}, std::pair{"HelpButton", "Rules"}}) {
        SCOPED_TRACE(button);
        frame([](engine::Input& in) { in.setSubmit(true); });
        press(button);
        frames(2);
        frame([](engine::Input& in) { in.setSubmit(false); });
        frames(2);
        EXPECT_EQ(runtime.activeSceneName(), "Menu");
        EXPECT_FALSE(runtime.sceneLoadPending());
        EXPECT_TRUE(find(panel));
        EXPECT_EQ(state().score.Points, 20000);
        EXPECT_FALSE(std::filesystem::exists(file("settings.txt")));
        EXPECT_EQ(find("Rules")->getComponent<game::Pravidla>()->showing(), std::string(panel) == "Rules");
        keyTap(engine::Key::Escape);
        frames(2);
        ASSERT_TRUE(find("MainPanel"));
    }
}

// A phone's player taps: the focus frame, which shows what OK would click, goes with the first touch
// and comes back with the first key, pad button or push of the axes.
TEST_F(MainMenu, ATapHidesTheFocusFrameUntilAKeyOrAPadIsUsed) {
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    startGame();
    frames(2);
    EXPECT_EQ(drawnButtons(true).size(), 1u) << "the main panel opens with its focus shown";
    const struct Way {
        const char* name;
        std::function<void()> use;
    } ways[] = {
        {"an arrow key or a remote", [this] { keyTap(engine::Key::Down); }},
        {"a pad's d-pad or stick", [this] { push(0, -1); }},
        {"a pad button", [this] { padTap(3); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const engine::Vec2 at = middleOf("SettingsButton");
        const engine::Touch finger{1, {at.x, float(runtime.platform().screenHeight()) - at.y}};
        frame([&](engine::Input& in) { in.setTouch(finger); });
        frame([&](engine::Input& in) { in.setTouch({1, finger.position, engine::TouchPhase::Ended}); });
        frames(2);
        ASSERT_TRUE(find("SettingsPanel"));
        EXPECT_NE(highlighted("SettingsPanel"), "") << "the selection is kept, only not drawn";
        EXPECT_EQ(drawnButtons(true), std::vector<std::string>{});
        way.use();
        frame();
        EXPECT_EQ(drawnButtons(true).size(), 1u);
        keyTap(engine::Key::Escape);
        frames(2);
        ASSERT_TRUE(find("MainPanel"));
    }
}

TEST_F(MainMenu, BackKeysLeadFromASubPanelToTheMainPanelWithTheFocusOnItsButton) {
    writeFile(file("levels.jv"), "15");
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    startGame();
    frames(2);
    const std::function<void()> backs[] = {[&] { keyTap(engine::Key::Backspace); },
                                           [&] { keyTap(engine::Key::Escape); }, [&] { padTap(6); }};
    const char* names[] = {"Backspace", "Escape", "pad 6"};
    for (const auto& [button, panel] :
         {std::pair{"LevelsButton", "LevelsPanel"}, std::pair{"ShopButton", "ShopPanel"},
          std::pair{"SettingsButton", "SettingsPanel"}}) {
        for (size_t k = 0; k < std::size(backs); ++k) {
            SCOPED_TRACE(std::string(panel) + ", " + names[k]);
            press(button);
            frames(2);
            ASSERT_TRUE(find(panel));
            backs[k]();
            frames(2);
            EXPECT_TRUE(find("MainPanel"));
            EXPECT_FALSE(find(panel));
            // The menu scene is not loaded again (its fade and the rules screen would come back).
            EXPECT_EQ(runtime.scenesLoaded().size(), 1u);
            EXPECT_FALSE(runtime.sceneLoadPending());
            // Nor does the main panel take the same key as its own back key, the exit's fade.
            EXPECT_EQ(fader().fadeDir, -1);
            EXPECT_EQ(highlighted("MainPanel"), button);
        }
    }
}

TEST_F(MainMenu, SettingsStepOnEachPressAreHeardAtOnceAndKeptForTheNextStart) {
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    startGame();
    frames(2);
    press("SettingsButton");
    frames(2);
    const auto label = [&](const std::string& button) {
        return find(button)->findChild("Label")->getComponent<engine::UiText>()->text;
    };
    EXPECT_EQ(label("MusicButton"), "MUSIC 100 %");
    EXPECT_FALSE(std::filesystem::exists(file("settings.txt")));
    press("MusicButton");
    press("MusicButton");
    for (int i = 0; i < 5; ++i)
        press("EffectsButton");  // 100 down to 0: off
    press("VibrationButton");
    press("ControlsButton");
    press("MotionButton");
    press("GhostsButton");
    EXPECT_EQ(label("MusicButton"), "MUSIC 60 %");
    EXPECT_EQ(label("EffectsButton"), "SOUND EFFECTS OFF");
    EXPECT_EQ(label("VibrationButton"), "VIBRATION OFF");
    EXPECT_EQ(label("ControlsButton"), "TOUCH: SWIPES");
    EXPECT_EQ(label("MotionButton"), "REDUCED MOTION ON");
    EXPECT_EQ(label("GhostsButton"), "BEST RUN GHOST OFF");
    EXPECT_FLOAT_EQ(runtime.audio().musicGain(), 0.6f);
    EXPECT_FLOAT_EQ(runtime.audio().effectsGain(), 0);
    EXPECT_TRUE(runtime.platform().reducedMotion());
    EXPECT_EQ(readFile(file("settings.txt")),
              "music 60\neffects 0\nvibration off\ncontrols swipes\nreduced-motion on\nghosts off\n");
    EXPECT_EQ(readFile(file("score.xml")), scoreXml(900, 0, 0, 0));

    // Switched back on, vibration answers with a buzz of its own.
    const int buzzes = runtime.platform().vibrations();
    press("VibrationButton");
    EXPECT_EQ(runtime.platform().vibrations(), buzzes + 1);

    // A later run of the game finds them: a new session, the audio as a fresh process has it.
    game::GameState::of(runtime).settings = {};
    runtime.audio().setMusicGain(1);
    startGame();
    frames(2);
    EXPECT_FLOAT_EQ(runtime.audio().musicGain(), 0.6f);
    press("SettingsButton");
    frames(2);
    EXPECT_EQ(label("MusicButton"), "MUSIC 60 %");
    EXPECT_EQ(label("ControlsButton"), "TOUCH: SWIPES");
}

TEST_F(MainMenu, ABrokenSettingsFileShowsTheDefaultsAndLosesNothing) {
    writeFile(file("score.xml"), scoreXml(900, 1, 2, 3));
    writeFile(file("levels.jv"), "7");
    writeFile(file("settings.txt"), "music loud\n\x01\x02\xff\ncontrols swipes\n");
    startGame();
    frames(2);
    EXPECT_TRUE(log.contains("does not read"));
    press("SettingsButton");
    frames(2);
    EXPECT_EQ(find("MusicButton")->findChild("Label")->getComponent<engine::UiText>()->text, "MUSIC 100 %");
    // What did read is kept.
    EXPECT_EQ(find("ControlsButton")->findChild("Label")->getComponent<engine::UiText>()->text,
              "TOUCH: SWIPES");
    EXPECT_EQ(state().score.Points, 900);
    EXPECT_EQ(state().levels.MaxAllowLevel(), 7);
    EXPECT_EQ(readFile(file("score.xml")), scoreXml(900, 1, 2, 3));
}

TEST_F(MainMenu, ARemoteReachesTheSettingsAndStepsThem) {
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    startGame();
    frames(2);
    for (int i = 0; i < 8 && highlighted("MainPanel") != "SettingsButton"; ++i)
        push(0, -1);
    ASSERT_EQ(highlighted("MainPanel"), "SettingsButton");
    submit();
    frames(2);
    ASSERT_TRUE(find("SettingsPanel"));
    EXPECT_EQ(highlighted("SettingsPanel"), "MusicButton");
    push(0, -1);
    EXPECT_EQ(highlighted("SettingsPanel"), "EffectsButton");
    submit();
    frames(2);
    EXPECT_FLOAT_EQ(runtime.audio().effectsGain(), 0.8f);
    keyTap(engine::Key::Escape);
    frames(2);
    EXPECT_TRUE(find("MainPanel"));
    EXPECT_EQ(highlighted("MainPanel"), "SettingsButton");
}

// A remote has no touch controls to choose: on a television their row and its hint are left out, and
// the remote walks the rows that remain, round to the first again.
TEST_F(MainMenu, OnATelevisionTheSettingsLeaveOutTheTouchControls) {
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    const struct Case {
        engine::DeviceKind device;
        std::vector<std::string> walk;  // the focus, from the first row, push by push
    } cases[] = {
        {engine::DeviceKind::Phone,
         {"MusicButton", "EffectsButton", "VibrationButton", "ControlsButton", "MotionButton", "GhostsButton",
          "BackButton", "MusicButton"}},
        {engine::DeviceKind::Television,
         {"MusicButton", "EffectsButton", "VibrationButton", "MotionButton", "GhostsButton", "BackButton",
          "MusicButton"}},
    };
    for (const Case& c : cases) {
        const bool television = c.device == engine::DeviceKind::Television;
        SCOPED_TRACE(television ? "television" : "phone");
        runtime.platform().setDevice(c.device);
        startGame();
        frames(2);
        press("SettingsButton");
        frames(2);
        EXPECT_EQ(find("ControlsButton") != nullptr, !television);
        EXPECT_EQ(find("ControlsHint") != nullptr, !television);
        std::vector<std::string> walk{highlighted("SettingsPanel")};
        for (size_t i = 1; i < c.walk.size(); ++i) {
            push(0, -1);
            walk.push_back(highlighted("SettingsPanel"));
        }
        EXPECT_EQ(walk, c.walk);
        resetGameState();
    }
}

TEST_F(MainMenu, TheRoadBehindTheMenuRunsOnWithoutAnEnd) {
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    startGame();
    frames(2);
    auto* backdrop = find("Backdrop")->getComponent<game::MenuBackdrop>();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_FALSE(backdrop->Segments.empty());
    const float start = backdrop->Segments[0]->localPosition().z;
    frames(30);
    EXPECT_LT(backdrop->Segments[0]->localPosition().z, start) << "the road stands still";
    // Minutes later every segment is still within the stretch the camera sees, none two in a place.
    seconds(180);
    const float loop = backdrop->segmentLength * float(backdrop->Segments.size());
    std::vector<float> at;
    for (const auto& segment : backdrop->Segments) {
        const float z = segment->localPosition().z;
        EXPECT_GE(z, backdrop->behind);
        EXPECT_LT(z, backdrop->behind + loop);
        at.push_back(z);
    }
    std::sort(at.begin(), at.end());
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], backdrop->segmentLength, 0.01f);
}

// Past 500 points the rules never show by themselves; HELP brings them back, by a tap, by OK on the
// selected button (which must not close them again) and by a remote, and each way of closing them
// leaves the focus on HELP.
TEST_F(MainMenu, HelpShowsTheRulesToAnyPlayerAndTheFocusComesBackToIt) {
    writeFile(file("score.xml"), scoreXml(900, 0, 0, 0));
    startGame();
    frames(2);
    auto& rules = *find("Rules")->getComponent<game::Pravidla>();
    ASSERT_FALSE(rules.showing()) << "a player with 900 points does not get them by themselves";
    const struct Way {
        const char* name;
        std::function<void()> open, close;
    } ways[] = {
        {"tap, OK", [&] { press("HelpButton"); }, [&] { submit(); }},
        {"OK, Back",
         [&] {
             ASSERT_EQ(highlighted("MainPanel"), "HelpButton");
             submit();
         },
         [&] { keyTap(engine::Key::Escape); }},
        {"OK, close button", [&] { submit(); },
         [&] {
             clickAt({1595, 955});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        frames(2);
        EXPECT_TRUE(rules.showing());
        EXPECT_FALSE(find("MainPanel")) << "the menu sleeps under the rules";
        seconds(0.5);
        way.close();
        frames(2);
        EXPECT_FALSE(rules.showing());
        EXPECT_EQ(highlighted("MainPanel"), "HelpButton");
        EXPECT_EQ(fader().fadeDir, -1) << "the back key that closed the rules did not leave the game";
    }
}

}  // namespace
}  // namespace menutest
