// Saved progress through whole runs of the executable: a score file that does not load survives a
// played level, a full disk keeps the old saves while the game plays on, a second running copy saves
// nothing, and a report goes to a pipe or a device without replacing it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_support.h"
#include "engine/platform/Platform.h"
#include "tests/support/ScoreXml.h"

namespace {

namespace fs = std::filesystem;
using clitest::CliTest;
using testsupport::scoreXml;

const std::string kShortMap = "3,0,0,0,0,0,0,0,0,0-3,0,0,0,0,0,0,0,0,0-";

class SavesTest : public CliTest {
protected:
    void SetUp() override {
        fs::create_directory(dataDir());
        clitest::writeFile(dir / "map.txt", kShortMap);
    }
    std::string data(const std::string& name) const { return clitest::readFile(fs::path(dataDir()) / name); }
    void put(const std::string& name, const std::string& text) const {
        clitest::writeFile(fs::path(dataDir()) / name, text);
    }
    std::vector<std::string> finishLevelOne() const {
        return {"--headless", "--scene", "Level1", "--map",    "1=" + path("map.txt"),
                "--autoplay", "--until", "finish", "--report", "-"};
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

// Level start, the countdown's end and the finish all save; none may replace the broken file.
TEST_F(SavesTest, ScoreFileThatDoesNotLoadSurvivesAPlayedLevel) {
    const std::string broken = scoreXml(8000, 3, 2, 1).substr(0, 150);
    put("score.xml", broken);
    put("levels.jv", "1");
    const clitest::Result r = run(finishLevelOne());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(clitest::field(r.out, "outcome"), "\"finished\"");
    EXPECT_EQ(data("score.xml"), broken);
    EXPECT_EQ(count(r.err, "score.xml does not load"), 1u) << r.err;
    EXPECT_EQ(data("levels.jv"), "2") << "the unlock is kept in its own file";
}

// No disk space: every write of a file fails, as RLIMIT_FSIZE of 0 makes it without mounting
// anything. The old saves stay whole, the level is played to its end, and the failure is told once,
// for the saves and for the log alike.
TEST_F(SavesTest, FullDiskKeepsTheOldSavesAndThePlayGoesOn) {
    put("score.xml", scoreXml(6000, 1, 0, 2));
    put("levels.jv", "3");
    int out[2], err[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(err), 0);
    std::vector<std::string> args{TB_TUMBLEBERRY_EXE, "--data-dir", dataDir(), "--log", path("run.log")};
    for (const std::string& a : finishLevelOne())
        args.push_back(a);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::signal(SIGXFSZ, SIG_IGN);  // a full disk reports an error, it sends no signal
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    const auto drain = [](int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(n));
        ::close(fd);
        return text;
    };
    const std::string report = drain(out[0]), errors = drain(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    EXPECT_EQ(clitest::field(report, "outcome"), "\"finished\"") << errors;
    EXPECT_EQ(data("score.xml"), scoreXml(6000, 1, 0, 2));
    EXPECT_EQ(data("levels.jv"), "3");
    EXPECT_EQ(count(errors, "cannot save score.xml"), 1u) << errors;
    EXPECT_EQ(count(errors, "cannot write the log file"), 1u) << errors;
    for (const auto& entry : fs::directory_iterator(dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SavesTest, SecondRunningCopyPlaysWithoutSaving) {
    put("score.xml", scoreXml(100, 0, 0, 0));
    const engine::Storage first(dataDir());  // the copy already running
    const clitest::Result r = run(finishLevelOne());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("in use by another running copy"), std::string::npos) << r.err;
    EXPECT_EQ(data("score.xml"), scoreXml(100, 0, 0, 0));
    EXPECT_FALSE(fs::exists(fs::path(dataDir()) / "levels.jv"));
}

TEST_F(SavesTest, ReportGoesIntoAPipeWithoutReplacingIt) {
    ASSERT_EQ(::mkfifo(path("report.pipe").c_str(), 0600), 0);
    // Our end open first, so the game's open finds a reader.
    const int reader = ::open(path("report.pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const clitest::Result r =
        run({"--headless", "--scene", "Menu", "--seconds", "0.5", "--report", path("report.pipe")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(path("report.pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "still a pipe";
    char buffer[8192];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    ASSERT_GT(n, 0);
    EXPECT_EQ(clitest::field(std::string(buffer, size_t(n)), "scene"), "\"Menu\"");
}

TEST_F(SavesTest, ReportIsUtf8WhateverTheDataDirectoryIsCalled) {
    const std::string odd = path("caf\xE9-\xC3\xA9");  // Latin-1 e acute, then UTF-8 e acute
    const clitest::Result r =
        run({"--headless", "--scene", "Menu", "--seconds", "0.1", "--data-dir", odd, "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(clitest::field(r.out, "data_dir").find("caf\\ufffd-\xC3\xA9\""), std::string::npos) << r.out;
}

}  // namespace
