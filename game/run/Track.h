#pragma once

// The track's vocabulary, in one place: the indices the level maps write, the tags the track objects
// carry, where the track builder puts them and how long a segment is. What each kind of track object
// is and does is a row of the kinds table, TrackKinds.h. The templates are built from
// these and the game's rules read them, so the two cannot drift apart (a segment built longer or
// shorter than the builder spaces them opens gaps in the ground).

#include <array>

namespace game::track {

// Indices into the track builder's `enemies`, as the level maps write them.
enum TrackObject : int {
    kNone = 0,
    kPoints = 1,      // "points"
    kOxygen = 2,      // "EnergiaO2"
    kShield = 3,      // "Protect"
    kBomb = 4,        // "Bomba"
    kObstacle = 5,    // "Enemies"
    kPillar = 6,      // "Stlp", placed higher than the rest
    kPointsPair = 7,  // "points", placed twice
    kArmoured = 8,    // "Enemies2"
    kHard = 9,        // "Enemies3"
    kTrackObjectCount = 10,
};

// Indices into the track builder's `terrain`: the start segment, then the ground variants.
inline constexpr int kStartSegment = 0;
inline constexpr int kTerrainCount = 4;

// The tags, as the contact rules and the bullets tell the objects apart.
inline constexpr char kTagPoints[] = "points";
inline constexpr char kTagOxygen[] = "EnergiaO2";
inline constexpr char kTagShield[] = "Protect";
inline constexpr char kTagBomb[] = "Bomba";
inline constexpr char kTagObstacle[] = "Enemies";
inline constexpr char kTagArmoured[] = "Enemies2";
inline constexpr char kTagHard[] = "Enemies3";
inline constexpr char kTagPillar[] = "Stlp";
inline constexpr char kTagPlayer[] = "Player";

// Length of a segment along z: the ground is built this long and segments lie this far apart.
inline constexpr float kSegmentLength = 11.9f;

// The lanes, in lane order, as x offsets from the track's middle: the character's lane anchors and
// the three columns of a map cell.
inline constexpr std::array<float, 3> kLaneOffsets = {-1.0f, 0.0f, 1.0f};

// A map cell's three rows lie this far apart along z, the first this far from the segment's middle;
// the second of a pair of points lies this far behind the first.
inline constexpr float kRowSpacing = 4.0f;
inline constexpr float kFirstRow = -4.0f;
inline constexpr float kPairSpacing = 2.0f;

// How high the track builder places an object over the ground's top (kGroundTop); each kind's
// height is in the kinds table (TrackKinds.h).
inline constexpr float kGroundTop = 0.3f;
inline constexpr float kObjectHeight = 0.67f;
inline constexpr float kPillarHeight = 1.0f;

// Width of every track object's collider, across and along the track: narrower than a lane, so
// neighbouring lanes never touch.
inline constexpr float kTrackObjectSize = 0.6f;

}  // namespace game::track
