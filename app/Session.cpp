#include "app/Session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/Application.h"
#include "app/Balance.h"
#include "app/DailyLevel.h"
#include "app/GameWatch.h"
#include "app/Json.h"
#include "app/Record.h"
#include "content/Art.h"
#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "game/run/AutoPlayer.h"
#if defined(TB_WINDOW_MODULE)
#include "engine/backend/sdl/WindowModule.h"
#elif defined(TB_HAVE_WINDOW)
#include "engine/backend/sdl/SdlBackend.h"
#endif

namespace app {

namespace {

std::string sceneList(const engine::Runtime& runtime) {
    std::string names;
    for (const engine::SceneEntry& entry : runtime.buildList())
        names += (names.empty() ? "" : ", ") + entry.name;
    return names;
}

// A failed stat() counts as missing, whatever the cause. Links are followed, so a link to a
// regular file is regular, while /dev/null and pipes are not.
bool isRegularOrMissing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

// Whether `path` can be written without writing it: an existing file we may write, or a new name in
// a directory we may write.
bool canWriteFile(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code, the filesystem calls below answer false on trouble instead of throwing.
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "run.log" has no parent path and lies in the current directory.
    if (parent.empty())
        parent = ".";
    // Making a new entry in a directory takes both write and search permission on it.
    const bool parentWritable = fs::is_directory(parent, ec) && ::access(parent.c_str(), W_OK | X_OK) == 0;
    if (!fs::exists(path, ec))
        return parentWritable;
    if (fs::is_directory(path, ec))
        return false;
    // A device or a pipe is written in place; a regular file is replaced through its directory.
    return ::access(path.c_str(), W_OK) == 0 && (!isRegularOrMissing(path) || parentWritable);
}

// A report to a regular file replaces it whole; anything else (a device such as /dev/null, a pipe,
// /dev/stdout) is written as it stands: renaming over it would put a plain file in its place.
bool writeReport(const std::string& path, const std::string& text, std::string& why) {
    if (isRegularOrMissing(path))
        return engine::Storage::writeAll(path, text, &why);
    // Without O_CREAT, a target that has vanished in the meantime is an error, not a new file.
    // O_NOCTTY keeps a terminal named here from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write() may take only part of the text, as a pipe can, so the rest is offered again from
    // `done`. A call interrupted by a signal is tried again; other errors end the loop.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // The reason is read before close(), which may change errno.
    if (done < text.size())
        why = std::strerror(errno);
    ::close(fd);
    return done == text.size();
}

// "tumbleberry-replay-" and the six letters or digits of mkdtemp.
bool isReplayFolderName(const std::string& name) {
    const std::string_view stem = kReplayFolderStem;
    if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0)
        return false;
    return std::all_of(name.begin() + ptrdiff_t(stem.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// A replay killed before its end leaves its folder of saves behind. Taken at the next replay's start
// when it is surely dead: nobody holds the data directory's lock (a live replay's storage does), and
// it has not changed for a minute (a replay between making its folder and taking the lock).
void clearDeadReplayFolders(const std::filesystem::path& temp) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, ec)) {
        if (!isReplayFolderName(entry.path().filename().string()))
            continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (now - fs::last_write_time(entry.path(), ec) < std::chrono::minutes(1) || ec)
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fs::remove_all(entry.path(), ec);
            engine::Log::info("removed " + entry.path().string() + ", left by a replay that was stopped");
        }
        ::close(fd);
    }
}

const char* deviceName(engine::DeviceKind kind) {
    switch (kind) {
        case engine::DeviceKind::Phone:
            return "phone";
        case engine::DeviceKind::Television:
            return "television";
        case engine::DeviceKind::Desktop:
            return "desktop";
    }
    return "phone";
}

}  // namespace

// Only stores its arguments; what can go wrong is left to open(), which has a way to report it.
Session::Session(Options options, SceneRegistrar registrar)
    : options_(std::move(options)), registrar_(std::move(registrar)) {}

