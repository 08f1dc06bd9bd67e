// The command line is read by a plain reader for the common forms and by CLI11 for the rest; both
// must make the same options of every command line, and refuse the same ones with the same words.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// The arguments leave out the program's name, which read() puts in front. They are string
// literals, so the pointers stay valid for as long as the tests run.
struct Line {
    const char* name;
    std::vector<const char*> args;
};

void PrintTo(const Line& l, std::ostream* os) {
    *os << l.name;
}

// Holds all that one parse gives back, so that two parses can be compared field by field.
struct Reading {
    app::ParseOutcome outcome;
    app::Options options;
    std::string message, help;
};

// Parses with the chosen reader into fresh options, so nothing carries over from one reading to
// the other. The program's name takes argv[0] and counts in argc: {"--headless", "--tv"} is passed
// as three arguments.
Reading read(const std::vector<const char*>& args, app::OptionReader reader) {
    std::vector<const char*> argv{"tumbleberry"};
    argv.insert(argv.end(), args.begin(), args.end());
    Reading r;
    r.outcome = app::parseCommandLine(int(argv.size()), argv.data(), r.options, r.message, r.help, reader);
    return r;
}

class BothReaders : public ::testing::TestWithParam<Line> {};

// Rows state no expected result; the two readers are only held to each other, so a mistake they
// share passes here.
TEST_P(BothReaders, AgreeOnOptionsAndRefusals) {
    const Reading plain = read(GetParam().args, app::OptionReader::Fastest);
    const Reading cli11 = read(GetParam().args, app::OptionReader::Cli11);
    EXPECT_EQ(plain.outcome, cli11.outcome);
    EXPECT_EQ(plain.message, cli11.message);
    EXPECT_EQ(plain.help, cli11.help);
    // Compared through the options' own ==, so a failure says that they differ but not in which
    // field, and a field that operator ignores goes unchecked.
    EXPECT_TRUE(plain.options == cli11.options);
}

// No naming function is given, so the tests are numbered by their place in the table, and a row's
// name shows only as the printed parameter.
INSTANTIATE_TEST_SUITE_P(
    Table, BothReaders,
    ::testing::Values(
        Line{"Nothing", {}},
        Line{"EveryOption",
             {"--headless", "--data-dir", "d",       "--scene",       "Level3",    "--map",
              "3=a.txt",    "--map",      "4=b.txt", "--input",       "in.txt",    "--autoplay",
              "--seconds",  "2.5",        "--until", "dead",          "--fps",     "144",
              "--screen",   "800x600",    "--tv",    "--safe-insets", "0,48,0,24", "--seed",
              "7",          "--log",      "l.txt",   "--report",      "-",         "--screenshot",
              "s.png",      "--record",   "r.txt",   "--perf",        "--daily",   "2027-01-04"}},
        Line{"EmptyValues", {"--data-dir", "", "--input", "", "--report", ""}},
        Line{"ValueWithEquals", {"--scene=Level2", "--headless"}},
        Line{"FlagWithValue", {"--headless=false", "--tv"}},
        Line{"RepeatedValue", {"--scene", "Level1", "--scene", "Level2"}},
        Line{"RepeatedFlag", {"--headless", "--headless"}},
        Line{"DashedValues", {"--seconds", "-1", "--scene", "-"}},
        Line{"OptionAsValue", {"--scene", "--headless"}}, Line{"MissingValue", {"--headless", "--seed"}},
        Line{"UnknownOption", {"--headless", "--bogus"}}, Line{"Positional", {"Level1"}},
        Line{"EndOfOptions", {"--", "--headless"}}, Line{"UntilUnknown", {"--until", "never"}},
        Line{"Help", {"--headless", "--help"}}, Line{"ShortHelp", {"-h"}},
        Line{"ReplayWithSeed", {"--replay", "r.txt", "--seed", "3"}},
        Line{"BadValues", {"--fps", "0x10", "--seconds", "nan"}}));

}  // namespace
