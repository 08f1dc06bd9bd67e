#pragma once

// The data directory and the save files in it ("score.xml", "levels.jv", settings, bests...). Every
// save file is kept by one rule, here and nowhere else:
// - A save replaces the file whole: a temporary of its own beside the file's final target, flushed
//   to the disk, then renamed over it, so a crash, a kill or a full disk leaves the old file or the
//   new one, never a torn one. A temporary that a kill left behind is tidied by the next start (in
//   the data directory, and beside the final target of a save made through a link).
// - A symbolic link is written through, but only to a regular file or to a new file in a folder that
//   exists. A device, a pipe, a socket or a folder at the end of the link is left as it is, told
//   once in one line naming the save file, and that file is not saved (a link to /dev/null is a
//   common way to switch saving off).
// - A file that is there but does not load (it cannot be read, or its owner cannot use its text) is
//   moved aside to "<final target>.unreadable-N", the next free N, never deleted or written over;
//   one line names both files, and the game goes on as from a missing file and saves normally.
// - One running copy of the game owns the directory; a second one, or a directory that cannot be
//   written, plays on without saving (told once).
// - A failing save is told once, and once more when saving works again.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Storage {
public:
    // Files read from outside (maps, scripts, saves) are kilobytes; anything past this is refused
    // rather than read into memory.
    static constexpr size_t kReadLimit = 1 << 20;

    // The directory is created when missing.
    explicit Storage(std::string directory);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    const std::string& directory() const { return directory_; }
    bool writable() const { return writable_; }
    // The directory followed by "/" and `name`.
    std::string pathOf(const std::string& name) const;

    // The text of save file `name`, or none when there is nothing to load: no file yet, something
    // that is no file in its place, or a file that cannot be read (then moved aside). The caller
    // starts from its missing file's value and may save as usual.
    std::optional<std::string> load(const std::string& name);
    // Replaces save file `name` with `text`. False when it was not saved (the reason told as above).
    bool save(const std::string& name, const std::string& text);
    // For a file whose text `load` gave but its owner cannot use: moves it aside, with `why` in the
    // line that says so. The next `load` finds no file.
    void moveAside(const std::string& name, const std::string& why);

    // Whole-file access for files that are not saves (records, reports, maps, scripts).
    // A regular file at `path`, through links.
    static bool exists(const std::string& path);
    // The whole file, or nothing when it cannot be read, is not a regular file or is larger than
    // `limit` bytes; `error` (when given) then says which.
    static std::optional<std::string> readAll(const std::string& path, size_t limit = kReadLimit,
                                              std::string* error = nullptr);
    // Replaces the file whole as a save does, through links to a regular file or a new one only.
    // False on failure, with the reason in `error` when given.
    static bool writeAll(const std::string& path, const std::string& text, std::string* error = nullptr);

private:
    // The first touch of a save file: where its link leads, and the temporaries left beside it.
    void meet(const std::string& name);
    // Whether `name` may not be used, `why` (the refusal of where it leads) being not empty; told
    // once: it leads to no file we may replace, so it is not saved.
    bool blocked(const std::string& name, const std::string& why);
    bool listed(const std::vector<std::string>& list, const std::string& name) const;

    std::string directory_;
    bool writable_ = true;
    int lockFd_ = -1;  // the data directory's lock, held while this storage lives
    std::vector<std::string> met_;
    std::vector<std::string> blocked_;  // told, and never saved
    std::vector<std::string> held_;     // did not load and could not be moved aside: never saved over
    std::vector<std::string> failing_;
};

}  // namespace engine