// close() comes first, as it needs the recorder, the backend and the runtime alive. The recorder
// goes before the writer it holds a bare pointer to, which is destroyed with the remaining
// members. The temporary directory is deleted once the runtime is gone and can no longer save into
// it.
Session::~Session() {
    close();
    recorder_.reset();
    player_.reset();
    watch_.reset();
    backend_.reset();
    // The scene goes with the runtime and may still log as it does; the sinks go last.
    runtime_.reset();
    if (fileLog_)
        engine::Log::removeSink(fileLog_);
    if (stderrLog_)
        engine::Log::removeSink(stderrLog_);
    // Set by openReplay() for the directory it makes itself; one named with --data-dir is kept.
    if (!scratchDataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratchDataDir_, ec);
    }
}

bool Session::openReplay(content::ContentOptions& contentOptions, std::string& error) {
    std::optional<Replay> replay = loadReplay(options_.replayPath, error);
    if (!replay)
        return false;
    const RecordHeader& header = replay->header;
    for (const auto& [level, map] : header.maps) {
        if (std::string problem = validateLevelMap(map, level); !problem.empty()) {
            error = options_.replayPath + ": the map of level " + std::to_string(level) + ": " + problem;
            return false;
        }
        contentOptions.mapOverrides[level] = map;
    }
    for (const RecordedDaily& daily : header.dailies) {
        if (std::string problem = validateLevelMap(daily.map, 0); !problem.empty()) {
            error = options_.replayPath + ": the daily level's map" +
                    (daily.date.empty() ? "" : " of " + daily.date) + ": " + problem;
            return false;
        }
    }
    replayDate_ = header.date;
    replayDailies_ = header.dailies;
    options_.seed = header.seed;
    options_.screenWidth = header.screenWidth;
    options_.screenHeight = header.screenHeight;
    options_.tv = header.television;
    options_.scene = header.scene;
    options_.sceneGiven = true;

    // The replay starts from the record's saved files and writes its own: never over a player's.
    // Nothing is written yet: the rest of the command line is checked first.
    if (options_.dataDir) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const std::string& dir = *options_.dataDir;
        if (fs::exists(dir, ec) && (!fs::is_directory(dir, ec) || !fs::is_empty(dir, ec))) {
            error = "--data-dir " + dir +
                    ": a replay starts from the record's saved files and would overwrite "
                    "what is there; give a new or empty directory";
            return false;
        }
    }
    replaying_ = true;
    replayFiles_ = header.files;
    replayStop_ = replay->stopReason;
    replayEnd_ = replay->endTime;
    replayFrames_ = std::move(replay->frames);
    script_ = std::make_unique<engine::InputScript>(std::move(replay->script));
    return true;
}

