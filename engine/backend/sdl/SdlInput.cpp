/*
 * Turns SDL's keyboard, mouse, touch and game pad events into the runtime's Input, at most one
 * change per key, button or touch phase in a frame. beginFrame hands each input event to
 * applyInput, which passes it to the handler for its kind. A handler that returns false has not
 * applied the event; beginFrame then carries it and all later input over to the next frame.
 * changed_ records what has already changed this frame and is cleared at the start of each, while
 * fingerIds_, touchPositions_ and pads_ live on between frames.
 */
#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlBackendImpl.h"

namespace engine::sdl {

namespace {

// Sticks rest a little off centre; below this they read as released.
constexpr float kStickDeadZone = 0.25f;

// Returns false and leaves key unset for a key the game has no use for, so callers must check the
// result before reading it.
bool mapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_ESCAPE:
            key = Key::Escape;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_a:
            key = Key::A;
            return true;
        case SDLK_d:
            key = Key::D;
            return true;
        case SDLK_w:
            key = Key::W;
            return true;
        case SDLK_s:
            key = Key::S;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Return;
            return true;
        case SDLK_F11:
            key = Key::F11;
            return true;
        case SDLK_p:
            key = Key::P;
            return true;
        // What a remote's pause and menu buttons arrive as, in a window and in a browser.
        case SDLK_PAUSE:
        case SDLK_AUDIOPLAY:
        case SDLK_MENU:
        case SDLK_APPLICATION:
            key = Key::Pause;
            return true;
        case SDLK_F3:
            key = Key::F3;
            return true;
        default:
            return false;
    }
}

// The game's pad numbering: A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7. -1 for the rest.
int padNumber(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        default:
            return -1;
    }
}

// Rescales what lies beyond the dead zone to the full range, so the value grows from 0 at its edge
// instead of jumping to 0.25. A raw 16384 is about 0.5 and gives (0.5 - 0.25) / 0.75, about 0.33;
// 32767 gives 1. The clamp is for -32768, which would come out slightly below -1.
float stickValue(Sint16 raw) {
    const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone)
        return 0;
    return std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), v);
}

}  // namespace

// Picks the events that may be deferred; beginFrame handles all others at once, even while input
// waits. A type handled in applyInput has to be listed here too, or it never gets there.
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
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

// Mouse events count in window units, which are coarser than pixels on a high-density display:
// with a window 800 wide and a drawable 1600 wide, x 100 becomes 200. The result still counts y
// from the top. A window of size 0 falls back to a scale of 1.
Vec2 SdlBackend::windowToPixels(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const float sx = ww > 0 ? float(drawableWidth_) / float(ww) : 1;
    const float sy = wh > 0 ? float(drawableHeight_) / float(wh) : 1;
    return {float(x) * sx, float(y) * sy};
}

// Gives an SDL finger a small number that it keeps until applyFinger sees it lifted. With create
// false, an unknown finger gets -1.
int SdlBackend::touchIdFor(SDL_FingerID id, bool create) {
    if (auto it = fingerIds_.find(id); it != fingerIds_.end())
        return it->second;
    if (!create)
        return -1;
    // Finger 0 is the mouse; touchscreen fingers take the lowest free number above it.
    int n = 1;
    // With 1 and 3 in use, n stops at 2; the break leaves before ++n, so n is still the free
    // number.
    for (bool taken = true; taken; ++n) {
        taken = false;
        for (const auto& [sdlId, number] : fingerIds_)
            taken = taken || number == n;
        if (!taken)
            break;
    }
    fingerIds_[id] = n;
    return n;
}

