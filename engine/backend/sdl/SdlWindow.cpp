#include "engine/backend/sdl/Gl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/GlContext.h"
#include "engine/backend/sdl/GlDriverPreload.h"
#include "engine/backend/sdl/MixerLibrary.h"
#include "engine/backend/sdl/PngWriter.h"
#include "engine/backend/sdl/SdlBackendImpl.h"
#include "engine/backend/sdl/SdlVibrator.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessAge.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebHost.h"
#endif

namespace engine::sdl {

namespace {
// Long enough to read as a fade, short enough that a button still answers at once.
constexpr float kSceneFadeSeconds = 0.3f;
}  // namespace

namespace {

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// Set and not empty.
bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The game takes no typed text, so the X input method that SDL opens with the display needs no
// compose table; parsing the system's (thousands of lines) was a tenth of the time to the first
// frame. While SDL starts, the table is an empty one; the player's own setting is back before
// anything else can start (a browser opened for a link gets it as it was).
class ComposeTableLeftOut {
public:
    ComposeTableLeftOut() {
        if (const char* value = std::getenv(kName))
            saved_ = value;
        setenv(kName, "/dev/null", 1);
    }
    ~ComposeTableLeftOut() {
        if (saved_)
            setenv(kName, saved_->c_str(), 1);
        else
            unsetenv(kName);
    }
    ComposeTableLeftOut(const ComposeTableLeftOut&) = delete;
    ComposeTableLeftOut& operator=(const ComposeTableLeftOut&) = delete;

private:
    static constexpr const char* kName = "XCOMPOSEFILE";
    std::optional<std::string> saved_;
};
#endif

}  // namespace

bool SdlSession::displayNamed(std::string& error) {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // With no display to reach, SDL settles on its offscreen driver and opens a window nobody
    // sees; the headless game is what a machine without a screen should get. A driver asked for
    // by name (a console's kmsdrm, say) is still tried.
    if (!envSet("SDL_VIDEODRIVER") && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#else
    (void)error;
#endif
    return true;
}

bool SdlSession::start(std::string& error) {
    if (!displayNamed(error))
        return false;
    int started = 0;
    {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
        const ComposeTableLeftOut noCompose;
#endif
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (started != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    return true;
}

void SdlSession::startPads() {
    // Pads plugged in before are announced as added once the subsystem is up, as later ones are.
    if (padsStarted_ || !started_)
        return;
    padsStarted_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::info(std::string("game pads are not available: ") + SDL_GetError());
}

SdlBackend::~SdlBackend() {
#ifdef __EMSCRIPTEN__
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, false, nullptr);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, false, nullptr);
#endif
    renderer_.reset();
    audio_.reset();
    pads_.clear();
    context_.reset();
    window_.reset();
}

bool SdlBackend::open(std::string& error) {
    lastCounter_ = SDL_GetPerformanceCounter();
    frequency_ = double(SDL_GetPerformanceFrequency());
    if (!SdlSession::displayNamed(error))
        return false;
#ifndef __EMSCRIPTEN__
    driverPreload_ = preloadGlDriver(glDriverFile());
#endif
    if (!session_.start(error))
        return false;

    GlContextRequest gl;
    if (!glContextRequest(std::getenv("TUMBLEBERRY_GL"), gl, error))
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gl.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int width = std::max(64, options_.width), height = std::max(64, options_.height);
    window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) {
        error = "no " + gl.name() + " context: " + SDL_GetError();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the page's animation frames pace the loop.
    vsync_ = true;
#else
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    const int refresh =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    frameSeconds_ = 1.0 / double(options_.maxFps > 0 ? options_.maxFps : refresh > 0 ? refresh : 60);
    if (!vsync_)
        Log::info("the driver offers no vsync; frames are paced to " +
                  std::to_string(int(1 / frameSeconds_ + 0.5)) + " a second");
#endif
    renderer_ = GlRenderer::create(error);
    if (!renderer_)
        return false;
#ifdef __EMSCRIPTEN__
    emscripten_set_webglcontextlost_callback("#canvas", this, false, &SdlBackend::contextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", this, false, &SdlBackend::contextRestored);
#endif
    Log::info(std::string("window ") + std::to_string(width) + "x" + std::to_string(height) + ", " +
              (gl.es ? "" : "OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

#ifdef __EMSCRIPTEN__
EM_BOOL SdlBackend::contextLost(int, const void*, void* data) {
    auto* backend = static_cast<SdlBackend*>(data);
    Log::warning("the graphics context was lost; the game waits for it");
    if (backend->runtime_)
        backend->runtime_->setRenderer(nullptr);
    // On a lost context every GL call does nothing, so the renderer's deletes are harmless.
    backend->renderer_.reset();
    return EM_TRUE;  // the browser gives a context back only to a page that asks for it
}

EM_BOOL SdlBackend::contextRestored(int, const void*, void* data) {
    static_cast<SdlBackend*>(data)->remakeRenderer();
    return EM_TRUE;
}

void SdlBackend::remakeRenderer() {
    std::string error;
    renderer_ = GlRenderer::create(error);
    if (!renderer_) {
        Log::warning("the graphics came back but cannot be drawn on: " + error);
        return;
    }
    if (drawableWidth_ > 0 && drawableHeight_ > 0)
        renderer_->setViewport(drawableWidth_, drawableHeight_);
    if (runtime_)
        runtime_->setRenderer(renderer_.get());
    Log::info("the graphics context is back; the renderer was made again");
}
#endif

void SdlBackend::startAfterFirstFrame() {
    // The first frame needs neither sound nor pads: they start once it is on the screen, so the
    // window shows a picture sooner. The sound device waits for the mixer's library, which opens
    // beside the frames that follow.
#ifndef __EMSCRIPTEN__
    if (driverPreload_.joinable())
        driverPreload_.join();
#endif
    session_.startPads();
    startLoadingMixer();
}

void SdlBackend::startSound(Runtime& runtime) {
    // The scene's tune starts as the device is attached.
    audio_ = std::make_unique<SdlAudioDevice>();
    runtime.audio().setDevice(audio_.get());
}

void SdlBackend::attach(Runtime& runtime) {
    runtime.platform().setDevice(options_.tv ? DeviceKind::Television : DeviceKind::Phone);
#if defined(__EMSCRIPTEN__)
    // A page may be on a phone or on a computer; a mouse and no touch screen mean a computer.
    runtime.platform().setDesktopWindow(!options_.tv && web::keyboardLikely());
#elif !defined(__ANDROID__)
    // A native window sits on a computer: its player has keys at hand, whatever the mouse stands in for.
    runtime.platform().setDesktopWindow(!options_.tv);
#endif
#ifdef __EMSCRIPTEN__
    runtime.platform().setUrlOpener(std::make_unique<web::BrowserUrlOpener>());
#else
    runtime.platform().setUrlOpener(std::make_unique<SystemUrlOpener>());
#endif
    runtime.platform().setVibrator(std::make_unique<SdlVibrator>());
#ifdef __EMSCRIPTEN__
    runtime_ = &runtime;
#endif
    runtime.setRenderer(renderer_.get());
    runtime.setInterpolation(true);
    runtime.setSceneFade(kSceneFadeSeconds);
    updateScreenSize(runtime);
}

void SdlBackend::updateScreenSize(Runtime& runtime) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    if (w <= 0 || h <= 0 || (w == drawableWidth_ && h == drawableHeight_))
        return;
    drawableWidth_ = w;
    drawableHeight_ = h;
    runtime.platform().setScreenSize(w, h);
    if (renderer_)
        renderer_->setViewport(w, h);
}

void SdlBackend::handleOther(Runtime& runtime, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                closed_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                updateScreenSize(runtime);
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::info(std::string("a game pad was plugged in but cannot be opened: ") + SDL_GetError());
                break;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) {
                SDL_GameControllerClose(c);  // already open (reported twice at start-up)
                break;
            }
            const char* name = SDL_GameControllerName(c);
            Log::info(std::string("game pad connected: ") + (name ? name : "unnamed"));
            pads_[id].controller.reset(c);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end())
                break;
            Log::info("game pad disconnected");
            pads_.erase(it);
            // Whatever it held is let go.
            for (int b = 0; b < kPadButtonCount; ++b)
                syncPadButton(runtime, b);
            updatePadAxes(runtime);
            break;
        }
        default:
            break;
    }
}

bool SdlBackend::beginFrame(Runtime& runtime, double& realDeltaSeconds) {
    runtime.input().beginFrame();
    changed_ = {};
    std::vector<SDL_Event> events;
    events.swap(carried_);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        events.push_back(e);
    bool deferring = false;
    for (const SDL_Event& event : events) {
        if (!isInputEvent(event)) {
            handleOther(runtime, event);
            continue;
        }
        // Once one input waits for the next frame, every later one waits too, so order is kept.
        if (deferring || !applyInput(runtime, event)) {
            deferring = true;
            carried_.push_back(event);
        } else if (steers(event) && runtime.perf().visible()) {
            // The event's own time stamp, so time it waited in SDL's queue (or for a frame) counts.
            const double waited =
                double(SDL_GetTicks() - std::min(SDL_GetTicks(), event.common.timestamp)) / 1000.0;
            runtime.perf().inputArrived(PerfMonitor::now() - waited, runtime.time().frameCount() + 1);
        }
    }
    updateScreenSize(runtime);

    const Uint64 now = SDL_GetPerformanceCounter();
    if (!firstCounter_)
        firstCounter_ = now;
    frameTime_ = double(now - *firstCounter_) / frequency_;
    realDeltaSeconds = double(now - lastCounter_) / frequency_;
    lastCounter_ = now;
    if (!firstFrameDrawn_)
        realDeltaSeconds = 0;  // start-up is not play time
    return !closed_ && !runtime.platform().quitRequested();
}

void SdlBackend::endFrame(Runtime& runtime) {
    // The game asks the screen never to sleep while it plays; otherwise the system setting holds.
    const bool awake = runtime.platform().sleepTimeout() == Platform::kSleepNever;
    if (awake != keepAwake_) {
        keepAwake_ = awake;
        if (awake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
#ifdef __EMSCRIPTEN__
        web::keepScreenOn(awake);
#endif
    }
    if (!options_.screenshotPath.empty() && renderer_) {
        // The back buffer is undefined once presented, so the frame is kept before the swap.
        if (!renderer_->readPixels(lastFrame_, lastFrameWidth_, lastFrameHeight_))
            lastFrame_.clear();
    }
    SDL_GL_SwapWindow(window_.get());
    if (!vsync_)
        pace();
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        char line[96];
        std::snprintf(line, sizeof line, "first frame drawn %.3f s after the process started",
                      secondsSinceProcessStart());
        Log::info(line);
        startAfterFirstFrame();
    } else if (!audio_ && mixerLoaded()) {
        startSound(runtime);
    }
}

void SdlBackend::pace() {
    // Sleeps away what is left of the frame's share of a second. A frame that ran late starts the
    // count afresh rather than hurrying the next ones to catch up.
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 period = Uint64(frameSeconds_ * frequency_);
    if (nextPresent_ == 0 || now >= nextPresent_ + period)
        nextPresent_ = now;
    if (now < nextPresent_) {
        const double ms = double(nextPresent_ - now) * 1000.0 / frequency_;
        if (ms >= 1)
            SDL_Delay(Uint32(ms));
    }
    nextPresent_ += period;
}

void SdlBackend::finish(Runtime& runtime) {
    // The runtime may outlive this backend (a scene's last OnDestroy may still play a sound), so it
    // lets go of the devices here.
    runtime.audio().setDevice(nullptr);
    runtime.setRenderer(nullptr);
#ifdef __EMSCRIPTEN__
    runtime_ = nullptr;
#endif
    if (options_.screenshotPath.empty())
        return;
    std::string error;
    if (lastFrame_.empty()) {
        Log::warning("no screenshot: no frame was drawn");
    } else if (writePng(options_.screenshotPath, lastFrameWidth_, lastFrameHeight_, lastFrame_, error)) {
        Log::info("screenshot written to " + options_.screenshotPath);
    } else {
        Log::warning("screenshot not written: " + error);
    }
}

std::unique_ptr<engine::Backend> createWindowBackend(const WindowOptions& options, std::string& error) {
    auto backend = std::make_unique<SdlBackend>(options);
    if (!backend->open(error))
        return nullptr;
    return backend;
}

}  // namespace engine::sdl
