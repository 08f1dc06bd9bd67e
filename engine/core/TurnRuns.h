#pragma once

// The rotations one turn makes when it is made again and again from one start, kept per scene. The
// same turn from the same start always gives the same rotations, one after another, so what one object
// worked out turn by turn serves every other that starts there: the pickups of a track are all placed
// facing back and spin by the same turn every frame, and each would otherwise make its hundreds of
// counted turns one by one the first time its rotation is read. A turn is made about the world's axes
// (turn * rotation) or about the object's own (rotation * turn).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class TurnRuns {
public:
    // Runs shorter than this are made on the spot: looking them up would cost more.
    static constexpr uint32_t kShortest = 16;
    // A run keeps no more rotations than this; turns beyond are made one by one from its last.
    static constexpr uint32_t kLongest = 4096;

    // `rotation` turned `count` times by `turn`, each time as normalize(turn * rotation), or as
    // normalize(rotation * turn) when `local`, exactly as made one by one.
    Quat turned(Quat rotation, Quat turn, uint32_t count, bool local = false);

private:
    struct Run {
        Quat start{1, 0, 0, 0}, turn{1, 0, 0, 0};
        bool local = false;
        std::vector<Quat> after;  // after[k]: the start turned k + 1 times
        uint64_t used = 0;
    };
    Run* find(Quat start, Quat turn, bool local);

    std::array<Run, 4> runs_;
    uint64_t uses_ = 0;
};

}  // namespace engine
