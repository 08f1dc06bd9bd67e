#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "content/Content.h"
#include "engine/core/NumberText.h"
#include "game/daily/CalendarDate.h"

namespace app {

namespace {

bool parseWhole(std::string_view text, long long& value) {
    if (text.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Decimal digits only, as a person means them: from_chars alone reads "010" as 10, but a base
// prefix ("0x10") or a sign is no frame rate.
bool parseDecimal(std::string_view text, long long& value) {
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return parseWhole(text, value);
}

// A plain decimal number of seconds; nan, inf and hex floats are no duration.
bool parseSeconds(const std::string& text, double& value) {
    if (text.empty())
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return false;
    double parsed = 0;
    if (!engine::parseNumberText(text, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool parseInsets(const std::string& text, engine::Insets& insets) {
    int* const edges[] = {&insets.left, &insets.top, &insets.right, &insets.bottom};
    size_t from = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t comma = text.find(',', from);
        if ((i < 3) != (comma != std::string::npos))
            return false;
        long long value = 0;
        const size_t to = i < 3 ? comma : text.size();
        // No inset is wider than the largest screen.
        if (!parseWhole(std::string_view(text).substr(from, to - from), value) || value < 0 || value > 16384)
            return false;
        *edges[i] = int(value);
        from = to + 1;
    }
    return true;
}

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
    map.level = int(level);
    map.path = text.substr(eq + 1);
    return true;
}

}  // namespace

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

ParseOutcome parseCommandLine(int argc, const char* const* argv, Options& options, std::string& message,
                              std::string& out) {
    CLI::App cli("Tumbleberry Rush: a lane runner. Without options it opens the game in a window.",
                 "tumbleberry");
    std::string dataDir, scene, until, screen, seed, seconds, fps, insets, daily;
    std::vector<std::string> maps;

    cli.add_flag("--headless", options.headless, "No window, no audio device; a simulated clock at --fps");
    cli.add_option("--data-dir", dataDir,
                   "Persistent data directory (default: the per-user app data directory)");
    cli.add_option("--scene", scene, "First scene (default Menu), e.g. Level3");
    cli.add_option("--map", maps, "Use FILE as the map text of level N (repeatable)")
        ->type_name("N=FILE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    cli.add_option("--input", options.inputPath, "Scripted input file")->type_name("FILE");
    cli.add_flag("--autoplay", options.autoplay, "A built-in player that changes lanes, shoots and collects");
    cli.add_option("--seconds", seconds, "Stop after S seconds of real (headless: simulated) time")
        ->type_name("S");
    cli.add_option("--until", until, "Stop at the first level finish, death, or scene load after the first")
        ->check(CLI::IsMember({"finish", "dead", "scene"}));
    cli.add_option(
           "--fps", fps,
           "Headless frame rate (default 60, 1 to 1000); in a window without vsync, the most frames a second")
        ->type_name("N");
    cli.add_option("--screen", screen, "Screen size in pixels (headless default 1920x1080)")
        ->type_name("WxH");
    cli.add_flag("--tv", options.tv, "Behave as a television device");
    cli.add_option("--safe-insets", insets,
                   "The system's insets in pixels, as a phone reports its status and gesture bars")
        ->type_name("L,T,R,B");
    cli.add_option("--seed", seed, "Seed of every random choice")->type_name("N");
    cli.add_option("--log", options.logPath, "Write the log, one entry a line: <real s> <game s> <message>")
        ->type_name("FILE");
    cli.add_option("--report", options.reportPath, "At exit, write a JSON summary to FILE, or - for stdout")
        ->type_name("FILE|-");
    cli.add_option("--screenshot", options.screenshotPath, "(window) Save the last frame as PNG at exit")
        ->type_name("FILE");

    cli.add_option("--record", options.recordPath,
                   "Write the session down (input, frame times, seed, screen, saved files) for --replay")
        ->type_name("FILE");
    cli.add_option("--replay", options.replayPath,
                   "Play a --record file again, headless, frame for frame; it brings its own seed, screen, "
                   "device, first scene, maps and saved files")
        ->type_name("FILE");

    cli.add_flag(
        "--perf", options.perf,
        "Show the performance overlay from the start: fps, frame times, CPU time, draw calls, objects "
        "and input latency (F3 shows and hides it)");
    cli.add_flag("--balance", options.balance,
                 "Print the balance report: the built-in player plays every level over several seeds "
                 "(with the --map maps), and what the points buy in the shop");

    cli.add_option("--daily", daily,
                   "The daily level of that date (default: today's, by the local clock); --scene Daily "
                   "starts it")
        ->type_name("YYYY-MM-DD");
    cli.add_flag("--print-map", options.printMap, "Print the daily level's map text instead of playing");

    try {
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
        while (!message.empty() && message.back() == ' ')
            message.pop_back();
        return ParseOutcome::Error;
    }

    if (cli.count("--data-dir")) {
        if (dataDir.empty()) {
            message = "--data-dir: the directory name is empty";
            return ParseOutcome::Error;
        }
        options.dataDir = dataDir;
    }
    if (cli.count("--scene")) {
        options.scene = scene;
        options.sceneGiven = true;
    }
    for (const std::string& text : maps) {
        MapOption map;
        if (!parseMap(text, map, message))
            return ParseOutcome::Error;
        options.maps.push_back(map);
    }
    if (cli.count("--seconds")) {
        double value = 0;
        // A bound well past any real session, so a run given --seconds always ends.
        if (!parseSeconds(seconds, value) || value < 0 || value > kMaxSeconds) {
            message = "--seconds " + seconds + ": expected a number of seconds from 0 to " +
                      std::to_string(int(kMaxSeconds));
            return ParseOutcome::Error;
        }
        options.seconds = value;
    }
    if (cli.count("--fps")) {
        long long value = 0;
        if (!parseDecimal(fps, value) || value < 1 || value > 1000) {
            message = "--fps " + fps + ": expected a whole number of frames a second from 1 to 1000";
            return ParseOutcome::Error;
        }
        options.fps = int(value);
        options.fpsGiven = true;
    }
    if (until == "finish")
        options.until = Until::Finish;
    else if (until == "dead")
        options.until = Until::Dead;
    else if (until == "scene")
        options.until = Until::Scene;
    if (cli.count("--screen")) {
        int w = 0, h = 0;
        if (!parseScreen(screen, w, h)) {
            message = "--screen " + screen + ": expected WIDTHxHEIGHT in pixels, such as 1920x1080";
            return ParseOutcome::Error;
        }
        options.screenWidth = w;
        options.screenHeight = h;
    }
    if (cli.count("--safe-insets")) {
        engine::Insets edges;
        if (!parseInsets(insets, edges)) {
            message = "--safe-insets " + insets +
                      ": expected four whole numbers of pixels, left,top,right,bottom, such as 0,48,0,24";
            return ParseOutcome::Error;
        }
        options.safeInsets = edges;
    }
    if (cli.count("--seed")) {
        long long value = 0;
        if (!parseWhole(seed, value) || value < 0 || value > std::numeric_limits<unsigned>::max()) {
            message = "--seed " + seed + ": expected a whole number from 0 to " +
                      std::to_string(std::numeric_limits<unsigned>::max());
            return ParseOutcome::Error;
        }
        options.seed = unsigned(value);
    }
    if (cli.count("--input") && options.inputPath.empty()) {
        message = "--input: the file name is empty";
        return ParseOutcome::Error;
    }
    if (cli.count("--log") && options.logPath.empty()) {
        message = "--log: the file name is empty";
        return ParseOutcome::Error;
    }
    if (cli.count("--report") && options.reportPath.empty()) {
        message = "--report: the file name is empty (use - for stdout)";
        return ParseOutcome::Error;
    }
    if (cli.count("--record") && options.recordPath.empty()) {
        message = "--record: the file name is empty";
        return ParseOutcome::Error;
    }
    if (cli.count("--daily")) {
        if (!game::CalendarDate::parse(daily)) {
            message = "--daily " + daily + ": expected a date YYYY-MM-DD from 1970 on, such as 2027-01-04";
            return ParseOutcome::Error;
        }
        options.dailyDate = daily;
    }
    if (cli.count("--replay")) {
        if (options.replayPath.empty()) {
            message = "--replay: the file name is empty";
            return ParseOutcome::Error;
        }
        // The record fixes all of these; a second say would make the replay a different session.
        for (const char* fixed : {"--input", "--autoplay", "--scene", "--map", "--seed", "--screen", "--tv",
                                  "--fps", "--daily"}) {
            if (cli.count(fixed)) {
                message =
                    std::string("--replay takes ") + fixed + " from the record; leave " + fixed + " out";
                return ParseOutcome::Error;
            }
        }
        options.headless = true;
    }
    return ParseOutcome::Run;
}

}  // namespace app
