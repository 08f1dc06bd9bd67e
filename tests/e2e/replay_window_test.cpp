// A window session driven by real key presses (xdotool, through the X server's test extension, as a
// keyboard would) is recorded, then replayed headless to the same report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/cli_support.h"
#include "tests/e2e/render_support.h"

namespace {

using namespace render_test;
using testsupport::readFile;

// Only these three directories are searched, not PATH, so a copy of xdotool elsewhere counts as
// absent and the test is skipped.
bool haveXdotool() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (access((std::string(dir) + "/xdotool").c_str(), X_OK) == 0)
            return true;
    return false;
}

using RecordedWindowTest = DisplayTest;

TEST_F(RecordedWindowTest, KeyPressesInTheWindowReplayHeadlessToTheSameReport) {
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh installs it)";
    // Both processes are handed this one log, which the failure messages below print.
    const std::string record = dir_ + "/window.rec", log = dir_ + "/log.txt";
    const std::vector<std::string> env = windowEnvironment(display_->name());
    // Level1's run starts after the two-second banner and the countdown, 8 s in; the keys come
    // before and during it, and the window closes a second later.
    const pid_t game = startProcess({TB_TUMBLEBERRY_EXE, "--scene", "Level1", "--seconds", "10", "--data-dir",
                                     dir_ + "/data", "--record", record, "--report", dir_ + "/window.json"},
                                    env, log);
    ASSERT_GT(game, 0);
    // The chain first waits for the window and focuses it, so its sleeps count from then and not
    // from the game's start: Right at about 7.2 s, Left at 7.8 and 8.2, Space at 8.6. Longer
    // sleeps would run into the close at 10 s.
    const pid_t keys = startProcess({"xdotool",     "search", "--sync", "--name", "Tumbleberry Rush",
                                     "windowfocus", "--sync", "sleep",  "7.2",    "key",
                                     "Right",       "sleep",  "0.6",    "key",    "Left",
                                     "sleep",       "0.4",    "key",    "Left",   "sleep",
                                     "0.4",         "key",    "space"},
                                    env, log);
    ASSERT_GT(keys, 0);
    // A failure here must not end the test, or the game would be left running with nobody waiting
    // for it. The game's own exit is asserted because its report and record are read next.
    EXPECT_EQ(waitProcess(keys, 60).exitCode, 0) << readFile(log);
    ASSERT_EQ(waitProcess(game, 90).exitCode, 0) << readFile(log);

    const std::string window = readFile(dir_ + "/window.json");
    const std::string recorded = readFile(record);
    EXPECT_EQ(clitest::field(window, "headless"), "false");
    // The text searched for begins after the event's time and runs to the end of its line, so the
    // exact moment of a press does not matter. The first press and the last release are looked
    // for.
    EXPECT_NE(recorded.find(" key down Right\n"), std::string::npos) << "no key press reached the window";
    EXPECT_NE(recorded.find(" key up Space\n"), std::string::npos);

    // No --headless is given although a display is on offer: the last check expects a replay to
    // run headless by itself.
    const RunResult replay =
        runGame({"--replay", record, "--data-dir", dir_ + "/replayed", "--report", dir_ + "/replay.json"},
                display_->name(), dir_ + "/replay.log");
    ASSERT_EQ(replay.exitCode, 0) << readFile(dir_ + "/replay.log");
    const std::string replayed = readFile(dir_ + "/replay.json");
    // The reports are compared field by field because they cannot match as a whole: the headless
    // flag differs, and so does the data directory.
    for (const char* key : {"scene", "outcome", "points", "points_in_level", "energy", "position",
                            "player_position", "lane", "real_time", "game_time", "frames", "fixed_steps",
                            "scenes_loaded", "deaths", "shots", "stopped_by", "screen", "sounds_played"})
        EXPECT_EQ(clitest::field(replayed, key), clitest::field(window, key)) << key;
    EXPECT_EQ(clitest::field(replayed, "headless"), "true");
}

}  // namespace
