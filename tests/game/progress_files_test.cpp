// The saved progress files: the exact bytes of "score.xml" and "levels.jv", what a reader accepts,
// broken files rejected with nothing lost, clamped upgrade levels, and a data directory that cannot
// be written.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/progress/Levels.h"
#include "game/progress/Parse.h"
#include "game/progress/Progress.h"
#include "game/progress/Score.h"
#include "tests/support/Files.h"
#include "tests/support/ScoreXml.h"

namespace {

using game::Score;

class ProgressFiles : public ::testing::Test {
protected:
    testsupport::TempDir temp{"tb-progress"};
    std::string dir = temp.string();
    engine::ScopedLogCapture log;

    Score score;
    game::Levels levels;
    std::string read(const std::string& name) const { return testsupport::readFile(temp / name); }
    void write(const std::string& name, const std::string& text) const {
        testsupport::writeFile(temp / name, text);
    }
};

using testsupport::scoreXml;

TEST_F(ProgressFiles, FirstStartWritesZerosAndLevelOne) {
    game::loadScore(score, dir);
    levels.LoadLevels(dir);
    EXPECT_EQ(read("score.xml"), scoreXml(0, 0, 0, 0));
    EXPECT_EQ(read("levels.jv"), "1");
    EXPECT_EQ(levels.MaxAllowLevel(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/score.xml.tmp")) << "no temporary left behind";
}

TEST_F(ProgressFiles, ScoreFileBytesAndRoundTrip) {
    struct Row {
        int points, score, energy, shoot;
    };
    for (Row row : {Row{12345, 1, 0, 2}, Row{-250, 3, 3, 3}, Row{2147483647, 0, 1, 0}}) {
        score.Points = row.points;
        score.ScoreMultiplerIndex = row.score;
        score.EnergyMultiplerIndex = row.energy;
        score.ShootSpeedIndex = row.shoot;
        game::saveScore(score, dir);
        EXPECT_EQ(read("score.xml"), scoreXml(row.points, row.score, row.energy, row.shoot));
        score = Score{};
        game::loadScore(score, dir);
        EXPECT_EQ(score.Points, row.points);
        EXPECT_EQ(score.ScoreMultiplerIndex, row.score);
        EXPECT_EQ(score.EnergyMultiplerIndex, row.energy);
        EXPECT_EQ(score.ShootSpeedIndex, row.shoot);
    }
}

TEST_F(ProgressFiles, ReaderAcceptsOtherWellFormedLayouts) {
    struct Row {
        const char* name;
        std::string text;
        int points, shoot;
    };
    const Row rows[] = {
        {"no namespaces", "<ScoreXml><Score>7</Score><ShootSpeedIndex>1</ShootSpeedIndex></ScoreXml>", 7, 1},
        {"other order and an extra element",
         "<?xml version=\"1.0\"?>\r\n<ScoreXml>\r\n<ShootSpeedIndex>2</ShootSpeedIndex><Extra>x</Extra>"
         "<Score> +42 </Score></ScoreXml>\r\n",
         42, 2},
        {"missing ShootSpeedIndex", "<ScoreXml><Score>5</Score></ScoreXml>", 5, 0},
        {"a comment inside a number",
         "<ScoreXml><Score>1<!--c-->4</Score><ShootSpeedIndex><![CDATA[2]]></ShootSpeedIndex></ScoreXml>", 14,
         2},
        {"byte-order mark", "\xEF\xBB\xBF" + scoreXml(9, 0, 0, 3), 9, 3},
        {"encoding named otherwise",
         "<?xml version=\"1.0\" encoding=\"utf-16\"?><ScoreXml><Score>3</Score></ScoreXml>", 3, 0},
    };
    for (const Row& row : rows) {
        score.Points = 999;
        score.ShootSpeedIndex = 1;
        write("score.xml", row.text);
        game::loadScore(score, dir);
        EXPECT_EQ(score.Points, row.points) << row.name;
        EXPECT_EQ(score.ShootSpeedIndex, row.shoot) << row.name;
    }
}

TEST_F(ProgressFiles, BrokenScoreFileIsRejectedAndNothingIsLost) {
    const char* rows[] = {
        "",
        "<ScoreXml><Score>1</Score>",
        "<Other><Score>1</Score></Other>",
        "<ScoreXml><Score>abc</Score></ScoreXml>",
        "<ScoreXml><Score>2147483648</Score></ScoreXml>",
        "<ScoreXml><Score>1.5</Score></ScoreXml>",
        "<ScoreXml><Score></Score></ScoreXml>",
        "<ScoreXml><Score><b>1</b></Score></ScoreXml>",
        "<ScoreXml xmlns=\"urn:elsewhere\"><Score>1</Score></ScoreXml>",
        "<ScoreXml><Score>1</Score></ScoreXml><ScoreXml/>",
        "<ScoreXml><ShootSpeedIndex>3</ShootSpeedIndex><Score>x</Score></ScoreXml>",
    };
    int raised = 0;
    score.subscribeOnScoreChanged(this, [&](int, int) { ++raised; });
    for (const char* text : rows) {
        score.Points = 321;
        score.ShootSpeedIndex = 1;
        score.EnergyMultiplerIndex = 2;
        write("score.xml", text);
        log.sink().clear();
        game::loadScore(score, dir);
        EXPECT_EQ(score.Points, 321) << text;
        EXPECT_EQ(score.ShootSpeedIndex, 1) << "nothing assigned from a half-read file: " << text;
        EXPECT_EQ(score.EnergyMultiplerIndex, 2) << text;
        EXPECT_EQ(read("score.xml"), text) << "the file stays as it was";
        EXPECT_TRUE(log.contains("loadScore")) << text;
    }
    EXPECT_EQ(raised, 0);
    score.unsubscribeOnScoreChanged(this);
}

// The game's own saves (level start, shop, finish) never replace a score file that failed to load:
// it would put zero points and no upgrades in place of everything bought. Told once; saving comes
// back as soon as the file loads again.
TEST_F(ProgressFiles, ScoreFileThatDoesNotLoadIsNeverSavedOver) {
    const std::string good = scoreXml(6000, 2, 1, 3);
    struct Row {
        const char* name;
        std::string text;
    };
    const Row rows[] = {
        {"one bad field", scoreXml(6000, 2, 1, 3).replace(good.find("<ShootSpeedIndex>3") + 17, 1, "x")},
        {"junk", "\x01\x02garbage"},
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"wrong root", "<Score><Score>6000</Score></Score>"},
        {"unreadable (a folder)", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempDir data("tb-held");
        const bool folder = std::string(row.name).find("folder") != std::string::npos;
        if (folder)
            std::filesystem::create_directory(data / "score.xml");
        else
            testsupport::writeFile(data / "score.xml", row.text);
        engine::Platform platform;
        platform.setDataDirectory(data.string());
        score = Score{};
        log.sink().clear();
        for (int attempt = 0; attempt < 3; ++attempt) {
            game::loadScore(score, platform);
            score.AddPoints(10);
            game::saveScore(score, platform);
        }
        if (!folder) {
            EXPECT_EQ(testsupport::readFile(data / "score.xml"), row.text);
        }
        EXPECT_EQ(log.count("score.xml does not load"), 1u);

        std::filesystem::remove_all(data / "score.xml");
        testsupport::writeFile(data / "score.xml", good);
        game::loadScore(score, platform);
        EXPECT_EQ(score.Points, 6000);
        score.addToPoints(10);
        game::saveScore(score, platform);
        EXPECT_EQ(testsupport::readFile(data / "score.xml"), scoreXml(6010, 2, 1, 3));
    }
}

TEST_F(ProgressFiles, LoadingRaisesNoEvent) {
    write("score.xml", scoreXml(50, 1, 1, 1));
    int raised = 0;
    score.subscribeOnScoreChanged(this, [&](int, int) { ++raised; });
    score.subscribeOnEnergyChanged(this, [&](int, int) { ++raised; });
    game::loadScore(score, dir);
    EXPECT_EQ(score.Points, 50);
    EXPECT_EQ(raised, 0);
    score.unsubscribeOnScoreChanged(this);
    score.unsubscribeOnEnergyChanged(this);
}

TEST_F(ProgressFiles, HandEditedUpgradeLevelsAreClampedWithALogLine) {
    write("score.xml", scoreXml(10, 7, -2, 4));
    game::loadScore(score, dir);
    EXPECT_EQ(score.ScoreMultiplerIndex, 3);
    EXPECT_EQ(score.EnergyMultiplerIndex, 0);
    EXPECT_EQ(score.ShootSpeedIndex, 3);
    EXPECT_TRUE(log.contains("ScoreMultiplerIndex 7 is outside 0..3"));
    EXPECT_FLOAT_EQ(score.ShootSpeed(), 0.0f);
    game::saveScore(score, dir);
    EXPECT_EQ(read("score.xml"), scoreXml(10, 3, 0, 3));
}

TEST_F(ProgressFiles, LevelsFileParsing) {
    struct Row {
        const char* text;
        int level;
    };
    for (Row row : {Row{" 3\n", 3}, Row{"abc", 1}, Row{"0", 1}, Row{"-4", 1}, Row{"12", 12},
                    Row{"\xEF\xBB\xBF"
                        "5",
                        5},
                    Row{"", 1}}) {
        write("levels.jv", row.text);
        log.sink().clear();
        levels.LoadLevels(dir);
        EXPECT_EQ(levels.MaxAllowLevel(), row.level) << row.text;
        EXPECT_EQ(read("levels.jv"), row.text) << "never rewritten when it exists";
        EXPECT_EQ(log.contains("below the first level"), row.text[0] == '0' || row.text[0] == '-')
            << row.text;
    }
    game::Levels::SaveLevels(9);
    EXPECT_EQ(levels.MaxAllowLevel(), 1) << "the empty file of the last row";
    EXPECT_EQ(read("levels.jv"), "");
}

TEST_F(ProgressFiles, UnwritableDataDirectoryIsLoggedOnceAndPlayGoesOn) {
    // A plain file where the directory should be: nothing below it can ever be created.
    write("blocker", "x");
    engine::Platform platform;
    platform.setDataDirectory(dir + "/blocker/data");
    EXPECT_FALSE(platform.storageWritable());
    score.Points = 77;
    for (int i = 0; i < 3; ++i) {
        game::loadScore(score, platform);
        game::saveScore(score, platform);
        levels.LoadLevels(platform);
    }
    EXPECT_EQ(score.Points, 77);
    EXPECT_EQ(levels.MaxAllowLevel(), 1);
    size_t warnings = 0;
    for (const auto& e : log.sink().entries())
        warnings += e.level >= engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(ProgressFiles, PlatformWithoutDataDirectoryTouchesNothing) {
    engine::Platform platform;
    game::saveScore(score, platform);
    game::loadScore(score, platform);
    levels.LoadLevels(platform);
    EXPECT_FALSE(std::filesystem::exists("/score.xml"));
    EXPECT_EQ(levels.MaxAllowLevel(), 0);
}

// The shield's seconds left are shown the way "{0:0.0}" writes a number: seven significant digits
// first, then one decimal rounded half away from zero.
TEST(NumberText, OneDecimalRoundsHalfAwayFromZero) {
    struct Row {
        float value;
        const char* text;
    };
    for (Row row :
         {Row{10.0f, "10.0"}, Row{4.2f, "4.2"}, Row{7.25f, "7.3"}, Row{0.25f, "0.3"}, Row{7.35f, "7.4"},
          Row{9.96f, "10.0"}, Row{0.05f, "0.1"}, Row{0.04f, "0.0"}, Row{0.0f, "0.0"}, Row{123.45f, "123.5"}})
        EXPECT_EQ(game::formatOneDecimal(row.value), row.text) << row.value;
}

}  // namespace
