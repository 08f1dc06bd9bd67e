// Records and replays: a session written down with --record plays again with --replay to the same
// report and the same saved files, and a record that is foreign, damaged or cut short is refused
// with its line named.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Session.h"
#include "cli_support.h"

namespace {

using clitest::CliTest;
using clitest::field;
using clitest::readFile;
using clitest::writeFile;

// Every field of a report but the data directory, which a replay keeps apart from the player's.
std::string withoutDataDir(std::string report) {
    const size_t at = report.find("\"data_dir\"");
    if (at != std::string::npos)
        report.erase(at, report.find('\n', at) - at);
    return report;
}

class ReplayTest : public CliTest {
protected:
    // A session from the menu with saved progress: the level select, Level2 played by the built-in
    // player with a person's keys, touches, clicks and a shot of their own mixed in, to its finish.
    void recordSession() {
        std::filesystem::create_directories(dataDir());
        writeFile(dataDir() + "/score.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ScoreXml><Score>700</Score></ScoreXml>");
        writeFile(dataDir() + "/levels.jv", "3");
        writeFile(path("input.txt"),
                  "0.5 press LevelsButton\n"
                  "1.0 press LevelButton2\n"
                  "9.0 key down Right\n"
                  "9.1 key up Right\n"
                  "9.5 touch began 2 300 400\n"
                  "9.55 touch ended 2 300 400\n"
                  "10 click 1500 600\n"
                  "10.5 axis Horizontal -1\n"
                  "10.6 axis Horizontal 0\n"
                  "11 submit down\n"
                  "11.05 submit up\n"
                  "12 pointer move 100 100\n");
        const clitest::Result r =
            run({"--headless", "--input", path("input.txt"), "--autoplay", "--until", "finish", "--record",
                 path("session.rec"), "--report", path("session.json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
};

TEST_F(ReplayTest, AScriptedSessionReplaysToTheSameReportFilesAndRecord) {
    recordSession();
    const std::string original = readFile(path("session.json"));
    ASSERT_EQ(field(original, "scenes_loaded"), R"(["Menu", "Level2"])");
    ASSERT_EQ(field(original, "outcome"), "\"finished\"");

    const clitest::Result r = run({"--replay", path("session.rec"), "--data-dir", path("replayed"),
                                   "--report", "-", "--record", path("again.rec")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(withoutDataDir(r.out), withoutDataDir(original));
    // Played again while recording, it writes the very same record, byte for byte.
    EXPECT_EQ(readFile(path("again.rec")), readFile(path("session.rec")));
    // It started from the recorded saves, not from nothing: the same progress was saved at the end.
    for (const char* name : {"score.xml", "levels.jv"})
        EXPECT_EQ(readFile(path("replayed/") + name), readFile(dataDir() + "/" + name)) << name;
}

TEST_F(ReplayTest, ASnapshotOfASessionStillUnderWayReplaysToItsReportOfThatMoment) {
    app::Options o;
    o.headless = true;
    o.dataDir = dataDir();
    o.scene = "Level1";
    o.autoplay = true;
    o.recordPath = path("live.rec");
    app::Session session(o);
    std::string error;
    std::ostringstream notes;
    ASSERT_TRUE(session.open(error, notes)) << error;
    for (int frame = 0; frame < 700; ++frame)
        ASSERT_TRUE(session.step());
    const std::string snapshot = session.recordSnapshot(), then = session.report();
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_TRUE(session.step());  // the session goes on
    ASSERT_FALSE(snapshot.empty());
    writeFile(path("snapshot.rec"), snapshot);

    const clitest::Result r =
        run({"--replay", path("snapshot.rec"), "--data-dir", path("replayed"), "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(field(r.out, "frames"), "700");
    EXPECT_EQ(withoutDataDir(r.out), withoutDataDir(then));
}

TEST_F(ReplayTest, AReplayNeverTouchesAPlayersSaves) {
    recordSession();
    const std::string before = readFile(dataDir() + "/score.xml");
    // Without --data-dir it plays in a directory of its own, and a directory with saves is refused.
    const std::string command = "TMPDIR='" + dir.string() + "' '" + TB_TUMBLEBERRY_EXE + "' --replay '" +
                                path("session.rec") + "' --report '" + path("own.json") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(field(readFile(path("own.json")), "outcome"), "\"finished\"");
    const clitest::Result full = run({"--replay", path("session.rec"), "--data-dir", dataDir()});
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_NE(full.err.find("would overwrite"), std::string::npos) << full.err;
    EXPECT_EQ(readFile(dataDir() + "/score.xml"), before);
    // The replay's own directory went with it.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("tumbleberry-replay"), std::string::npos)
            << entry.path();
}

TEST_F(ReplayTest, ForeignDamagedOrShortRecordsAreRefusedWithTheLineNamed) {
    recordSession();
    const std::string good = readFile(path("session.rec"));
    const size_t endAt = good.rfind("# end ");
    const size_t lines = size_t(std::count(good.begin(), good.end(), '\n'));
    const size_t firstFrame = good.find(" frame ");
    const size_t firstFrameLine =
        size_t(std::count(good.begin(), good.begin() + ptrdiff_t(firstFrame), '\n')) + 1;
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string where;  // "FILE:LINE:"
        const char* message;
    } cases[] = {
        {"an input script", "0.5 key down Left\n", ":1:", "not a Tumbleberry Rush record"},
        {"a newer format", replace("record 1\n", "record 7\n"), ":1:", "format 7"},
        {"cut short", good.substr(0, endAt), ":" + std::to_string(lines - 1) + ":", "cut short"},
        {"a frame time changed", replace(" frame 0.016666666666666666\n", " frame 0.016666666666666667\n"),
         ":" + std::to_string(lines) + ":", "checksum"},
        {"a bad event", replace("\n0.5 ", "\n0.5 key down Nope\n0.5 "), "", "unknown key 'Nope'"},
        {"a file outside the data directory",
         replace("# file levels.jv 1 Mw==", "# file ../levels.jv 1 Mw=="), "",
         "not one of the game's data files"},
        {"damaged saved contents", replace("# file levels.jv 1 Mw==", "# file levels.jv 1 M!=="), "",
         "damaged"},
        {"an event before the first frame",
         std::string(good).insert(good.rfind('\n', firstFrame) + 1, "0 key down Left\n"),
         ":" + std::to_string(firstFrameLine) + ":", "before the first frame"},
        {"a line out of time",
         std::string(good).insert(good.rfind('\n', firstFrame) + 1, "9 key down Left\n"),
         ":" + std::to_string(firstFrameLine + 1) + ":", "the clock goes back"},
    };
    for (const Case& c : cases) {
        writeFile(path("bad.rec"), c.text);
        const clitest::Result r =
            run({"--replay", path("bad.rec"), "--data-dir", path("out"), "--report", "-"});
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_NE(r.err.find(path("bad.rec") + c.where), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path("out"))) << c.name;
    }
    // What a record fixes cannot be given twice.
    const clitest::Result twice = run({"--replay", path("session.rec"), "--seed", "4"});
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_NE(twice.err.find("--replay takes --seed from the record"), std::string::npos) << twice.err;
}

}  // namespace
