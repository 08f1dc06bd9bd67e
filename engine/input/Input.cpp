/*
 * Turns the changes fed in for a frame into held state and one-frame edges that game code queries.
 * A frame runs in order: beginFrame clears the old edges, the setters record changes, and latch
 * then derives the submit edges from the combined sources. Keys, pad buttons and the pointer
 * button get their edges inside their setters, which ignore a repeated value. An observer, when
 * set, hears of changes as they are fed.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
// Indexed by the Key value, so the order must match the enum; a name out of place would mislabel
// keys in both directions.
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames = {
    "Backspace", "Escape", "Left",  "Right",  "Up",  "Down", "A",     "D",
    "W",         "S",      "Space", "Return", "F11", "P",    "Pause", "F3"};
}

// Key::Count is not a valid argument: it would index one past the last name.
std::string_view keyName(Key key) {
    return kKeyNames[size_t(key)];
}

// The match is exact and case-sensitive, and `key` keeps its old value when nothing matches.
bool parseKey(std::string_view name, Key& key) {
    for (size_t i = 0; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) {
            key = Key(i);
            return true;
        }
    }
    return false;
}

bool Input::anyPadButtonDown() const {
    // Asked by every screen each frame: the flags are read a word at a time.
    static_assert(sizeof(padDown_) % sizeof(uint64_t) == 0);
    uint64_t any = 0;
    for (size_t at = 0; at < sizeof(padDown_); at += sizeof(uint64_t)) {
        uint64_t word;
        // memcpy reads the flags as a word without breaking aliasing or alignment rules; with
        // one-byte bools, 16 flags take two rounds.
        std::memcpy(&word, reinterpret_cast<const char*>(padDown_.data()) + at, sizeof word);
        any |= word;
    }
    return any != 0;
}

float Input::getAxisRaw(std::string_view axis) const {
    if (axis == "Horizontal")
        return getAxisRaw(Axis::Horizontal);
    if (axis == "Vertical")
        return getAxisRaw(Axis::Vertical);
    return 0;
}

bool Input::submitHeld() const {
    return scriptedSubmit_ || getKey(Key::Return) || getKey(Key::Space) || pad_[0];
}

bool Input::getButton(std::string_view button) const {
    return button == "Submit" && submitHeld();
}
bool Input::getButtonDown(std::string_view button) const {
    return button == "Submit" && submitDown_;
}
bool Input::getButtonUp(std::string_view button) const {
    return button == "Submit" && submitUp_;
}

void Input::beginFrame() {
    keysDown_.fill(false);
    keysUp_.fill(false);
    keysDownOrder_.clear();
    padDown_.fill(false);
    padUp_.fill(false);
    submitDown_ = submitUp_ = false;
    pointerPressed_ = pointerReleased_ = false;
    // Ended touches must go before the phases are overwritten below, or a lifted finger would stay
    // on as stationary.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_)
        t.phase = TouchPhase::Stationary;
}

void Input::setKey(Key key, bool down) {
    const size_t i = size_t(key);
    if (keys_[i] == down)
        return;
    keys_[i] = down;
    if (observer_)
        observer_->keyChanged(key, down);
    if (down) {
        // A press and release within one frame leave both edges set though the key ends up not
        // held, so a quick tap still shows.
        keysDown_[i] = true;
        keysDownOrder_.push_back(key);
    } else {
        keysUp_[i] = true;
    }
}

void Input::setPadButton(int button, bool down) {
    if (button < 0 || button >= kPadButtonCount)
        return;
    const size_t i = size_t(button);
    if (pad_[i] == down)
        return;
    pad_[i] = down;
    if (observer_)
        observer_->padButtonChanged(button, down);
    (down ? padDown_ : padUp_)[i] = true;
}

void Input::setAxis(std::string_view axis, float value) {
    if (axis == "Horizontal")
        setAxis(Axis::Horizontal, value);
    else if (axis == "Vertical")
        setAxis(Axis::Vertical, value);
}

void Input::setAxis(Axis axis, float value) {
    // Clamped before the observer is told, so 1.5 is both stored and reported as 1.
    value = std::clamp(value, -1.0f, 1.0f);
    (axis == Axis::Horizontal ? axisH_ : axisV_) = value;
    if (observer_)
        observer_->axisSet(axis == Axis::Horizontal ? "Horizontal" : "Vertical", value);
}

void Input::setSubmit(bool down) {
    scriptedSubmit_ = down;
    if (observer_)
        observer_->submitSet(down);
}

void Input::setPointer(Vec2 position) {
    if (observer_ && (position.x != pointer_.x || position.y != pointer_.y))
        observer_->pointerMoved(position);
    pointer_ = position;
}

void Input::setTouch(const Touch& touch) {
    if (observer_)
        observer_->touchSet(touch);
    for (Touch& t : touches_) {
        if (t.fingerId == touch.fingerId) {
            // The whole touch is replaced, so a phase fed now overrides the stationary one
            // beginFrame gave it.
            t = touch;
            return;
        }
    }
    // A touchscreen follows a handful of fingers and ignores the rest; so does a script, or a million
    // fingers that never lift would make every frame slower than the last.
    if (touches_.size() < kMaxTouches)
        touches_.push_back(touch);
}

void Input::setPointerButton(bool down) {
    if (pointerHeld_ == down)
        return;
    pointerHeld_ = down;
    if (observer_)
        observer_->pointerButtonChanged(down);
    (down ? pointerPressed_ : pointerReleased_) = true;
}

// Compares the combined level with the previous call's, so pressing Space while Return is held
// gives no second edge. Call it once per frame: a second call with nothing changed would clear the
// edges.
void Input::latch() {
    const bool held = submitHeld();
    submitDown_ = held && !submitWasHeld_;
    submitUp_ = !held && submitWasHeld_;
    submitWasHeld_ = held;
}

// Held state vanishes without release edges, since submitWasHeld_ is cleared too and the next
// latch sees no change.
void Input::reset() {
    InputObserver* observer = observer_;
    *this = Input();
    observer_ = observer;
}

}  // namespace engine
