// The game in a browser page. The page (web/bridge.js) turns its address into a command line, loads
// the saves from the browser's storage before this runs, and calls one frame of the game on each of
// its animation frames. The game's state lives in one WebGame that the browser's loop owns; the page
// holds its address for the bridge calls below (report, pause, resume, back).

#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/backend/web/WebHost.h"
#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

// Where the page mounts the browser's persistent storage.
constexpr const char* kDataDirectory = "/data";

class WebGame {
public:
    // False, with the reason, when the page's address asks for something the game cannot do.
    bool open(int argc, char** argv, std::string& error) {
        app::Options options;
        std::string help;
        if (app::parseCommandLine(argc, argv, options, error, help) != app::ParseOutcome::Run) {
            if (error.empty())
                error = "the page address asks for the options' help, which is only in a terminal";
            return false;
        }
        options.dataDir = kDataDirectory;
        session_ = std::make_unique<app::Session>(std::move(options));
        std::ostringstream notes;
        if (!session_->open(error, notes))
            return false;
        if (session_->backend().headless()) {
            error = "this browser cannot draw the game: it offers no WebGL 2";
            return false;
        }
        if (!engine::web::savesAvailable()) {
            engine::Log::warning(
                "this browser keeps no storage for the game (a private window?): "
                "it plays on, but progress is lost when the page closes");
            engine::web::notice("Progress will not be kept: this browser gives the game no storage.");
        }
        saves_.changed();  // what the storage held when the game started
        return true;
    }

    // One animation frame. False once the game has stopped.
    bool frame() {
        const bool going = session_->step();
        if (saves_.changed())
            engine::web::persistSaves();
        if (!firstFrameSeen_ && session_->runtime().time().frameCount() > 0) {
            firstFrameSeen_ = true;
            engine::web::firstFrameDrawn();
        }
        if (going)
            return true;
        session_->close();
        if (saves_.changed())
            engine::web::persistSaves();
        engine::web::stopped(session_->stoppedBy());
        return false;
    }

    const std::string& report() {
        report_ = session_->report();
        return report_;
    }

    // The session's record so far, whole (the page's ?record=1), or "" when it records nothing.
    const std::string& record() {
        record_ = session_->recordSnapshot();
        return record_;
    }

    // Feeds the game's back key, as Escape: down now, up in a later frame (the backend keeps a press
    // and its release in two frames).
    static void back() {
        for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
        }
    }

    // What the system covers of the screen, in the game's pixels, as the page measures it.
    void setInsets(const engine::Insets& insets) { session_->runtime().platform().setSafeInsets(insets); }

private:
    std::unique_ptr<app::Session> session_;
    engine::web::SaveWatcher saves_{kDataDirectory};
    std::string report_;
    std::string record_;
    bool firstFrameSeen_ = false;
};

void frameCallback(void* arg) {
    auto* game = static_cast<WebGame*>(arg);
    if (game->frame())
        return;
    // The game is over; the page may still ask for its report, so the game stays.
    emscripten_cancel_main_loop();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tumbleberry_report(void* game) {
    return game ? static_cast<WebGame*>(game)->report().c_str() : "{}";
}
EMSCRIPTEN_KEEPALIVE const char* tumbleberry_record(void* game) {
    return game ? static_cast<WebGame*>(game)->record().c_str() : "";
}
// The browser's loop stops calling frames: a hidden page, an app sent to the background.
EMSCRIPTEN_KEEPALIVE void tumbleberry_pause(void*) {
    emscripten_pause_main_loop();
}
EMSCRIPTEN_KEEPALIVE void tumbleberry_resume(void*) {
    emscripten_resume_main_loop();
}
EMSCRIPTEN_KEEPALIVE void tumbleberry_back(void*) {
    WebGame::back();
}
EMSCRIPTEN_KEEPALIVE void tumbleberry_set_insets(void* game, int left, int top, int right, int bottom) {
    if (game)
        static_cast<WebGame*>(game)->setInsets({left, top, right, bottom});
}
}

int main(int argc, char** argv) {
    auto game = std::make_unique<WebGame>();
    std::string error;
    if (!game->open(argc, argv, error)) {
        std::cerr << "tumbleberry: " << error << "\n";
        engine::web::notice(error);
        engine::web::stopped("error");
        return 2;
    }
    WebGame* loop = game.release();  // from here on the browser's loop owns the game, for the page's life
    EM_ASM(
        {
            if (Module.tumbleberryPage)
                Module.tumbleberryPage.started($0);
        },
        loop);
    emscripten_set_main_loop_arg(frameCallback, loop, 0, false);
    return 0;
}
