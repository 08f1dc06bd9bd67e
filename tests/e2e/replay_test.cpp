// Records and replays: a session written down with --record plays again with --replay to the same
// report and the same saved files, and a record that is foreign, damaged or cut short is refused
// with its line named.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Record.h"
#include "app/Session.h"
#include "cli_support.h"
#include "engine/platform/Storage.h"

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

// A record changed on purpose, its checksum made to match again: what the values alone must refuse.
std::string resealed(std::string text) {
    const size_t at = text.rfind(" check ");
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(app::checksum(std::string_view(text).substr(0, at))));
    return text.substr(0, at) + " check " + hex + "\n";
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

// A phone's bars and cutout move the HUD's buttons; a session whose insets changed as it ran (the
// phone turned, the bars came back) replays with the same insets at the same frames.
TEST_F(ReplayTest, TheSystemsInsetsAreReplayedAsTheyChanged) {
    writeFile(path("input.txt"), "4 insets 200 0 120 30\n");
    const clitest::Result r =
        run({"--headless", "--scene", "Level1", "--safe-insets", "0,90,0,40", "--input", path("input.txt"),
             "--seconds", "9", "--record", path("insets.rec"), "--report", path("insets.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string original = readFile(path("insets.json"));
    ASSERT_NE(original.find("\"safe_insets\": \"200,0,120,30\""), std::string::npos) << original;

    const clitest::Result again =
        run({"--replay", path("insets.rec"), "--data-dir", path("replayed"), "--report", "-"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(withoutDataDir(again.out), withoutDataDir(original));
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
    const std::string endLine = good.substr(endAt);
    const std::vector<std::string_view> endWords = [&] {
        std::vector<std::string_view> w;
        std::string_view rest(endLine);
        while (!rest.empty()) {
            const size_t space = std::min(rest.find(' '), rest.size());
            w.push_back(rest.substr(0, space));
            rest.remove_prefix(std::min(space + 1, rest.size()));
        }
        return w;
    }();
    // The end line with its time (or reason) given another spelling, sealed again.
    auto endAtTime = [&](const std::string& time) {
        return resealed(good.substr(0, endAt) + "# end finish " + std::string(endWords[3]) + " frames at " +
                        time + " check 0\n");
    };
    const std::string endWhere = ":" + std::to_string(lines) + ":";
    struct Case {
        const char* name;
        std::string text;
        std::string where;  // "FILE:LINE:"
        const char* message;
    } cases[] = {
        {"an input script", "0.5 key down Left\n", ":1:", "not a Tumbleberry Rush record"},
        {"a newer format", replace("record 3\n", "record 7\n"), ":1:", "format 7"},
        {"the unreleased format 1", replace("record 3\n", "record 1\n"),
         ":1:", "this game reads formats 2 and 3"},
        {"cut short", good.substr(0, endAt), ":" + std::to_string(lines - 1) + ":", "cut short"},
        {"a frame time changed", replace(" frame 0.016666666666666666\n", " frame 0.016666666666666667\n"),
         endWhere, "checksum"},
        {"the reason changed", replace("# end finish ", "# end dead "), endWhere, "checksum"},
        {"text after the end line", good + "0 key down Left\n", ":" + std::to_string(lines + 1) + ":",
         "after the end line"},
        {"an infinite end time", endAtTime("inf"), endWhere, "not a number of seconds"},
        {"a negative zero end time", endAtTime("-0"), endWhere, "not a number of seconds"},
        {"a huge end time spelt otherwise", endAtTime("1e308"), endWhere, "not a number of seconds"},
        {"an end before the last frame", endAtTime("0.5"), endWhere, "before the last frame"},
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
        // Refused before anything is written to --data-dir, though every line reads and the sum holds.
        {"a scene that is not there", resealed(replace("# scene Menu\n", "# scene Nope\n")), "",
         "the record's first scene Nope is not one of the game's"},
        {"a second seed", resealed(replace("# seed 1\n", "# seed 1\n# seed 9\n")),
         ":3:", "a second '# seed' line"},
        {"a seed spelt otherwise", resealed(replace("# seed 1\n", "# seed 01\n")),
         ":2:", "not a whole number"},
        {"a second map of a level", resealed(replace("# map 2 ", "# map 1 3 MSwx\n# map 2 ")), "",
         "a second line for map 1"},
        {"a daily level without its date",
         resealed(replace("# file score.xml", "# daily 0 3 MSwx\n# file score.xml")), "",
         "not DATE GROUP SIZE BASE64"},
        {"a second daily level of a date",
         resealed(replace("# file score.xml",
                          "# daily 2027-01-04 0 3 MSwx\n# daily 2027-01-04 1 3 MSwx\n# file score.xml")),
         "", "a second daily level of 2027-01-04"},
        {"a second levels file",
         resealed(replace("# file levels.jv 1 Mw==", "# file levels.jv 1 Mw==\n# file levels.jv empty")), "",
         "a second line for file levels.jv"},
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

// A record is a regular file of bounded size, like every other file the game reads: a pipe would
// hang the replay and /dev/zero would grow without end.
TEST_F(ReplayTest, WhatIsNoRecordFileIsRefusedInOneLine) {
    ASSERT_EQ(::mkfifo(path("pipe.rec").c_str(), 0600), 0);
    // A zero device of the test's own (as /dev/zero is); where none can be made, a second pipe.
    if (::mknod(path("zero.rec").c_str(), S_IFCHR | 0600, ::makedev(1, 5)) != 0) {
        ASSERT_EQ(::mkfifo(path("zero.rec").c_str(), 0600), 0);
    }
    std::filesystem::create_directory(path("folder.rec"));
    {
        std::ofstream(path("big.rec")) << "# Tumbleberry Rush record 2\n";
        std::filesystem::resize_file(path("big.rec"), app::kRecordLimit + 1);  // sparse: no disk used
    }
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {{path("pipe.rec"), "is not a regular file"},
                 {path("zero.rec"), "is not a regular file"},
                 {path("folder.rec"), "is a directory"},
                 {path("big.rec"), "is larger than 65536 KiB"},
                 {path("none.rec"), "No such file or directory"}};
    for (const Case& c : cases) {
        const clitest::Result r = run({"--replay", c.path, "--data-dir", path("out"), "--report", "-"});
        EXPECT_EQ(r.exitCode, 2) << c.path;
        EXPECT_EQ(r.err, "tumbleberry: " + c.path + ": cannot read the record (" + c.message + ")\n")
            << c.path;
        EXPECT_FALSE(std::filesystem::exists(path("out"))) << c.path;
    }
}

// A replay killed before its end leaves its folder of saves; a later replay's start takes it, and
// nothing else: not a live replay's folder (it holds its lock), not a folder just made, not a name
// that is not exactly the replay's own.
TEST_F(ReplayTest, AKilledReplaysFolderIsClearedByTheNextOne) {
    recordSession();
    namespace fs = std::filesystem;
    const auto plant = [&](const std::string& name, bool old) {
        fs::create_directory(dir / name);
        writeFile(path(name) + "/score.xml", "left behind");
        if (old)
            fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    };
    plant("tumbleberry-replay-Dead01", true);
    plant("tumbleberry-replay-Live01", true);
    plant("tumbleberry-replay-New001", false);
    plant("tumbleberry-replay-keep", true);
    plant("tumbleberry-replay-Dead01x", true);
    const engine::Storage live(path("tumbleberry-replay-Live01"));  // a replay still running
    const std::string command = "TMPDIR='" + dir.string() + "' '" + TB_TUMBLEBERRY_EXE + "' --replay '" +
                                path("session.rec") + "' --report '" + path("own.json") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_FALSE(fs::exists(dir / "tumbleberry-replay-Dead01"));
    for (const char* kept : {"tumbleberry-replay-Live01", "tumbleberry-replay-New001",
                             "tumbleberry-replay-keep", "tumbleberry-replay-Dead01x"})
        EXPECT_EQ(readFile(path(kept) + "/score.xml"), "left behind") << kept;
}

}  // namespace
