// What the platform layer must never do to the game thread or its memory: wait for the browser it
// started, or keep every sound of a long session.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "tests/support/Files.h"

namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        had_ = std::getenv(name) != nullptr;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// A scheme is the same in any case, but the openers behind the platform (an Android intent, xdg-open)
// match it as written: every opener is handed the lower-case scheme, the rest of the link as it is.
TEST(UrlOpenerTest, OpenersGetTheSchemeInLowerCase) {
    struct Row {
        const char* given;
        const char* opened;
    };
    for (const Row& row :
         {Row{"HTTPS://Example.org/Feed?Q=HTTPS://X", "https://Example.org/Feed?Q=HTTPS://X"},
          Row{"Http://a.example/", "http://a.example/"}, Row{"https://a.example/", "https://a.example/"},
          Row{"Web+Share.1-x:Rest", "web+share.1-x:Rest"}, Row{"no scheme here", "no scheme here"},
          Row{"1HTTP://a.example/", "1HTTP://a.example/"}, Row{":HTTP", ":HTTP"}}) {
        engine::Platform platform;
        auto opener = std::make_unique<engine::LoggingUrlOpener>();
        const engine::LoggingUrlOpener& seen = *opener;
        platform.setUrlOpener(std::move(opener));
        platform.openURL(row.given);
        EXPECT_EQ(seen.lastUrl(), row.opened) << row.given;
    }
}

TEST(UrlOpenerTest, TheGameGoesOnWhileTheBrowserRuns) {
    // The "browser" stays open until the test, back from open(), lets it go; an opener that waited
    // for it would never come back before the browser gave up.
    TempDir dir("tb-browser");
    const std::string release = (dir.path() / "release").string();
    const std::string result = (dir.path() / "result").string();
    const std::string script = (dir.path() / "browser.sh").string();
    writeFile(script,
              "#!/bin/sh\n"
              "for i in $(seq 1 100); do\n"
              "  if [ -e '" +
                  release + "' ]; then echo \"released $1\" > '" + result +
                  "'; exit 0; fi\n"
                  "  sleep 0.1\n"
                  "done\n"
                  "echo 'gave up' > '" +
                  result + "'\n");
    ::chmod(script.c_str(), 0755);
    ScopedEnv browser("BROWSER", script);

    engine::SystemUrlOpener().open("https://example.org/feed?x=1&y=2");
    writeFile(release, "");
    std::string seen;
    for (int i = 0; i < 200 && seen.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = readFile(result);
    }
    EXPECT_EQ(seen, "released https://example.org/feed?x=1&y=2\n");
}

// The shipped data is found beside the program by these two: the folder is the whole path the
// system gives for the program, without its name, and only a folder (through a link) counts.
TEST(ProgramFolderTest, TheProgramsFolderAndWhatCountsAsAFolder) {
    const std::string folder = engine::executableDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, std::filesystem::read_symlink("/proc/self/exe").parent_path().string());

    TempDir temp("tb-folder");
    const std::string root = temp.path().string();
    const std::string dir = root + "/levels", file = root + "/level1.txt";
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    writeFile(file, "0,0,0,0,0,0,0,0,0,0");
    std::filesystem::create_directory_symlink(dir, root + "/to-folder");
    std::filesystem::create_symlink(file, root + "/to-file");
    const struct {
        std::string path;
        bool folder;
    } cases[] = {{dir, true},
                 {root + "/to-folder", true},
                 {file, false},
                 {root + "/to-file", false},
                 {root + "/missing", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(engine::isDirectory(c.path), c.folder) << c.path;
}

TEST(AudioCountsTest, CountsAreKeptForEverySoundAndTheRecordOnlyWhenAskedAndBounded) {
    engine::Runtime runtime;
    engine::Audio& audio = runtime.audio();
    const engine::AudioClip ping{"ping", 22050, std::vector<int16_t>(4), nullptr};
    const engine::AudioClip pong{"pong", 22050, std::vector<int16_t>(4), nullptr};
    audio.play(ping);
    EXPECT_TRUE(audio.history().empty()) << "no record unless asked for";

    audio.keepHistory(true);
    const size_t extra = 5;
    for (size_t i = 0; i < engine::Audio::kHistoryKept + extra; ++i)
        audio.play(i % 2 ? pong : ping);
    EXPECT_EQ(audio.playedCount(), engine::Audio::kHistoryKept + extra + 1);
    EXPECT_EQ(audio.countPlayed("ping") + audio.countPlayed("pong"), audio.playedCount());
    EXPECT_EQ(audio.countPlayed("pong"), (engine::Audio::kHistoryKept + extra) / 2);
    EXPECT_EQ(audio.countPlayed("none"), 0u);
    ASSERT_EQ(audio.history().size(), engine::Audio::kHistoryKept);
    // The oldest went first: the record ends with the last sound played.
    EXPECT_EQ(audio.history().back().clip, (engine::Audio::kHistoryKept + extra - 1) % 2 ? "pong" : "ping");
    EXPECT_EQ(audio.history().front().clip, extra % 2 ? "pong" : "ping");
}

}  // namespace
