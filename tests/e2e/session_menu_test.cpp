// Whole sessions through the executable: the menus played by scripted taps and by a remote, a level
// played by the built-in player, and the progress files they leave behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/ScoreXml.h"

namespace {

namespace fs = std::filesystem;

using testsupport::readFile;
using testsupport::scoreXml;
using testsupport::writeFile;

// The value of a field of the flat JSON report, as written ("" when absent).
std::string field(const std::string& report, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const size_t at = report.find(key);
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size();
    size_t to = from;
    if (report[from] == '[')
        to = report.find(']', from) + 1;
    else
        to = report.find_first_of(",\n}", from);
    return report.substr(from, to - from);
}

class MenuSession : public ::testing::Test {
protected:
    testsupport::TempDir temp{"tb-session"};
    fs::path dir = temp.path();
    fs::path data = dir / "data";

    void SetUp() override { fs::create_directories(data); }

    // Runs the game headless on `script`; the report's text, or "" when the run failed.
    std::string run(const std::string& script, const std::string& extra) {
        writeFile(dir / "input.txt", script);
        const std::string command = std::string("'") + TB_TUMBLEBERRY_EXE + "' --headless --input '" +
                                    (dir / "input.txt").string() + "' --data-dir '" + data.string() +
                                    "' --report '" + (dir / "report.json").string() + "' --log '" +
                                    (dir / "log.txt").string() + "' " + extra + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << command;
        return readFile(dir / "report.json");
    }
};

TEST_F(MenuSession, MenuToLevelOneAndOnThenHomeToTheShop) {
    // Points enough for one purchase, and no rules screen in the way.
    writeFile(data / "score.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ScoreXml><Score>6000</Score></ScoreXml>");
    const std::string report =
        run("# the level select, then Level1, played by the built-in player to its finish (about 61 s)\n"
            "0.5 press LevelsButton\n"
            "1.0 press LevelButton1\n"
            "# the win panel: on to the next level\n"
            "66 press NextButton\n"
            "# back to the menu once the run of Level2 has begun\n"
            "77 key down Backspace\n"
            "77.1 key up Backspace\n"
            "79 press ShopButton\n"
            "80 press ScoreButton\n",
            "--autoplay --seconds 82");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(field(report, "scenes_loaded"), R"(["Menu", "Level1", "Level2", "Menu"])");
    EXPECT_EQ(field(report, "scene"), "\"Menu\"");

    // Finishing Level1 unlocked Level2; the purchase took 5000 of the points and was saved.
    EXPECT_EQ(readFile(data / "levels.jv"), "2");
    const int points = std::stoi(field(report, "points"));
    EXPECT_GT(points, 1000);  // 6000 and Level1's points, less the price
    EXPECT_EQ(readFile(data / "score.xml"), scoreXml(points, 1, 0, 0));
    const std::string log = readFile(dir / "log.txt");
    EXPECT_EQ(log.find("no active button"), std::string::npos) << "a scripted press missed its button";
}

TEST_F(MenuSession, TelevisionRemoteAloneReachesTheFirstLevelOnAFirstStart) {
    const std::string report =
        run("# the rules screen of a new player closes with Submit\n"
            "0.5 submit down\n"
            "0.6 submit up\n"
            "# down to the level select, open it, start the selected first level\n"
            "1.0 axis Vertical -1\n"
            "1.1 axis Vertical 0\n"
            "1.5 submit down\n"
            "1.6 submit up\n"
            "2.0 submit down\n"
            "2.1 submit up\n",
            "--tv --until scene");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(field(report, "scenes_loaded"), R"(["Menu", "Level1"])");
    EXPECT_EQ(readFile(data / "levels.jv"), "1");
    EXPECT_EQ(readFile(data / "score.xml"), scoreXml(0, 0, 0, 0));
}

// The whole game from a first start to the congratulations screen and back to the menu, worked by
// one kind of input alone: no touch, no click and no named press anywhere. Every level has a short
// map of its own, so the fifteen levels take about four and a half minutes of simulated time; the
// second level has a pillar in the middle lane, so its first run dies and the second one steps aside.
struct Controls {
    std::string ok, down, left, pause, closeRules, leaveCongratulations;
};

class WholeGame : public MenuSession {
protected:
    std::string script;
    double at = 0;

