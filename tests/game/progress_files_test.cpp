// The saved progress files: the exact bytes of "score.xml" and "levels.jv", what a reader accepts,
// broken files moved aside with nothing lost, clamped upgrade levels, and a data directory that
// cannot be written.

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
    // Declared before dir, which is initialised from it; members are built in declaration order.
    testsupport::TempDir temp{"tb-progress"};
    std::string dir = temp.string();
    engine::ScopedLogCapture log;
    engine::Platform platform;
    Score score;
    game::Levels levels;

    // A Platform has no data directory until it is given one, and the load and save functions then
    // leave the disk alone.
    void SetUp() override { platform.setDataDirectory(dir); }
    std::string read(const std::string& name) const { return testsupport::readFile(temp / name); }
    void write(const std::string& name, const std::string& text) const {
        testsupport::writeFile(temp / name, text);
    }
};

using testsupport::scoreXml;

TEST_F(ProgressFiles, FirstStartWritesZerosAndLevelOne) {
    game::loadScore(score, platform);
    levels.LoadLevels(platform);
    // The arguments of scoreXml are the points, then the score, energy and shoot indices. Loading
    // alone creates both files; no save is called here.
    EXPECT_EQ(read("score.xml"), scoreXml(0, 0, 0, 0));
    EXPECT_EQ(read("levels.jv"), "1");
    EXPECT_EQ(levels.MaxAllowLevel(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/score.xml.tmp")) << "no temporary left behind";
}

TEST_F(ProgressFiles, ScoreFileBytesAndRoundTrip) {
    struct Row {
        int points, score, energy, shoot;
    };
    // The rows cover a negative total and the largest int, and give the indices different values
    // so that two swapped fields would show.
    for (Row row : {Row{12345, 1, 0, 2}, Row{-250, 3, 3, 3}, Row{2147483647, 0, 1, 0}}) {
        score.Points = row.points;
        score.ScoreMultiplerIndex = row.score;
        score.EnergyMultiplerIndex = row.energy;
        score.ShootSpeedIndex = row.shoot;
        game::saveScore(score, platform);
        EXPECT_EQ(read("score.xml"), scoreXml(row.points, row.score, row.energy, row.shoot));
        // Wipes the values in memory, so that what is compared next can only have come from the
        // file.
        score = Score{};
        game::loadScore(score, platform);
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
    // Text is gathered across a comment, so 1 and 4 give 14, and CDATA counts as text. Spaces and
    // a plus sign around a number are accepted, unknown elements are skipped, and the encoding
    // named in the declaration does not stop the file from being read.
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
        // Stale values on purpose: a ShootSpeedIndex missing from a file that loads must become 0,
        // not stay at 1.
        score.Points = 999;
        score.ShootSpeedIndex = 1;
        write("score.xml", row.text);
        game::loadScore(score, platform);
        EXPECT_EQ(score.Points, row.points) << row.name;
        EXPECT_EQ(score.ShootSpeedIndex, row.shoot) << row.name;
    }
}

// A file that does not load assigns nothing (not even the fields read before the fault) and is kept
// under a name of its own; a new file is saved from what Score holds, so nothing is lost either way.
TEST_F(ProgressFiles, BrokenScoreFileIsMovedAsideAndNothingIsLost) {
    // Each row breaks one rule. 2147483648 is one more than an int holds, and a foreign namespace
    // is refused although no namespace at all is accepted. The last row has a good ShootSpeedIndex
    // of 3 ahead of the bad Score, which would show a reader that assigns as it goes.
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
    // The handler refers to a local counter while score belongs to the fixture, so it is
    // unsubscribed before the test body ends.
    score.subscribeOnScoreChanged(this, [&](int, int) { ++raised; });
    int aside = 0;
    for (const char* text : rows) {
        score.Points = 321;
        score.ShootSpeedIndex = 1;
        score.EnergyMultiplerIndex = 2;
        write("score.xml", text);
        // Cleared for each row, so that the count of one further down belongs to this file alone.
        log.sink().clear();
        game::loadScore(score, platform);
        EXPECT_EQ(score.Points, 321) << text;
        EXPECT_EQ(score.ShootSpeedIndex, 1) << "nothing assigned from a half-read file: " << text;
        EXPECT_EQ(score.EnergyMultiplerIndex, 2) << text;
        // Earlier copies stay in the directory, so the number grows with each row: the first file
        // ends in 1, the second in 2. No copy may overwrite another.
        EXPECT_EQ(read("score.xml.unreadable-" + std::to_string(++aside)), text) << "kept as it was";
        // The load itself has written this new file from memory: 321 points, the untouched score
        // index 0, energy 2 and shoot 1.
        EXPECT_EQ(read("score.xml"), scoreXml(321, 0, 2, 1)) << text;
        EXPECT_EQ(log.count("does not load"), 1u) << text;
    }
    EXPECT_EQ(raised, 0);
    score.unsubscribeOnScoreChanged(this);
}

TEST_F(ProgressFiles, LoadingRaisesNoEvent) {
    write("score.xml", scoreXml(50, 1, 1, 1));
    int raised = 0;
    score.subscribeOnScoreChanged(this, [&](int, int) { ++raised; });
    score.subscribeOnEnergyChanged(this, [&](int, int) { ++raised; });
    game::loadScore(score, platform);
    // Shows that the load took effect, without which the count of zero events would prove nothing.
    EXPECT_EQ(score.Points, 50);
    EXPECT_EQ(raised, 0);
    score.unsubscribeOnScoreChanged(this);
    score.unsubscribeOnEnergyChanged(this);
}

TEST_F(ProgressFiles, HandEditedUpgradeLevelsAreClampedWithALogLine) {
    // The indices are pulled to the nearest end of 0..3: 7 gives 3, -2 gives 0 and 4 gives 3. The
    // file still counts as readable and is not refused as a whole.
    write("score.xml", scoreXml(10, 7, -2, 4));
    game::loadScore(score, platform);
    EXPECT_EQ(score.ScoreMultiplerIndex, 3);
    EXPECT_EQ(score.EnergyMultiplerIndex, 0);
    EXPECT_EQ(score.ShootSpeedIndex, 3);
    EXPECT_TRUE(log.contains("ScoreMultiplerIndex 7 is outside 0..3"));
    // The clamped index 3 is the top level, where ShootSpeed reaches 0.
    EXPECT_FLOAT_EQ(score.ShootSpeed(), 0.0f);
    game::saveScore(score, platform);
    EXPECT_EQ(read("score.xml"), scoreXml(10, 3, 0, 3));
}

TEST_F(ProgressFiles, LevelsFileParsing) {
    struct Row {
        const char* text;
        int level;
        bool movedAside;
    };
    // Two kinds of bad content are told apart: a number below 1 gives level 1 and leaves the file
    // in place, while text that is not a single number is moved aside. The literal before the 5 is
    // split because a hex escape would otherwise take the 5 as one more digit.
    const Row rows[] = {{" 3\n", 3, false},
                        {"12", 12, false},
                        {"\xEF\xBB\xBF"
                         "5",
                         5, false},
                        {"0", 1, false},
                        {"-4", 1, false},
                        {"abc", 1, true},
                        {"", 1, true},
                        {"9 9", 1, true},
                        {"\xEF\xBC\x99", 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Frees the first number again, so each row that is moved aside lands under the same name.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(dir + "/levels.jv.unreadable-1");
        write("levels.jv", row.text);
        log.sink().clear();
        levels.LoadLevels(platform);
        EXPECT_EQ(levels.MaxAllowLevel(), row.level);
        // Only the rows "0" and "-4" start with these characters. For the empty row this reads the
        // terminating null, which matches neither.
        EXPECT_EQ(log.contains("below the first level"), row.text[0] == '0' || row.text[0] == '-');
        if (row.movedAside) {
            EXPECT_EQ(read("levels.jv.unreadable-1"), row.text);
            EXPECT_EQ(read("levels.jv"), "1") << "made again as at the first start";
        } else {
            // This holds for "0" and "-4" too: the level in use is 1, yet the file keeps its text.
            EXPECT_EQ(read("levels.jv"), row.text) << "never rewritten when it reads";
        }
    }
    // The last row left level 1 and a file holding "1", and this static call changes neither.
    game::Levels::SaveLevels(9);
    EXPECT_EQ(levels.MaxAllowLevel(), 1);
    EXPECT_EQ(read("levels.jv"), "1");
}

TEST_F(ProgressFiles, UnwritableDataDirectoryIsLoggedOnceAndPlayGoesOn) {
    // A plain file where the directory should be: nothing below it can ever be created.
    write("blocker", "x");
    engine::Platform elsewhere;
    elsewhere.setDataDirectory(dir + "/blocker/data");
    EXPECT_FALSE(elsewhere.storageWritable());
    score.Points = 77;
    // Nine calls in all, each of which needs the directory that cannot exist, and together they
    // may log a single warning.
    for (int i = 0; i < 3; ++i) {
        game::loadScore(score, elsewhere);
        game::saveScore(score, elsewhere);
        levels.LoadLevels(elsewhere);
    }
    EXPECT_EQ(score.Points, 77);
    // Without a file the first level is still open, as at a first start.
    EXPECT_EQ(levels.MaxAllowLevel(), 1);
    size_t warnings = 0;
    // The comparison adds 1 for each entry at Warning or above, so errors count as well.
    for (const auto& e : log.sink().entries())
        warnings += e.level >= engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(ProgressFiles, PlatformWithoutDataDirectoryTouchesNothing) {
    engine::Platform elsewhere;
    game::saveScore(score, elsewhere);
    game::loadScore(score, elsewhere);
    levels.LoadLevels(elsewhere);
    // This is the path that would result from joining the file name to no directory at all.
    EXPECT_FALSE(std::filesystem::exists("/score.xml"));
    // Nothing is loaded here, so the level stays at 0, whereas an unwritable directory gives 1.
    EXPECT_EQ(levels.MaxAllowLevel(), 0);
}

// The shield's seconds left are shown the way "{0:0.0}" writes a number: seven significant digits
// first, then one decimal rounded half away from zero.
TEST(NumberText, OneDecimalRoundsHalfAwayFromZero) {
    struct Row {
        float value;
        const char* text;
    };
    // The float nearest 7.35 lies just below it, so rounding it directly would give 7.3; seven
    // digits first make it 7.350000, then 7.4. In the same way 123.45 gives 123.5. Both 7.25 and
    // 0.25 are exact halves, which rounding to even would turn into 7.2 and 0.2.
    for (Row row :
         {Row{10.0f, "10.0"}, Row{4.2f, "4.2"}, Row{7.25f, "7.3"}, Row{0.25f, "0.3"}, Row{7.35f, "7.4"},
          Row{9.96f, "10.0"}, Row{0.05f, "0.1"}, Row{0.04f, "0.0"}, Row{0.0f, "0.0"}, Row{123.45f, "123.5"}})
        EXPECT_EQ(game::formatOneDecimal(row.value), row.text) << row.value;
}

}  // namespace
