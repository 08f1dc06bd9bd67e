/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context: it opens the window, renderer
 * and sound device, lends them to the runtime and turns SDL's events into the engine's input. The
 * calls go open, attach, then beginFrame and endFrame in turn for each frame, and last finish,
 * which takes the lent pointers back. A frame replays the events held over from the one before,
 * then the new ones; a second change of the same button, key or touch is held over in turn, with
 * the inputs behind it. Touches and pads keep their state here, so stray events can be dropped.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/PngWriter.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace engine::sdl {

namespace {

// Sticks rest a little off centre; below this they read as released.
constexpr float kStickDeadZone = 0.25f;

// Seconds since this process started, from the kernel's record of its start (0 when unknown).
double secondsSinceProcessStart() {
    // The start is recorded in clock ticks since boot, so the age is the uptime less that: an
    // uptime of 1000.5 s and a start at tick 99900, at 100 ticks a second, give 1.5 s. Where these
    // files do not exist the result is 0.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    // The command name may hold spaces; the fields after its closing parenthesis are plain.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips the parenthesis and the space after it, so the first word read is field 3 of the line,
    // and field 22 is the start time.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    if (!(uptimeFile >> uptime) || startTicks == 0) return 0;
    const long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? std::max(0.0, uptime - double(startTicks) / double(ticks)) : 0;
}

// Returns false for a key the game does not use and then leaves `key` unset, so callers must test
// the result first. The keypad's Enter counts as Return.
bool mapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        case SDLK_ESCAPE: key = Key::Escape; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_a: key = Key::A; return true;
        case SDLK_d: key = Key::D; return true;
        case SDLK_w: key = Key::W; return true;
        case SDLK_s: key = Key::S; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = Key::Return; return true;
        case SDLK_F11: key = Key::F11; return true;
        default: return false;
    }
}

// The game's pad numbering: A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7. -1 for the rest.
int padNumber(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        default: return -1;
    }
}

// Maps a raw axis to -1..1 with the dead zone cut out and the rest stretched, so the value grows
// from 0 at the zone's edge instead of jumping to 0.25. A raw 16384 is about 0.5 and gives (0.5 -
// 0.25) / 0.75, about 0.33. The clamp is for -32768, which would come out just below -1.
float stickValue(Sint16 raw) {
    const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone) return 0;
    return std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), v);
}

// Picks the events that go through applyInput and may be held over. The others go to handleOther
// at once, even while inputs are waiting.
bool isInputEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: return true;
        default: return false;
    }
}

// Deleters that let unique_ptr own SDL's handles; unique_ptr does not call them for null, so a
// half-opened backend can be destroyed as it is.
struct WindowCloser {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextCloser {
    void operator()(void* c) const { SDL_GL_DeleteContext(c); }
};
struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

// Set and not empty.
bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// SDL itself: started first, stopped last.
class SdlSession {
public:
    // On false, `error` says why and the destructor leaves SDL alone. Missing game pad support is
    // only logged, since the game can be played without pads.
    bool start(std::string& error) {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
        // With no display to reach, SDL settles on its offscreen driver and opens a window nobody
        // sees; the headless game is what a machine without a screen should get. A driver asked for
        // by name (a console's kmsdrm, say) is still tried.
        if (!envSet("SDL_VIDEODRIVER") && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
            error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
#endif
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return false;
        }
        // Set once SDL_Init has succeeded, so that SDL_Quit is paired with it.
        started_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::info(std::string("game pads are not available: ") + SDL_GetError());
        return true;
    }
    ~SdlSession() {
        if (started_) SDL_Quit();
    }

private:
    bool started_ = false;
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
    // One connected controller. The d-pad's directions are kept apart from the numbered buttons
    // because they feed the axes, together with the left stick.
    struct Pad {
        std::unique_ptr<SDL_GameController, ControllerCloser> controller;
        // Indexed by padNumber(), and kept for each pad because several pads share one set of
        // buttons in the game's input.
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
        // The phase shown for each finger this frame, which decides whether a further event for it
        // can be merged or must wait.
        std::map<int, TouchPhase> touches;
    };