// Reports one touch phase per finger and frame, and returns false when this one has to wait. Touch
// positions count y from the bottom: at a drawable height of 1080, 100 from the top becomes 980.
bool SdlBackend::applyTouch(Runtime& runtime, int finger, TouchPhase phase, Vec2 topLeft) {
    const Vec2 position(topLeft.x, float(drawableHeight_) - topLeft.y);
    auto seen = changed_.touches.find(finger);
    if (phase == TouchPhase::Moved) {
        // An end already reported this frame must not be overwritten by a movement.
        if (seen != changed_.touches.end() && seen->second == TouchPhase::Ended)
            return false;
        if (!touchPositions_.count(finger))
            return true;  // motion of a touch we never saw begin
        // A touch that began this frame stays "began" while it moves on.
        const TouchPhase shown = seen != changed_.touches.end() ? seen->second : TouchPhase::Moved;
        runtime.input().setTouch({finger, position, shown});
        changed_.touches[finger] = shown;
        touchPositions_[finger] = position;
        return true;
    }
    // Any phase already shown this frame holds back a begin or an end, even Moved: a finger that
    // moves and lifts within one frame shows its end in the next.
    if (seen != changed_.touches.end())
        return false;
    if (phase == TouchPhase::Ended && !touchPositions_.count(finger))
        return true;
    runtime.input().setTouch({finger, position, phase});
    changed_.touches[finger] = phase;
    // touchPositions_ holds just the touches that are down, which is how the checks above know a
    // touch that never began.
    if (phase == TouchPhase::Ended)
        touchPositions_.erase(finger);
    else
        touchPositions_[finger] = position;
    return true;
}

// Tells beginFrame which applied events to time for the performance display. Key repeats are left
// out, since applyKey ignores them.
bool SdlBackend::steers(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            return !e.key.repeat && (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_a || k == SDLK_d);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            return e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ||
                   e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case SDL_CONTROLLERAXISMOTION:
            return e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        default:
            return false;
    }
}

// False means the event is still to be applied and must be offered again next frame. True also
// covers events that were ignored, so they are not carried over.
bool SdlBackend::applyInput(Runtime& runtime, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return applyKey(runtime, e.key, e.type == SDL_KEYDOWN);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return applyMouseButton(runtime, e.button, e.type == SDL_MOUSEBUTTONDOWN);
        case SDL_MOUSEMOTION:
            return applyMouseMotion(runtime, e.motion);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            return applyFinger(runtime, e.tfinger, phase);
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return applyPadButton(runtime, e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
        case SDL_CONTROLLERAXISMOTION:
            return applyPadAxis(runtime, e.caxis);
        default:
            return true;
    }
}

bool SdlBackend::applyKey(Runtime& runtime, const SDL_KeyboardEvent& e, bool down) {
    Input& input = runtime.input();
    Key key;
    if (e.repeat || !mapKey(e.keysym.sym, key))
        return true;
    if (input.getKey(key) == down)
        return true;
    // A key pressed and released within one frame goes down now and up in the next, so a quick tap
    // is not lost.
    if (changed_.keys[size_t(key)])
        return false;
    changed_.keys[size_t(key)] = true;
    input.setKey(key, down);
    // Reached only when the key's state really changed, so holding F11 toggles once.
    if (down && key == Key::F11)
        toggleFullscreen();
    return true;
}

bool SdlBackend::applyMouseButton(Runtime& runtime, const SDL_MouseButtonEvent& e, bool down) {
    Input& input = runtime.input();
    if (e.button != SDL_BUTTON_LEFT)
        return true;
    if (input.pointerHeld() == down)
        return true;
    // Checked before applyTouch, which would otherwise record a touch for a click that then has to
    // wait.
    if (changed_.pointer)
        return false;
    const Vec2 p = windowToPixels(e.x, e.y);
    // A touchscreen already reports its fingers; its copy as a mouse only moves the pointer.
    const bool realMouse = e.which != SDL_TOUCH_MOUSEID;
    // The touch goes first because it may have to wait: after a drag earlier in the same frame,
    // finger 0 already shows Moved, so the release is deferred and the pointer stays held along
    // with it.
    if (!options_.tv && realMouse && !applyTouch(runtime, 0, down ? TouchPhase::Began : TouchPhase::Ended, p))
        return false;
    changed_.pointer = true;
    input.setPointer(p);
    input.setPointerButton(down);
    return true;
}

bool SdlBackend::applyMouseMotion(Runtime& runtime, const SDL_MouseMotionEvent& e) {
    Input& input = runtime.input();
    const Vec2 p = windowToPixels(e.x, e.y);
    // Only a drag moves finger 0; with the button up, motion just moves the pointer.
    if (!options_.tv && e.which != SDL_TOUCH_MOUSEID && input.pointerHeld() &&
        !applyTouch(runtime, 0, TouchPhase::Moved, p))
        return false;
    input.setPointer(p);
    return true;
}

