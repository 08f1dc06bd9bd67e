#pragma once

// The object templates of a level: ground segments, the track objects the map places, the roadside
// decoration, the bullet and the effects. Every kind of track object has its own shape and colour so
// it is told apart at a glance; pickups and the bomb are trigger volumes, pillars and obstacles solid,
// all about 0.6 units across so neighbouring lanes (one unit apart) never touch.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Renderables.h"

namespace content {

// Width of every track object's collider, across and along the track.
inline constexpr float kTrackObjectSize = 0.6f;

// Indices into `enemies`, as the level maps write them.
enum TrackObject : int {
    kNone = 0,
    kPoints = 1,      // "points"
    kOxygen = 2,      // "EnergiaO2"
    kShield = 3,      // "Protect"
    kBomb = 4,        // "Bomba"
    kObstacle = 5,    // "Enemies"
    kPillar = 6,      // "Stlp", placed at height 1.0
    kPointsPair = 7,  // "points", placed twice
    kArmoured = 8,    // "Enemies2"
    kHard = 9,        // "Enemies3"
    kTrackObjectCount = 10,
};

// Indices into `terrain`.
inline constexpr int kStartSegment = 0;
inline constexpr int kTerrainCount = 4;

struct LevelTemplates {
    std::vector<engine::PrefabRef> terrain;  // 0 start segment, 1..3 ground variants
    std::vector<engine::PrefabRef> enemies;  // by TrackObject; element 0 is an empty object, never placed
    std::vector<engine::PrefabRef> efects;   // 0: the roadside decoration
    engine::PrefabRef bullet;                // Rigidbody, trigger collider, Bullet with its explosion
    engine::PrefabRef explosion;             // where a bomb goes off or an obstacle is knocked away
    engine::PrefabRef bulletExplosion;       // where a bullet destroys an obstacle
    engine::PrefabRef effectShield;          // on the character when it takes a shield
    engine::PrefabRef effectOxygen;          // on the character when it takes oxygen
};

LevelTemplates makeLevelTemplates();

// The tag each track object carries, by TrackObject ("" for kNone).
const char* trackObjectTag(int index);

// A visible part: a child of `parent` carrying one primitive. Templates and the level's own objects
// (the character, its shield and stars) are built from these.
engine::GameObject& part(engine::GameObject& parent, const char* name, engine::PrimitiveShape shape, engine::Color color,
                         engine::Vec3 position, engine::Vec3 scale, engine::Vec3 euler = engine::Vec3(0),
                         float emissive = 0);

}  // namespace content
