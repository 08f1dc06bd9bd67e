#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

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

namespace {

// Closes a file descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; false when closing reports an error (a write-back that failed late).
    bool reset() {
        if (fd_ < 0)
            return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool fail(std::string* error, std::string what) {
    if (error)
        *error = std::move(what);
    return false;
}

std::string errnoText() {
    return std::strerror(errno);
}

// The file a chain of symbolic links ends at, so a save written through a link keeps the link.
std::string resolveLinks(const std::string& path) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

bool writeWhole(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= size_t(n);
    }
    return true;
}

// Temporaries are "<name>.tmp-" and six characters of mkstemp's.
bool isTemporaryName(const std::string& name) {
    const size_t at = name.rfind(".tmp-");
    return at != std::string::npos && at > 0 && name.size() == at + 11;
}

}  // namespace

Storage::Storage(std::string directory) : directory_(std::move(directory)) {
    std::error_code ec;
    if (!directory_.empty())
        fs::create_directories(directory_, ec);
    if (ec || directory_.empty() || access(directory_.c_str(), W_OK) != 0) {
        writable_ = false;
        Log::warning("data directory '" + directory_ + "' cannot be written; progress will not be saved");
        return;
    }
    // Two copies of the game saving into one directory would undo each other's progress; the
    // second one plays without saving.
    lockFd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(lockFd_);
        lockFd_ = -1;
        if (busy) {
            writable_ = false;
            Log::warning("data directory '" + directory_ +
                         "' is in use by another running copy of the game; progress will not be saved");
            return;
        }
    }
    // Left by a save cut short (a crash, a kill): never the saved file itself, which the rename
    // had not replaced yet. Only the holder of the lock may tidy, or it could take a live one.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, ec)) {
        const std::string name = entry.path().filename().string();
        if (isTemporaryName(name) && entry.is_regular_file(ec))
            fs::remove(entry.path(), ec);
    }
}

Storage::~Storage() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

bool Storage::exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> Storage::readAll(const std::string& path, size_t limit, std::string* error) {
    // Non-blocking so that opening a pipe with no writer cannot hang; it is refused just below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        fail(error, errnoText());
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        fail(error, errnoText());
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(error, S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
        return std::nullopt;
    }
    const std::string tooLarge = "is larger than " + std::to_string(limit / 1024) + " KiB";
    if (uint64_t(st.st_size) > limit) {
        fail(error, tooLarge);
        return std::nullopt;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    std::string text;
    text.resize(size_t(st.st_size));
    size_t have = 0;
    // Read to the end rather than trusting the size: the file may grow while it is read.
    for (;;) {
        if (have == text.size()) {
            if (text.size() > limit) {
                fail(error, tooLarge);
                return std::nullopt;
            }
            text.resize(std::min(limit + 1, std::max<size_t>(text.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.get(), text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(error, errnoText());
            return std::nullopt;
        }
        if (n == 0)
            break;
        have += size_t(n);
    }
    if (have > limit) {
        fail(error, tooLarge);
        return std::nullopt;
    }
    text.resize(have);
    return text;
}

bool Storage::writeAll(const std::string& path, const std::string& text, std::string* error) {
    const std::string target = resolveLinks(path);
    // A name of its own, created exclusively: a second copy of the game never shares it, and a link
    // planted under that name is never followed.
    std::string tmp = target + ".tmp-XXXXXX";
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return fail(error, "cannot create a file beside " + target + ": " + errnoText());
    const auto discard = [&](const std::string& why) {
        fd.reset();
        ::unlink(tmp.c_str());
        return fail(error, why);
    };
    // mkstemp makes the file private; the save keeps the mode the file had, or the usual one.
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    ::fchmod(fd.get(), mode);
    if (!writeWhole(fd.get(), text))
        return discard("cannot write " + target + ": " + errnoText());
    // On the disk before the rename, or a crash soon after could leave the new name on no data.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return discard("cannot write " + target + ": " + errnoText());
    if (!fd.reset()) {
        ::unlink(tmp.c_str());
        return fail(error, "cannot write " + target + ": " + errnoText());
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const std::string why = errnoText();
        ::unlink(tmp.c_str());
        return fail(error, "cannot replace " + target + ": " + why);
    }
    // The rename itself lives in the directory; flush it too so the new file survives a power cut.
    fs::path parent = fs::path(target).parent_path();
    if (parent.empty())
        parent = ".";
    if (Fd dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

bool Storage::save(const std::string& name, const std::string& text) {
    if (!writable_ || held(name))
        return false;
    std::string why;
    const bool ok = writeAll(directory_ + "/" + name, text, &why);
    const auto it = std::find(failing_.begin(), failing_.end(), name);
    if (!ok && it == failing_.end()) {
        failing_.push_back(name);
        Log::warning("cannot save " + name + " (" + why +
                     "); progress is not saved until saving works again");
    } else if (ok && it != failing_.end()) {
        failing_.erase(it);
        Log::warning("saving " + name + " works again");
    }
    return ok;
}

void Storage::hold(const std::string& name, const std::string& why) {
    if (held(name))
        return;
    held_.push_back(name);
    Log::warning(directory_ + "/" + name + " " + why +
                 "; it is kept as it is and not saved over until it loads");
}

void Storage::release(const std::string& name) {
    held_.erase(std::remove(held_.begin(), held_.end(), name), held_.end());
}

bool Storage::held(const std::string& name) const {
    return std::find(held_.begin(), held_.end(), name) != held_.end();
}

std::string executableDirectory() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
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
}

const std::string& Platform::persistentDataPath() const {
    static const std::string none;
    return storage_ ? storage_->directory() : none;
}

void Platform::setDataDirectory(std::string directory) {
    storage_ = std::make_unique<Storage>(std::move(directory));
}

}  // namespace engine