bool SdlBackend::applyFinger(Runtime& runtime, const SDL_TouchFingerEvent& e, TouchPhase phase) {
    // If a new finger reuses a number whose touch ended this frame, applyTouch defers it. The
    // number stays assigned, so the retry finds the same one.
    const int finger = touchIdFor(e.fingerId, phase == TouchPhase::Began);
    if (finger < 0)
        return true;
    // SDL gives finger positions as fractions of the window: 0.5 across a drawable 1920 wide is
    // 960.
    const Vec2 p(e.x * float(drawableWidth_), e.y * float(drawableHeight_));
    if (!applyTouch(runtime, finger, phase, p))
        return false;
    // Freed only once the end has been applied; a deferred end still needs the number next frame.
    if (phase == TouchPhase::Ended)
        fingerIds_.erase(e.fingerId);
    return true;
}

// All pads feed one shared set of buttons, so a button counts as held while any pad holds it.
bool SdlBackend::applyPadButton(Runtime& runtime, const SDL_ControllerButtonEvent& e, bool down) {
    auto it = pads_.find(e.which);
    if (it == pads_.end())
        return true;
    Pad& pad = it->second;
    // The d-pad steers as the stick does.
    bool* direction = nullptr;
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            direction = &pad.left;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            direction = &pad.right;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            direction = &pad.up;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            direction = &pad.down;
            break;
        default:
            break;
    }
    if (direction) {
        *direction = down;
        // Directions are not deferred: the axis simply takes the latest state.
        updatePadAxes(runtime);
        return true;
    }
    const int number = padNumber(e.button);
    if (number < 0)
        return true;
    // Works out the shared state as it would be after this event, without storing anything yet. If
    // another pad still holds the button, a release changes nothing for the game and need not
    // wait.
    bool anyHeld = down;
    for (const auto& [id, other] : pads_)
        if (id != e.which)
            anyHeld = anyHeld || other.buttons[size_t(number)];
    if (anyHeld != runtime.input().getPadButton(number) && changed_.pad[size_t(number)])
        return false;
    pad.buttons[size_t(number)] = down;
    syncPadButton(runtime, number);
    return true;
}

bool SdlBackend::applyPadAxis(Runtime& runtime, const SDL_ControllerAxisEvent& e) {
    auto it = pads_.find(e.which);
    if (it == pads_.end())
        return true;
    // The raw value is kept; updatePadAxes applies the dead zone when it compares the pads.
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX)
        it->second.stickX = e.value;
    else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY)
        it->second.stickY = e.value;
    else
        return true;
    updatePadAxes(runtime);
    return true;
}

// Recomputes one button from all pads and passes on a change. It does not defer, so applyPadButton
// checks changed_ first; handleOther calls it for every button after a pad is removed.
void SdlBackend::syncPadButton(Runtime& runtime, int number) {
    bool held = false;
    for (const auto& [id, pad] : pads_)
        held = held || pad.buttons[size_t(number)];
    if (held != runtime.input().getPadButton(number)) {
        changed_.pad[size_t(number)] = true;
        runtime.input().setPadButton(number, held);
    }
}

// With no pads left both axes come out 0, so unplugging a pad that was steering lets go of the
// stick.
void SdlBackend::updatePadAxes(Runtime& runtime) {
    // Of all pads, the one pushed furthest wins; the d-pad counts as a full push.
    float h = 0, v = 0;
    for (const auto& [id, pad] : pads_) {
        // Left and right held together cancel out, and the stick decides instead.
        const float ph = pad.left != pad.right ? (pad.right ? 1.0f : -1.0f) : stickValue(pad.stickX);
        // The stick reads positive downward; "Vertical" is positive upward.
        const float pv = pad.up != pad.down ? (pad.up ? 1.0f : -1.0f) : -stickValue(pad.stickY);
        // Compares sizes, not signs: 0.4 on one pad and -0.9 on another give -0.9. On a tie the
        // earlier pad in pads_ wins.
        if (std::abs(ph) > std::abs(h))
            h = ph;
        if (std::abs(pv) > std::abs(v))
            v = pv;
    }
    // Only changes are passed on, so a resting pad never overrides scripted axes or the keys.
    if (h != sentHorizontal_)
        runtime.input().setAxis("Horizontal", h);
    if (v != sentVertical_)
        runtime.input().setAxis("Vertical", v);
    sentHorizontal_ = h;
    sentVertical_ = v;
}

}  // namespace engine::sdl
