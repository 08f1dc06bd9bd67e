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
class Collider;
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
        const engine::GameObject* raw = nullptr;  // the object while `object` says it lives
        // Whether it still counts hangs on its collider's switch (a taken pickup's goes off); a track
        // object's components are all made with it, so the collider is found once.
        enum class Colliders : uint8_t { None, One, Several };
        const engine::Collider* collider = nullptr;  // the one, when it has one
        engine::Vec3 at;
        // The furthest z of this object and those before it in the segment, and the nearest of this
        // one and those after it: the objects are in the map's order, which is nearly the track's.
        float reach = 0, rest = 0;
        int lane = 0;  // for the lanes as they lie (readLanes keeps it so)
        Seen kind = Seen::Other;
        Colliders colliders = Colliders::None;
        // Whether `o`, its object, still counts.
        [[gnu::always_inline]] inline bool counts(const engine::GameObject& o) const;
    };
    struct SegmentView {
        // Told apart by owner (its control block, which no other segment can have while this is
        // held), so a new segment never passes for it.
        std::weak_ptr<RunScript::Cell> cell;
        std::vector<Sighting> objects;
        float nearZ = std::numeric_limits<float>::infinity();
        float farZ = -std::numeric_limits<float>::infinity();
        // The objects that may be in reach, a window that moves on as the character runs: those
        // before `first` are behind it for good, those from `last` on all still beyond the horizon.
        size_t first = 0, last = 0;
    };
    // Makes segments_[at] the view of `cell`: the one already made, or a new one.
    SegmentView& viewAt(size_t at, const std::shared_ptr<RunScript::Cell>& cell);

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
    bool lanesStand(const PlayerMovement& pm) const;
    void rememberLanes(const PlayerMovement& pm);
    // The lane nearest that x.
    [[gnu::always_inline]] inline int laneOf(float x) const;
    void lookAhead(const RunScript& rs, Look look);
    // Called for every sighting in reach every frame: kept in line.
    [[gnu::always_inline]] inline static void weigh(Lane& lane, Seen kind, float dz, const Look& look);
    void choose(engine::Input& in, int currentLane);
    // What the look ahead keeps from frame to frame, against everything read anew (TB_VALIDATE).
    void validate(const PlayerMovement& pm, const RunScript& rs, const Look& look) const;

    // Kept from frame to frame so a frame's look ahead does not allocate.
    std::vector<float> laneX_;
    std::vector<float> laneLayoutX_;  // the lanes' x as they lay when the sightings' lanes were worked out
    // What the lanes' x was last read from: each lane's object and its place in its parent, then that
    // parent and each object above it with its x, turn and scale (each held, so no other object
    // takes its place). Empty ancestors: the lanes are read every frame.
    struct LaneAnchor {
        engine::Ref<engine::GameObject> object;
        const engine::GameObject* raw = nullptr;
        engine::Vec3 local{0};
    };
    struct LaneAncestor {
        engine::Ref<engine::GameObject> object;
        const engine::GameObject* raw = nullptr;
        const engine::GameObject* above = nullptr;  // its parent, the next ancestor
        float x = 0;
        engine::Quat rotation{1, 0, 0, 0};
        engine::Vec3 scale{1};
    };
    std::vector<LaneAnchor> laneAnchors_;
    std::vector<LaneAncestor> laneAncestors_;
    std::vector<Lane> lanes_;
    std::vector<SegmentView> segments_;  // the segments of the last look ahead, from the character's on
    float windowsZ_ = 0;                 // the character's z the segments' windows were moved on for
    int pendingRelease_ = 0;  // 1: the axis was pressed last frame; 2: submit was pressed last frame
};

}  // namespace game
