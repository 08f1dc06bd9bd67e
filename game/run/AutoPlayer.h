#pragma once

// A built-in player for demos, tests and the --autoplay option. It is not a behaviour: each frame,
// before the runtime's frame, it looks at the active level (the current and next segments and the
// tags of their objects) and acts only through the input paths a person uses: the "Horizontal" axis,
// pressed for one frame and released the next so that each lane step is a fresh press, and the
// "Submit" button, fired on release. Its choices depend only on what it sees, so runs repeat.

namespace engine {
class Runtime;
}

namespace game {

class AutoPlayer {
public:
    void feed(engine::Runtime& runtime);

private:
    int pendingRelease_ = 0;  // 1: the axis was pressed last frame; 2: submit was pressed last frame
};

}  // namespace game
