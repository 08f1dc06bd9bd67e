#pragma once

// The object templates of a level: ground segments, the track objects the map places, the roadside
// decoration, the bullet and the effects. Every kind of track object has its own shape and colour so
// it is told apart at a glance; pickups and the bomb are trigger volumes, pillars and obstacles solid,
// all about 0.6 units across so neighbouring lanes (one unit apart) never touch.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Renderables.h"
#include "game/run/TrackKinds.h"

namespace content {

// The track's vocabulary (indices, tags, sizes) lives with the game's track code.
using namespace game::track;

struct LevelTemplates {
    std::vector<engine::PrefabRef> terrain;  // 0 start segment, 1..3 ground variants
    std::vector<engine::PrefabRef> enemies;  // one a row of kTrackKinds; element 0 is empty, never placed
    std::vector<engine::PrefabRef> efects;   // 0: the roadside decoration
    engine::PrefabRef finishGate;            // at the end of the last segment
    engine::PrefabRef bullet;                // Rigidbody, trigger collider, Bullet with its explosion
    engine::PrefabRef explosion;             // where a bomb goes off or an obstacle is knocked away
    engine::PrefabRef bulletExplosion;       // where a bullet destroys an obstacle
    engine::PrefabRef effectShield;          // on the character when it takes a shield
    engine::PrefabRef effectOxygen;          // on the character when it takes oxygen
};

LevelTemplates makeLevelTemplates();

// A visible part: a child of `parent` carrying one primitive. Templates and the level's own objects
// (the character, its shield and stars) are built from these.
engine::GameObject& part(engine::GameObject& parent, const char* name, engine::PrimitiveShape shape,
                         engine::Color color, engine::Vec3 position, engine::Vec3 scale,
                         engine::Vec3 euler = engine::Vec3(0), float emissive = 0);

}  // namespace content
