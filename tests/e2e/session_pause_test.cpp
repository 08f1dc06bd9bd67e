// The pause panel and the back keys in every phase of a level, played through the executable by
// scripted keys, a remote and taps, and the win panel that must not be clicked by a key that was
// already down when it opened.
//
// Level1 with a short map of its own: two real seconds of loading banner, the countdown until 8 s,
// then the run; an empty map reaches the finish at about 16 s, one with a pillar in the middle lane
// kills the berry at about 12 s.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/cli_support.h"
#include "tests/support/CaseNames.h"

namespace {

using clitest::field;
using clitest::readFile;
using clitest::writeFile;

const char* const kEmptyMap = "1,0,0,0,0,0,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0\n";
const char* const kPillarMap = "1,0,0,0,0,0,0,0,0,0-\n1,0,6,0,0,6,0,0,6,0-\n1,0,0,0,0,0,0,0,0,0\n";

class LevelSession : public clitest::CliTest {
protected:
    std::string log;

    // Plays Level1 on `map` with `script` for `seconds`, with `extra` options; the report.
    std::string play(const std::string& map, const std::string& script, double seconds,
                     std::vector<std::string> extra = {}) {
        writeFile(dir / "map.txt", map);
        writeFile(dir / "input.txt", script);
        std::vector<std::string> args{"--headless",
                                      "--scene",
                                      "Level1",
                                      "--map",
                                      "1=" + path("map.txt"),
                                      "--input",
                                      path("input.txt"),
                                      "--seconds",
                                      std::to_string(seconds),
                                      "--report",
                                      path("report.json"),
                                      "--log",
                                      path("log.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        const clitest::Result r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        log = readFile(dir / "log.txt");
        return readFile(dir / "report.json");
    }
};

// A key tapped at `at`: down, and up a tenth of a second later.
std::string tap(double at, const std::string& key) {
    return std::to_string(at) + " key down " + key + "\n" + std::to_string(at + 0.1) + " key up " + key +
           "\n";
}

struct BackCase {
    const char* phase;
    std::string map;
    std::string script;  // what comes before the back key
    double backAt;
    const char* scenes;  // scenes_loaded at the end
    friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.phase; }
};

class BackInEveryPhase : public LevelSession, public ::testing::WithParamInterface<BackCase> {};

// On a television only the remote's keys exist, so Back has to answer in every phase: it leaves for
// the menu, except on the pause panel, which it closes.
TEST_P(BackInEveryPhase, TheRemotesBackLeavesForTheMenuOrClosesThePausePanel) {
    const BackCase& c = GetParam();
    const std::string report =
        play(c.map, c.script + tap(c.backAt, "Escape"), c.backAt + 1.0, {"--tv", "--screen", "1920x1080"});
    EXPECT_EQ(field(report, "scenes_loaded"), c.scenes) << c.phase;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, BackInEveryPhase,
    ::testing::Values(BackCase{"loading banner", kEmptyMap, "", 1.0, R"(["Level1", "Menu"])"},
                      BackCase{"first countdown", kEmptyMap, "", 4.0, R"(["Level1", "Menu"])"},
                      BackCase{"running", kEmptyMap, "", 9.0, R"(["Level1", "Menu"])"},
                      BackCase{"paused", kEmptyMap, tap(9.0, "Pause"), 10.0, R"(["Level1"])"},
                      BackCase{"resume countdown", kEmptyMap, tap(9.0, "Pause") + tap(10.0, "Pause"), 11.0,
                               R"(["Level1", "Menu"])"},
                      BackCase{"death camera", kPillarMap, "", 13.5, R"(["Level1", "Menu"])"},
                      BackCase{"loading after a crash", kPillarMap, "", 18.0,
                               R"(["Level1", "Level1", "Menu"])"}),
    testsupport::NameFromPrint());

TEST_F(LevelSession, BackOnThePausePanelResumesThroughTheCountdownAndPlayGoesOn) {
    const std::string report = play(kEmptyMap, tap(9.0, "Pause") + tap(10.0, "Escape"), 25.0, {"--tv"});
    EXPECT_EQ(field(report, "scenes_loaded"), R"(["Level1"])");
    EXPECT_EQ(field(report, "outcome"), "\"finished\"") << "the run went on after the countdown";
    const size_t paused = log.find(" pause\n"), resumed = log.find(" resume: countdown\n");
    ASSERT_NE(paused, std::string::npos);
    ASSERT_NE(resumed, std::string::npos);
    EXPECT_LT(paused, resumed);
}

// How many lines of the log carry `message` whole.
size_t logged(const std::string& log, const std::string& message) {
    const std::string line = " " + message + "\n";
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    return count;
}

struct UpDownCase {
    const char* phase;
    std::string map;
    std::string script;  // the push of Up or Down included
    double until;
    std::vector<std::string> options;
    size_t pauses, resumes;  // logged by the end
    friend void PrintTo(const UpDownCase& c, std::ostream* os) { *os << c.phase; }
};

class UpOrDownPauses : public LevelSession, public ::testing::WithParamInterface<UpDownCase> {};

// A bare remote has arrows, OK and Back only: Up and Down, which steer nothing in a run, pause it. They
// must not pause before the run, after a crash or at the finish, nor resume a pause or restart its
// countdown; a keyboard keeps P and a pad its start button, so only a television's arrow keys do it.
TEST_P(UpOrDownPauses, OnlyWhileRunningOnATelevision) {
    const UpDownCase& c = GetParam();
    play(c.map, c.script, c.until, c.options);
    EXPECT_EQ(logged(log, "pause"), c.pauses) << c.phase;
    EXPECT_EQ(logged(log, "resume: countdown"), c.resumes) << c.phase;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, UpOrDownPauses,
    ::testing::Values(UpDownCase{"running with Up", kEmptyMap, tap(9.0, "Up"), 10.0, {"--tv"}, 1, 0},
                      UpDownCase{"running with Down", kEmptyMap, tap(9.0, "Down"), 10.0, {"--tv"}, 1, 0},
                      UpDownCase{"loading banner", kEmptyMap, tap(1.0, "Up"), 2.0, {"--tv"}, 0, 0},
                      UpDownCase{"first countdown", kEmptyMap, tap(4.0, "Down"), 5.0, {"--tv"}, 0, 0},
                      UpDownCase{
                          "paused", kEmptyMap, tap(9.0, "Pause") + tap(10.0, "Up"), 11.0, {"--tv"}, 1, 0},
                      UpDownCase{"resume countdown",
                                 kEmptyMap,
                                 tap(9.0, "Pause") + tap(10.0, "Pause") + tap(11.0, "Up"),
                                 12.0,
                                 {"--tv"},
                                 1,
                                 1},
                      UpDownCase{"death camera", kPillarMap, tap(13.5, "Up"), 14.5, {"--tv"}, 0, 0},
                      UpDownCase{"win panel", kEmptyMap, tap(16.6, "Down"), 17.5, {"--tv"}, 0, 0},
                      UpDownCase{"keyboard in a window", kEmptyMap, tap(9.0, "Up"), 10.0, {}, 0, 0},
                      UpDownCase{"pad stick on a television",
                                 kEmptyMap,
                                 "9.0 axis Vertical 1\n9.1 axis Vertical 0\n",
                                 10.0,
                                 {"--tv"},
                                 0,
                                 0}),
    testsupport::NameFromPrint());

// The held arrow that opened the panel does not move its focus: OK resumes, and the run goes on.
TEST_F(LevelSession, AnArrowOpensThePausePanelOnResume) {
    const std::string report = play(kEmptyMap, tap(9.0, "Up") + tap(10.0, "Return"), 25.0, {"--tv"});
    EXPECT_EQ(field(report, "scenes_loaded"), R"(["Level1"])");
    EXPECT_EQ(field(report, "outcome"), "\"finished\"");
    EXPECT_EQ(logged(log, "resume: countdown"), 1u);
}

// After a crash the pause still holds the restart back, but resuming runs no countdown: the restart
// would cut it short, its numbers drawn over the crash message.
TEST_F(LevelSession, ResumingAfterACrashGoesStraightOnToTheRestart) {
    const std::string script = tap(12.5, "Pause") + tap(13.5, "Pause");
    const std::string resumed = play(kPillarMap, script, 14.0);
    EXPECT_EQ(field(resumed, "outcome"), "\"dead\"");
    EXPECT_EQ(field(resumed, "time_scale"), "1");
    EXPECT_EQ(logged(log, "resume: dead"), 1u) << log;
    EXPECT_EQ(logged(log, "resume: countdown"), 0u) << log;
    EXPECT_EQ(field(play(kPillarMap, script, 19.0), "scenes_loaded"), R"(["Level1", "Level1"])");
}

struct PanelCase {
    const char* how;
    std::string script;  // after the pause at 9 s
    std::vector<std::string> options;
    const char* scenes;
    const char* timeScale;  // at the end, 11.5 s
    friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.how; }
};

class PausePanelChoice : public LevelSession, public ::testing::WithParamInterface<PanelCase> {};

// RESUME has the focus: OK resumes (the countdown runs at time scale 1); one push of an arrow moves
// the focus to MENU. The mouse and a tap reach both buttons wherever the focus is.
TEST_P(PausePanelChoice, EachWayOfWorkingThePanelReachesItsButtons) {
    const PanelCase& c = GetParam();
    const std::string report = play(kEmptyMap, tap(9.0, "Pause") + c.script, 11.5, c.options);
    EXPECT_EQ(field(report, "scenes_loaded"), c.scenes) << c.how;
    if (std::string(c.scenes) == R"(["Level1"])") {
        EXPECT_EQ(field(report, "time_scale"), c.timeScale) << c.how;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PausePanelChoice,
    ::testing::Values(PanelCase{"remote OK", tap(10.0, "Return"), {"--tv"}, R"(["Level1"])", "1"},
                      PanelCase{"remote down then OK",
                                tap(10.0, "Down") + tap(10.5, "Return"),
                                {"--tv"},
                                R"(["Level1", "Menu"])",
                                ""},
                      PanelCase{
                          "pad: stick down then A",
                          "10.0 axis Vertical -1\n10.1 axis Vertical 0\n10.5 submit down\n10.6 submit up\n",
                          {"--tv"},
                          R"(["Level1", "Menu"])",
                          ""},
                      PanelCase{"arrow there and back, then OK",
                                tap(10.0, "Down") + tap(10.3, "Up") + tap(10.6, "Return"),
                                {},
                                R"(["Level1"])",
                                "1"},
                      PanelCase{"mouse on RESUME", "10.0 click 960 525\n", {}, R"(["Level1"])", "1"},
                      PanelCase{"mouse on MENU", "10.0 click 960 695\n", {}, R"(["Level1", "Menu"])", ""},
                      PanelCase{"tap on MENU at 1280x720",
                                "10.0 touch began 1 640 257\n10.05 touch ended 1 640 257\n",
                                {"--screen", "1280x720"},
                                R"(["Level1", "Menu"])",
                                ""},
                      PanelCase{"nothing pressed", "", {"--tv"}, R"(["Level1"])", "0.001"}),
    testsupport::NameFromPrint());

struct HudPressCase {
    const char* how;
    std::string script;
    const char* timeScale;
    const char* volume;
    friend void PrintTo(const HudPressCase& c, std::ostream* os) { *os << c.how; }
};

class HudButtonPress : public LevelSession, public ::testing::WithParamInterface<HudPressCase> {};

// The corner's buttons in a session that draws nothing: a press held over many frames clicks the
// button it began on when it is released there, and a press that slides to another button clicks
// neither. Pause at (1854, 84), mute at (1594, 84) on the 1920 x 1080 screen.
TEST_P(HudButtonPress, APressHeldOverFramesClicksWhereItBeganAndEnds) {
    const HudPressCase& c = GetParam();
    const std::string report = play(kEmptyMap, c.script, 11.0);
    EXPECT_EQ(field(report, "time_scale"), c.timeScale) << c.how;
    EXPECT_EQ(field(report, "volume"), c.volume) << c.how;
}

INSTANTIATE_TEST_SUITE_P(
    Held, HudButtonPress,
    ::testing::Values(
        HudPressCase{"on pause", "9 pointer move 1854 84\n9 pointer down\n9.3 pointer up\n", "0.001", "1"},
        HudPressCase{"on mute", "9 pointer move 1594 84\n9 pointer down\n9.3 pointer up\n", "1", "0"},
        HudPressCase{"from pause to mute",
                     "9 pointer move 1854 84\n9 pointer down\n9.1 pointer move 1594 84\n9.3 pointer up\n",
                     "1", "1"},
        HudPressCase{"from mute to pause",
                     "9 pointer move 1594 84\n9 pointer down\n9.1 pointer move 1854 84\n9.3 pointer up\n",
                     "1", "1"}),
    testsupport::NameFromPrint());

// OK acts on its release. A press that began before a panel opened, or in its first moment, must
// not click it: the shot that was fired as the panel appeared is not a choice.
TEST_F(LevelSession, AnOkHeldAsThePausePanelOpensDoesNotClickIt) {
    const std::string report = play(kEmptyMap,
                                    "8.9 submit down\n" + tap(9.0, "Pause") +
                                        "9.2 submit up\n"
                                        "9.25 submit down\n"
                                        "9.35 submit up\n",
                                    10.0, {"--tv"});
    EXPECT_EQ(field(report, "time_scale"), "0.001") << "still paused";
    EXPECT_EQ(log.find("resume: countdown"), std::string::npos);
}

TEST_F(LevelSession, TheShotThatCrossesTheFinishDoesNotSkipTheWinPanel) {
    // The finish comes at about 15.95 s; the shot key is let go 0.08 s later.
    const std::string report = play(kEmptyMap,
                                    "15.8 submit down\n"
                                    "16.03 submit up\n",
                                    17.0, {"--tv"});
    EXPECT_EQ(field(report, "outcome"), "\"finished\"");
    EXPECT_EQ(field(report, "scenes_loaded"), R"(["Level1"])") << "the win panel is still up";
}

TEST_F(LevelSession, TheWinPanelOpensOnNextAndOkTakesThePlayerOn) {
    const std::string report = play(kEmptyMap,
                                    "15.8 submit down\n"
                                    "16.03 submit up\n" +
                                        tap(16.6, "Return"),
                                    17.5, {"--tv"});
    EXPECT_EQ(field(report, "scenes_loaded"), R"(["Level1", "Level2"])");
}

}  // namespace
