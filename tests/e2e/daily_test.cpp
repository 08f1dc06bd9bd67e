// The daily level: its map for a date is the same in every run and every build (golden texts for a
// date of each group of levels), every date of a year is proven finishable, and playing it counts
// its points, unlocks nothing, keeps the day's best, and starts from the main menu's DAILY button.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/DailyLevel.h"
#include "app/Session.h"
#include "cli_support.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "game/daily/DailyMap.h"
#include "game/run/LevelMap.h"

namespace {

namespace fs = std::filesystem;
using clitest::CliTest;
using clitest::readFile;
using game::CalendarDate;

std::string golden(const std::string& date) {
    return clitest::readFile(fs::path(TB_SOURCE_DIR) / "tests/e2e/daily" / (date + ".txt"));
}

// A Monday, a Wednesday and a Saturday: one date of each group of levels.
struct GoldenDate {
    const char* date;
    int group;
};
constexpr GoldenDate kGoldenDates[] = {{"2027-01-04", 0}, {"2027-01-06", 1}, {"2027-01-09", 2}};

TEST(DailyLevel, MapOfADateIsItsGoldenText) {
    const std::vector<std::string> shipped = app::shippedLevelMaps();
    for (const GoldenDate& g : kGoldenDates) {
        const app::DailyLevel daily = app::proveDailyLevel(*CalendarDate::parse(g.date), shipped);
        EXPECT_EQ(daily.group, g.group) << g.date;
        EXPECT_TRUE(daily.proven()) << g.date;
        EXPECT_EQ(daily.map, golden(g.date)) << g.date;
        EXPECT_EQ(game::LevelMap::validate(daily.map, 1), "") << g.date;
    }
}

TEST(DailyLevel, EveryDateOfAYearIsProvenFinishable) {
    const std::vector<std::string> shipped = app::shippedLevelMaps();
    const long first = CalendarDate::parse("2027-01-01")->days();
    std::vector<std::string> unproven;
    for (long day = first; day < first + 365; ++day) {
        const app::DailyLevel daily = app::proveDailyLevel(CalendarDate::fromDays(day), shipped);
        if (!daily.proven() || !daily.finished || daily.energy < app::kDailyEnergyMargin)
            unproven.push_back(daily.date.text());
        // As long as the shipped maps of its group: from the shortest of all to the longest.
        EXPECT_GE(daily.cells, 25) << daily.date.text();
        EXPECT_LE(daily.cells, 91) << daily.date.text();
    }
    EXPECT_TRUE(unproven.empty()) << unproven.size() << " dates, the first " << unproven.front();
}

TEST(DailyLevel, DatesReadAndCountAsTheCalendarDoes) {
    struct Row {
        const char* text;
        bool valid;
    };
    for (const Row& row : {Row{"2027-01-04", true}, Row{"2028-02-29", true}, Row{"2027-02-29", false},
                           Row{"2027-13-01", false}, Row{"2027-1-04", false}, Row{"1969-12-31", false},
                           Row{"2027-01-04 ", false}, Row{"", false}})
        EXPECT_EQ(CalendarDate::parse(row.text).has_value(), row.valid) << row.text;
    const CalendarDate leap = *CalendarDate::parse("2028-02-29");
    EXPECT_EQ(CalendarDate::fromDays(leap.days()), leap);
    EXPECT_EQ(CalendarDate::fromDays(leap.days() + 1).text(), "2028-03-01");
    EXPECT_EQ(CalendarDate::parse("1970-01-01")->days(), 0);
    EXPECT_EQ(CalendarDate::parse("2027-01-04")->weekday(), 0);  // a Monday
    EXPECT_EQ(CalendarDate::parse("2027-01-10")->weekday(), 6);  // a Sunday
}

class DailyCliTest : public CliTest {};

TEST_F(DailyCliTest, PrintMapPrintsTheDatesMap) {
    const clitest::Result r = run({"--daily", "2027-01-06", "--print-map"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, golden("2027-01-06"));
    // Nothing is played, so nothing is saved.
    EXPECT_FALSE(fs::exists(dataDir()));
}

TEST_F(DailyCliTest, ADateThatIsNoDateIsRefused) {
    const clitest::Result r = run({"--daily", "2027-02-30", "--print-map"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--daily 2027-02-30: expected a date YYYY-MM-DD"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

// Its points go to the shop like any level's; the levels file is left as it was.
TEST_F(DailyCliTest, FinishingItCountsItsPointsAndUnlocksNothing) {
    fs::create_directory(dataDir());
    clitest::writeFile(fs::path(dataDir()) / "levels.jv", "3");
    const clitest::Result r = run({"--headless", "--daily", "2027-01-04", "--scene", "Daily", "--autoplay",
                                   "--until", "finish", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(clitest::field(r.out, "outcome"), "\"finished\"");
    EXPECT_EQ(clitest::field(r.out, "cell_count"), "37");
    const std::string points = clitest::field(r.out, "points");
    EXPECT_GT(std::stoi(points), 0);
    EXPECT_NE(clitest::readFile(fs::path(dataDir()) / "score.xml").find("<Score>" + points + "</Score>"),
              std::string::npos);
    EXPECT_EQ(clitest::readFile(fs::path(dataDir()) / "levels.jv"), "3");

    // The day's best and its ghost are kept, and the main menu shows the best under DAILY.
    EXPECT_EQ(readFile(fs::path(dataDir()) / "bests.jv").rfind("daily 2027-01-04 " + points + " ", 0), 0u);
    EXPECT_TRUE(fs::exists(fs::path(dataDir()) / "ghost-daily.jv"));
    app::Options menu;
    menu.headless = true;
    menu.dailyDate = "2027-01-04";
    menu.seconds = 0.5;
    menu.dataDir = dataDir();
    app::Session session(menu);
    std::string error;
    std::ostringstream notes;
    ASSERT_TRUE(session.open(error, notes)) << error;
    session.run();
    engine::GameObject* best = session.runtime().activeScene()->find("DailyBest");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->getComponent<engine::UiText>()->text, "BEST " + points);
    session.close();
}

// The record carries the day's map, so the replay plays it on any later day.
TEST_F(DailyCliTest, ARecordOfItReplaysToTheSameReport) {
    const clitest::Result played =
        run({"--headless", "--daily", "2027-01-06", "--scene", "Daily", "--autoplay", "--until", "finish",
             "--record", path("daily.rec"), "--report", "-"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(readFile(dir / "daily.rec").find("\n# daily 2027-01-06 1 "), std::string::npos);
    const clitest::Result replayed =
        run({"--replay", path("daily.rec"), "--report", "-", "--data-dir", path("replay")});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    for (const char* key : {"scene", "outcome", "points", "cell_count", "frames", "fixed_steps", "game_time"})
        EXPECT_EQ(clitest::field(replayed.out, key), clitest::field(played.out, key)) << key;
    const clitest::Result refused = run({"--replay", path("daily.rec"), "--daily", "2027-01-07"});
    EXPECT_EQ(refused.exitCode, 2);
}

TEST_F(DailyCliTest, TheMainMenusDailyButtonPlaysIt) {
    // Points enough that no rules screen covers the menu.
    fs::create_directory(dataDir());
    clitest::writeFile(fs::path(dataDir()) / "score.xml",
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ScoreXml><Score>600</Score></ScoreXml>");
    clitest::writeFile(dir / "press.txt", "1.0 press DailyButton\n");
    const clitest::Result r = run({"--headless", "--daily", "2027-01-09", "--input", path("press.txt"),
                                   "--until", "scene", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(clitest::field(r.out, "scenes_loaded"), "[\"Menu\", \"Daily\"]");
}

// A game left open past midnight: DAILY takes the device's date as it is pressed, so the press after
// the day has changed plays the new day's level, not the one of the day the game started on. The
// record carries both levels and the change of day, and its replay plays them again.
TEST_F(DailyCliTest, TheDailyButtonPlaysTheDayItIsPressedOn) {
    fs::create_directory(dataDir());
    clitest::writeFile(fs::path(dataDir()) / "score.xml",
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ScoreXml><Score>600</Score></ScoreXml>");
    clitest::writeFile(dir / "midnight.txt",
                       "1.0 press DailyButton\n"
                       "10.0 key down Escape\n"
                       "10.1 key up Escape\n"
                       "11.0 date 2027-01-09\n"
                       "12.0 press DailyButton\n");
    const clitest::Result played =
        run({"--headless", "--daily", "2027-01-04", "--input", path("midnight.txt"), "--seconds", "14",
             "--log", path("midnight.log"), "--record", path("midnight.rec"), "--report", "-"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(clitest::field(played.out, "scenes_loaded"), "[\"Menu\", \"Daily\", \"Menu\", \"Daily\"]");
    // The weekend's group, whose level is longer than the Monday's 37 cells.
    EXPECT_EQ(clitest::field(played.out, "cell_count"),
              std::to_string(game::LevelMap::splitCells(golden("2027-01-09")).size()));

    // Each day's level is proven as it is first opened; the proof's own sessions stay out of the log,
    // whose clock goes on.
    const std::string log = readFile(dir / "midnight.log");
    EXPECT_NE(log.find("\n1.000 1.000 daily level 2027-01-04: candidate"), std::string::npos) << log;
    EXPECT_NE(log.find("\n12.000 12.000 daily level 2027-01-09: candidate"), std::string::npos) << log;
    EXPECT_EQ(log.find("first scene Daily"), std::string::npos);

    const std::string record = readFile(dir / "midnight.rec");
    EXPECT_NE(record.find("\n# date 2027-01-04\n"), std::string::npos);
    EXPECT_NE(record.find("\n# daily 2027-01-04 0 "), std::string::npos);
    EXPECT_NE(record.find("\n12 date 2027-01-09\n# daily 2027-01-09 2 "), std::string::npos);
    const clitest::Result replayed = run({"--replay", path("midnight.rec"), "--report", "-", "--data-dir",
                                          path("replay"), "--record", path("again.rec")});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    for (const char* key : {"scenes_loaded", "cell_count", "points", "frames", "fixed_steps", "game_time"})
        EXPECT_EQ(clitest::field(replayed.out, key), clitest::field(played.out, key)) << key;
    EXPECT_EQ(readFile(dir / "again.rec"), record);
}

}  // namespace
