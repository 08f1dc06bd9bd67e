#include "engine/platform/Storage.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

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

// Where a chain of symbolic links ends, and what is there.
struct Target {
    std::string path;
    bool exists = false;
    mode_t type = 0;    // S_IFMT bits of what is there
    bool loop = false;  // too many links to follow
    bool linked = false;
};

Target finalTarget(const std::string& path) {
    Target t;
    fs::path p = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            t.path = p.string();
            return t;
        }
        if (!S_ISLNK(st.st_mode)) {
            t.path = p.string();
            t.exists = true;
            t.type = st.st_mode & S_IFMT;
            return t;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec || hops == 40) {
            t.path = p.string();
            t.loop = true;
            return t;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
        t.linked = true;
    }
}

const char* kindOf(mode_t type) {
    switch (type) {
        case S_IFCHR:
        case S_IFBLK:
            return "a device";
        case S_IFIFO:
            return "a pipe";
        case S_IFSOCK:
            return "a socket";
        case S_IFDIR:
            return "a folder";
        default:
            return "not a regular file";
    }
}

// What a save through `path` may not replace, in words ("" when it may go ahead).
std::string refusal(const Target& t) {
    if (t.loop)
        return "its links go round in a loop";
    if (t.exists && t.type != S_IFREG)
        return (t.linked ? "leads to " + t.path + ", " : std::string("is ")) + kindOf(t.type);
    return {};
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

// Temporaries are "<name>.tmp-" and the six letters or digits mkstemp put in place of "XXXXXX".
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryLetters = 6;

bool isTemporaryOf(std::string_view name, std::string_view of) {
    if (name.size() != of.size() + kTemporaryMark.size() + kTemporaryLetters ||
        name.substr(0, of.size()) != of || name.substr(of.size(), kTemporaryMark.size()) != kTemporaryMark)
        return false;
    for (char c : name.substr(of.size() + kTemporaryMark.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

bool isTemporary(std::string_view name) {
    const size_t letters = kTemporaryMark.size() + kTemporaryLetters;
    return name.size() > letters && isTemporaryOf(name, name.substr(0, name.size() - letters));
}

// Removes the regular files in `folder` whose names `ours` accepts. Only the holder of the data
// directory's lock may tidy, or it could take a save under way in another copy of the game.
template <class Ours>
void tidy(const fs::path& folder, Ours ours) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (ours(name) && entry.is_regular_file(ec) && !entry.is_symlink(ec))
            fs::remove(entry.path(), ec);
    }
}

// rename() that never replaces what is at `to`: false with errno EEXIST when something is there.
bool renameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without the flag: the directory's lock keeps another copy of the game away
    // between the look and the rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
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
    // had not replaced yet.
    tidy(directory_, [](const std::string& name) { return isTemporary(name); });
}

Storage::~Storage() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

std::string Storage::pathOf(const std::string& name) const {
    return directory_ + "/" + name;
}

bool Storage::listed(const std::vector<std::string>& list, const std::string& name) const {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void Storage::meet(const std::string& name) {
    if (listed(met_, name))
        return;
    met_.push_back(name);
    const Target t = finalTarget(pathOf(name));
    // A save through a link keeps its temporary beside the link's target, out of the data
    // directory's own tidying; only this file's temporaries are taken there.
    if (writable_ && t.linked && !t.loop) {
        const fs::path target = t.path;
        fs::path folder = target.parent_path();
        if (folder.empty())
            folder = ".";
        const std::string base = target.filename().string();
        tidy(folder, [&](const std::string& file) { return isTemporaryOf(file, base); });
    }
}

bool Storage::blocked(const std::string& name, const std::string& why) {
    if (why.empty())
        return false;
    if (!listed(blocked_, name)) {
        blocked_.push_back(name);
        Log::warning(pathOf(name) + " " + why + "; it is left as it is and " + name + " is not saved");
    }
    return true;
}

std::optional<std::string> Storage::load(const std::string& name) {
    meet(name);
    const std::string path = pathOf(name);
    // One look at where the name leads answers both: whether it may be used, and whether it is there.
    const Target t = finalTarget(path);
    if (blocked(name, refusal(t)) || !t.exists)
        return std::nullopt;
    std::string why;
    std::optional<std::string> text = readAll(path, kReadLimit, &why);
    if (!text)
        moveAside(name, "cannot be read: " + why);
    return text;
}

bool Storage::save(const std::string& name, const std::string& text) {
    if (!writable_)
        return false;
    meet(name);
    if (blocked(name, refusal(finalTarget(pathOf(name)))) || listed(held_, name))
        return false;
    std::string why;
    const bool ok = writeAll(pathOf(name), text, &why);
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

void Storage::moveAside(const std::string& name, const std::string& why) {
    const std::string path = pathOf(name);
    const Target t = finalTarget(path);
    if (!t.exists || t.type != S_IFREG || listed(held_, name))
        return;
    if (!writable_) {
        // Nothing is saved over it here anyway; moving it would be the owner's to do.
        held_.push_back(name);
        Log::warning(path + " does not load (" + why + "); it is left as it is");
        return;
    }
    std::string problem = "no free name beside it";
    for (int n = 1; n <= 9999; ++n) {
        const std::string aside = t.path + ".unreadable-" + std::to_string(n);
        if (renameNoReplace(t.path, aside)) {
            Log::warning(path + " does not load (" + why + "); it is kept as " + aside +
                         " and a new one is saved from now on");
            return;
        }
        if (errno != EEXIST) {
            problem = errnoText();
            break;
        }
    }
    // Saving over it would lose what it holds: it stays, and is not saved over while the game runs.
    held_.push_back(name);
    Log::warning(path + " does not load (" + why + ") and cannot be moved aside (" + problem +
                 "); it is kept as it is and not saved over");
}

bool Storage::exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> Storage::readAll(const std::string& path, size_t limit, std::string* error) {
    // Non-blocking so that opening a pipe with no writer cannot hang; it is refused just below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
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
    const auto tooLarge = [limit] { return "is larger than " + std::to_string(limit / 1024) + " KiB"; };
    if (uint64_t(st.st_size) > limit) {
        fail(error, tooLarge());
        return std::nullopt;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    std::string text;
    text.resize(size_t(st.st_size));
    size_t have = 0;
    // Read to the end rather than trusting the size: the file may grow while it is read. Once it is
    // as long as it said, the end is told by a small read on the side rather than by a buffer twice
    // as long, cleared to be read into (every file a start reads).
    char probe[512];
    for (;;) {
        const bool atSize = have == text.size();
        const ssize_t n = atSize ? ::read(fd.get(), probe, sizeof probe)
                                 : ::read(fd.get(), text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(error, errnoText());
            return std::nullopt;
        }
        if (n == 0)
            break;
        if (atSize) {
            text.append(probe, size_t(n));
            if (text.size() > limit) {
                fail(error, tooLarge());
                return std::nullopt;
            }
            text.resize(std::min(limit + 1, std::max<size_t>(text.size() * 2, 4096)));
        }
        have += size_t(n);
    }
    if (have > limit) {
        fail(error, tooLarge());
        return std::nullopt;
    }
    text.resize(have);
    return text;
}

bool Storage::writeAll(const std::string& path, const std::string& text, std::string* error) {
    const Target t = finalTarget(path);
    if (const std::string why = refusal(t); !why.empty())
        return fail(error, path + " " + why);
    const std::string& target = t.path;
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
    // Looked at again just before the rename: something put in the target's place meanwhile is
    // left as it is too.
    if (const Target now = finalTarget(target); now.exists && now.type != S_IFREG) {
        ::unlink(tmp.c_str());
        return fail(error, path + " " + refusal(now));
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

}  // namespace engine
