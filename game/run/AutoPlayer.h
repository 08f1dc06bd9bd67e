#pragma once

// A built-in player for demos, tests and the --autoplay option. It is not a behaviour: each frame,
// before the runtime's frame, it looks at the active level (the current and next segments and the
// tags of their objects) and acts only through the input paths a person uses: the "Horizontal" axis,
// pressed for one frame and released the next so that each lane step is a fresh press, and the
// "Submit" button, fired on release. Its choices depend only on what it sees, so runs repeat.

#include <limits>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

class AutoPlayer {
public:
    void feed(engine::Runtime& runtime);

    // What the player sees in one lane ahead.
    struct Lane {
        float danger = std::numeric_limits<float>::infinity();  // distance to the nearest thing that kills
        float shootable = std::numeric_limits<float>::infinity();
        float value = 0;
    };

private:
    // Kept from frame to frame so a frame's look ahead does not allocate.
    std::vector<float> laneX_;
    std::vector<Lane> lanes_;
    int pendingRelease_ = 0;  // 1: the axis was pressed last frame; 2: submit was pressed last frame
};

}  // namespace game
