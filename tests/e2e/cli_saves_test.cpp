// Saved progress through whole runs of the executable: links to what is no file are left alone, a
// save file that does not load is moved aside and saving goes on, a full disk keeps the old saves while the
// game plays on, a second running copy saves nothing, and a report goes to a pipe or a device without
// replacing it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

// The three save files follow one rule through a link: only a regular file, or a new one in a
// folder that exists, is ever written. A device, a pipe, a socket or a folder at the end of the link
// stays what it was (as root, a link to /dev/null must never turn the system's into a plain file),
// the game says so once for each file and plays the level to its end. Every target lives under the
// test's own folder.
TEST_F(SavesTest, LinksToWhatIsNoFileAreLeftAsTheyAreAndThePlayGoesOn) {
    const fs::path targets = dir / "targets";
    fs::create_directory(targets);
    struct Kind {
        const char* name;
        std::function<bool(const fs::path&)> make;
        mode_t type;
    };
    const Kind kinds[] = {
        {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; },
         S_IFCHR},
        {"pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, S_IFIFO},
        {"socket", [](const fs::path& p) { return testsupport::makeSocket(p); }, S_IFSOCK},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, S_IFDIR},
    };
    const char* files[] = {"score.xml", "levels.jv", "texture.jv"};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        fs::remove_all(dataDir());
        fs::create_directory(dataDir());
        bool made = true;
        for (const char* file : files) {
            const fs::path target = targets / (std::string(kind.name) + "-" + file);
            made = made && kind.make(target);
            fs::create_symlink(target, fs::path(dataDir()) / file);
        }
        if (!made)
            continue;  // no device nodes in this container: the other kinds still count
        const clitest::Result r = run(finishLevelOne());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(clitest::field(r.out, "outcome"), "\"finished\"");
        for (const char* file : files) {
            const fs::path target = targets / (std::string(kind.name) + "-" + file);
            struct stat st {};
            ASSERT_EQ(::lstat(target.c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_mode & S_IFMT, kind.type) << file << " is still a " << kind.name;
            EXPECT_TRUE(fs::is_symlink(fs::path(dataDir()) / file)) << file;
            EXPECT_EQ(count(r.err, "/" + std::string(file) + " "), 1u) << file << ": " << r.err;
        }
        for (const auto& entry : fs::directory_iterator(targets))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// A save file that does not load is moved aside under a name of its own, the next free one, and
// the game starts from what a missing file gives: the next finish saves normally instead of being
// lost (score.xml) or writing over the unlocked levels without a word (levels.jv).
TEST_F(SavesTest, FileThatDoesNotLoadIsMovedAsideAndSavingGoesOn) {
    struct Row {
        const char* file;
        std::string text;
    };
    const Row rows[] = {
        {"levels.jv", "9x"},
        {"levels.jv", ""},
        {"levels.jv", "9 9"},
        {"levels.jv", "\xEF\xBC\x99"},  // a full-width 9
        {"score.xml", scoreXml(8000, 3, 2, 1).substr(0, 150)},
        {"score.xml", "<Other/>"},
        {"texture.jv", "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " holding '" + row.text + "'");
        fs::remove_all(dataDir());
        fs::create_directory(dataDir());
        put(row.file, row.text);
        // An earlier one of the same name is never written over.
        put(std::string(row.file) + ".unreadable-1", "from before");
        const clitest::Result r = run(finishLevelOne());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(clitest::field(r.out, "outcome"), "\"finished\"");
        EXPECT_EQ(data(std::string(row.file) + ".unreadable-1"), "from before");
        EXPECT_EQ(data(std::string(row.file) + ".unreadable-2"), row.text);
        const std::string aside = dataDir() + "/" + row.file + ".unreadable-2";
        EXPECT_EQ(count(r.err, aside), 1u) << r.err;
        EXPECT_EQ(count(r.err, dataDir() + "/" + row.file + " "), 1u) << "one line naming both: " << r.err;
        EXPECT_EQ(data("levels.jv"), "2") << "the finish unlocks level 2 as from a first start";
        EXPECT_NE(data("score.xml").find("<Score>"), std::string::npos) << "points are saved again";
        EXPECT_EQ(data("texture.jv"), "0");
    }
}

// No disk space: every write of a file fails, as RLIMIT_FSIZE of 0 makes it without mounting
// anything (and without the game's own care, kills it with SIGXFSZ). The old saves stay whole, the
// level is played to its end, and the failure is told once, for the saves and for the log alike.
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
