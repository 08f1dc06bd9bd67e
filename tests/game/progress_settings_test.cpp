// The player's settings file: what it holds, what a hand-edited or broken one gives (the defaults,
// line by line), and that reading and saving it touches no other file.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/progress/Settings.h"
#include "tests/support/Files.h"

namespace {

using game::Settings;
using game::TouchControls;

TEST(SettingsFile, SavedSettingsLoadAsTheyWereAndTouchNothingElse) {
    testsupport::TempDir temp{"tb-settings"};
    engine::Platform platform;
    platform.setDataDirectory(temp.string());
    // Deliberately not a valid score file: had the settings code loaded it as one, it would have
    // been moved aside or rewritten.
    testsupport::writeFile(temp / "score.xml", "not even xml");
    EXPECT_EQ(game::loadSettings(platform), Settings{});
    EXPECT_FALSE(std::filesystem::exists(temp / "settings.txt"))
        << "a player who changed nothing has no file";

    Settings chosen;
    chosen.musicVolume = 40;
    chosen.effectsVolume = 0;
    chosen.vibration = false;
    chosen.controls = TouchControls::Swipes;
    chosen.reducedMotion = true;
    chosen.ghosts = false;
    game::saveSettings(platform, chosen);
    // The exact text fixes the order of the lines and the words for the values, on and off for the
    // switches, which the parser has to accept again.
    EXPECT_EQ(testsupport::readFile(temp / "settings.txt"),
              "music 40\neffects 0\nvibration off\ncontrols swipes\nreduced-motion on\nghosts off\n");
    EXPECT_EQ(game::loadSettings(platform), chosen);
    EXPECT_EQ(testsupport::readFile(temp / "score.xml"), "not even xml");
}

TEST(SettingsFile, EachLineThatDoesNotReadKeepsItsDefault) {
    const struct {
        const char* text;
        Settings expected;
        bool problem;
    } rows[] = {
        {"", {}, false},
        {"# a comment\n\n  music 60  \r\n", {60}, false},
        {"music 101\neffects -1\nvibration maybe\ncontrols joystick\nreduced-motion 1\n", {}, true},
        {"music sixty\neffects 20\n", {100, 20}, true},
        {"volume 50\n", {}, true},
        {"music\n", {}, true},
        {"music 99999999999999999999\n", {}, true},
        {"\xff\xfe\x00garbage\x01\n", {}, true},
        {"controls swipes", {100, 100, true, TouchControls::Swipes}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // New for each row, since an empty string is what tells that nothing was wrong.
        std::string problems;
        EXPECT_EQ(game::parseSettings(row.text, &problems), row.expected);
        EXPECT_EQ(!problems.empty(), row.problem) << problems;
    }
}

TEST(SettingsFile, AFileWithNoSettingInItIsMovedAsideAndTheDefaultsPlay) {
    testsupport::TempDir temp{"tb-settings"};
    // Not one line here is a setting, so the whole file is taken for something else and kept under
    // another name, unlike a file with single bad lines.
    testsupport::writeFile(temp / "settings.txt", "<?xml version=\"1.0\"?>\n<ScoreXml/>\n");
    testsupport::writeFile(temp / "score.xml", "kept");
    engine::Platform platform;
    platform.setDataDirectory(temp.string());
    engine::ScopedLogCapture log;
    EXPECT_EQ(game::loadSettings(platform), Settings{});
    EXPECT_FALSE(std::filesystem::exists(temp / "settings.txt"));
    EXPECT_EQ(testsupport::readFile(temp / "settings.txt.unreadable-1"),
              "<?xml version=\"1.0\"?>\n<ScoreXml/>\n");
    EXPECT_EQ(testsupport::readFile(temp / "score.xml"), "kept");
    // The next change is saved as from a missing file.
    Settings quiet;
    quiet.musicVolume = 0;
    game::saveSettings(platform, quiet);
    EXPECT_EQ(game::loadSettings(platform), quiet);

    // Something that is no file in its place: the defaults, and the folder is left alone.
    testsupport::TempDir other{"tb-settings"};
    // A directory holds the name of the settings file, so there is nothing to read and nothing may
    // be renamed.
    std::filesystem::create_directory(other / "settings.txt");
    engine::Platform second;
    second.setDataDirectory(other.string());
    EXPECT_EQ(game::loadSettings(second), Settings{});
    EXPECT_TRUE(std::filesystem::is_directory(other / "settings.txt"));
}

TEST(SettingsFile, VolumesStepDownAndWrapAndApplyToTheAudio) {
    // Steps are 20 apart and go down, with 0 wrapping to 100. From 90 the next value is the
    // nearest multiple of 20 below it, 80, and not 70.
    EXPECT_EQ(Settings::nextVolume(100), 80);
    EXPECT_EQ(Settings::nextVolume(20), 0);
    EXPECT_EQ(Settings::nextVolume(0), 100);
    EXPECT_EQ(Settings::nextVolume(90), 80);  // a hand-edited value joins the steps

    engine::Runtime runtime;
    Settings settings;
    settings.musicVolume = 50;
    settings.effectsVolume = 20;
    settings.vibration = false;
    game::applySettings(runtime, settings);
    // Percentages become factors: 50 scales the built-in music level by 0.5, while 20 gives the
    // effects a gain of 0.2 directly.
    EXPECT_FLOAT_EQ(runtime.audio().musicVolume(), engine::Audio::kMusicLevel * 0.5f);
    EXPECT_FLOAT_EQ(runtime.audio().effectsGain(), 0.2f);
    // With vibration off the request must not be counted, so the total stays 0.
    runtime.platform().vibrate(50);
    EXPECT_EQ(runtime.platform().vibrations(), 0);
    // The mute still silences everything under the player's levels.
    runtime.audio().setListenerVolume(0);
    EXPECT_FLOAT_EQ(runtime.audio().musicVolume(), 0);
}

}  // namespace
