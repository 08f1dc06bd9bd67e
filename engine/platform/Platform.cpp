#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

void LoggingUrlOpener::open(const std::string& url) {
    last_ = url;
    Log::info("open URL " + url);
}

void LoggingVibrator::vibrate(int milliseconds) {
    Log::info("vibrate " + std::to_string(milliseconds) + " ms");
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
    // A $BROWSER may be the browser itself and run until it is closed: the game never waits for it.
    // A thread of its own reaps it, so no zombie is left.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

std::string withLowerCaseScheme(std::string url) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !letter(url[0]))
        return url;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return url;
    }
    for (size_t i = 0; i < colon; ++i)
        if (url[i] >= 'A' && url[i] <= 'Z')
            url[i] = char(url[i] - 'A' + 'a');
    return url;
}

std::string executableDirectory() {
    // The system gives the link as a whole path with no "." or ".." in it, so its folder is what comes
    // before the last "/": read as it is, without a path object's parsing into parts, which was a
    // good share of a short headless run's start.
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self));
    if (length <= 0 || size_t(length) >= sizeof(self) || self[0] != '/')
        return {};
    const std::string_view path(self, size_t(length));
    const size_t slash = path.rfind('/');
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultDataDirectory(const std::string& name) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + name;
    return name + "-data";
}

Platform::Platform()
    : opener_(std::make_unique<LoggingUrlOpener>()), vibrator_(std::make_unique<LoggingVibrator>()) {}

void Platform::vibrate(int milliseconds) {
    if (!vibrationEnabled_)
        return;
    ++vibrations_;
    if (vibrator_)
        vibrator_->vibrate(std::clamp(milliseconds, 1, 1000));
}

void Platform::setScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
    safeArea_ = safeAreaNow();
}

LocalDate Platform::today() {
    const LocalDate date = fixedDate_ ? *fixedDate_ : LocalDate::now();
    if (dateWatch_)
        dateWatch_(date);
    return date;
}

void Platform::setSafeInsets(const Insets& insets) {
    safeInsets_ = {std::max(0, insets.left), std::max(0, insets.top), std::max(0, insets.right),
                   std::max(0, insets.bottom)};
    safeArea_ = safeAreaNow();
}

Rect Platform::safeAreaNow() const {
    const float w = float(screenWidth_), h = float(screenHeight_);
    const float side = isTelevision() ? std::round(w * kOverscanMargin) : 0;
    const float edge = isTelevision() ? std::round(h * kOverscanMargin) : 0;
    const float left = std::max(side, float(safeInsets_.left));
    const float right = std::max(side, float(safeInsets_.right));
    const float top = std::max(edge, float(safeInsets_.top));
    const float bottom = std::max(edge, float(safeInsets_.bottom));
    // Insets that leave nothing (a bad report) are ignored rather than drawing into nothing.
    if (left + right >= w || top + bottom >= h)
        return {0, 0, w, h};
    return {left, top, w - left - right, h - top - bottom};
}

const std::string& Platform::persistentDataPath() const {
    static const std::string none;
    return storage_ ? storage_->directory() : none;
}

void Platform::setDataDirectory(std::string directory) {
    storage_ = std::make_unique<Storage>(std::move(directory));
}

}  // namespace engine
