#pragma once

// The command line of `tumbleberry`: every option, read into one plain record. Reading checks the
// form of each value; whether files exist and maps are sound is checked by the session before the
// game runs.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace app {

enum class Until { None, Finish, Dead, Scene };

struct MapOption {
    int level = 0;
    std::string path;
    bool operator==(const MapOption&) const = default;
};

struct Options {
    bool headless = false;
    // In a validating build (TB_VALIDATE), the runtime checks its incremental structures every step.
    bool validate = engine::kValidateEveryStep;
    std::optional<std::string> dataDir;  // unset: the per-user app data directory
    std::string scene = "Menu";
    bool sceneGiven = false;
    std::vector<MapOption> maps;
    std::string inputPath;
    bool autoplay = false;
    std::optional<double> seconds;
    Until until = Until::None;
    int fps = 60;
    bool fpsGiven = false;  // in a window, --fps caps the frame rate where there is no vsync
    std::optional<int> screenWidth, screenHeight;
    bool tv = false;
    // The system's insets in pixels (left, top, right, bottom), as a phone's host would report them.
    std::optional<engine::Insets> safeInsets;
    std::optional<unsigned> seed;
    std::string logPath;
    std::string reportPath;  // "-" for stdout
    std::string screenshotPath;
    std::string recordPath;  // write the session down for --replay
    std::string replayPath;  // play a record again, headless
    bool balance = false;    // the balance report instead of a game
    bool perf = false;       // the performance overlay from the start (F3 toggles it)
    std::string dailyDate;   // --daily YYYY-MM-DD: that date's daily level instead of today's
    bool printMap = false;   // --print-map: print the daily level's map instead of playing

    // Set by the game itself, never on the command line:
    std::string dailyMap;  // the daily level's map, already proven (the proof's own runs)
    bool noSaves = false;  // no data directory at all: nothing is read or written

    bool operator==(const Options&) const = default;
};

// The longest --seconds accepted: over eleven days.
inline constexpr double kMaxSeconds = 1e6;

enum class ParseOutcome { Run, Exit, Error };

// Fastest: a plain reading of the common forms, CLI11 for the rest. Cli11: CLI11 alone, the
// reference the plain reading is held to.
enum class OptionReader { Fastest, Cli11 };

// Reads argv. Exit: help was asked for and printed to `out`. Error: `message` says what is wrong.
ParseOutcome parseCommandLine(int argc, const char* const* argv, Options& options, std::string& message,
                              std::string& out, OptionReader reader = OptionReader::Fastest);

const char* untilName(Until until);

}  // namespace app
