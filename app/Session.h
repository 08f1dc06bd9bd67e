#pragma once

// One run of the game as the command line asks for it: checks everything that can be checked before
// the game starts (scripts, maps, files, the first scene), picks the backend, runs the loop until a
// stop condition holds, and sums the run up as the JSON report.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Options.h"
#include "app/Record.h"
#include "content/Content.h"
#include "engine/input/InputScript.h"
#include "game/daily/DailyLevels.h"

namespace engine {
class Backend;
class InputRecorder;
class InputScript;
class LogSink;
class Runtime;
}  // namespace engine

namespace game {
class AutoPlayer;
}

namespace app {

class GameWatch;
class RecordWriter;

using SceneRegistrar = std::function<void(engine::Runtime&, const content::ContentOptions&)>;

// Headless runs given neither --seconds nor a quit stop after this much simulated time, so a run
// whose --until never comes (the built-in player dying over and over) still ends.
inline constexpr double kHeadlessTimeLimit = 600;

// A replay without --data-dir keeps its saves in a temporary folder named this and six characters.
inline constexpr const char* kReplayFolderStem = "tumbleberry-replay-";

class Session {
public:
    // `registrar` fills the build list; the game's own scenes unless a test brings its own.
    explicit Session(Options options, SceneRegistrar registrar = content::registerScenes);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False, with the reason in `error`, when the run cannot start (the command line's exit code 2).
    // Notes for the player (the window fallback) go to `notes`.
    bool open(std::string& error, std::ostream& notes);
    // One frame; false once the run has stopped.
    bool step();
    // Frames until a stop condition holds.
    void run();
    // Releases the backend's devices; the report stays readable.
    void close();

    std::string report() const;
    // False when a --record file could not be written whole (the command line's exit code 1).
    bool recordWritten() const { return recordWritten_; }
    // The --record file as a whole record of the session so far (stopping as "running"), while the
    // session goes on: what a front end that never closes its session offers for download. "" when
    // not recording. Once the session is closed, the finished record.
    std::string recordSnapshot();
    // Why the loop stopped: "seconds", "finish", "dead", "scene", "quit", "window", "limit"; "" while
    // running.
    const std::string& stoppedBy() const { return stoppedBy_; }
    std::string outcome() const;
    // Closed, headless and with no folder of its own to remove: all that its destruction would do
    // is give memory back.
    bool onlyMemoryLeft() const;

    const Options& options() const { return options_; }
    engine::Runtime& runtime() { return *runtime_; }
    engine::Backend& backend() { return *backend_; }
    const GameWatch& watch() const { return *watch_; }

private:
    bool stopNow(const char* reason);
    // The window when one is asked for and can be had; otherwise headless, and without a display
    // the built-in player's run of level 1.
    void openBackend(std::ostream& notes);
    // --replay: the record's seed, screen, scene and maps replace the options'.
    bool openReplay(content::ContentOptions& contentOptions, std::string& error);
    // --replay, once the whole command line has been checked: the record's saved files in the data
    // directory (--data-dir, or a folder of its own).
    bool placeReplayFiles(std::string& error);
    // --record: the header, then every frame's input from here on.
    bool startRecording(const content::ContentOptions& contentOptions, std::string& error);
    // Whether the player can reach the daily level: from the main menu, or straight into it (a
    // replay: when its record says so).
    bool offersDaily() const;
    // The daily level of `date` for the player who opens it: proven (a replay's from its record,
    // the proof's own sessions the map they were given), logged, and written to the record.
    std::optional<game::DailyLevels::Level> makeDaily(const game::CalendarDate& date);

    Options options_;
    SceneRegistrar registrar_;
    std::shared_ptr<game::DailyLevels> dailyLevels_;
    std::shared_ptr<engine::LogSink> fileLog_;
    std::shared_ptr<engine::LogSink> stderrLog_;
    std::unique_ptr<engine::Runtime> runtime_;
    // Declared after the runtime so it goes first: it hands the runtime's devices back as it goes.
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<engine::InputScript> script_;
    std::unique_ptr<game::AutoPlayer> player_;
    std::unique_ptr<GameWatch> watch_;
    std::unique_ptr<RecordWriter> recordWriter_;
    std::unique_ptr<engine::InputRecorder> recorder_;
    bool recordWritten_ = true;
    bool replaying_ = false;
    std::string replayStop_;
    double replayEnd_ = 0;
    std::vector<engine::InputScript::FrameTiming> replayFrames_;
    std::vector<RecordedFile> replayFiles_;
    // A replay's: the device's date at the start, and the daily levels the session made.
    std::string replayDate_;
    std::vector<RecordedDaily> replayDailies_;
    // A replay without --data-dir plays in a directory of its own, removed at the end.
    std::string scratchDataDir_;
    std::string stoppedBy_;
    double timeLimit_ = 0;  // 0: none
    bool closed_ = false;
#ifndef __EMSCRIPTEN__
    // Paints the pictures while the window and the GL driver set up (window runs only). The browser
    // build has no such thread (and its standard library no std::jthread).
    std::jthread painter_;
#endif
};

// How the command line ends a headless run. TearDown: the session is destroyed as any other, for a
// caller that goes on. Quick: for a process that ends with the run, the process ends as soon as the
// report is written, leaving the scene's memory to the system.
enum class Ending { TearDown, Quick };

// The whole command line: parse, open, run, report. Returns the process exit code (0, or 2 when the
// command line or its files are wrong, 1 when the report cannot be written).
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   Ending ending = Ending::TearDown);

}  // namespace app
