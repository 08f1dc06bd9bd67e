// The data directory's storage: a save replaces a file whole or not at all (also under kill -9),
// links are written through to files only and never planted on, a file that does not load is moved
// aside, reads refuse what is no small regular file, one running copy of the game owns the
// directory, and a failing save is told once.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

// A save file whose place is taken by something that is no file, straight or at the end of a link,
// is never replaced nor read: said once for that file, and the other files save as usual.
TEST_F(StorageTest, SavesReachOnlyRegularFilesOrNewOnes) {
    fs::create_directory(temp / "targets");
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
    for (const Kind& kind : kinds) {
        for (const bool linked : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (linked ? " behind a link" : " in place"));
            testsupport::TempDir data("tb-storage-data");
            const fs::path target = linked ? temp / "targets" / kind.name : data / "levels.jv";
            if (!kind.make(target))
                continue;  // no device nodes here
            if (linked)
                fs::create_symlink(target, data / "levels.jv");
            log.sink().clear();
            {
                Storage storage(data.string());
                EXPECT_FALSE(storage.load("levels.jv"));
                for (int i = 0; i < 3; ++i)
                    EXPECT_FALSE(storage.save("levels.jv", "2"));
                storage.moveAside("levels.jv", "does not parse");
                EXPECT_TRUE(storage.save("score.xml", "x"));
            }
            struct stat st {};
            ASSERT_EQ(::lstat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, kind.type);
            EXPECT_EQ(warnings(), 1u);
            EXPECT_TRUE(log.contains(data.string() + "/levels.jv " + (linked ? "leads to" : "is")));
            EXPECT_TRUE(
                log.contains(std::string(kind.name) + "; it is left as it is and levels.jv is not saved"));
            std::string error;
            EXPECT_FALSE(Storage::writeAll((data / "levels.jv").string(), "2", &error));
            EXPECT_NE(error.find(kind.name), std::string::npos) << error;
        }
    }
}

// A file that is there but does not load goes aside under the next free name beside its final
// target, nothing written over; through a link, the link stays and the next save makes a new file.
TEST_F(StorageTest, FileThatDoesNotLoadIsMovedAsideToTheNextFreeName) {
    fs::create_directory(temp / "real");
    testsupport::writeFile(temp / "real" / "score.xml", "<broken");
    testsupport::writeFile(temp / "real" / "score.xml.unreadable-1", "older");
    fs::create_symlink(temp / "real" / "score.xml", temp / "score.xml");
    testsupport::writeFile(temp / "levels.jv", std::string(Storage::kReadLimit + 1, '7'));
    Storage storage(dir);
    ASSERT_EQ(storage.load("score.xml"), "<broken");
    storage.moveAside("score.xml", "not a well-formed XML document");
    EXPECT_FALSE(storage.load("score.xml")) << "as missing from now on";
    EXPECT_EQ(read("real/score.xml.unreadable-1"), "older");
    EXPECT_EQ(read("real/score.xml.unreadable-2"), "<broken");
    EXPECT_TRUE(log.contains(path("score.xml") +
                             " does not load (not a well-formed XML document); it is kept as " +
                             path("real/score.xml.unreadable-2")));
    EXPECT_TRUE(storage.save("score.xml", "new"));
    EXPECT_TRUE(fs::is_symlink(temp / "score.xml"));
    EXPECT_EQ(read("real/score.xml"), "new");

    // One that cannot be read at all goes aside by itself.
    EXPECT_FALSE(storage.load("levels.jv"));
    EXPECT_EQ(fs::file_size(temp / "levels.jv.unreadable-1"), Storage::kReadLimit + 1);
    EXPECT_TRUE(log.contains("levels.jv does not load (cannot be read: is larger than 1024 KiB)"));
    EXPECT_TRUE(storage.save("levels.jv", "1"));
    EXPECT_EQ(warnings(), 2u);
}

// A second copy that owns nothing moves nothing: it says so and leaves the file.
TEST_F(StorageTest, CopyWithoutTheDirectoryLeavesAFileThatDoesNotLoad) {
    Storage owner(dir);
    testsupport::writeFile(temp / "score.xml", "<broken");
    Storage second(dir);
    ASSERT_EQ(second.load("score.xml"), "<broken");
    second.moveAside("score.xml", "not a well-formed XML document");
    second.moveAside("score.xml", "not a well-formed XML document");
    EXPECT_EQ(read("score.xml"), "<broken");
    EXPECT_EQ(log.count("does not load"), 1u);
}

// A save through a link killed before its rename leaves its temporary beside the link's target; the
// next start takes it, and only what is exactly a temporary of that file.
TEST_F(StorageTest, TemporariesBesideALinkedTargetAreTidied) {
    fs::create_directory(temp / "real");
    fs::create_symlink(temp / "real" / "score.xml", temp / "score.xml");
    const char* ours[] = {"score.xml.tmp-Ab3dE9", "score.xml.tmp-000000"};
    const char* theirs[] = {"score.xml.tmp-Ab3dE",  "score.xml.tmp-Ab3dE9x", "other.tmp-Ab3dE9",
                            "score.xml.tmp-Ab.dE9", "xscore.xml.tmp-Ab3dE9", "score.xml"};
    for (const char* name : ours)
        testsupport::writeFile(temp / "real" / name, "left by a kill");
    for (const char* name : theirs)
        testsupport::writeFile(temp / "real" / name, "someone else's");
    testsupport::writeFile(temp / "levels.jv.tmp-zzzzzz", "left by a kill");
    testsupport::writeFile(temp / "notes.tmp-later", "the player's");
    Storage storage(dir);
    EXPECT_FALSE(fs::exists(temp / "levels.jv.tmp-zzzzzz"));
    EXPECT_TRUE(fs::exists(temp / "notes.tmp-later"));
    EXPECT_EQ(storage.load("score.xml"), "someone else's");
    for (const char* name : ours)
        EXPECT_FALSE(fs::exists(temp / "real" / name)) << name;
    for (const char* name : theirs)
        EXPECT_TRUE(fs::exists(temp / "real" / name)) << name;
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
