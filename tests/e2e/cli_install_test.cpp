// The program finds its data where it was put, not where it was built: beside the executable (the
// build tree), or under the install prefix (bin/ and share/tumbleberry-rush/assets/). A copy with
// its data nowhere says so and plays on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the copies from the test's own directory, so the working directory cannot stand in for the
// data's place; the old one comes back after.
class InstallTest : public clitest::CliTest {
protected:
    fs::path before = fs::current_path();
    void SetUp() override { fs::current_path(dir); }
    void TearDown() override { fs::current_path(before); }
};

TEST_F(InstallTest, TheMapsAreFoundBesideTheExecutableOrUnderTheInstallPrefix) {
    const fs::path shipped = fs::path(TB_SOURCE_DIR) / "assets";
    const struct Case {
        const char* name;
        const char* assets;  // where the data goes, under the case's prefix ("" nowhere)
        bool found;
    } cases[] = {
        {"installed", "share/tumbleberry-rush/assets", true},
        {"beside", "bin/assets", true},
        {"nowhere", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path prefix = dir / c.name;
        fs::create_directories(prefix / "bin");
        fs::copy_file(TB_TUMBLEBERRY_EXE, prefix / "bin" / "tumbleberry");
        if (*c.assets) {
            fs::create_directories(prefix / c.assets);
            fs::copy(shipped, prefix / c.assets, fs::copy_options::recursive);
        }
        executable = (prefix / "bin" / "tumbleberry").string();
        const clitest::Result r = run({"--headless", "--scene", "Level1", "--seconds", "1", "--report", "-",
                                       "--data-dir", (prefix / "data").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("map of level 1 not found") == std::string::npos, c.found) << r.err;
        EXPECT_EQ(clitest::number(r.out, "cell_count") > 0, c.found) << r.out;
    }
}

}  // namespace
