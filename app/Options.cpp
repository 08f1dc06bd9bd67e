/*
 * Turns argv into an Options record in two stages. The first fills a Given with raw texts, flags
 * and counts, either by a direct scan over the option table or through CLI11 when the scan gives
 * up or the caller asks for it. The second, parseCommandLine, checks and converts those values in
 * a fixed order and stops at the first one it refuses, with a message for the user. Both readers
 * work from the same table and index it by OptionId, so the enum and the table must keep the same
 * order.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "content/Content.h"
#include "engine/core/NumberText.h"
#include "game/daily/CalendarDate.h"

namespace app {

namespace {

// Succeeds only when the number uses up the whole text: "12a" stops at the 'a' and is refused, and
// so is a value too large for long long. A leading minus is read, so callers check the sign
// themselves. After a false return the value may already have been changed and must not be used.
bool parseWhole(std::string_view text, long long& value) {
    if (text.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Decimal digits only, as a person means them: from_chars alone reads "010" as 10, but a base
// prefix ("0x10") or a sign is no frame rate.
bool parseDecimal(std::string_view text, long long& value) {
    // An empty text passes this loop untouched and is refused by parseWhole.
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return parseWhole(text, value);
}

// A plain decimal number of seconds; nan, inf and hex floats are no duration.
bool parseSeconds(const std::string& text, double& value) {
    if (text.empty())
        return false;
    // The letters of nan, inf and 0x stop here, before the number parser sees them. A minus sign
    // gets through, so "-5" reads as a number and the caller's range check has to refuse it.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return false;
    double parsed = 0;
    if (!engine::parseNumberText(text, parsed) || !std::isfinite(parsed))
        return false;
    // Written only once everything has passed, so a refused text leaves the caller's value alone.
    value = parsed;
    return true;
}

// Fills the edges one by one as it goes, so a refused text can leave the first few already
// changed. The caller therefore parses into a local and copies it on success.
bool parseInsets(const std::string& text, engine::Insets& insets) {
    int* const edges[] = {&insets.left, &insets.top, &insets.right, &insets.bottom};
    size_t from = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t comma = text.find(',', from);
        // The first three numbers must be followed by a comma and the fourth must not: "1,2,3"
        // fails at i = 2 for want of a comma, "1,2,3,4,5" at i = 3 for having one.
        if ((i < 3) != (comma != std::string::npos))
            return false;
        long long value = 0;
        const size_t to = i < 3 ? comma : text.size();
        // No inset is wider than the largest screen.
        if (!parseWhole(std::string_view(text).substr(from, to - from), value) || value < 0 || value > 16384)
            return false;
        *edges[i] = int(value);
        // With "1,2,3," this lands exactly on the end of the text; the fourth piece is then empty
        // and parseWhole refuses it.
        from = to + 1;
    }
    return true;
}

// Splits at the first 'x', lower case only. In "1920x1080x2" the second half is "1080x2", which
// parseWhole refuses as trailing text. Width and height are set together or not at all.
bool parseScreen(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    long long w = 0, h = 0;
    if (!parseWhole(std::string_view(text).substr(0, x), w) ||
        !parseWhole(std::string_view(text).substr(x + 1), h))
        return false;
    // A screen larger than any real one is a typo, and would make GUI sizes overflow.
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// Splits at the first '=', so the path may hold more of them: "3=a=b.txt" is level 3 and the file
// "a=b.txt". An empty path is refused here; the file itself is not opened.
bool parseMap(const std::string& text, MapOption& map, std::string& message) {
    const size_t eq = text.find('=');
    long long level = 0;
    if (eq == std::string::npos || !parseWhole(std::string_view(text).substr(0, eq), level) ||
        eq + 1 == text.size()) {
        message = "--map " + text + ": expected N=FILE, the level number and the map file";
        return false;
    }
    if (level < 1 || level > content::kLevelCount) {
        message = "--map " + text + ": there is no level " + std::to_string(level) + " (levels are 1 to " +
                  std::to_string(content::kLevelCount) + ")";
        return false;
    }
    // The range check above makes the narrowing to int lossless.
    map.level = int(level);
    map.path = text.substr(eq + 1);
    return true;
}

}  // namespace

// Gives back the same words that --until accepts, and an empty text for None. The switch has no
// default, so a compiler can warn when a new enumerator lacks its case; the last return covers a
// value outside the enum.
const char* untilName(Until until) {
    switch (until) {
        case Until::None:
            return "";
        case Until::Finish:
            return "finish";
        case Until::Dead:
            return "dead";
        case Until::Scene:
            return "scene";
    }
    return "";
}

namespace {

// Flag takes no value, Value takes one text, and Values may be repeated. All Values entries are
// collected in the single list Given::maps, so a second option of that kind would need a list of
// its own.
enum class Kind { Flag, Value, Values };

// Every option once, in the order --help lists them.
struct OptionEntry {
    const char* name;
    Kind kind;
    const char* typeName;  // nullptr: CLI11's own (TEXT)
    const char* help;
};

// These are positions in kOptions and in the arrays of Given, which is why the enum is unscoped
// and starts at zero. A new option needs its enumerator and its table row at the same place,
// before kOptionCount.
enum OptionId : size_t {
    kHeadless,
    kDataDir,
    kScene,
    kMap,
    kInput,
    kAutoplay,
    kSeconds,
    kUntil,
    kFps,
    kScreen,
    kTv,
    kSafeInsets,
    kSeed,
    kLog,
    kReport,
    kScreenshot,
    kRecord,
    kReplay,
    kPerf,
    kBalance,
    kDaily,
    kPrintMap,
    kOptionCount
};

constexpr OptionEntry kOptions[] = {
    {"--headless", Kind::Flag, nullptr, "No window, no audio device; a simulated clock at --fps"},
    {"--data-dir", Kind::Value, nullptr,
     "Persistent data directory (default: the per-user app data directory)"},
    {"--scene", Kind::Value, nullptr, "First scene (default Menu), e.g. Level3"},
    {"--map", Kind::Values, "N=FILE", "Use FILE as the map text of level N (repeatable)"},
    {"--input", Kind::Value, "FILE", "Scripted input file"},
    {"--autoplay", Kind::Flag, nullptr, "A built-in player that changes lanes, shoots and collects"},
    {"--seconds", Kind::Value, "S", "Stop after S seconds of real (headless: simulated) time"},
    {"--until", Kind::Value, nullptr, "Stop at the first level finish, death, or scene load after the first"},
    {"--fps", Kind::Value, "N",
     "Headless frame rate (default 60, 1 to 1000); in a window without vsync, the most frames a second"},
    {"--screen", Kind::Value, "WxH", "Screen size in pixels (headless default 1920x1080)"},
    {"--tv", Kind::Flag, nullptr, "Behave as a television device"},
    {"--safe-insets", Kind::Value, "L,T,R,B",
     "The system's insets in pixels, as a phone reports its status and gesture bars"},
    {"--seed", Kind::Value, "N", "Seed of every random choice"},
    {"--log", Kind::Value, "FILE", "Write the log, one entry a line: <real s> <game s> <message>"},
    {"--report", Kind::Value, "FILE|-", "At exit, write a JSON summary to FILE, or - for stdout"},
    {"--screenshot", Kind::Value, "FILE", "(window) Save the last frame as PNG at exit"},
    {"--record", Kind::Value, "FILE",
     "Write the session down (input, frame times, seed, screen, saved files) for --replay"},
    {"--replay", Kind::Value, "FILE",
     "Play a --record file again, headless, frame for frame; it brings its own seed, screen, device, "
     "first scene, maps and saved files"},
    {"--perf", Kind::Flag, nullptr,
     "Show the performance overlay from the start: fps, frame times, CPU time, draw calls, objects and "
     "input latency (F3 shows and hides it)"},
    {"--balance", Kind::Flag, nullptr,
     "Print the balance report: the built-in player plays every level over several seeds (with the --map "
     "maps), and what the points buy in the shop"},
    {"--daily", Kind::Value, "YYYY-MM-DD",
     "The device's date is that day, for the daily level (default: the local clock's, read as DAILY is "
     "pressed); --scene Daily starts its level"},
    {"--print-map", Kind::Flag, nullptr, "Print the daily level's map text instead of playing"},
};
// This catches a missing or extra row but not two rows in the wrong order, which would hand one
// option's value to another.
static_assert(std::size(kOptions) == kOptionCount, "one row an option");

// Both readers check --until against this list. A new word also needs its branch in
// parseCommandLine and its case in untilName.
constexpr std::string_view kUntilNames[] = {"finish", "dead", "scene"};

// What the command line said, before any value is checked.
struct Given {
    // Presence is counted apart from the text, so that an option typed with an empty value can be
    // told from one left out; the checks for empty file names rest on this.
    std::array<int, kOptionCount> count{};
    std::array<bool, kOptionCount> flag{};
    std::array<std::string, kOptionCount> text;
    std::vector<std::string> maps;

    bool has(OptionId id) const { return count[id] > 0; }
};

// The command lines that tools and players type (each option once, a value apart from its name)
// are read here in a few thousand instructions; CLI11 first builds an object of a dozen strings for
// every option, which was a fifth of a one-frame headless run. Anything this reading is unsure of
// (help, an unknown word, --name=value, a repeat, a value that starts with a dash, a wrong --until)
// goes to CLI11, whose reading is the reference: where both read a command line, they agree.
bool readPlainly(int argc, const char* const* argv, Given& given) {
    // argv[0] is the program's name, so the options start at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto entry = std::find_if(std::begin(kOptions), std::end(kOptions),
                                        [&](const OptionEntry& o) { return arg == o.name; });
        // Giving up at any point leaves given half filled. The caller must drop it and start again
        // with a fresh one.
        if (entry == std::end(kOptions))
            return false;
        // The row's position is the option's id, which holds only while table and enum agree in
        // order.
        const auto id = OptionId(entry - std::begin(kOptions));
        if (entry->kind != Kind::Values && given.has(id))
            return false;
        ++given.count[id];
        if (entry->kind == Kind::Flag) {
            given.flag[id] = true;
            continue;
        }
        // A value is missing at the end of the line; CLI11 gets to word the error.
        if (i + 1 == argc)
            return false;
        // Steps i onto the value, so the loop goes on with the word after it.
        const std::string_view value = argv[++i];
        // A lone "-" is a value to CLI11 (--report -); any other dash may start an option.
        if (!value.empty() && value.front() == '-' && value != "-")
            return false;
        if (id == kUntil &&
            std::find(std::begin(kUntilNames), std::end(kUntilNames), value) == std::end(kUntilNames))
            return false;
        if (entry->kind == Kind::Values)
            given.maps.emplace_back(value);
        else
            given.text[id] = value;
    }
    return true;
}

// Binds each table row to its slot in given, so CLI11 writes the values straight into it while
// parsing. Help comes back as Exit with the text in out, a refusal as Error with the reason in
// message; nothing is printed here.
ParseOutcome readWithCli11(int argc, const char* const* argv, Given& given, std::string& message,
                           std::string& out) {
    CLI::App cli("Tumbleberry Rush: a lane runner. Without options it opens the game in a window.",
                 "tumbleberry");
    for (size_t id = 0; id < kOptionCount; ++id) {
        const OptionEntry& entry = kOptions[id];
        if (entry.kind == Kind::Flag) {
            cli.add_flag(entry.name, given.flag[id], entry.help);
            continue;
        }
        CLI::Option* option = entry.kind == Kind::Values
                                  ? cli.add_option(entry.name, given.maps, entry.help)
                                  : cli.add_option(entry.name, given.text[id], entry.help);
        if (entry.typeName)
            option->type_name(entry.typeName);
        // One value for each --map, all of them kept: "--map 1=a --map 2=b" gives two entries, and
        // a word after "1=a" is not swallowed as a second map.
        if (entry.kind == Kind::Values)
            option->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        if (id == kUntil)
            option->check(
                CLI::IsMember(std::vector<std::string>(std::begin(kUntilNames), std::end(kUntilNames))));
    }
    try {
        // CallForHelp derives from ParseError in CLI11, so its handler has to come first or a
        // request for help would be reported as an error.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out = cli.help();
        return ParseOutcome::Exit;
    } catch (const CLI::ParseError& e) {
        // One line, as every other refusal.
        message = e.what();
        for (char& c : message)
            if (c == '\n' || c == '\r')
                c = ' ';
        // A line break at the end of CLI11's text has just become a blank; this takes it off
        // again.
        while (!message.empty() && message.back() == ' ')
            message.pop_back();
        return ParseOutcome::Error;
    }
    // CLI11 fills the texts and flags but not the counts, and has() would answer false for
    // everything without them.
    for (size_t id = 0; id < kOptionCount; ++id)
        given.count[id] = int(cli.count(kOptions[id].name));
    return ParseOutcome::Run;
}

}  // namespace

// Options left off the command line mostly keep what the record held before, and maps are appended
// to its list, so the defaults apply only when the caller passes a fresh Options. After an Error
// the record may hold the values accepted before the bad one.
ParseOutcome parseCommandLine(int argc, const char* const* argv, Options& options, std::string& message,
                              std::string& out, OptionReader reader) {
    Given given;
    if (reader == OptionReader::Cli11 || !readPlainly(argc, argv, given)) {
        // Drops what the plain reading stored before it gave up, so CLI11 starts from empty slots.
        given = Given();
        if (const ParseOutcome outcome = readWithCli11(argc, argv, given, message, out);
            outcome != ParseOutcome::Run)
            return outcome;
    }
    options.headless = given.flag[kHeadless];
    options.autoplay = given.flag[kAutoplay];
    options.tv = given.flag[kTv];
    options.perf = given.flag[kPerf];
    options.balance = given.flag[kBalance];
    options.printMap = given.flag[kPrintMap];
    options.inputPath = given.text[kInput];
    options.logPath = given.text[kLog];
    options.reportPath = given.text[kReport];
    options.screenshotPath = given.text[kScreenshot];
    options.recordPath = given.text[kRecord];
    options.replayPath = given.text[kReplay];
    const std::string& dataDir = given.text[kDataDir];
    const std::string& scene = given.text[kScene];
    const std::string& until = given.text[kUntil];
    const std::string& screen = given.text[kScreen];
    const std::string& seed = given.text[kSeed];
    const std::string& seconds = given.text[kSeconds];
    const std::string& fps = given.text[kFps];
    const std::string& insets = given.text[kSafeInsets];
    const std::string& daily = given.text[kDaily];
    const std::vector<std::string>& maps = given.maps;

    if (given.has(kDataDir)) {
        if (dataDir.empty()) {
            message = "--data-dir: the directory name is empty";
            return ParseOutcome::Error;
        }
        options.dataDir = dataDir;
    }
    // The name is taken as it is. sceneGiven tells an explicit "--scene Menu" from the default of
    // the same name.
    if (given.has(kScene)) {
        options.scene = scene;
        options.sceneGiven = true;
    }
    // Maps keep the order they were typed in, and two for the same level are both kept.
    for (const std::string& text : maps) {
        MapOption map;
        if (!parseMap(text, map, message))
            return ParseOutcome::Error;
        options.maps.push_back(map);
    }
    // Zero is accepted, and options.seconds stays unset without the option, so "stop at once" and
    // "no limit" remain different.
    if (given.has(kSeconds)) {
        double value = 0;
        // A bound well past any real session, so a run given --seconds always ends.
        if (!parseSeconds(seconds, value) || value < 0 || value > kMaxSeconds) {
            message = "--seconds " + seconds + ": expected a number of seconds from 0 to " +
                      std::to_string(int(kMaxSeconds));
            return ParseOutcome::Error;
        }
        options.seconds = value;
    }
    if (given.has(kFps)) {
        long long value = 0;
        if (!parseDecimal(fps, value) || value < 1 || value > 1000) {
            message = "--fps " + fps + ": expected a whole number of frames a second from 1 to 1000";
            return ParseOutcome::Error;
        }
        options.fps = int(value);
        options.fpsGiven = true;
    }
    // No final else is needed: both readers have already refused any other word, and without the
    // option the text is empty and no branch is taken.
    if (until == "finish")
        options.until = Until::Finish;
    else if (until == "dead")
        options.until = Until::Dead;
    else if (until == "scene")
        options.until = Until::Scene;
    if (given.has(kScreen)) {
        int w = 0, h = 0;
        if (!parseScreen(screen, w, h)) {
            message = "--screen " + screen + ": expected WIDTHxHEIGHT in pixels, such as 1920x1080";
            return ParseOutcome::Error;
        }
        options.screenWidth = w;
        options.screenHeight = h;
    }
    if (given.has(kSafeInsets)) {
        engine::Insets edges;
        if (!parseInsets(insets, edges)) {
            message = "--safe-insets " + insets +
                      ": expected four whole numbers of pixels, left,top,right,bottom, such as 0,48,0,24";
            return ParseOutcome::Error;
        }
        options.safeInsets = edges;
    }
    if (given.has(kSeed)) {
        long long value = 0;
        // Read as long long, so a number just above the largest unsigned is seen as too big
        // instead of wrapping round to a small seed.
        if (!parseWhole(seed, value) || value < 0 || value > std::numeric_limits<unsigned>::max()) {
            message = "--seed " + seed + ": expected a whole number from 0 to " +
                      std::to_string(std::numeric_limits<unsigned>::max());
            return ParseOutcome::Error;
        }
        options.seed = unsigned(value);
    }
    // An absent option leaves its path empty too, so the count is what shows that an empty name
    // was really typed.
    if (given.has(kInput) && options.inputPath.empty()) {
        message = "--input: the file name is empty";
        return ParseOutcome::Error;
    }
    if (given.has(kLog) && options.logPath.empty()) {
        message = "--log: the file name is empty";
        return ParseOutcome::Error;
    }
    if (given.has(kReport) && options.reportPath.empty()) {
        message = "--report: the file name is empty (use - for stdout)";
        return ParseOutcome::Error;
    }
    if (given.has(kRecord) && options.recordPath.empty()) {
        message = "--record: the file name is empty";
        return ParseOutcome::Error;
    }
    // Parsed only to check it; the date travels on as text.
    if (given.has(kDaily)) {
        if (!game::CalendarDate::parse(daily)) {
            message = "--daily " + daily + ": expected a date YYYY-MM-DD from 1970 on, such as 2027-01-04";
            return ParseOutcome::Error;
        }
        options.dailyDate = daily;
    }
    if (given.has(kReplay)) {
        if (options.replayPath.empty()) {
            message = "--replay: the file name is empty";
            return ParseOutcome::Error;
        }
        // The record fixes all of these; a second say would make the replay a different session.
        for (const OptionId fixed : {kInput, kAutoplay, kScene, kMap, kSeed, kScreen, kTv, kFps, kDaily}) {
            // The first conflict in the list's order is the one reported. Options outside the
            // list, such as --seconds, may still go with --replay.
            if (given.has(fixed)) {
                const std::string name = kOptions[fixed].name;
                message = "--replay takes " + name + " from the record; leave " + name + " out";
                return ParseOutcome::Error;
            }
        }
        // A replay is headless even when --headless was not typed.
        options.headless = true;
    }
    return ParseOutcome::Run;
}

}  // namespace app