    bool applyInput(Runtime& runtime, const SDL_Event& e);
    void handleOther(Runtime& runtime, const SDL_Event& e);
    bool applyTouch(Runtime& runtime, int finger, TouchPhase phase, Vec2 pixelsTopLeft);
    void updatePadAxes(Runtime& runtime);
    void syncPadButton(Runtime& runtime, int number);
    void updateScreenSize(Runtime& runtime);
    Vec2 windowToPixels(int x, int y) const;
    int touchIdFor(SDL_FingerID id, bool create);

    WindowOptions options_;
    // Declared before the window and everything else made through SDL: members are destroyed in
    // reverse order, so SDL_Quit comes last.
    SdlSession session_;
    std::unique_ptr<SDL_Window, WindowCloser> window_;
    std::unique_ptr<void, ContextCloser> context_;
    // Released before the context and the window above them.
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::map<SDL_JoystickID, Pad> pads_;

    // Performance counter ticks in a second; dividing a difference of counters by it gives
    // seconds.
    double frequency_ = 1;
    Uint64 lastCounter_ = 0;
    // The clock starts with the first frame, as the runtime's unscaled time does (start-up is not
    // play time), and reads the start of the current frame, so the report, --seconds, scripts and the
    // log's real column all read one clock.
    std::optional<Uint64> firstCounter_;
    double frameTime_ = 0;
    bool firstFrameDrawn_ = false;
    bool keepAwake_ = true;  // SDL keeps the screen awake from the start
    bool closed_ = false;
    // The size in pixels last passed to the runtime and renderer. It starts at zero, so the first
    // usable size counts as a change.
    int drawableWidth_ = 0, drawableHeight_ = 0;
    // Input events held over for the next frame, oldest first.
    std::vector<SDL_Event> carried_;
    Changed changed_;
    // Holds an entry for each touch that is down, with its last position; being in the map is what
    // marks a touch as begun.
    std::map<int, Vec2> touchPositions_;
    // SDL's finger ids can be any number; the game gets small ones. An entry lasts until the
    // finger's end has been applied.
    std::map<SDL_FingerID, int> fingerIds_;
    // The axis values of the last update, for telling a change from a repeat.
    float sentHorizontal_ = 0, sentVertical_ = 0;
    // Filled when a screenshot was asked for, and empty when there is no frame to save.
    std::vector<uint8_t> lastFrame_;
    int lastFrameWidth_ = 0, lastFrameHeight_ = 0;
};

// The renderer goes while its OpenGL context still exists, and the context goes before its window.
// The session's own destructor then stops SDL.
SdlBackend::~SdlBackend() {
    renderer_.reset();
    audio_.reset();
    pads_.clear();
    context_.reset();
    window_.reset();
}

// Stops at the first step that fails, with `error` set; what was opened until then is released by
// the destructor. A missing sound device is no failure here, as the audio device then stays
// silent.
bool SdlBackend::open(std::string& error) {
    lastCounter_ = SDL_GetPerformanceCounter();
    frequency_ = double(SDL_GetPerformanceFrequency());
    if (!session_.start(error)) return false;

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int width = std::max(64, options_.width), height = std::max(64, options_.height);
    window_.reset(SDL_CreateWindow("Tumbleberry Rush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) Log::info("the driver offers no vsync; frames are not paced");
    // Needs the context made current, which SDL_GL_CreateContext has done.
    renderer_ = GlRenderer::create(error);
    if (!renderer_) return false;
    Log::info(std::string("window ") + std::to_string(width) + "x" + std::to_string(height) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    audio_ = std::make_unique<SdlAudioDevice>();
    return true;
}

// Lends the audio device and the renderer as plain pointers: the backend still owns them, and
// finish() must take them back before it is destroyed. Needs a successful open().
void SdlBackend::attach(Runtime& runtime) {
    runtime.platform().setDevice(options_.tv ? DeviceKind::Television : DeviceKind::Phone);
    runtime.platform().setUrlOpener(std::make_unique<SystemUrlOpener>());
    runtime.audio().setDevice(audio_.get());
    runtime.setRenderer(renderer_.get());
    updateScreenSize(runtime);
}

void SdlBackend::updateScreenSize(Runtime& runtime) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    // A size of zero is passed over and the last good one stays. With an unchanged size nothing is
    // sent, so this can be called every frame.
    if (w <= 0 || h <= 0 || (w == drawableWidth_ && h == drawableHeight_)) return;
    drawableWidth_ = w;
    drawableHeight_ = h;
    runtime.platform().setScreenSize(w, h);
    renderer_->setViewport(w, h);
}

// Mouse events come in window units, which on a high-density screen are larger than pixels: with a
// window 800 wide and a drawable of 1600, x = 100 becomes 200. The origin stays at the top left.
Vec2 SdlBackend::windowToPixels(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const float sx = ww > 0 ? float(drawableWidth_) / float(ww) : 1;
    const float sy = wh > 0 ? float(drawableHeight_) / float(wh) : 1;
    return {float(x) * sx, float(y) * sy};
}

// Returns the game's number for a finger, or -1 for an unknown one unless `create` is set. With 1
// and 3 in use, a new finger gets 2.
int SdlBackend::touchIdFor(SDL_FingerID id, bool create) {
    if (auto it = fingerIds_.find(id); it != fingerIds_.end()) return it->second;
    if (!create) return -1;
    // Finger 0 is the mouse; touchscreen fingers take the lowest free number above it.
    int n = 1;
    for (bool taken = true; taken; ++n) {
        taken = false;
        for (const auto& [sdlId, number] : fingerIds_) taken = taken || number == n;
        if (!taken) break;
    }
    fingerIds_[id] = n;
    return n;
}

// Shows one touch event to the game, or returns false without changing anything when it must wait
// for the next frame. The game sees one phase per finger in a frame, so an end that follows a
// begin or a move in the same frame waits. Moves are merged instead, with the latest position
// winning.
bool SdlBackend::applyTouch(Runtime& runtime, int finger, TouchPhase phase, Vec2 topLeft) {
    // The game measures height from the bottom: y = 100 from the top of a 720 pixel screen becomes
    // 620.
    const Vec2 position(topLeft.x, float(drawableHeight_) - topLeft.y);
    auto seen = changed_.touches.find(finger);
    if (phase == TouchPhase::Moved) {
        // The finger's end has been shown this frame, so a move after it belongs to a later touch
        // whose beginning is still waiting.
        if (seen != changed_.touches.end() && seen->second == TouchPhase::Ended) return false;
        if (!touchPositions_.count(finger)) return true;  // motion of a touch we never saw begin
        // A touch that began this frame stays "began" while it moves on.
        const TouchPhase shown = seen != changed_.touches.end() ? seen->second : TouchPhase::Moved;
        runtime.input().setTouch({finger, position, shown});
        changed_.touches[finger] = shown;
        touchPositions_[finger] = position;
        return true;
    }
    if (seen != changed_.touches.end()) return false;
    // An end without a beginning is dropped, so the game gets no end for a touch it does not know.
    if (phase == TouchPhase::Ended && !touchPositions_.count(finger)) return true;
    runtime.input().setTouch({finger, position, phase});
    changed_.touches[finger] = phase;
    if (phase == TouchPhase::Ended) touchPositions_.erase(finger);
    else touchPositions_[finger] = position;
    return true;
}

// Returns true when the event is dealt with, by applying or ignoring it, and false when the caller
// must bring it again next frame. The tests come before the changes to the game's input, so that
// the event can be replayed in full.
bool SdlBackend::applyInput(Runtime& runtime, const SDL_Event& e) {
    Input& input = runtime.input();
    const bool phone = !options_.tv;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Key repeats are dropped, as the game wants the change and not the typing.
            if (e.key.repeat || !mapKey(e.key.keysym.sym, key)) return true;
            const bool down = e.type == SDL_KEYDOWN;
            if (input.getKey(key) == down) return true;
            // Press and release of Space in one frame: the press is applied and marks the key, the
            // release stops here, and next frame, with the marks cleared, it goes through.
            if (changed_.keys[size_t(key)]) return false;
            changed_.keys[size_t(key)] = true;
            input.setKey(key, down);
            if (down && key == Key::F11) {
                // F11 switches between the desktop's full screen and a window; passing 0 goes back
                // to the window.
                const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (input.pointerHeld() == down) return true;
            if (changed_.pointer) return false;
            const Vec2 p = windowToPixels(e.button.x, e.button.y);
            // A touchscreen already reports its fingers; its copy as a mouse only moves the pointer.
            const bool realMouse = e.button.which != SDL_TOUCH_MOUSEID;
            // Off the television, the mouse also acts as finger 0. The touch is tried before the
            // pointer is changed, because if it has to wait the whole click waits with it.
            if (phone && realMouse && !applyTouch(runtime, 0, down ? TouchPhase::Began : TouchPhase::Ended, p))
                return false;
            changed_.pointer = true;
            input.setPointer(p);
            input.setPointerButton(down);
            return true;
        }
        case SDL_MOUSEMOTION: {
            const Vec2 p = windowToPixels(e.motion.x, e.motion.y);
            // A mouse moves a touch only while its button is held; otherwise just the pointer
            // follows.
            if (phone && e.motion.which != SDL_TOUCH_MOUSEID && input.pointerHeld() &&
                !applyTouch(runtime, 0, TouchPhase::Moved, p))
                return false;
            input.setPointer(p);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const bool begin = e.type == SDL_FINGERDOWN;
            // Only a beginning may create a number, so moves and ends of unknown fingers are
            // ignored. A beginning held over keeps its number, since the next try finds the id in
            // the map.
            const int finger = touchIdFor(e.tfinger.fingerId, begin);
            if (finger < 0) return true;
            // SDL gives finger positions as fractions of the window, from 0 to 1, so they are
            // scaled by the drawable size directly.
            const Vec2 p(e.tfinger.x * float(drawableWidth_), e.tfinger.y * float(drawableHeight_));
            const TouchPhase phase = begin                         ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                   : TouchPhase::Moved;
            if (!applyTouch(runtime, finger, phase, p)) return false;
            // Freed only once the end has been applied: a held-over end still has to find its
            // number next frame.
            if (phase == TouchPhase::Ended) fingerIds_.erase(e.tfinger.fingerId);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // A held-over event may belong to a pad unplugged since, and is then dropped.
            auto it = pads_.find(e.cbutton.which);
            if (it == pads_.end()) return true;
            Pad& pad = it->second;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // The d-pad drives the axes, which may change any number of times in a frame, so it
            // does not wait.
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad.left = down; updatePadAxes(runtime); return true;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad.right = down; updatePadAxes(runtime); return true;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: pad.up = down; updatePadAxes(runtime); return true;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: pad.down = down; updatePadAxes(runtime); return true;
                default: break;
            }
            const int number = padNumber(e.cbutton.button);
            if (number < 0) return true;
            // Works out whether the button would be held on any pad after this event, before
            // storing it. If two pads hold A and one lets go, the game sees no change and nothing
            // has to wait.
            bool anyHeld = down;
            for (const auto& [id, other] : pads_)
                if (id != e.cbutton.which) anyHeld = anyHeld || other.buttons[size_t(number)];
            if (anyHeld != input.getPadButton(number) && changed_.pad[size_t(number)]) return false;
            pad.buttons[size_t(number)] = down;
            syncPadButton(runtime, number);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end()) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.stickX = e.caxis.value;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->second.stickY = e.caxis.value;
            else return true;
            updatePadAxes(runtime);
            return true;
        }
        default: return true;
    }
}

