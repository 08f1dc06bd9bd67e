#pragma once

// OK on a panel that has just opened. "Submit" acts on its release, so a key that was already down
// when a panel appeared (the shot that crossed the finish line, the OK that opened the panel) would
// click the panel's focused button the moment it is let go. A guarded panel answers only a press that
// began after it opened and, for a panel that opens in the middle of play, only once it has been up
// for a short moment.

#include "engine/input/Input.h"

namespace game {

class SubmitGuard {
public:
    // Long enough for a key that was being tapped as the panel opened to come back up, short enough
    // that a player who means to press OK never notices.
    static constexpr double kArmSeconds = 0.3;

    explicit SubmitGuard(double armSeconds = kArmSeconds) : armSeconds_(armSeconds) {}
    void setArmSeconds(double seconds) { armSeconds_ = seconds; }

    // The panel opened at `now` (real seconds: a pause slows the game clock nearly to a stop).
    void open(double now) {
        openedAt_ = now;
        pressed_ = false;
    }
    // Once per frame while the panel is up: true in the frame in which a press of "Submit" that
    // began after the panel had been up for the arming time is released.
    bool released(const engine::Input& input, double now) {
        if (input.getButtonDown("Submit"))
            pressed_ = now - openedAt_ >= armSeconds_;
        if (!input.getButtonUp(engine::VirtualButton::Submit))
            return false;
        const bool counts = pressed_;
        pressed_ = false;
        return counts;
    }

private:
    double armSeconds_;
    double openedAt_ = 0;
    bool pressed_ = false;
};

}  // namespace game
