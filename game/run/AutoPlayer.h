#pragma once

// A built-in player for demos, tests and the --autoplay option. It is not a behaviour: each frame,
// before the runtime's frame, it looks at the active level (the current and next segments and the
// tags of their objects) and acts only through the input paths a person uses: the "Horizontal" axis,
// pressed for one frame and released the next so that each lane step is a fresh press, and the
// "Submit" button, fired on release. Its choices depend only on what it sees, so runs repeat.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/run/RunScript.h"
#include "game/run/TrackKinds.h"

namespace engine {
class Input;
class Runtime;
}  // namespace engine

namespace game {

class PlayerMovement;

class AutoPlayer {
public:
    void feed(engine::Runtime& runtime);

    // What the player sees in one lane ahead.
    struct Lane {
        float danger = std::numeric_limits<float>::infinity();  // distance to the nearest thing that kills
        float shootable = std::numeric_limits<float>::infinity();
        float value = 0;
    };

    // What the player makes of a track object, by its tag: a column of the kinds table.
    using Seen = track::Seen;

private:
    // A segment's track objects as the player first saw it: what each is and where it stands. A
    // track object that still counts never moves (one knocked away or collected loses its collider
    // and counts no more), and a segment gets all its objects when it is made, so tags and places are
    // read once per segment instead of every frame, and a segment wholly behind or beyond the look
    // ahead is passed over at once.
    struct Sighting {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 at;
        Seen kind;
        // Its lane, worked out for the lanes as they lay in `laneLayout`.
        int lane = 0;
        long laneLayout = -1;
    };
    struct SegmentView {
        std::weak_ptr<RunScript::Cell> cell;  // told apart by owner, so a new segment never passes for it
        // The segment's address, which only the live segment the view holds on to can have: a view
        // is found at a glance where the last look ahead left it.
        const RunScript::Cell* address = nullptr;
        std::vector<Sighting> objects;
        float nearZ = std::numeric_limits<float>::infinity();
        float farZ = -std::numeric_limits<float>::infinity();
        long seenInFeed = 0;
    };
    SegmentView& viewOf(const std::shared_ptr<RunScript::Cell>& cell);

    // A frame's feed, in order: a press of the last frame is released (and nothing else happens),
    // the lanes are read, the look ahead weighs what lies in each, and one press is chosen.
    // What the look ahead goes by, read once a frame.
    struct Look {
        float runSpeed = 0, horizon = 0, playerZ = 0;
        double now = 0;
        int energy = 0;
        bool lowEnergy = false, shootsArmoured = false;
        bool shieldUp = false;
        float shieldEnds = 0;  // game time
    };
    bool releasePending(engine::Input& in);
    void readLanes(const PlayerMovement& pm);
    // The lane nearest that x.
    [[gnu::always_inline]] inline int laneOf(float x) const;
    void lookAhead(const RunScript& rs, const Look& look);
    // Called for every sighting in reach every frame: kept in line.
    [[gnu::always_inline]] inline static void weigh(Lane& lane, Seen kind, float dz, const Look& look);
    void choose(engine::Input& in, int currentLane);

    // Kept from frame to frame so a frame's look ahead does not allocate.
    std::vector<float> laneX_;
    std::vector<float> laneLayoutX_;  // the lanes' x as they lay when `laneLayout_` was counted
    long laneLayout_ = 0;
    std::vector<Lane> lanes_;
    std::vector<SegmentView> segments_;  // the segments of the last look ahead
    long feeds_ = 0;
    int pendingRelease_ = 0;  // 1: the axis was pressed last frame; 2: submit was pressed last frame
};

}  // namespace game
