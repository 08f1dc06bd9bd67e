/*
 * Carries the game's requests and questions to the page's JavaScript, and polls a directory for
 * changed files. Requests do nothing when the page object is missing, and questions put to it then
 * answer false. SaveWatcher compares each listing with the one its previous call kept, so
 * appeared() describes only the latest changed().
 */
#include "engine/backend/web/WebHost.h"

#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <memory>

namespace engine::web {

// Each call hands its text to the page's host object (web/bridge.js), which may be missing while
// the page is torn down.
void BrowserUrlOpener::open(const std::string& url) {
    // The script finishes before EM_ASM returns and UTF8ToString builds its own JavaScript string,
    // so the pointer is needed only during the call.
    EM_ASM(
        {
            if (Module.tumbleberryPage)
                Module.tumbleberryPage.openUrl(UTF8ToString($0));
        },
        url.c_str());
}

void keepScreenOn(bool on) {
    // The bool arrives as a number; !! turns it back into true or false.
    EM_ASM(
        {
            if (Module.tumbleberryPage)
                Module.tumbleberryPage.keepScreenOn(!!$0);
        },
        on);
}

void stopped(const std::string& reason) {
    EM_ASM(
        {
            if (Module.tumbleberryPage)
                Module.tumbleberryPage.stopped(UTF8ToString($0));
        },
        reason.c_str());
}

void firstFrameDrawn() {
    EM_ASM({
        if (Module.tumbleberryPage)
            Module.tumbleberryPage.firstFrame();
    });
}

void persistSaves() {
    EM_ASM({
        if (Module.tumbleberryPage)
            Module.tumbleberryPage.persist();
    });
}

bool savesAvailable() {
    return EM_ASM_INT({ return Module.tumbleberryPage && Module.tumbleberryPage.savesAvailable ? 1 : 0; }) !=
           0;
}

bool keyboardLikely() {
    // A laptop with a mouse and a touch screen matches both queries, so it gives 0.
    return EM_ASM_INT({
               return window.matchMedia && matchMedia('(pointer: fine)').matches &&
                              !matchMedia('(any-pointer: coarse)').matches
                          ? 1
                          : 0;
           }) != 0;
}

void notice(const std::string& text) {
    EM_ASM(
        {
            if (Module.tumbleberryPage)
                Module.tumbleberryPage.notice(UTF8ToString($0));
        },
        text.c_str());
}

bool playerAway() {
    return EM_ASM_INT({ return Module.tumbleberryPage && Module.tumbleberryPage.away() ? 1 : 0; }) != 0;
}

void sceneShown(const std::string& name) {
    EM_ASM(
        {
            if (Module.tumbleberryPage)
                Module.tumbleberryPage.sceneShown(UTF8ToString($0));
        },
        name.c_str());
}

bool SaveWatcher::changed() {
    std::map<std::string, Seen> now;
    struct DirCloser {
        void operator()(DIR* d) const { closedir(d); }
    };
    // A directory that cannot be opened reads as empty, so files seen before count as gone.
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory_.c_str()));
    if (dir) {
        while (const dirent* entry = readdir(dir.get())) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat info {};
            if (stat((directory_ + "/" + name).c_str(), &info) != 0)
                continue;
            // Whole nanoseconds: 2 s and 5 ns become 2000000005.
            now[name] = {uint64_t(info.st_ino), int64_t(info.st_size),
                         int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec)};
        }
    }
    appeared_.clear();
    // The first call only records what is there: it lists no names and returns false.
    if (!first_)
        for (const auto& [name, seen] : now)
            if (!seen_.count(name))
                appeared_.push_back(name);
    // Must be worked out before first_ is cleared and now is moved into seen_.
    const bool different = !first_ && now != seen_;
    first_ = false;
    seen_ = std::move(now);
    return different;
}

}  // namespace engine::web