bool Session::placeReplayFiles(std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string dir;
    if (options_.dataDir) {
        dir = *options_.dataDir;
        fs::create_directories(dir, ec);
    } else {
        const fs::path temp = fs::temp_directory_path(ec);
        clearDeadReplayFolders(temp);
        std::string pattern = (temp / (std::string(kReplayFolderStem) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a directory for the replay's saved files";
            return false;
        }
        dir = scratchDataDir_ = pattern;
        options_.dataDir = dir;
    }
    for (const RecordedFile& file : replayFiles_) {
        if (file.contents && !engine::Storage::writeAll(dir + "/" + file.name, *file.contents)) {
            error = "--data-dir " + dir + ": cannot write " + file.name;
            return false;
        }
    }
    return true;
}

bool Session::startRecording(const content::ContentOptions& contentOptions, std::string& error) {
    engine::Platform& platform = runtime_->platform();
    RecordHeader header;
    header.seed = options_.seed.value_or(engine::RuntimeOptions{}.seed);
    header.screenWidth = platform.screenWidth();
    header.screenHeight = platform.screenHeight();
    header.television = platform.isTelevision();
    header.scene = options_.scene;
    // Every map as this session serves it, so a replay plays the same tracks after the shipped
    // maps have changed.
    for (int level = 1; level <= content::kLevelCount; ++level)
        header.maps[level] = content::loadMapText(contentOptions, level);
    // Read before the record watches the dates the game reads: the replay starts from it.
    if (dailyLevels_)
        header.date = platform.today().text();
    for (const std::string& name : recordedDataFiles()) {
        const std::string path = platform.persistentDataPath() + "/" + name;
        RecordedFile file{name, std::nullopt};
        if (engine::Storage::exists(path))
            file.contents = engine::Storage::readAll(path).value_or(std::string());
        header.files.push_back(std::move(file));
    }
    recordWriter_ = std::make_unique<RecordWriter>();
    if (!recordWriter_->open(options_.recordPath, header, error))
        return false;
    recorder_ = std::make_unique<engine::InputRecorder>(
        [writer = recordWriter_.get()](std::string_view text) { writer->write(text); });
    recorder_->startScreen(header.screenWidth, header.screenHeight);
    recorder_->attach(runtime_->input());
    if (dailyLevels_) {
        recorder_->startDate(*engine::LocalDate::parse(header.date));
        platform.setDateWatch(
            [recorder = recorder_.get()](const engine::LocalDate& date) { recorder->dateRead(date); });
    }
    return true;
}

bool Session::open(std::string& error, std::ostream& notes) {
    stderrLog_ = std::make_shared<engine::StderrLogSink>(application().logPrefix, engine::LogLevel::Warning);
    engine::Log::addSink(stderrLog_);

    // Every check comes before anything is written, so a refused command line leaves no trace: no
    // truncated log, no empty report, no new data directory.
    if (!options_.logPath.empty() && !canWriteFile(options_.logPath)) {
        error = "--log " + options_.logPath + ": cannot write the file";
        return false;
    }
    // Found out now rather than after the whole run, whose summary would then be lost.
    if (!options_.reportPath.empty() && options_.reportPath != "-" && !canWriteFile(options_.reportPath)) {
        error = "--report " + options_.reportPath + ": cannot write the file";
        return false;
    }

    if (!options_.recordPath.empty() && !canWriteFile(options_.recordPath)) {
        error = "--record " + options_.recordPath + ": cannot write the file";
        return false;
    }

    if (!options_.inputPath.empty()) {
        std::optional<engine::InputScript> script = engine::InputScript::load(options_.inputPath, error);
        if (!script)
            return false;
        script_ = std::make_unique<engine::InputScript>(std::move(*script));
    }

    content::ContentOptions contentOptions;
    if (!options_.replayPath.empty() && !openReplay(contentOptions, error))
        return false;
    // Made as the player opens them, by the date of that moment: the proof takes some tens of
    // milliseconds, and a game left open past midnight offers the new day's level.
    if (offersDaily())
        contentOptions.daily = dailyLevels_ = std::make_shared<game::DailyLevels>(
            [this](const game::CalendarDate& date) { return makeDaily(date); });
    for (const MapOption& map : options_.maps) {
        const std::string option = "--map " + std::to_string(map.level) + "=" + map.path;
        std::string why;
        std::optional<std::string> text =
            engine::Storage::readAll(map.path, engine::Storage::kReadLimit, &why);
        if (!text) {
            error = option + ": cannot read the file (" + why + ")";
            return false;
        }
        if (std::string problem = validateLevelMap(*text, map.level); !problem.empty()) {
            error = option + ": " + problem;
            return false;
        }
        contentOptions.mapOverrides[map.level] = std::move(*text);
    }
    // The scenes read a map when its level is first played; a record names every map at its start,
    // so a recorded session reads them all now and plays those very texts.
    if (!options_.recordPath.empty())
        for (int level = 1; level <= content::kLevelCount; ++level)
            if (!contentOptions.mapOverrides.count(level))
                contentOptions.mapOverrides[level] = content::loadMapText(contentOptions, level);

    engine::RuntimeOptions runtimeOptions;
    if (options_.seed)
        runtimeOptions.seed = *options_.seed;
    runtimeOptions.validateEveryStep = options_.validate;
    runtime_ = std::make_unique<engine::Runtime>(runtimeOptions);
    registrar_(*runtime_, contentOptions);
    if (runtime_->buildIndexOf(options_.scene) < 0) {
        error = (replaying_ ? options_.replayPath + ": the record's first scene " + options_.scene +
                                  " is not one of the game's"
                            : "--scene " + options_.scene + ": no such scene") +
                " (the scenes are " + sceneList(*runtime_) + ")";
        return false;
    }

    if (replaying_ && !placeReplayFiles(error))
        return false;
    if (!options_.logPath.empty()) {
        auto sink = std::make_shared<engine::FileLogSink>(options_.logPath, application().logPrefix);
        if (!sink->isOpen()) {
            error = "--log " + options_.logPath + ": cannot write the file";
            return false;
        }
        fileLog_ = sink;
        engine::Log::addSink(fileLog_);
    }
    if (!options_.noSaves)
        runtime_->platform().setDataDirectory(
            options_.dataDir.value_or(engine::defaultDataDirectory(application().dataDirectory)));
    // The device's date as the command line or the record gives it, rather than the clock's.
    if (!options_.dailyDate.empty())
        runtime_->platform().setDate(*engine::LocalDate::parse(options_.dailyDate));
    else if (!replayDate_.empty())
        runtime_->platform().setDate(*engine::LocalDate::parse(replayDate_));

    openBackend(notes);
    const int first = runtime_->buildIndexOf(options_.scene);
    if (first < 0) {
        error = "no scene " + options_.scene + " to fall back on";
        return false;
    }

    backend_->attach(*runtime_);
    if (options_.safeInsets)
        runtime_->platform().setSafeInsets(*options_.safeInsets);
    runtime_->perf().setVisible(options_.perf);
    watch_ = std::make_unique<GameWatch>(*runtime_);
    if (options_.autoplay)
        player_ = std::make_unique<game::AutoPlayer>();
    if (options_.seconds)
        timeLimit_ = 0;
    // A replay ends with its record, however long the session was.
    else if (backend_->headless() && !replaying_)
        timeLimit_ = kHeadlessTimeLimit;
    if (!options_.recordPath.empty() && !startRecording(contentOptions, error))
        return false;

    if (options_.scene == content::kDailySceneName &&
        !dailyLevels_->open(game::CalendarDate(runtime_->platform().today()))) {
        error = "--scene Daily: no daily level to play (the shipped maps are missing)";
        return false;
    }
    engine::Log::info("tumbleberry: first scene " + options_.scene +
                      (backend_->headless() ? ", headless" : ""));
    runtime_->loadSceneNow(first);
    watch_->afterFrame(*runtime_);
    return true;
}

bool Session::offersDaily() const {
    if (replaying_)
        return !replayDate_.empty() || !replayDailies_.empty();
    return !options_.dailyMap.empty() || options_.scene == "Menu" ||
           options_.scene == content::kDailySceneName;
}

std::optional<game::DailyLevels::Level> Session::makeDaily(const game::CalendarDate& date) {
    RecordedDaily made;
    if (!options_.dailyMap.empty()) {
        // The proof's own sessions: the map they prove, whose best nobody keeps.
        made.map = options_.dailyMap;
    } else if (replaying_) {
        const auto recorded =
            std::find_if(replayDailies_.begin(), replayDailies_.end(),
                         [&](const RecordedDaily& d) { return d.date == date.text() || d.date.empty(); });
        if (recorded == replayDailies_.end()) {
            engine::Log::warning("the record holds no daily level of " + date.text());
            return std::nullopt;
        }
        made = *recorded;
    } else {
        DailyLevel daily;
        {
            // The proof plays whole sessions of its own: their lines stay out of this one's log.
            const engine::ScopedLogAside aside;
            daily = proveDailyLevel(date, shippedLevelMaps());
        }
        if (daily.map.empty())
            return std::nullopt;
        engine::Log::info(dailySummary(daily));
        made = {date.text(), daily.group, std::move(daily.map)};
    }
    if (recordWriter_) {
        // (A format 2 record's level, replayed, is written under the date it served.)
        RecordedDaily line = made;
        line.date = date.text();
        recordWriter_->write(dailyLine(line));
    }
    return game::DailyLevels::Level{made.date, made.group,
                                    game::MapTexts(std::vector<std::string>{made.map})};
}

// Ends with a backend either way: the window when one is wanted and can be opened, otherwise the
// headless one. When there is no window, the options are rewritten first, so that the headless
// part below plays a level unattended and reports on it.
void Session::openBackend(std::ostream& notes) {
    if (!options_.headless) {
#ifdef TB_HAVE_WINDOW
#ifndef __EMSCRIPTEN__
        // The window, SDL and the GL driver take a while to set up; the first scene's pictures are
        // painted beside them, so the first frame finds most of them made. One it needs before its turn
        // here is painted by the renderer as it asks, each picture once whoever comes first.
        painter_ = std::jthread([pictures = content::firstPictures(options_.scene)](std::stop_token stop) {
            for (const engine::TextureRef& t : pictures) {
                // The stop request is looked at between pictures; one already begun is finished.
                if (stop.stop_requested())
                    return;
                t->prepare();
            }
        });
#endif
        engine::sdl::WindowOptions window;
        window.title = application().title;
        window.width = options_.screenWidth.value_or(window.width);
        window.height = options_.screenHeight.value_or(window.height);
        window.tv = options_.tv;
        window.screenshotPath = options_.screenshotPath;
        // options_.fps holds a number even when --fps was not given, so the flag decides whether
        // the window's own default is replaced.
        if (options_.fpsGiven)
            window.maxFps = options_.fps;
        std::string why;
#ifdef TB_WINDOW_MODULE
        backend_ = engine::sdl::loadWindowBackend(window, why);
#else
        backend_ = engine::sdl::createWindowBackend(window, why);
#endif
        if (backend_)
            return;
#ifndef __EMSCRIPTEN__
        // No window will draw these pictures now. The thread is only asked to stop; it is not
        // waited for here.
        painter_.request_stop();
#endif
        notes << "tumbleberry: no window (" << why << "): playing Level1 headless with the built-in player\n";
#else
        notes << "tumbleberry: built without a window: playing Level1 headless with the built-in player\n";
#endif
        // What `make play` does without a display: a whole level played by the built-in player.
        options_.headless = true;
        options_.autoplay = true;
        // What the command line gave is kept: a named scene, a stopping rule or a report path
        // stays, and only what was left open gets a value here.
        if (!options_.sceneGiven)
            options_.scene = "Level1";
        if (options_.until == Until::None && !options_.seconds)
            options_.until = Until::Finish;
        if (options_.reportPath.empty())
            options_.reportPath = "-";
    } else if (!options_.screenshotPath.empty()) {
        notes << "tumbleberry: --screenshot needs the window; a headless run saves no picture\n";
    }

    // Reached by a headless run and by the fallback above alike. Sizes that were not given keep
    // the backend's defaults.
    engine::HeadlessOptions headless;
    headless.fps = options_.fps;
    headless.width = options_.screenWidth.value_or(headless.width);
    headless.height = options_.screenHeight.value_or(headless.height);
    headless.device = options_.tv ? engine::DeviceKind::Television : engine::DeviceKind::Phone;
    // A game session reads its state, not the widgets and GUI commands a frame would have drawn:
    // listing them each frame was a good part of a headless frame.
    headless.keepWidgets = false;
    headless.keepGuiCommands = false;
    // The backend gets the recorded durations and end time, so frames last as long as they did in
    // the session and run out where it stopped.
    if (replaying_) {
        headless.replaying = true;
        headless.recordedFrames = replayFrames_;
        headless.endTime = replayEnd_;
    }
    backend_ = std::make_unique<engine::HeadlessBackend>(headless);
}

// Returns false so that step() can end with `return stopNow(...)`. Once stoppedBy_ holds a reason,
// later calls of step() return false at once. The reason also goes into the record's end line, so
// knownStop() in Record.cpp must know it.
bool Session::stopNow(const char* reason) {
    stoppedBy_ = reason;
    engine::Log::info(std::string("tumbleberry: stopped (") + reason + ")");
    return false;
}

bool Session::step() {
    if (!stoppedBy_.empty() || closed_)
        return false;
    if (options_.seconds && backend_->realTime() >= *options_.seconds)
        return stopNow("seconds");

    double realDelta = 0;
    // A replay's backend runs out of frames where the recorded session stopped.
    if (!backend_->beginFrame(*runtime_, realDelta))
        return stopNow(replaying_ ? replayStop_.c_str() : "window");
    if (script_ && replaying_)
        script_->applyFrame(*runtime_);
    else if (script_)
        script_->apply(*runtime_, backend_->realTime());
    if (player_)
        player_->feed(*runtime_);
    if (recorder_) {
        const engine::Platform& platform = runtime_->platform();
        recorder_->frame(backend_->realTime(), realDelta, platform.screenWidth(), platform.screenHeight(),
                         platform.safeInsets());
    }
    runtime_->frame(realDelta);
    backend_->endFrame(*runtime_);
    watch_->afterFrame(*runtime_);

    if (runtime_->platform().quitRequested())
        return stopNow("quit");
    switch (options_.until) {
        case Until::Finish:
            if (watch_->finishes() > 0)
                return stopNow("finish");
            break;
        case Until::Dead:
            if (watch_->deaths() > 0)
                return stopNow("dead");
            break;
        case Until::Scene:
            if (runtime_->scenesLoaded().size() > 1)
                return stopNow("scene");
            break;
        case Until::None:
            break;
    }
    if (options_.seconds && backend_->realTime() >= *options_.seconds)
        return stopNow("seconds");
    if (timeLimit_ > 0 && backend_->realTime() >= timeLimit_)
        return stopNow("limit");
    return true;
}

void Session::run() {
    while (step()) {
    }
}

void Session::close() {
    if (closed_ || !backend_ || !runtime_)
        return;
    closed_ = true;
    if (recorder_) {
        recorder_->detach();
        runtime_->platform().setDateWatch({});
        recordWritten_ = recordWriter_->finish(stoppedBy_.empty() ? "running" : stoppedBy_,
                                               recorder_->frames(), backend_->realTime());
        if (!recordWritten_)
            engine::Log::warning("--record " + options_.recordPath + ": the record is not whole");
    }
    backend_->finish(*runtime_);
}

std::string Session::recordSnapshot() {
    if (!recorder_)
        return {};
    // While the session goes on, the writer adds an end line to a copy of the file. After close()
    // its stream is shut and snapshot() would return "", so the file itself is read.
    if (!closed_)
        return recordWriter_->snapshot("running", recorder_->frames(), backend_->realTime());
    // Finished: the file is whole as it stands.
    std::ifstream in(options_.recordPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Session::onlyMemoryLeft() const {
    return closed_ && backend_->headless() && scratchDataDir_.empty();
}

// The stop reason decides first. For "seconds", "limit", "scene" or none, the state of the current
// scene does, with finished ahead of dead. A player who finishes a level and then quits is
// therefore reported as "quit".
std::string Session::outcome() const {
    if (stoppedBy_ == "quit" || stoppedBy_ == "window")
        return "quit";
    if (stoppedBy_ == "finish")
        return "finished";
    if (stoppedBy_ == "dead")
        return "dead";
    if (watch_ && watch_->finishedInScene())
        return "finished";
    if (watch_ && watch_->deadInScene())
        return "dead";
    return "running";
}

std::string Session::report() const {
    JsonObject json;
    const engine::Runtime& rt = *runtime_;
    json.add("scene", rt.activeSceneName());
    json.add("build_index", rt.activeSceneIndex());
    json.add("outcome", outcome());
    watch_->addScoreFields(json);
    watch_->addLevelFields(json);
    json.add("real_time", backend_->realTime());
    json.add("game_time", rt.time().time());
    json.add("frames", rt.time().frameCount());
    json.add("fixed_steps", rt.time().fixedStepCount());
    json.add("scenes_loaded", rt.scenesLoaded());
    json.add("deaths", watch_->deaths());
    json.add("shots", watch_->totalShots());
    json.add("time_scale", rt.time().timeScale());
    json.add("volume", runtime_->audio().listenerVolume());
    json.add("stopped_by", stoppedBy_.empty() ? std::string("running") : stoppedBy_);
    json.add("headless", backend_->headless());
    json.add("device", deviceName(runtime_->platform().device()));
    json.add("screen", std::to_string(runtime_->platform().screenWidth()) + "x" +
                           std::to_string(runtime_->platform().screenHeight()));
    // Only where something is covered, so that the reports of every other run stay as they were.
    if (const engine::Insets& insets = runtime_->platform().safeInsets(); insets != engine::Insets{})
        json.add("safe_insets", std::to_string(insets.left) + "," + std::to_string(insets.top) + "," +
                                    std::to_string(insets.right) + "," + std::to_string(insets.bottom));
    json.add("seed", options_.seed.value_or(engine::RuntimeOptions{}.seed));
    json.add("sounds_played", long(runtime_->audio().playedCount()));
    json.add("data_dir", runtime_->platform().persistentDataPath());
    return json.text();
}

namespace {

// --print-map: the daily level of --daily's date (or today's), as the game offers it.
int printDailyMap(const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<game::CalendarDate> date = options.dailyDate.empty()
                                                       ? game::CalendarDate(engine::LocalDate::now())
                                                       : game::CalendarDate::parse(options.dailyDate);
    const DailyLevel daily = proveDailyLevel(*date, shippedLevelMaps());
    if (daily.map.empty()) {
        err << "tumbleberry: --print-map: no daily level (the shipped maps are missing)\n";
        return 2;
    }
    out << daily.map << std::flush;
    return 0;
}

// What a finished session leaves: the record's verdict and the report.
int reportSession(Session& session, std::ostream& out, std::ostream& err) {
    int code = 0;
    if (!session.recordWritten()) {
        err << "tumbleberry: --record " << session.options().recordPath << ": cannot write the record\n";
        code = 1;
    }

    const std::string reportPath = session.options().reportPath;
    if (reportPath.empty())
        return code;
    const std::string text = session.report();
    if (reportPath == "-") {
        out << text << std::flush;
        return code;
    }
    std::string why;
    if (!writeReport(reportPath, text, why)) {
        err << "tumbleberry: "
            << engine::printable("--report " + reportPath + ": cannot write the report (" + why + ")")
            << "\n";
        return 1;
    }
    return code;
}

int runChecked(int argc, const char* const* argv, std::ostream& out, std::ostream& err, Ending ending) {
    Options options;
    std::string message, help;
    switch (parseCommandLine(argc, argv, options, message, help)) {
        case ParseOutcome::Exit:
            out << help;
            return 0;
        case ParseOutcome::Error:
            err << "tumbleberry: " << engine::printable(message) << " (see tumbleberry --help)\n";
            return 2;
        case ParseOutcome::Run:
            break;
    }
    if (options.balance)
        return runBalance(options, out, err);
    if (options.printMap)
        return printDailyMap(options, out, err);

    Session session(std::move(options));
    std::string error;
    if (!session.open(error, err)) {
        err << "tumbleberry: " << engine::printable(error) << "\n";
        return 2;
    }
    session.run();
    session.close();
    const int code = reportSession(session, out, err);
    if (ending == Ending::Quick && session.onlyMemoryLeft()) {
        // Everything the run leaves is written (saves and the record as they were made, the log
        // line by line, the report just now); what is left is the scene's objects, hundreds of
        // blocks that the system takes back at once.
        out.flush();
        err.flush();
        std::_Exit(code);
    }
    return code;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, Ending ending) {
    try {
        return runChecked(argc, argv, out, err, ending);
    } catch (const std::bad_alloc&) {
        // A file or a script too large for memory after all: one line, not an abort.
        err << "tumbleberry: out of memory" << std::endl;
        return 1;
    }
}

}  // namespace app
