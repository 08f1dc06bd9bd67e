#pragma once

// Runs the tumbleberry executable as a player or a tool would: arguments in, exit code, stdout and
// stderr out, each test in a temporary directory of its own that goes away with it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Files.h"

extern char** environ;

namespace clitest {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using testsupport::readFile;
using testsupport::writeFile;

class CliTest : public ::testing::Test {
protected:
    testsupport::TempDir temp{"tb-cli"};
    const std::filesystem::path dir = temp.path();

    // The program run: the build's own, unless a test places a copy elsewhere.
    std::string executable = TB_TUMBLEBERRY_EXE;

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string dataDir() const { return path("data"); }

    // Runs the executable with `args` (a --data-dir inside the test's directory unless given), with
    // `extraEnv` ("NAME=value") added to the environment.
    Result run(std::vector<std::string> args, std::vector<std::string> extraEnv = {}) const {
        bool hasDataDir = false;
        for (const auto& a : args)
            hasDataDir = hasDataDir || a == "--data-dir";
        if (!hasDataDir) {
            args.push_back("--data-dir");
            args.push_back(dataDir());
        }
        std::vector<std::string> all{executable};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> env;
        for (auto& e : extraEnv)
            env.push_back(e.data());
        for (char** e = environ; *e; ++e)
            env.push_back(*e);
        env.push_back(nullptr);

        const std::string outPath = path(".stdout"), errPath = path(".stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Result r;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        r.out = readFile(outPath);
        r.err = readFile(errPath);
        return r;
    }
};

// The raw text of a report field's value ("\"Level1\"", "300", "null", "[\"Menu\"]").
inline std::string field(const std::string& json, const std::string& key) {
    const std::string tag = "\"" + key + "\": ";
    const size_t at = json.find(tag);
    if (at == std::string::npos)
        return "<missing>";
    const size_t from = at + tag.size();
    const size_t end = json.find_first_of(",\n", json[from] == '[' ? json.find(']', from) : from);
    return json.substr(from, end - from);
}

inline double number(const std::string& json, const std::string& key) {
    return std::stod(field(json, key));
}

}  // namespace clitest
