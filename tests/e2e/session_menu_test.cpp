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
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    size_t to = from;
    if (report[from] == '[') to = report.find(']', from) + 1;
    else to = report.find_first_of(",\n}", from);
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
    writeFile(data / "score.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ScoreXml><Score>6000</Score></ScoreXml>");
    const std::string report = run(
        "# the level select, then Level1, played by the built-in player to its finish (about 61 s)\n"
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
    const std::string report = run(
        "# the rules screen of a new player closes with Submit\n"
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

}  // namespace
