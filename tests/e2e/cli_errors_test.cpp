// A wrong command line never starts the game: an unknown option, a file that is missing, a map or a
// script that is malformed, an unknown scene or a bad value gives one clear line on stderr and exit
// code 2, and nothing is written to the data directory.

#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_support.h"

namespace {

using clitest::CliTest;

// Refusals are driven by a table. Each row holds one command line and the input files it needs;
// the parameterized test writes the files, puts its own directory into the arguments, runs the
// program, then checks exit code, both output streams and the disk. The separate tests cover what
// a row cannot hold: files that must survive a refusal, a named pipe, and two command lines that
// succeed. A row's message is matched as a part of stderr, so it needs only the words that tell
// its refusal from the others.
struct BadRun {
    const char* name;
    std::vector<std::string> args;  // "@" is replaced by the test's directory
    std::map<std::string, std::string> files;
    const char* message;  // a part of what stderr says
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadRun; without it a failing row would be printed as raw bytes.
void PrintTo(const BadRun& r, std::ostream* os) {
    *os << r.name;
}

// WithParamInterface adds the row to a fixture that is already a ::testing::Test; TestWithParam
// would bring in that base a second time.
class CliRefuses : public CliTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(CliRefuses, WithExitCodeTwoAndAClearMessage) {
    const BadRun& bad = GetParam();
    for (const auto& [name, text] : bad.files)
        clitest::writeFile(dir / name, text);
    std::vector<std::string> args;
    for (std::string a : bad.args) {
        // Only the first '@' of an argument is replaced and the text around it stays:
        // "3=@/bad.txt" becomes "3=", the directory, then "/bad.txt". A bare "@" becomes the
        // directory itself, which is how rows pass a directory where a file is expected.
        if (const size_t at = a.find('@'); at != std::string::npos)
            a.replace(at, 1, dir.string());
        args.push_back(a);
    }
    const clitest::Result r = run(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(bad.message), std::string::npos) << r.err;
    // The first newline must also be the last character, so a second line or a missing line end
    // fails. With an empty stderr both sides would be npos and compare equal, so the message check
    // above has to stay beside this one.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    // One line could still quote its input at length: the MapTooLarge row feeds over a million
    // zeros without a line break, and none of that may be echoed.
    EXPECT_LT(r.err.size(), 400u) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // The game never ran: not even the data directory was made.
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

TEST_F(CliTest, RefusedRunLeavesAnEarlierLogAndReportAsTheyWere) {
    clitest::writeFile(dir / "log.txt", "yesterday's log\n");
    clitest::writeFile(dir / "report.json", "{}\n");
    // Both output paths can be written and only the scene is wrong, so the refusal must come
    // before either file is opened for writing; opening them first would already have emptied
    // them.
    const clitest::Result r =
        run({"--headless", "--scene", "Nowhere", "--log", path("log.txt"), "--report", path("report.json")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(clitest::readFile(dir / "log.txt"), "yesterday's log\n");
    EXPECT_EQ(clitest::readFile(dir / "report.json"), "{}\n");
    // Nor is a report file made for a run that never happened.
    EXPECT_EQ(run({"--headless", "--scene", "Nowhere", "--report", path("new.json")}).exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.json"));
}

// Two well-formed cells, each ten numbers closed by '-'. MalformedMap appends a third with an 'x'
// in it, hence "cell 3" in its message.
const std::string kGoodMap = "3,0,0,0,0,0,0,0,0,0-3,0,0,0,0,0,0,0,0,0-";

INSTANTIATE_TEST_SUITE_P(
    Table, CliRefuses,
    ::testing::Values(
        BadRun{"UnknownOption", {"--headless", "--bogus"}, {}, "--bogus"},
        BadRun{"MissingInput", {"--headless", "--input", "@/none.txt"}, {}, "none.txt: cannot read"},
        BadRun{"MalformedInput",
               {"--headless", "--input", "@/input.txt"},
               {{"input.txt", "# dodge\n0.5 key down Left\n\n0.7 key down Foo\n"}},
               "input.txt:4: unknown key 'Foo'"},
        BadRun{"MissingMap", {"--headless", "--map", "2=@/nomap.txt"}, {}, "nomap.txt: cannot read"},
        BadRun{"MalformedMap",
               {"--headless", "--scene", "Level3", "--map", "3=@/bad.txt"},
               {{"bad.txt", kGoodMap + "3,0,0,x,0,0,0,0,0,0-"}},
               "level 3, cell 3"},
        BadRun{
            "MapOfNoLevel", {"--headless", "--map", "99=@/map.txt"}, {{"map.txt", kGoodMap}}, "no level 99"},
        BadRun{"MapWithoutLevel",
               {"--headless", "--map", "@/map.txt"},
               {{"map.txt", kGoodMap}},
               "expected N=FILE"},
        BadRun{"UnknownScene", {"--headless", "--scene", "Level99"}, {}, "--scene Level99: no such scene"},
        BadRun{"BadUntil", {"--headless", "--until", "lunch"}, {}, "--until"},
        BadRun{"ZeroFps", {"--headless", "--fps", "0"}, {}, "--fps"},
        BadRun{"BadScreen", {"--headless", "--screen", "1920by1080"}, {}, "expected WIDTHxHEIGHT"},
        BadRun{"ThreeInsets",
               {"--headless", "--safe-insets", "0,48,0"},
               {},
               "--safe-insets 0,48,0: expected four"},
        BadRun{"NegativeInset", {"--headless", "--safe-insets", "0,-48,0,24"}, {}, "--safe-insets"},
        BadRun{"NegativeSeed", {"--headless", "--seed", "-4"}, {}, "--seed -4"},
        BadRun{"NegativeSeconds", {"--headless", "--seconds", "-1"}, {}, "--seconds"},
        BadRun{"LogNowhere", {"--headless", "--log", "@/no/such/dir/log.txt"}, {}, "--log"},
        BadRun{"ReportNowhere", {"--headless", "--report", "@/no/such/dir/r.json"}, {}, "--report"},
        BadRun{"ReportIntoADirectory", {"--headless", "--report", "@"}, {}, "--report"},
        BadRun{
            "SecondsNotANumber", {"--headless", "--seconds", "nan"}, {}, "--seconds nan: expected a number"},
        BadRun{"SecondsInfinite", {"--headless", "--seconds", "inf"}, {}, "--seconds inf"},
        BadRun{"SecondsBeyondTheBound", {"--headless", "--seconds", "1e308"}, {}, "from 0 to 1000000"},
        BadRun{"SecondsInHex", {"--headless", "--seconds", "0x10"}, {}, "--seconds 0x10"},
        BadRun{"FpsInHex", {"--headless", "--fps", "0x10"}, {}, "--fps 0x10: expected a whole number"},
        BadRun{"FpsAboveTheBound", {"--headless", "--fps", "1001"}, {}, "from 1 to 1000"},
        BadRun{"MapOfADevice",
               {"--headless", "--map", "1=/dev/zero"},
               {},
               "/dev/zero: cannot read the file (is not a regular file)"},
        BadRun{"InputOfADevice", {"--headless", "--input", "/dev/zero"}, {}, "is not a regular file"},
        BadRun{"InputThatIsADirectory", {"--headless", "--input", "@"}, {}, "is a directory"},
        BadRun{"MapTooLarge",
               {"--headless", "--map", "1=@/huge.txt"},
               {{"huge.txt", std::string(1024 * 1024 + 1, '0')}},
               "is larger than 1024 KiB"},
        BadRun{"EmptyMap",
               {"--headless", "--map", "2=@/empty.txt"},
               {{"empty.txt", "\n\n"}},
               "level 2: the map has no cells"},
        BadRun{"ControlBytesAreEscaped",
               {"--headless", "--input", "@/input.txt"},
               {{"input.txt", "0.5 key down \x1b[2J\x07\n"}},
               "unknown key '\\x1B[2J\\x07'"}),
    [](const ::testing::TestParamInfo<BadRun>& info) { return std::string(info.param.name); });

// A pipe with no writer would block the read forever: refused before anything runs.
TEST_F(CliTest, InputFromAPipeIsRefusedAtOnce) {
    // Stops the test if the pipe cannot be made, since a missing file would be refused with other
    // words.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    const clitest::Result r = run({"--headless", "--input", path("fifo")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;
}

// A leading zero must not mean octal: "010" read as octal would be 8 and give 8 frames in the one
// second, where decimal gives 10.
TEST_F(CliTest, FrameRateIsReadAsDecimal) {
    const clitest::Result r =
        run({"--headless", "--scene", "Menu", "--fps", "010", "--seconds", "1", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(clitest::field(r.out, "frames"), "10");
}

TEST_F(CliTest, HelpListsEveryOptionAndExitsZero) {
    const clitest::Result r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // This list is kept by hand, so a new option is checked here only once it is added. The text
    // is looked for on stdout, as asked-for help is not an error.
    for (const char* option :
         {"--headless", "--data-dir", "--scene", "--map", "--input", "--autoplay", "--seconds", "--until",
          "--fps", "--screen", "--tv", "--safe-insets", "--seed", "--log", "--report", "--screenshot"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

}  // namespace
