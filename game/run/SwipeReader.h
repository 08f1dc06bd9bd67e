#pragma once

// The swipe controls: a finger drawn left or right changes lane as soon as it has gone far enough,
// and a tap (a touch that ends where it began) shoots when it lifts. A touch that has moved is never
// a tap, so a swipe never also fires. Only touches that start below the top fifth count; that strip
// belongs to the HUD's buttons, as with the tap zones.

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace game {

class SwipeReader {
public:
    enum class Request { None, LaneDown, LaneUp, Shoot };

    // A swipe is this share of the screen's width sideways, and more sideways than up or down; a
    // touch that moves less than kTapSlop of the width is still a tap.
    static constexpr float kSwipeShare = 0.06f;
    static constexpr float kTapSlop = 0.025f;

    // Once per frame while input is read, with the frame's touches and the screen size in pixels.
    // Of several requests in one frame the first counts, as with the zones.
    Request read(const std::vector<engine::Touch>& touches, float width, float height);
    // Touches under way are forgotten (play stopped reading them: a pause, a death).
    void reset() { tracked_.clear(); }

private:
    struct Tracked {
        int fingerId;
        engine::Vec2 start;
        bool moved;  // past the tap slop: no longer a tap
        bool used;   // already changed lane: one swipe, one lane
    };
    std::vector<Tracked> tracked_;
};

}  // namespace game
