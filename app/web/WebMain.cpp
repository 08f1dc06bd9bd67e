// The game in a browser page. The page (web/bridge.js) turns its address into a command line, loads
// the saves from the browser's storage before this runs, and calls one frame of the game on each of
// its animation frames. The game's state lives in one WebGame that the browser's loop owns; the page
// holds its address for the bridge calls below (report, pause, resume, back, the pause while away).

#include <SDL.h>
#include <emscripten.h>

#include <cctype>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/backend/web/WebHost.h"
#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/common/GameState.h"
#include "game/run/PlayerMovement.h"

namespace {

// Where the page mounts the browser's persistent storage.
constexpr const char* kDataDirectory = "/data";

// What the storage adds to the name of a save that did not load when it keeps it aside.
constexpr std::string_view kSetAsideMark = ".unreadable-";

// "--seed=7" is the page address's "seed".
std::string optionName(const std::string& argument) {
    const size_t start = argument.find_first_not_of('-');
    if (start == std::string::npos)
        return argument;
    return argument.substr(start, argument.find('=', start) - start);
}

// An option the page address gives twice has no one value to take: it is left out.
std::vector<std::string> dropRepeatedOptions(std::vector<std::string>& arguments) {
    std::map<std::string, int> counts;
    for (const std::string& argument : arguments)
        ++counts[optionName(argument)];
    std::vector<std::string> notices;
    for (const auto& [name, count] : counts) {
        if (count < 2)
            continue;
        notices.push_back("The page address gives \"" + name +
                          "\" more than once: it is left out and the game starts with its default.");
        engine::Log::warning("page address: " + name + " given " + std::to_string(count) +
                             " times; left out");
    }
    std::erase_if(arguments, [&](const std::string& argument) { return counts[optionName(argument)] > 1; });
    return notices;
}

// The option that a refusal names: every refusal of the command line starts with, or names, its
// option ("--seed abc: expected ...", "--until: bogus not in ..."). The first one named wins.
std::vector<std::string>::iterator refusedOption(std::vector<std::string>& arguments,
                                                 const std::string& error) {
    auto refused = arguments.end();
    size_t earliest = std::string::npos;
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        const std::string option = "--" + optionName(*it);
        for (size_t at = error.find(option); at != std::string::npos; at = error.find(option, at + 1)) {
            const size_t after = at + option.size();
            const bool whole =
                after == error.size() || !(std::isalnum((unsigned char)error[after]) || error[after] == '-');
            if (whole) {
                if (at < earliest) {
                    earliest = at;
                    refused = it;
                }
                break;
            }
        }
    }
    return refused;
}

class WebGame {
public:
    // False, with the reason, when the game cannot run in this browser at all. An option of the page
    // address that the game refuses is left out instead, with a notice naming it, so the game starts
    // with that option's default rather than not at all.
    bool open(std::vector<std::string> arguments, std::string& error) {
        saves_.changed();  // what the storage held before the game looked at it
        std::vector<std::string> notices = dropRepeatedOptions(arguments);
        // Each pass leaves out one more option, so this ends.
        for (;;) {
            std::vector<const char*> argv{"tumbleberry"};
            for (const std::string& argument : arguments)
                argv.push_back(argument.c_str());
            app::Options options;
            std::string help;
            error.clear();
            const app::ParseOutcome outcome =
                app::parseCommandLine(int(argv.size()), argv.data(), options, error, help);
            if (outcome == app::ParseOutcome::Run) {
                options.dataDir = kDataDirectory;
                session_ = std::make_unique<app::Session>(std::move(options));
                std::ostringstream notes;
                if (session_->open(error, notes))
                    break;
                session_.reset();
            } else if (error.empty()) {
                error = "the page address asks for the options' help, which is only in a terminal";
            }
            const auto refused = refusedOption(arguments, error);
            if (refused == arguments.end())
                return false;
            notices.push_back("The page address option \"" + optionName(*refused) + "\" was left out (" +
                              error + "): the game starts with its default.");
            engine::Log::warning("page address: " + error + "; " + *refused + " left out");
            arguments.erase(refused);
        }
        if (session_->backend().headless()) {
            error = "this browser cannot draw the game: it offers no WebGL 2";
            return false;
        }
        if (!engine::web::savesAvailable()) {
            engine::Log::warning(
                "this browser keeps no storage for the game (a private window?): "
                "it plays on, but progress is lost when the page closes");
            notices.push_back("Progress will not be kept: this browser gives the game no storage.");
        }
        if (!notices.empty()) {
            std::string text;
            for (const std::string& notice : notices)
                text += (text.empty() ? "" : "\n") + notice;
            engine::web::notice(text);
        }
        return true;
    }

    // The player is away from the game: a run pauses as the pause key pauses it. The pause comes from
    // the page, not from the input, so a record is told of it as a call that its replay makes again.
    void pauseWhileAway() {
        engine::Runtime& runtime = session_->runtime();
        game::PlayerMovement* controller = game::GameState::of(runtime).playerMovement.instance.get();
        if (controller && controller->pauseWhileAway()) {
            if (engine::InputObserver* observer = runtime.input().observer())
                observer->called("pauseWhileAway");
        }
    }

    // One animation frame. False once the game has stopped.
    bool frame() {
        // Held paused for as long as the player is away: a countdown that ends behind the card that
        // asks to turn the phone does not start the run unseen.
        if (engine::web::playerAway())
            pauseWhileAway();
        const bool going = session_->step();
        tellScene();
        if (saves_.changed()) {
            engine::web::persistSaves();
            tellSetAside();
        }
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

    // A save that did not load is kept beside its place (the storage's rule): the player hears of it,
    // as a damaged save in a browser cannot be looked at otherwise.
    void tellSetAside() {
        for (const std::string& name : saves_.appeared()) {
            const size_t at = name.rfind(kSetAsideMark);
            if (at == std::string::npos)
                continue;
            engine::web::notice("A saved file that could not be read (" + name.substr(0, at) +
                                ") is kept aside as " + name + "; the game goes on with a new one.");
        }
    }

    // The page tells what is around the game (its full-screen button) which scene plays.
    void tellScene() {
        const std::string scene = session_->runtime().activeSceneName();
        if (scene == sceneTold_)
            return;
        sceneTold_ = scene;
        engine::web::sceneShown(scene);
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
    std::string sceneTold_;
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
// The page was hidden, turned upright or lost its graphics: the run pauses as the pause key does.
EMSCRIPTEN_KEEPALIVE void tumbleberry_pause_while_away(void* game) {
    if (game)
        static_cast<WebGame*>(game)->pauseWhileAway();
}
}

int main(int argc, char** argv) {
    auto game = std::make_unique<WebGame>();
    std::string error;
    if (!game->open(std::vector<std::string>(argv + 1, argv + argc), error)) {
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
