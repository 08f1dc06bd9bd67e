#pragma once

// The page around the browser build (web/bridge.js): what the game asks of it. On Android the page
// passes these on to the activity's TumbleberryHost; in a plain browser it serves them itself.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine::web {

// Opens the share link in a new tab, with no way back to the game's page (noopener).
class BrowserUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override;
};

void keepScreenOn(bool on);
// The game has stopped (it quit, or a tester's stop condition held); `reason` as in the report.
void stopped(const std::string& reason);
// The first frame is on the screen: the page's `ready` promise resolves.
void firstFrameDrawn();
// Writes the data directory to the browser's persistent storage.
void persistSaves();
// Whether the saves of earlier visits could be read, and so later ones can be kept.
bool savesAvailable();
// Whether the player most likely has a keyboard: a mouse or touchpad and no touch screen.
bool keyboardLikely();
// Whether the player cannot see the game now: the page hidden, a phone upright, the graphics lost.
bool playerAway();
// The scene now on the screen: the page keeps its own button off a level's touch zones.
void sceneShown(const std::string& name);
// Shows a message over the game (a bad page address, no saves): the page keeps it short.
void notice(const std::string& text);

// Watches the data directory so that every save reaches the browser's storage in the frame it was
// made. Files are replaced through a rename, which gives them a new inode even when size and time
// stay the same.
class SaveWatcher {
public:
    explicit SaveWatcher(std::string directory) : directory_(std::move(directory)) {}
    // True when a file appeared, changed or went away since the last call.
    bool changed();
    // The names that the last call found new.
    const std::vector<std::string>& appeared() const { return appeared_; }

private:
    struct Seen {
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t modified = 0;
        bool operator==(const Seen&) const = default;
    };
    std::string directory_;
    std::map<std::string, Seen> seen_;
    std::vector<std::string> appeared_;
    bool first_ = true;
};

}  // namespace engine::web
