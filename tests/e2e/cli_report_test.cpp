// Whole headless runs of the game through the command line, read back through the report and the
// log: the report's fields, each stop condition, and that the same script and seed repeat exactly.

#include <gtest/gtest.h>

#include <algorithm>

#include <regex>
#include <string>

#include "cli_support.h"

namespace {

using clitest::CliTest;
using clitest::field;
using clitest::number;

// Ten cells with only oxygen in the middle lane, where the character starts: nothing to dodge, and
// the energy never runs out.
const std::string kEasyMap = [] {
    std::string map;
    for (int i = 0; i < 10; ++i)
        map += "3,0,0,0,0,2,0,0,0,0-\n";
    return map;
}();
// Pillars across every lane in the third cell: whatever is done, the character dies there.
const std::string kWallMap =
    "3,0,0,0,0,0,0,0,0,0-3,0,0,0,0,0,0,0,0,0-3,6,6,6,0,0,0,0,0,0-3,0,0,0,0,0,0,0,0,0-";

TEST_F(CliTest, ReportHoldsEveryFieldOfTheContract) {
    const clitest::Result r = run({"--headless", "--scene", "Level1", "--seconds", "5", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* key :
         {"scene", "build_index", "outcome", "points", "points_in_level", "energy", "position",
          "player_position", "cell_count", "lane", "real_time", "game_time", "frames", "fixed_steps",
          "scenes_loaded", "deaths", "shots", "time_scale", "volume"})
        EXPECT_NE(field(r.out, key), "<missing>") << key;
    EXPECT_EQ(field(r.out, "scene"), "\"Level1\"");
    EXPECT_EQ(field(r.out, "build_index"), "1");
    // Still loading and counting down after five seconds, nothing has happened yet.
    EXPECT_EQ(field(r.out, "outcome"), "\"running\"");
    EXPECT_EQ(field(r.out, "real_time"), "5");
    EXPECT_EQ(field(r.out, "frames"), "300");
    EXPECT_NEAR(number(r.out, "fixed_steps"), 250, 1);
    EXPECT_EQ(field(r.out, "scenes_loaded"), "[\"Level1\"]");
    EXPECT_EQ(field(r.out, "deaths"), "0");
    EXPECT_EQ(field(r.out, "lane"), "1");
    EXPECT_EQ(field(r.out, "energy"), "11");
}

TEST_F(CliTest, MenuHasNoLevelFieldsAndOptionsShapeTheDevice) {
    const clitest::Result r = run(
        {"--headless", "--seconds", "0.5", "--fps", "30", "--tv", "--screen", "800x600", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(field(r.out, "scene"), "\"Menu\"");
    EXPECT_EQ(field(r.out, "lane"), "null");
    EXPECT_EQ(field(r.out, "player_position"), "null");
    EXPECT_EQ(field(r.out, "frames"), "15");
    EXPECT_EQ(field(r.out, "device"), "\"television\"");
    EXPECT_EQ(field(r.out, "screen"), "\"800x600\"");
    // Nothing covers a screen unless told: the field is left out, and every report stays as it was.
    EXPECT_EQ(r.out.find("safe_insets"), std::string::npos);

    const clitest::Result covered =
        run({"--headless", "--seconds", "0.2", "--safe-insets", "96,0,132,24", "--report", "-"});
    ASSERT_EQ(covered.exitCode, 0) << covered.err;
    EXPECT_NE(covered.out.find("\"safe_insets\": \"96,0,132,24\""), std::string::npos) << covered.out;
}

TEST_F(CliTest, UntilFinishStopsAtTheFinishOfAMapGivenOnTheCommandLine) {
    clitest::writeFile(dir / "short.txt", kEasyMap);
    const clitest::Result r = run({"--headless", "--scene", "Level2", "--map", "2=" + path("short.txt"),
                                   "--autoplay", "--until", "finish", "--report", path("report.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    const std::string report = clitest::readFile(dir / "report.json");
    EXPECT_EQ(field(report, "outcome"), "\"finished\"");
    EXPECT_EQ(field(report, "stopped_by"), "\"finish\"");
    EXPECT_EQ(field(report, "cell_count"), "10");
    EXPECT_GE(number(report, "player_position"), 10.98 - 1e-3);
    EXPECT_EQ(field(report, "position"), "100");
    // The finish unlocked the next level in the data directory.
    EXPECT_EQ(clitest::readFile(dir / "data" / "levels.jv"), "3");
}

TEST_F(CliTest, UntilDeadAndUntilSceneStopAtTheDeathAndAtTheReload) {
    clitest::writeFile(dir / "wall.txt", kWallMap);
    const std::string map = "1=" + path("wall.txt");
    const clitest::Result dead =
        run({"--headless", "--scene", "Level1", "--map", map, "--until", "dead", "--report", "-"});
    ASSERT_EQ(dead.exitCode, 0) << dead.err;
    EXPECT_EQ(field(dead.out, "outcome"), "\"dead\"");
    EXPECT_EQ(field(dead.out, "deaths"), "1");
    EXPECT_LT(number(dead.out, "player_position"), 3.5);

    // Five seconds of game time after the death the level loads again.
    const clitest::Result reload =
        run({"--headless", "--scene", "Level1", "--map", map, "--until", "scene", "--report", "-"});
    ASSERT_EQ(reload.exitCode, 0) << reload.err;
    EXPECT_EQ(field(reload.out, "stopped_by"), "\"scene\"");
    EXPECT_EQ(field(reload.out, "scenes_loaded"), "[\"Level1\", \"Level1\"]");
    EXPECT_EQ(field(reload.out, "deaths"), "1");
    EXPECT_EQ(field(reload.out, "outcome"), "\"running\"");
    EXPECT_NEAR(number(reload.out, "game_time") - number(dead.out, "game_time"), 5, 0.1);
}

TEST_F(CliTest, ShotsAndDeathsAddUpAcrossLevelRestarts) {
    // Two shots before the wall (death at about 14 s), one more after the reload's countdown (27 s).
    clitest::writeFile(dir / "wall.txt", kWallMap);
    clitest::writeFile(dir / "input.txt",
                       "9 key down Space\n9.05 key up Space\n10 key down Space\n10.05 key up Space\n"
                       "28 key down Space\n28.05 key up Space\n");
    const clitest::Result r = run({"--headless", "--scene", "Level1", "--map", "1=" + path("wall.txt"),
                                   "--input", path("input.txt"), "--seconds", "30", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(field(r.out, "scenes_loaded"), "[\"Level1\", \"Level1\"]");
    EXPECT_EQ(field(r.out, "deaths"), "1");
    EXPECT_EQ(field(r.out, "shots"), "3");
    EXPECT_EQ(field(r.out, "outcome"), "\"running\"");
}

TEST_F(CliTest, SameScriptAndSeedGiveTheSameReport) {
    // A lane change and two shots by hand (a key and a tap in the shoot zone) once the countdown is
    // over, with the built-in player on top: both feed the same loop.
    clitest::writeFile(dir / "input.txt",
                       "12 key down Right\n12.1 key up Right\n13 key down Space\n13.05 key up Space\n"
                       "14 touch began 1 1500 500\n14.05 touch ended 1 1500 500\n");
    auto once = [&](const std::string& name) {
        const clitest::Result r =
            run({"--headless", "--data-dir", path(name), "--scene", "Level4", "--input", path("input.txt"),
                 "--autoplay", "--seed", "7", "--seconds", "40", "--report", "-"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The data directory is the one field that is meant to differ.
        return std::regex_replace(r.out, std::regex("\"data_dir\": [^\n]*"), "");
    };
    const std::string first = once("a");
    EXPECT_EQ(field(first, "frames"), "2400");
    EXPECT_EQ(field(first, "shots"), "2");
    EXPECT_EQ(first, once("b"));
}

TEST_F(CliTest, WithoutADisplayTheBuiltInPlayerPlaysLevelOneAndReports) {
    // What `make play` does on a machine without a screen: no option, yet a finished level 1.
    const clitest::Result r =
        run({}, {"SDL_VIDEODRIVER=no-such-video-driver", "DISPLAY=", "WAYLAND_DISPLAY="});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("playing Level1 headless with the built-in player"), std::string::npos) << r.err;
    EXPECT_EQ(field(r.out, "scene"), "\"Level1\"");
    EXPECT_EQ(field(r.out, "headless"), "true");
    EXPECT_EQ(field(r.out, "outcome"), "\"finished\"");
    EXPECT_EQ(field(r.out, "deaths"), "0");
}

TEST_F(CliTest, WithNoDisplaySetTheGameFallsBackWithOneLineInsteadOfAnInvisibleWindow) {
    // No display and no driver asked for: SDL would settle on its offscreen driver and play on in a
    // window nobody can see.
#ifndef TB_HAVE_WINDOW
    GTEST_SKIP() << "this game was built without its window (TB_BUILD_WINDOW=OFF)";
#endif
    const clitest::Result r =
        run({"--seconds", "1", "--report", "-"}, {"SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY="});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(field(r.out, "headless"), "true");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("no window (no display"), std::string::npos) << r.err;
}

TEST_F(CliTest, LogWritesRealAndGameTimeBeforeEachEntry) {
    const clitest::Result r =
        run({"--headless", "--scene", "Level1", "--seconds", "3", "--log", path("log.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = clitest::readFile(dir / "log.txt");
    EXPECT_NE(log.find("load scene Level1"), std::string::npos);
    std::istringstream lines(log);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d+\.\d{3} \d+\.\d{3} .*)"))) << line;
        ++count;
    }
    EXPECT_GT(count, 2);
}

}  // namespace