// Passes on a button as held while at least one pad holds it, and marks it as changed only when
// that differs from what the game has. After a pad is removed it gives back what that pad was
// holding.
void SdlBackend::syncPadButton(Runtime& runtime, int number) {
    bool held = false;
    for (const auto& [id, pad] : pads_) held = held || pad.buttons[size_t(number)];
    if (held != runtime.input().getPadButton(number)) {
        changed_.pad[size_t(number)] = true;
        runtime.input().setPadButton(number, held);
    }
}

void SdlBackend::updatePadAxes(Runtime& runtime) {
    // Of all pads, the one pushed furthest wins; the d-pad counts as a full push.
    float h = 0, v = 0;
    for (const auto& [id, pad] : pads_) {
        // Opposite directions held together cancel out and leave the stick to decide.
        const float ph = pad.left != pad.right ? (pad.right ? 1.0f : -1.0f) : stickValue(pad.stickX);
        // The stick reads positive downward; "Vertical" is positive upward.
        const float pv = pad.up != pad.down ? (pad.up ? 1.0f : -1.0f) : -stickValue(pad.stickY);
        // The comparison is strict, so of two pads pushed equally far the first in the map counts.
        // A stick at 0.4 to the right loses to another pad's d-pad held left, and the result is
        // -1.
        if (std::abs(ph) > std::abs(h)) h = ph;
        if (std::abs(pv) > std::abs(v)) v = pv;
    }
    // Only changes are passed on, so a resting pad never overrides scripted axes or the keys.
    if (h != sentHorizontal_) runtime.input().setAxis("Horizontal", h);
    if (v != sentVertical_) runtime.input().setAxis("Vertical", v);
    sentHorizontal_ = h;
    sentVertical_ = v;
}