    void tap(const std::string& key) {
        script += std::to_string(at) + " key down " + key + "\n";
        script += std::to_string(at + 0.1) + " key up " + key + "\n";
        at += 0.5;
    }
    void wait(double seconds) { at += seconds; }

    std::string play(const Controls& c, const std::string& extra) {
        const std::string empty = "1,0,0,0,0,0,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0\n";
        // As short, and run out of energy neither: the pillars stand in the middle lane of its second cell.
        const std::string pillar = "1,0,0,0,0,0,0,0,0,0-\n1,0,6,0,0,6,0,0,6,0-\n1,0,0,0,0,0,0,0,0,0\n";
        writeFile(dir / "empty.txt", empty);
        writeFile(dir / "pillar.txt", pillar);
        std::string maps;
        for (int n = 1; n <= 15; ++n)
            maps += " --map " + std::to_string(n) + "='" +
                    (dir / (n == 2 ? "pillar.txt" : "empty.txt")).string() + "'";

        // A level with a short map: two seconds of loading, the countdown, then the run to the finish
        // (16 s from its load); the win panel opens with the focus on Next.
        const double level = 16.0, margin = 1.0;
        wait(0.5);
        tap(c.closeRules);  // a first start: the rules screen covers the menu
        tap(c.down);        // NEW GAME -> LEVELS
        tap(c.ok);          // the level select, the focus on level 1
        tap(c.ok);          // Level1
        wait(level + margin);
        tap(c.ok);  // Next: Level2
        // Level2: into its run, pause, wait, resume; the pillar ends the run, the level starts again.
        wait(9);
        tap(c.pause);
        wait(2);
        tap(c.pause);
        // The countdown again, the run into the pillar, and five seconds later the level anew.
        wait(13.5);
        // The second run of Level2: once it runs, one lane to the left, past the pillar.
        wait(9.5);
        tap(c.left);
        wait(level - 9.5 + margin);
        tap(c.ok);
        for (int n = 3; n <= 15; ++n) {
            wait(level + margin - 0.5);
            tap(c.ok);  // Next; after Level15 the congratulations screen
        }
        wait(2);
        tap(c.leaveCongratulations);
        wait(2);
        return run(script, extra + maps + " --seconds " + std::to_string(int(at + 1)));
    }

    void expectTheWholeGame(const std::string& report) {
        ASSERT_FALSE(report.empty());
        std::string scenes = R"(["Menu", "Level1", "Level2", "Level2")";
        for (int n = 3; n <= 15; ++n)
            scenes += ", \"Level" + std::to_string(n) + "\"";
        scenes += R"(, "Congratulations", "Menu"])";
        EXPECT_EQ(field(report, "scenes_loaded"), scenes);
        EXPECT_EQ(field(report, "deaths"), "1");
        EXPECT_EQ(readFile(data / "levels.jv"), "16");
        const std::string log = readFile(dir / "log.txt");
        const size_t paused = log.find(" pause\n"), resumed = log.find(" resume: countdown\n");
        EXPECT_NE(paused, std::string::npos);
        EXPECT_NE(resumed, std::string::npos);
        EXPECT_LT(paused, resumed);
        EXPECT_EQ(script.find("touch"), std::string::npos);
        EXPECT_EQ(script.find("click"), std::string::npos);
        EXPECT_EQ(script.find("press"), std::string::npos);
    }
};

TEST_F(WholeGame, ATelevisionRemoteAloneGoesFromTheFirstStartToTheLastLevelAndHome) {
    // A remote's arrows, OK (Return), Back (Escape) and its play-pause key.
    const Controls remote{"Return", "Down", "Left", "Pause", "Return", "Return"};
    expectTheWholeGame(play(remote, "--tv"));
}

TEST_F(WholeGame, KeysAloneGoFromTheFirstStartToTheLastLevelAndHome) {
    const Controls keys{"Return", "Down", "Left", "P", "Escape", "Escape"};
    expectTheWholeGame(play(keys, ""));
}

}  // namespace
