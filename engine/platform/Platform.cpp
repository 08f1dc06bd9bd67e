#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

void LoggingUrlOpener::open(const std::string& url) {
    last_ = url;
    Log::info("open URL " + url);
}

void SystemUrlOpener::open(const std::string& url) {
    const char* browser = std::getenv("BROWSER");
    std::string program = browser && *browser ? browser : "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp takes the URL as one argument; no shell ever sees it.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::warning("cannot open URL with " + program + ": " + std::strerror(rc));
        return;
    }
    Log::info("opened URL " + url);
    // The opener forks into the background at once; reap it so no zombie is left.
    int status = 0;
    waitpid(pid, &status, 0);
}

Storage::Storage(std::string directory) : directory_(std::move(directory)) {
    std::error_code ec;
    if (!directory_.empty()) fs::create_directories(directory_, ec);
    if (ec || directory_.empty() || access(directory_.c_str(), W_OK) != 0) {
        writable_ = false;
        Log::warning("data directory '" + directory_ + "' cannot be written; progress will not be saved");
    }
}

bool Storage::exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> Storage::readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

bool Storage::writeAll(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), std::streamsize(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::string defaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tumbleberry-rush";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tumbleberry-rush";
    return "tumbleberry-rush-data";
}

Platform::Platform() : opener_(std::make_unique<LoggingUrlOpener>()) {}

void Platform::setScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
}

const std::string& Platform::persistentDataPath() const {
    static const std::string none;
    return storage_ ? storage_->directory() : none;
}

void Platform::setDataDirectory(std::string directory) { storage_ = std::make_unique<Storage>(std::move(directory)); }

}  // namespace engine