void SdlBackend::handleOther(Runtime& runtime, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                updateScreenSize(runtime);
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            // Here `which` is a device index, while in the other pad events it is the instance id
            // that keys pads_, hence the lookup below.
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
            // From here the map owns the controller, and erasing the entry closes it.
            pads_[id].controller.reset(c);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) break;
            Log::info("game pad disconnected");
            pads_.erase(it);
            // Whatever it held is let go.
            for (int b = 0; b < kPadButtonCount; ++b) syncPadButton(runtime, b);
            updatePadAxes(runtime);
            break;
        }
        default: break;
    }
}

// Clears the marks of the last frame, feeds the game its events and sets the clocks. Returns false
// once the window was closed or the game asked to quit.
bool SdlBackend::beginFrame(Runtime& runtime, double& realDeltaSeconds) {
    runtime.input().beginFrame();
    changed_ = {};
    std::vector<SDL_Event> events;
    // Held-over events go in front of the new ones, so they are applied in the order they came,
    // and carried_ is empty to take this frame's.
    events.swap(carried_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);
    // If Space is pressed and released and then Left is pressed, all in one frame, the release
    // waits and Left waits behind it.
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
        }
    }
    // Catches a change of the drawable size that came without a window event; otherwise it costs
    // just a comparison.
    updateScreenSize(runtime);

    const Uint64 now = SDL_GetPerformanceCounter();
    if (!firstCounter_) firstCounter_ = now;
    frameTime_ = double(now - *firstCounter_) / frequency_;
    realDeltaSeconds = double(now - lastCounter_) / frequency_;
    lastCounter_ = now;
    // The difference would still hold the loading done before the first picture. The counter has
    // been stored all the same, so the next frame measures from here.
    if (!firstFrameDrawn_) realDeltaSeconds = 0;  // start-up is not play time
    return !closed_ && !runtime.platform().quitRequested();
}

