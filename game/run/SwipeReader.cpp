/*
 * Turns a frame's raw touches into at most one request. Each finger is remembered from the frame
 * it was first taken up, and its distance is measured from that starting point rather than from
 * the last frame. A slow swipe therefore counts as much as a quick one.
 */
#include "game/run/SwipeReader.h"

#include <algorithm>
#include <cmath>

namespace game {

SwipeReader::Request SwipeReader::read(const std::vector<engine::Touch>& touches, float width, float height) {
    Request request = Request::None;
    const auto ask = [&](Request r) {
        if (request == Request::None)
            request = r;
    };
    for (const engine::Touch& touch : touches) {
        auto it = std::find_if(tracked_.begin(), tracked_.end(),
                               [&](const Tracked& t) { return t.fingerId == touch.fingerId; });
        const bool ending =
            touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        if (it == tracked_.end()) {
            // A touch first seen as it ends began while play was not reading: neither tap nor swipe.
            if (ending || touch.position.y >= 0.8f * height)
                continue;
            tracked_.push_back({touch.fingerId, touch.position, false, false});
            // The push may have reallocated the vector, so the iterator is taken anew.
            it = tracked_.end() - 1;
        }
        const engine::Vec2 moved = touch.position - it->start;
        // Once set, the flag stays, so a finger that wanders off and returns is no tap. On a
        // screen 1000 pixels wide the tap limit is 25 and a swipe needs 60: lifting after 40 asks
        // for nothing.
        if (std::abs(moved.x) > kTapSlop * width || std::abs(moved.y) > kTapSlop * width)
            it->moved = true;
        if (!it->used && std::abs(moved.x) >= kSwipeShare * width && std::abs(moved.x) > std::abs(moved.y)) {
            it->used = true;
            ask(moved.x < 0 ? Request::LaneDown : Request::LaneUp);
        }
        if (ending) {
            if (touch.phase == engine::TouchPhase::Ended && !it->moved)
                ask(Request::Shoot);
            tracked_.erase(it);
        }
    }
    // Fingers the platform no longer reports are gone.
    std::erase_if(tracked_, [&](const Tracked& t) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const engine::Touch& touch) { return touch.fingerId == t.fingerId; });
    });
    return request;
}

}  // namespace game
