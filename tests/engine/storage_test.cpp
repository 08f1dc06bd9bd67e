// The data directory's storage: a save replaces a file whole or not at all (also under kill -9),
// links are written through and never planted on, reads refuse what is no small regular file, one
// running copy of the game owns the directory, and a failing save is told once.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;

class StorageTest : public ::testing::Test {
protected:
    testsupport::TempDir temp{"tb-storage"};
    std::string dir = temp.string();
    engine::ScopedLogCapture log;

    std::string path(const std::string& name) const { return (temp / name).string(); }
    std::string read(const std::string& name) const { return testsupport::readFile(temp / name); }
    size_t leftovers() const {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(temp.path()))
            n += entry.path().filename().string().find(".tmp") != std::string::npos;
        return n;
    }
    size_t warnings() {
        size_t n = 0;
        for (const auto& e : log.sink().entries())
            n += e.level >= engine::LogLevel::Warning;
        return n;
    }
};

TEST_F(StorageTest, WriteReplacesTheFileWholeKeepingItsModeAndNoTemporary) {
    testsupport::writeFile(temp / "score.xml", "old and longer than the new text");
    ::chmod(path("score.xml").c_str(), 0600);
    std::string error;
    ASSERT_TRUE(Storage::writeAll(path("score.xml"), "new", &error)) << error;
    EXPECT_EQ(read("score.xml"), "new");
    struct stat st {};
    ::stat(path("score.xml").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(leftovers(), 0u);
}

TEST_F(StorageTest, SymbolicLinksAreWrittenThroughAndPlantedOnesNeverFollowed) {
    fs::create_directory(temp / "real");
    testsupport::writeFile(temp / "real" / "score.xml", "old");
    fs::create_symlink("real/score.xml", temp / "score.xml");
    fs::create_symlink(temp / "real" / "levels.jv", temp / "levels.jv");  // to a file not made yet
    ASSERT_TRUE(Storage::writeAll(path("score.xml"), "new"));
    ASSERT_TRUE(Storage::writeAll(path("levels.jv"), "4"));
    EXPECT_TRUE(fs::is_symlink(temp / "score.xml")) << "the link stays a link";
    EXPECT_EQ(read("real/score.xml"), "new");
    EXPECT_EQ(read("real/levels.jv"), "4");

    // The fixed temporary name of old: a link planted there must not redirect the save.
    testsupport::writeFile(temp / "victim", "precious");
    fs::create_symlink(temp / "victim", temp / "texture.jv.tmp");
    ASSERT_TRUE(Storage::writeAll(path("texture.jv"), "0"));
    EXPECT_EQ(read("victim"), "precious");
    EXPECT_EQ(read("texture.jv"), "0");
}

TEST_F(StorageTest, ReadRefusesWhatIsNoSmallRegularFile) {
    ::mkfifo(path("fifo").c_str(), 0600);
    fs::create_directory(temp / "folder");
    testsupport::writeFile(temp / "big", std::string(Storage::kReadLimit + 1, '1'));
    testsupport::writeFile(temp / "fits", std::string(Storage::kReadLimit, '1'));
    struct Row {
        std::string path;
        const char* error;
    };
    for (const Row& row : {Row{path("fifo"), "not a regular file"}, Row{"/dev/zero", "not a regular file"},
                           Row{path("folder"), "is a directory"}, Row{path("big"), "larger than 1024 KiB"},
                           Row{path("none"), "No such file"}}) {
        std::string error;
        EXPECT_FALSE(Storage::readAll(row.path, Storage::kReadLimit, &error)) << row.path;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.path << ": " << error;
    }
    EXPECT_EQ(Storage::readAll(path("fits"))->size(), Storage::kReadLimit);
}

TEST_F(StorageTest, OneRunningCopyOwnsTheDirectory) {
    auto first = std::make_unique<Storage>(dir);
    EXPECT_TRUE(first->writable());
    {
        Storage second(dir);
        EXPECT_FALSE(second.writable());
        EXPECT_TRUE(log.contains("in use by another running copy"));
        EXPECT_FALSE(second.save("score.xml", "from the second copy"));
    }
    EXPECT_FALSE(fs::exists(temp / "score.xml"));
    first.reset();
    EXPECT_TRUE(Storage(dir).writable()) << "the lock goes with its owner";
}

TEST_F(StorageTest, FailingSaveIsToldOnceAndAgainWhenItWorks) {
    Storage storage(dir);
    // A link into a folder that is not there yet: every save fails until it is made.
    fs::create_symlink(temp / "later" / "score.xml", temp / "score.xml");
    log.sink().clear();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(storage.save("score.xml", "x"));
    EXPECT_EQ(warnings(), 1u);
    EXPECT_TRUE(log.contains("cannot save score.xml"));
    fs::create_directory(temp / "later");
    EXPECT_TRUE(storage.save("score.xml", "x"));
    EXPECT_TRUE(storage.save("score.xml", "y"));
    EXPECT_EQ(warnings(), 2u);
    EXPECT_TRUE(log.contains("saving score.xml works again"));
    EXPECT_EQ(read("later/score.xml"), "y");
}

TEST_F(StorageTest, HeldFileIsNeverSavedOverUntilReleased) {
    Storage storage(dir);
    testsupport::writeFile(temp / "score.xml", "<broken");
    storage.hold("score.xml", "does not load");
    storage.hold("score.xml", "does not load");
    EXPECT_FALSE(storage.save("score.xml", "zeros"));
    EXPECT_EQ(read("score.xml"), "<broken");
    EXPECT_EQ(log.count("does not load"), 1u);
    storage.release("score.xml");
    EXPECT_TRUE(storage.save("score.xml", "fixed"));
    EXPECT_EQ(read("score.xml"), "fixed");
}

// kill -9 at many points of a stream of saves: the file is always one whole version, and the
// temporaries a kill leaves are tidied by the next owner of the directory.
TEST_F(StorageTest, KilledSaveLeavesTheOldOrTheNewFileWhole) {
    const std::string a = std::string(300, 'a'), b = std::string(7000, 'b');
    ASSERT_TRUE(Storage::writeAll(path("score.xml"), a));
    std::mt19937 random(11);
    int torn = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i)
                Storage::writeAll(path("score.xml"), i % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string text = read("score.xml");
        torn += text != a && text != b;
    }
    EXPECT_EQ(torn, 0);
    Storage owner(dir);
    EXPECT_EQ(leftovers(), 0u);
    EXPECT_TRUE(read("score.xml") == a || read("score.xml") == b);
}

}  // namespace