void SdlBackend::endFrame(Runtime& runtime) {
    // The game asks the screen never to sleep while it plays; otherwise the system setting holds.
    const bool awake = runtime.platform().sleepTimeout() == Platform::kSleepNever;
    // SDL is called just when the wish changes, not at every frame.
    if (awake != keepAwake_) {
        keepAwake_ = awake;
        if (awake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    if (!options_.screenshotPath.empty()) {
        // The back buffer is undefined once presented, so the frame is kept before the swap.
        if (!renderer_->readPixels(lastFrame_, lastFrameWidth_, lastFrameHeight_)) lastFrame_.clear();
    }
    SDL_GL_SwapWindow(window_.get());
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        char line[96];
        std::snprintf(line, sizeof line, "first frame drawn %.3f s after the process started",
                      secondsSinceProcessStart());
        Log::info(line);
    }
}

// Must run while the runtime and this backend both still exist. Saves the last frame kept by
// endFrame when a screenshot was asked for; a failure there is logged and does not stop the game's
// end.
void SdlBackend::finish(Runtime& runtime) {
    // The runtime may outlive this backend (a scene's last OnDestroy may still play a sound), so it
    // lets go of the devices here.
    runtime.audio().setDevice(nullptr);
    runtime.setRenderer(nullptr);
    if (options_.screenshotPath.empty()) return;
    std::string error;
    if (lastFrame_.empty()) {
        Log::warning("no screenshot: no frame was drawn");
    } else if (writePng(options_.screenshotPath, lastFrameWidth_, lastFrameHeight_, lastFrame_, error)) {
        Log::info("screenshot written to " + options_.screenshotPath);
    } else {
        Log::warning("screenshot not written: " + error);
    }
}

}  // namespace

// Returns a backend with its window open, or null with `error` set, in which case whatever had
// been opened is closed again.
std::unique_ptr<engine::Backend> createWindowBackend(const WindowOptions& options, std::string& error) {
    auto backend = std::make_unique<SdlBackend>(options);
    if (!backend->open(error)) return nullptr;
    return backend;
}

}  // namespace engine::sdl
