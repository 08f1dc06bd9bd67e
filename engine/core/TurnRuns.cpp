/*
 * Applies one turn repeatedly, sharing long sequences through a small cache. Short counts are
 * looped directly; longer ones find or replace a run, extend it only as far as needed and read the
 * answer by index.
 */
#include "engine/core/TurnRuns.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

Quat turnOnce(Quat rotation, Quat turn, bool local) {
    return glm::normalize(local ? rotation * turn : turn * rotation);
}

// Bit for bit: a start of -0 turns to other bits than one of +0, though the two compare equal.
bool same(const Quat& a, const Quat& b) {
    return std::memcmp(&a, &b, sizeof(Quat)) == 0;
}

}  // namespace

// An empty run is a slot not yet filled; its default identity values must not count as a match.
TurnRuns::Run* TurnRuns::find(Quat start, Quat turn, bool local) {
    for (Run& run : runs_)
        if (!run.after.empty() && run.local == local && same(run.start, start) && same(run.turn, turn))
            return &run;
    return nullptr;
}

Quat TurnRuns::turned(Quat rotation, Quat turn, uint32_t count, bool local) {
    if (count < kShortest) {
        for (; count > 0; --count)
            rotation = turnOnce(rotation, turn, local);
        return rotation;
    }
    Run* run = find(rotation, turn, local);
    if (!run) {
        // The one used longest ago makes room.
        run = &*std::min_element(runs_.begin(), runs_.end(),
                                 [](const Run& a, const Run& b) { return a.used < b.used; });
        run->start = rotation;
        run->turn = turn;
        run->local = local;
        run->after.clear();
    }
    // Unfilled slots still hold 0, so they are taken before any filled run is evicted.
    run->used = ++uses_;
    const uint32_t kept = std::min(count, kLongest);
    while (run->after.size() < kept)
        run->after.push_back(turnOnce(run->after.empty() ? run->start : run->after.back(), turn, local));
    Quat q = run->after[kept - 1];
    // For a count of 5000, the run supplies turn 4096 and this loop makes the other 904.
    for (uint32_t k = kept; k < count; ++k)
        q = turnOnce(q, turn, local);
    return q;
}

}  // namespace engine
