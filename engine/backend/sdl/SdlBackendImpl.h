#pragma once

// The window backend's class, shared by its two halves: SdlWindow.cpp (SDL, the window, the GL
// context, the frame's clock and presenting) and SdlInput.cpp (keys, mouse, touches and pads turned
// into the runtime's input).

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine::sdl {

struct WindowCloser {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextCloser {
    void operator()(void* c) const { SDL_GL_DeleteContext(c); }
};
struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

// SDL itself: started first, stopped last.
class SdlSession {
public:
    // Whether there is a display to open a window on; `error` says why not.
    static bool displayNamed(std::string& error);
    bool start(std::string& error);
    // The game-pad subsystem, started apart from the display (once; later calls do nothing).
    void startPads();
    ~SdlSession() {
        if (started_)
            SDL_Quit();
    }

private:
    bool started_ = false;
    bool padsStarted_ = false;
};

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(WindowOptions options) : options_(std::move(options)) {}
    ~SdlBackend() override;

    bool open(std::string& error);
    void attach(Runtime& runtime) override;
    bool beginFrame(Runtime& runtime, double& realDeltaSeconds) override;
    void endFrame(Runtime& runtime) override;
    void finish(Runtime& runtime) override;
    double realTime() const override { return frameTime_; }
    bool headless() const override { return false; }

private:
    struct Pad {
        std::unique_ptr<SDL_GameController, ControllerCloser> controller;
        std::array<bool, kPadButtonCount> buttons{};
        Sint16 stickX = 0, stickY = 0;
        bool left = false, right = false, up = false, down = false;
    };
    // Inputs whose state changed this frame; a second change waits for the next frame so that a
    // press and its release never fall into one frame (the game would miss the press).
    struct Changed {
        std::array<bool, size_t(Key::Count)> keys{};
        std::array<bool, kPadButtonCount> pad{};
        bool pointer = false;
        std::map<int, TouchPhase> touches;
    };

    bool applyInput(Runtime& runtime, const SDL_Event& e);
    // applyInput by the kind of event; each returns false when the event waits for the next frame.
    bool applyKey(Runtime& runtime, const SDL_KeyboardEvent& e, bool down);
    bool applyMouseButton(Runtime& runtime, const SDL_MouseButtonEvent& e, bool down);
    bool applyMouseMotion(Runtime& runtime, const SDL_MouseMotionEvent& e);
    bool applyFinger(Runtime& runtime, const SDL_TouchFingerEvent& e, TouchPhase phase);
    bool applyPadButton(Runtime& runtime, const SDL_ControllerButtonEvent& e, bool down);
    bool applyPadAxis(Runtime& runtime, const SDL_ControllerAxisEvent& e);
    // A press that asks the game to move sideways: the input latency is measured from these.
    static bool steers(const SDL_Event& e);
    void handleOther(Runtime& runtime, const SDL_Event& e);
    bool applyTouch(Runtime& runtime, int finger, TouchPhase phase, Vec2 pixelsTopLeft);
    void updatePadAxes(Runtime& runtime);
    void syncPadButton(Runtime& runtime, int number);
    void updateScreenSize(Runtime& runtime);
    void startAfterFirstFrame();
    void startSound(Runtime& runtime);
    // F11: the desktop's full screen, or, where no window manager answers that request, a borderless
    // window over the whole display that the backend places itself.
    void toggleFullscreen();
    Vec2 windowToPixels(int x, int y) const;
    int touchIdFor(SDL_FingerID id, bool create);
#ifdef __EMSCRIPTEN__
    // A phone takes the WebGL context away when the app goes to the background or its GPU resets.
    // Every GL object dies with it, so the renderer goes too and a new one is made on its return.
    static EM_BOOL contextLost(int eventType, const void* reserved, void* backend);
    static EM_BOOL contextRestored(int eventType, const void* reserved, void* backend);
    void remakeRenderer();
    Runtime* runtime_ = nullptr;  // the attached one, for the renderer made again
#endif

    WindowOptions options_;
#ifndef __EMSCRIPTEN__
    // The GL driver loading beside SDL's start (joined last, should the window fail first).
    std::jthread driverPreload_;
#endif
    SdlSession session_;
    std::unique_ptr<SDL_Window, WindowCloser> window_;
    std::unique_ptr<void, ContextCloser> context_;
    // Released before the context and the window above them.
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::map<SDL_JoystickID, Pad> pads_;

    double frequency_ = 1;
    Uint64 lastCounter_ = 0;
    // The clock starts with the first frame, as the runtime's unscaled time does (start-up is not
    // play time), and reads the start of the current frame, so the report, --seconds, scripts and the
    // log's real column all read one clock.
    std::optional<Uint64> firstCounter_;
    double frameTime_ = 0;
    bool firstFrameDrawn_ = false;
    bool vsync_ = false;
    double frameSeconds_ = 1.0 / 60;  // the pace without vsync
    Uint64 nextPresent_ = 0;
    void pace();
#ifdef __EMSCRIPTEN__
    bool keepAwake_ = false;  // the page keeps the screen awake only once the game asks
#else
    bool keepAwake_ = true;  // SDL keeps the screen awake from the start
#endif
    bool closed_ = false;
    std::optional<SDL_Rect> placedFullscreen_;  // the window's place before a borderless full screen
    int drawableWidth_ = 0, drawableHeight_ = 0;
    std::vector<SDL_Event> carried_;
    Changed changed_;
    std::map<int, Vec2> touchPositions_;
    std::map<SDL_FingerID, int> fingerIds_;
    float sentHorizontal_ = 0, sentVertical_ = 0;
    std::vector<uint8_t> lastFrame_;
    int lastFrameWidth_ = 0, lastFrameHeight_ = 0;
};

// Whether the event is one the input half applies (and may hold back for the next frame).
bool isInputEvent(const SDL_Event& e);

}  // namespace engine::sdl
