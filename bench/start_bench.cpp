// Whole headless processes of the game, from exec to exit, as a tool or a test runs them:
//
// - ProcessStart: a one-frame run of Level1 (`--headless --scene Level1 --seconds 0.016`), the cost
//   every short headless run pays before it plays. CPU time is the child's user + system time as the
//   system accounts it when the child is reaped, so the kernel's exec, page faults and maps count.
//   A bare C++ program linked as the game is (tb_start_floor) runs in turn with it, so a busy machine
//   weighs on both alike; medians of every run, and where valgrind is installed, the instructions of
//   one run of each under callgrind.
// - ProcessLevel/N: level N played to its finish by the built-in player, start-up included: the
//   simulated seconds of play per second of CPU (10k is ten thousand times faster than real time).
//
// Both run from copies of the build's executables (the game's beside a link to its assets), as an
// install copies them: the file the linker wrote costs more page faults to run than the same bytes
// copied (a tenth more CPU for a one-frame run here), which no player's game pays.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Child {
    bool ok = false;
    double cpuSeconds = 0;
    std::string err;  // stderr, when asked for
};

// Runs `args` (args[0] the program's path) with stdout to /dev/null and stderr to `errPath` (or
// /dev/null), and returns its CPU time. Not ok when it could not start or did not exit with 0.
Child runChild(const std::vector<std::string>& args, const std::string& errPath = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child child;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return child;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return child;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    child.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return child;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The instructions of one run under callgrind ("Collected : N" on its stderr); none without valgrind.
std::optional<double> instructions(const std::vector<std::string>& args, const fs::path& scratch) {
    const char* const valgrind = "/usr/bin/valgrind";
    if (::access(valgrind, X_OK) != 0)
        return std::nullopt;
    std::vector<std::string> command{valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null"};
    command.insert(command.end(), args.begin(), args.end());
    const std::string errPath = (scratch / "callgrind.txt").string();
    if (!runChild(command, errPath).ok)
        return std::nullopt;
    std::ifstream in(errPath);
    std::string line;
    while (std::getline(in, line))
        if (const size_t at = line.find("Collected : "); at != std::string::npos)
            return std::stod(line.substr(at + 12));
    return std::nullopt;
}

fs::path scratchDir(const char* what) {
    return fs::temp_directory_path() / ("tb-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
}

std::string besideMe(const char* program) {
    return (fs::path(engine::executableDirectory()) / program).string();
}

// A copy of the build's `program` in `scratch`, with the shipped data beside it as the game looks
// for it; "" when it cannot be made.
std::string installedCopy(const char* program, const fs::path& scratch) {
    std::error_code ec;
    const fs::path from = besideMe(program);
    const fs::path to = scratch / program;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (!fs::exists(scratch / "assets"))
        fs::create_directory_symlink(from.parent_path() / "assets", scratch / "assets", ec);
    return ec ? std::string() : to.string();
}

void ProcessStart(benchmark::State& state) {
    const fs::path scratch = scratchDir("start");
    fs::create_directories(scratch);
    const std::vector<std::string> game{installedCopy("tumbleberry", scratch),
                                        "--headless",
                                        "--data-dir",
                                        (scratch / "data").string(),
                                        "--scene",
                                        "Level1",
                                        "--seconds",
                                        "0.016"};
    const std::vector<std::string> floor{installedCopy("tb_start_floor", scratch)};
    // The first run makes the saves, which every later run reads.
    if (!runChild(game).ok || !runChild(floor).ok) {
        state.SkipWithError(("cannot run " + game[0] + " or " + floor[0]).c_str());
        return;
    }
    std::vector<double> gameCpu, floorCpu;
    for (auto _ : state) {
        const Child g = runChild(game);
        const Child f = runChild(floor);
        if (!g.ok || !f.ok) {
            state.SkipWithError("a run failed");
            break;
        }
        gameCpu.push_back(g.cpuSeconds);
        floorCpu.push_back(f.cpuSeconds);
        state.SetIterationTime(g.cpuSeconds);
    }
    state.counters["cpu_ms"] = median(gameCpu) * 1e3;
    state.counters["floor_cpu_ms"] = median(floorCpu) * 1e3;
    state.counters["over_floor_ms"] = (median(gameCpu) - median(floorCpu)) * 1e3;
    if (const auto n = instructions(game, scratch))
        state.counters["instructions"] = *n;
    if (const auto n = instructions(floor, scratch))
        state.counters["floor_instructions"] = *n;
    std::error_code ec;
    fs::remove_all(scratch, ec);
}
BENCHMARK(ProcessStart)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The simulated seconds a report tells ("real_time": the headless clock), or 0.
double reportedSeconds(const fs::path& report) {
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    const size_t at = json.find("\"real_time\":");
    return at == std::string::npos ? 0 : std::atof(json.c_str() + at + 12);
}

void ProcessLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    const fs::path scratch = scratchDir("level");
    fs::create_directories(scratch);
    const fs::path report = scratch / "report.json";
    const std::vector<std::string> game{installedCopy("tumbleberry", scratch),
                                        "--headless",
                                        "--autoplay",
                                        "--until",
                                        "finish",
                                        "--data-dir",
                                        (scratch / "data").string(),
                                        "--scene",
                                        "Level" + std::to_string(level),
                                        "--report",
                                        report.string()};
    if (!runChild(game).ok) {
        state.SkipWithError(("cannot run " + game[0]).c_str());
        return;
    }
    const double played = reportedSeconds(report);
    std::vector<double> cpu;
    for (auto _ : state) {
        const Child g = runChild(game);
        if (!g.ok) {
            state.SkipWithError("a run failed");
            break;
        }
        cpu.push_back(g.cpuSeconds);
        state.SetIterationTime(g.cpuSeconds);
    }
    state.counters["played_s"] = played;
    state.counters["realtime_ratio"] = median(cpu) > 0 ? played / median(cpu) : 0;
    std::error_code ec;
    fs::remove_all(scratch, ec);
}
BENCHMARK(ProcessLevel)->DenseRange(1, 15)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
