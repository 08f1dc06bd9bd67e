#pragma once

// Input state of one frame. Backends feed it (keys, pad buttons, axes, touches, the pointer) before
// the runtime's frame; behaviours query it. Edges ("went down this frame") last exactly one frame.
//
// Virtual bindings: "Horizontal" is Left/A (-1) and Right/D (+1), the left stick and the d-pad;
// "Vertical" is Down/S (-1) and Up/W (+1), the stick and the d-pad; "Submit" is Return, Space and
// pad button 0 (A). A value set through setAxis (a stick, or a scripted axis) wins over the keys.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
    Backspace,
    Escape,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Space,
    Return,
    F11,
    P,
    Pause,  // a remote's play-pause or menu key, a keyboard's Pause
    F3,
    Count
};

// The key's name as scripts and logs write it ("Backspace", "Left", ...).
std::string_view keyName(Key key);
// Parses a key name; false when unknown.
bool parseKey(std::string_view name, Key& key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};  // pixels, origin at the bottom-left of the screen
    TouchPhase phase = TouchPhase::Began;
};

inline constexpr int kPadButtonCount = 16;

// The virtual axes and button by handle, for what asks every frame: the same as by their names
// ("Horizontal", "Vertical", "Submit") without comparing strings.
enum class Axis { Horizontal, Vertical };
enum class VirtualButton { Submit };

// Told of every change fed to an Input, in the order it is fed, so a session can be written down
// and fed again exactly (see InputRecorder). Calls that change nothing are not passed on.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void keyChanged(Key key, bool down) = 0;
    virtual void padButtonChanged(int button, bool down) = 0;
    virtual void axisSet(std::string_view axis, float value) = 0;
    virtual void submitSet(bool down) = 0;
    virtual void touchSet(const Touch& touch) = 0;
    virtual void pointerMoved(Vec2 position) = 0;
    virtual void pointerButtonChanged(bool down) = 0;
    // Scripted taps of a widget by name and calls of a bound operation reach the game without
    // going through the input state; the script tells the observer of them as it feeds them.
    virtual void pressed(std::string_view name) = 0;
    virtual void called(std::string_view name) = 0;
};

class Input {
public:
    // --- queries ---------------------------------------------------------------------------------------
    bool getKey(Key key) const { return keys_[size_t(key)]; }
    bool getKeyDown(Key key) const { return keysDown_[size_t(key)]; }
    bool getKeyUp(Key key) const { return keysUp_[size_t(key)]; }
    // Keys that went down this frame, in the order they did.
    const std::vector<Key>& keysDownThisFrame() const { return keysDownOrder_; }
    bool anyKeyDown() const { return !keysDownOrder_.empty(); }

    bool getPadButton(int b) const { return b >= 0 && b < kPadButtonCount && pad_[size_t(b)]; }
    bool getPadButtonDown(int b) const { return b >= 0 && b < kPadButtonCount && padDown_[size_t(b)]; }
    bool getPadButtonUp(int b) const { return b >= 0 && b < kPadButtonCount && padUp_[size_t(b)]; }
    bool anyPadButtonDown() const;

    // Raw virtual axis value, -1..1, unsmoothed; unknown names read 0.
    float getAxisRaw(std::string_view axis) const;
    float getAxisRaw(Axis axis) const {
        if (axis == Axis::Horizontal)
            return axisH_ != 0 ? axisH_
                               : (getKey(Key::Right) || getKey(Key::D) ? 1.0f : 0.0f) -
                                     (getKey(Key::Left) || getKey(Key::A) ? 1.0f : 0.0f);
        return axisV_ != 0 ? axisV_
                           : (getKey(Key::Up) || getKey(Key::W) ? 1.0f : 0.0f) -
                                 (getKey(Key::Down) || getKey(Key::S) ? 1.0f : 0.0f);
    }
    // Virtual buttons ("Submit").
    bool getButton(std::string_view button) const;
    bool getButtonDown(std::string_view button) const;
    bool getButtonUp(std::string_view button) const;
    bool getButtonUp(VirtualButton) const { return submitUp_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }

    // The pointer (mouse) in pixels, origin at the top-left; button 0 only.
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }    // went down this frame
    bool pointerReleased() const { return pointerReleased_; }  // went up this frame

    // --- feeding (backends) ---------------------------------------------------------------------------
    // Clears this frame's edges; touches that ended are dropped and the rest become stationary
    // unless the backend reports them again.
    void beginFrame();
    void setKey(Key key, bool down);
    void setPadButton(int button, bool down);
    // A stick or scripted value for "Horizontal" or "Vertical"; 0 hands the axis back to the keys.
    void setAxis(std::string_view axis, float value);
    void setAxis(Axis axis, float value);
    void setSubmit(bool down);  // the scripted virtual button
    // The most fingers followed at once; a new finger beyond them is ignored.
    static constexpr size_t kMaxTouches = 10;
    // Adds or updates a touch by finger id for this frame.
    void setTouch(const Touch& touch);
    void clearTouches() { touches_.clear(); }
    void setPointer(Vec2 position);
    void setPointerButton(bool down);
    // Not owned; null to stop. reset() keeps it: it watches the feeding, not the state.
    void setObserver(InputObserver* observer) { observer_ = observer; }
    InputObserver* observer() const { return observer_; }
    // Called by the runtime once the backend has fed the frame: derives the virtual button's edges.
    void latch();
    // Forget everything held (focus lost, scene switch in tests).
    void reset();

private:
    bool submitHeld() const;

    std::array<bool, size_t(Key::Count)> keys_{};
    std::array<bool, size_t(Key::Count)> keysDown_{};
    std::array<bool, size_t(Key::Count)> keysUp_{};
    std::vector<Key> keysDownOrder_;
    std::array<bool, kPadButtonCount> pad_{};
    std::array<bool, kPadButtonCount> padDown_{};
    std::array<bool, kPadButtonCount> padUp_{};
    float axisH_ = 0, axisV_ = 0;
    bool scriptedSubmit_ = false;
    bool submitWasHeld_ = false;
    bool submitDown_ = false, submitUp_ = false;
    std::vector<Touch> touches_;
    Vec2 pointer_{0, 0};
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    InputObserver* observer_ = nullptr;
};

}  // namespace engine
