#include "content/Templates.h"

#include <cstring>
#include <string>

#include "content/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Renderables.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/objects/BielaKrvinka.h"
#include "game/objects/Bomba.h"
#include "game/objects/Bullet.h"
#include "game/objects/Disable.h"
#include "game/objects/Ihla.h"
#include "game/objects/Rotate.h"
#include "game/objects/Vitamin.h"
#include "game/objects/csGold.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveShape;
using engine::Vec3;

Color shade(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

void boxCollider(GameObject& o, Vec3 size, bool trigger, Vec3 center = Vec3(0)) {
    auto& box = o.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setCenter(center);
    box.isTrigger = trigger;
}

engine::PrefabRef points(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        boxCollider(root, Vec3(kTrackObjectSize), true);
        root.addComponent<game::csGold>();
        // A standing golden coin with a berry stamped on it.
        part(root, "Coin", PrimitiveShape::Cylinder, palette::points, Vec3(0), Vec3(0.5f, 0.08f, 0.5f),
             Vec3(90, 0, 0), 0.45f);
        part(root, "Stamp", PrimitiveShape::Sphere, palette::berry, Vec3(0, 0, -0.05f),
             Vec3(0.2f, 0.2f, 0.06f), Vec3(0), 0.3f);
    });
}

engine::PrefabRef pointsPair(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        boxCollider(root, Vec3(kTrackObjectSize), true);
        root.addComponent<game::csGold>();
        // Smaller golden berries with a leaf, strung two by two along the lane.
        part(root, "Berry", PrimitiveShape::Sphere, shade(palette::points, 1.1f), Vec3(0), Vec3(0.36f),
             Vec3(0), 0.45f);
        part(root, "Leaf", PrimitiveShape::Cone, Color::rgb(90, 200, 90), Vec3(0, 0.24f, 0),
             Vec3(0.18f, 0.14f, 0.18f));
    });
}

engine::PrefabRef oxygen(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        boxCollider(root, Vec3(kTrackObjectSize), true);
        root.addComponent<game::Vitamin>();
        // A big air bubble with a shine, circled by a thin spinning ring.
        part(root, "Bubble", PrimitiveShape::Sphere, Color::rgb(70, 200, 255, 0.8f), Vec3(0), Vec3(0.52f),
             Vec3(0), 0.35f);
        part(root, "Shine", PrimitiveShape::Sphere, Color::rgb(235, 250, 255), Vec3(-0.1f, 0.12f, -0.2f),
             Vec3(0.12f), Vec3(0), 0.8f);
        GameObject& ring = part(root, "Ring", PrimitiveShape::Ring, Color::rgb(200, 245, 255), Vec3(0),
                                Vec3(0.7f, 0.7f, 0.7f), Vec3(20, 0, 0), 0.4f);
        ring.addComponent<game::Rotate>().smer = Vec3(0, 1, 0);
    });
}

engine::PrefabRef shield(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        boxCollider(root, Vec3(kTrackObjectSize), true);
        // A green ring standing up, turning like a coin, with a glowing core.
        GameObject& spin = root.scene().createObject("Spin", &root);
        spin.addComponent<game::Rotate>().smer = Vec3(0, 1, 0);
        part(spin, "Ring", PrimitiveShape::Ring, palette::shield, Vec3(0), Vec3(0.58f), Vec3(90, 0, 0), 0.6f);
        part(spin, "Core", PrimitiveShape::Sphere, shade(palette::shield, 1.2f), Vec3(0), Vec3(0.22f),
             Vec3(0), 0.8f);
    });
}

engine::PrefabRef bomb(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        boxCollider(root, Vec3(kTrackObjectSize), true);
        root.addComponent<game::Bomba>();
        part(root, "Shell", PrimitiveShape::Sphere, palette::bomb, Vec3(0, -0.05f, 0), Vec3(0.55f));
        part(root, "Cap", PrimitiveShape::Cylinder, Color::rgb(110, 100, 120), Vec3(0, 0.24f, 0),
             Vec3(0.16f, 0.08f, 0.16f));
        part(root, "Fuse", PrimitiveShape::Cylinder, Color::rgb(200, 170, 120), Vec3(0.03f, 0.32f, 0),
             Vec3(0.04f, 0.14f, 0.04f), Vec3(0, 0, -20));
        GameObject& spark = part(root, "Spark", PrimitiveShape::Sphere, palette::bombFuse,
                                 Vec3(0.06f, 0.41f, 0), Vec3(0.1f), Vec3(0), 1.0f);
        spark.addComponent<game::Rotate>().smer = Vec3(1, 2, 0);
    });
}

engine::PrefabRef obstacle(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        boxCollider(root, Vec3(kTrackObjectSize), false);
        root.addComponent<game::BielaKrvinka>();
        // An orange thorn ball with pale thorns all round, slowly rolling. Orange, not red: a red ball
        // melts into the magenta berry it kills and the pink track it lies on. It glows a little so
        // it still reads as a danger far down the track, where the fog starts.
        GameObject& body = root.scene().createObject("Body", &root);
        body.addComponent<game::Rotate>().smer = Vec3(0.4f, 0, 0);
        part(body, "Core", PrimitiveShape::Sphere, palette::enemy, Vec3(0), Vec3(0.42f), Vec3(0), 0.3f);
        const Vec3 spikes[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
        const Vec3 eulers[] = {{0, 0, 0}, {180, 0, 0}, {0, 0, -90}, {0, 0, 90}, {90, 0, 0}, {-90, 0, 0}};
        for (int i = 0; i < 6; ++i)
            part(body, "Spike", PrimitiveShape::Cone, palette::thorn, spikes[i] * 0.25f,
                 Vec3(0.16f, 0.2f, 0.16f), eulers[i], 0.2f);
    });
}

engine::PrefabRef armoured(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        boxCollider(root, Vec3(kTrackObjectSize), false);
        // A purple block strapped with steel bands: armour that needs a faster gun.
        part(root, "Block", PrimitiveShape::Box, palette::enemy2, Vec3(0), Vec3(0.56f));
        part(root, "Band", PrimitiveShape::Box, Color::rgb(200, 200, 215), Vec3(0, 0.12f, 0),
             Vec3(0.6f, 0.08f, 0.6f));
        part(root, "Band", PrimitiveShape::Box, Color::rgb(200, 200, 215), Vec3(0, -0.12f, 0),
             Vec3(0.6f, 0.08f, 0.6f));
        part(root, "Eye", PrimitiveShape::Sphere, Color::rgb(255, 230, 90), Vec3(0, 0.0f, 0.29f),
             Vec3(0.14f, 0.1f, 0.05f), Vec3(0), 0.9f);
    });
}

engine::PrefabRef hard(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        boxCollider(root, Vec3(kTrackObjectSize), false);
        // A round grey boulder with a crack of glowing red: bullets only bounce off it. Round and grey,
        // so it never passes for the pointed crystals along the verge.
        part(root, "Boulder", PrimitiveShape::Sphere, palette::enemy3, Vec3(0, -0.02f, 0),
             Vec3(0.62f, 0.52f, 0.58f));
        part(root, "Lump", PrimitiveShape::Sphere, shade(palette::enemy3, 0.8f), Vec3(0.2f, 0.16f, -0.05f),
             Vec3(0.3f, 0.26f, 0.3f));
        part(root, "Crack", PrimitiveShape::Box, Color::rgb(255, 80, 50), Vec3(0, 0.02f, 0.27f),
             Vec3(0.36f, 0.05f, 0.06f), Vec3(0, 0, 18), 1.0f);
    });
}

engine::PrefabRef pillar(const TrackKind& kind) {
    return engine::makePrefab(kind.templateName, [tag = kind.tag](GameObject& root) {
        root.setTag(tag);
        // Placed at height 1.0, it stands from the ground (0.3) up to 2.0: no way over it.
        boxCollider(root, Vec3(kTrackObjectSize, 1.4f, kTrackObjectSize), false, Vec3(0, -0.0f, 0));
        // A tall round column in warning red with white bands and a flashing-red lamp: nothing like the
        // low purple armoured block, and it reads from far off as "never through here".
        part(root, "Shaft", PrimitiveShape::Cylinder, palette::pillar, Vec3(0), Vec3(0.5f, 1.4f, 0.5f),
             Vec3(0), 0.15f);
        for (float y : {-0.35f, 0.05f, 0.45f})
            part(root, "Band", PrimitiveShape::Cylinder, Color::white(), Vec3(0, y, 0),
                 Vec3(0.52f, 0.14f, 0.52f), Vec3(0), 0.2f);
        part(root, "Foot", PrimitiveShape::Cylinder, shade(palette::pillar, 0.6f), Vec3(0, -0.62f, 0),
             Vec3(0.64f, 0.16f, 0.64f));
        part(root, "Lamp", PrimitiveShape::Sphere, Color::rgb(255, 60, 40), Vec3(0, 0.8f, 0), Vec3(0.26f),
             Vec3(0), 1.0f);
    });
}

// --- ground ----------------------------------------------------------------------------------------------

constexpr float kGroundWidth = 3.6f;

void slab(GameObject& root, Color color) {
    part(root, "Ground", PrimitiveShape::Box, color, Vec3(0, kGroundTop / 2, 0),
         Vec3(kGroundWidth, kGroundTop, kSegmentLength));
    // Kerbs along both edges.
    for (float side : {-1.0f, 1.0f})
        part(root, "Kerb", PrimitiveShape::Box, shade(color, 0.7f),
             Vec3(side * (kGroundWidth / 2 + 0.1f), kGroundTop + 0.05f, 0), Vec3(0.2f, 0.2f, kSegmentLength));
}

// Dashes between the three lanes, at x = -0.5 and +0.5.
void laneMarkings(GameObject& root) {
    for (float x : {-0.5f, 0.5f})
        for (int i = 0; i < 5; ++i) {
            const float z = -kSegmentLength / 2 + 1.2f + float(i) * 2.4f;
            part(root, "Lane", PrimitiveShape::Box, palette::lane, Vec3(x, kGroundTop + 0.005f, z),
                 Vec3(0.06f, 0.01f, 1.2f));
        }
}

engine::PrefabRef startSegment() {
    return engine::makePrefab("Start", [](GameObject& root) {
        slab(root, palette::ground);
        laneMarkings(root);
        // A run-up behind the start, so the camera, which rides six units behind the character, looks
        // down on ground rather than over the edge of the world while the level loads.
        part(root, "Run-up", PrimitiveShape::Box, palette::ground, Vec3(0, kGroundTop / 2, -kSegmentLength),
             Vec3(kGroundWidth, kGroundTop, kSegmentLength));
        // A chequered start line under an arch.
        for (int c = 0; c < 12; ++c)
            for (int r = 0; r < 2; ++r)
                part(root, "Check", PrimitiveShape::Box,
                     (c + r) % 2 ? Color::white() : Color::rgb(30, 20, 30),
                     Vec3(-1.65f + float(c) * 0.3f, kGroundTop + 0.01f, -3.0f + float(r) * 0.3f),
                     Vec3(0.3f, 0.01f, 0.3f));
        for (float side : {-1.0f, 1.0f})
            part(root, "Post", PrimitiveShape::Cylinder, palette::start, Vec3(side * 2.1f, 1.8f, -3.0f),
                 Vec3(0.25f, 3.0f, 0.25f));
        part(root, "Banner", PrimitiveShape::Box, palette::berry, Vec3(0, 3.2f, -3.0f),
             Vec3(4.5f, 0.5f, 0.15f), Vec3(0), 0.3f);
        part(root, "Berry", PrimitiveShape::Sphere, palette::points, Vec3(0, 3.2f, -3.1f), Vec3(0.5f),
             Vec3(0), 0.5f);
    });
}

// The end of the track: a chequered banner between two glowing posts, a chequered line under it.
engine::PrefabRef finishGate() {
    return engine::makePrefab("FinishGate", [](GameObject& root) {
        for (int c = 0; c < 12; ++c)
            for (int r = 0; r < 2; ++r)
                part(root, "Check", PrimitiveShape::Box,
                     (c + r) % 2 ? Color::white() : Color::rgb(30, 20, 30),
                     Vec3(-1.65f + float(c) * 0.3f, kGroundTop + 0.012f, float(r) * 0.3f),
                     Vec3(0.3f, 0.01f, 0.3f));
        for (float side : {-1.0f, 1.0f}) {
            part(root, "Post", PrimitiveShape::Cylinder, Color::white(), Vec3(side * 2.1f, 1.8f, 0),
                 Vec3(0.25f, 3.0f, 0.25f), Vec3(0), 0.3f);
            part(root, "Light", PrimitiveShape::Sphere, palette::points, Vec3(side * 2.1f, 3.45f, 0),
                 Vec3(0.45f), Vec3(0), 1.0f);
        }
        for (int c = 0; c < 10; ++c)
            for (int r = 0; r < 2; ++r)
                part(root, "Flag", PrimitiveShape::Box, (c + r) % 2 ? Color::white() : Color::rgb(30, 20, 30),
                     Vec3(-1.8f + float(c) * 0.4f, 3.0f + float(r) * 0.4f, 0), Vec3(0.4f, 0.4f, 0.12f),
                     Vec3(0), 0.25f);
    });
}

engine::PrefabRef ground(int variant) {
    return engine::makePrefab("Ground" + std::to_string(variant), [variant](GameObject& root) {
        const Color colors[] = {palette::ground, palette::ground, palette::groundAlt, palette::groundDeep};
        slab(root, colors[variant]);
        laneMarkings(root);
        if (variant == 2) {
            // Berry bushes along the verge.
            for (float side : {-1.0f, 1.0f})
                for (int i = 0; i < 3; ++i)
                    part(root, "Bush", PrimitiveShape::Sphere, Color::rgb(70, 150, 80),
                         Vec3(side * 2.6f, 0.5f, -4.0f + float(i) * 4.0f), Vec3(1.0f, 0.8f, 1.0f));
        } else if (variant == 3) {
            // Crystal spikes along the verge.
            for (float side : {-1.0f, 1.0f})
                for (int i = 0; i < 4; ++i)
                    part(root, "Crystal", PrimitiveShape::Cone, Color::rgb(120, 220, 255),
                         Vec3(side * 2.5f, 0.6f, -4.5f + float(i) * 3.0f), Vec3(0.4f, 1.2f, 0.4f),
                         Vec3(0, 0, side * 12.0f), 0.4f);
        } else {
            // Little brown mushrooms: dull next to the glowing orange thorn balls, so no one dodges them.
            for (float side : {-1.0f, 1.0f})
                for (int i = 0; i < 2; ++i) {
                    const Vec3 at(side * 2.4f, 0, -3.0f + float(i) * 6.0f);
                    part(root, "Stalk", PrimitiveShape::Cylinder, Color::rgb(240, 230, 210),
                         at + Vec3(0, 0.5f, 0), Vec3(0.15f, 0.5f, 0.15f));
                    part(root, "Cap", PrimitiveShape::Sphere, Color::rgb(160, 95, 60), at + Vec3(0, 0.8f, 0),
                         Vec3(0.55f, 0.3f, 0.55f));
                }
        }
    });
}

// Where the track builder puts the decoration: at this height beside the track, turned this way.
constexpr float kDecorationHeight = 2;
constexpr Vec3 kDecorationTurn(-30, 100, 0);

// The roadside decoration: a thorn tree with a needle that shoots up and drops back. The builder's
// tilt is undone by an upright frame, so the tree stands straight and its trunk reaches the ground
// plane, where a patch of earth of its own holds it, clear of the track's slab.
engine::PrefabRef decoration() {
    return engine::makePrefab("Decoration", [](GameObject& root) {
        GameObject& upright = root.scene().createObject("Upright", &root);
        upright.setLocalRotation(glm::inverse(engine::quatFromEuler(kDecorationTurn)));
        const float ground = kGroundTop - kDecorationHeight;  // the ground plane, in the upright frame
        const float crownBottom = 0.45f;
        part(upright, "Mound", PrimitiveShape::Cylinder, palette::groundAlt,
             Vec3(0, ground - kGroundTop / 2, 0), Vec3(1.8f, kGroundTop, 1.8f));
        part(upright, "Grass", PrimitiveShape::Sphere, Color::rgb(70, 150, 80), Vec3(0, ground, 0),
             Vec3(1.4f, 0.25f, 1.4f));
        part(upright, "Trunk", PrimitiveShape::Cylinder, Color::rgb(110, 70, 50),
             Vec3(0, (ground + crownBottom) / 2, 0), Vec3(0.3f, crownBottom - ground, 0.3f));
        part(upright, "Crown", PrimitiveShape::Sphere, Color::rgb(80, 170, 90), Vec3(0, 1.0f, 0),
             Vec3(1.6f, 1.3f, 1.6f));
        for (int i = 0; i < 4; ++i) {
            const float a = float(i) * engine::kPi / 2;
            part(upright, "Fruit", PrimitiveShape::Sphere, palette::berry,
                 Vec3(std::cos(a) * 0.7f, 0.8f, std::sin(a) * 0.7f), Vec3(0.3f), Vec3(0), 0.2f);
        }
        // The needle waits in the grass at the tree's foot, then shoots up out of it.
        GameObject& needle = part(upright, "Needle", PrimitiveShape::Cone, Color::rgb(230, 230, 240),
                                  Vec3(0.9f, ground + 0.3f, 0), Vec3(0.2f, 1.0f, 0.2f));
        needle.addComponent<game::Ihla>();
    });
}

// --- bullet and effects --------------------------------------------------------------------------------

engine::PrefabRef burst(const char* name, Color color, int count, float speed, float size) {
    return engine::makePrefab(name, [=](GameObject& root) {
        auto& b = root.addComponent<engine::ParticleBurst>();
        b.color = color;
        b.count = count;
        b.speed = speed;
        b.size = size;
        root.addComponent<game::Disable>();
    });
}

engine::PrefabRef bullet(engine::PrefabRef explosion) {
    return engine::makePrefab("Bullet", [explosion](GameObject& root) {
        root.addComponent<engine::Rigidbody>();
        auto& sphere = root.addComponent<engine::SphereCollider>();
        sphere.setRadius(0.15f);
        sphere.isTrigger = true;
        root.addComponent<game::Bullet>().explosion = explosion;
        part(root, "Glow", PrimitiveShape::Sphere, Color::rgb(255, 240, 130), Vec3(0), Vec3(0.22f), Vec3(0),
             1.0f);
        part(root, "Trail", PrimitiveShape::Cylinder, Color::rgb(255, 200, 80, 0.6f), Vec3(0, 0, -0.2f),
             Vec3(0.1f, 0.3f, 0.1f), Vec3(90, 0, 0), 0.8f);
    });
}

// A kind's look. There is no default: a kind added to the table without its look here does not build.
engine::PrefabRef lookOf(const TrackKind& kind) {
    switch (kind.code) {
        case kNone:
            return engine::makePrefab(kind.templateName, nullptr);
        case kPoints:
            return points(kind);
        case kOxygen:
            return oxygen(kind);
        case kShield:
            return shield(kind);
        case kBomb:
            return bomb(kind);
        case kObstacle:
            return obstacle(kind);
        case kPillar:
            return pillar(kind);
        case kPointsPair:
            return pointsPair(kind);
        case kArmoured:
            return armoured(kind);
        case kHard:
            return hard(kind);
        case kTrackObjectCount:
            break;
    }
    return nullptr;
}

}  // namespace

LevelTemplates makeLevelTemplates() {
    LevelTemplates t;
    t.terrain = {startSegment(), ground(1), ground(2), ground(3)};
    for (const TrackKind& kind : kTrackKinds)
        t.enemies.push_back(lookOf(kind));
    t.efects = {decoration()};
    t.finishGate = finishGate();
    t.explosion = burst("Explosion", Color::rgb(255, 150, 40), 24, 5, 0.18f);
    t.bulletExplosion = burst("Hit", Color::rgb(255, 230, 120), 14, 4, 0.12f);
    t.effectShield = burst("Shield effect", palette::shield, 20, 3, 0.14f);
    t.effectOxygen = burst("Oxygen effect", palette::oxygen, 16, 2.5f, 0.16f);
    t.bullet = bullet(t.bulletExplosion);
    return t;
}

GameObject& part(GameObject& parent, const char* name, PrimitiveShape shape, Color color, Vec3 position,
                 Vec3 scale, Vec3 euler, float emissive) {
    GameObject& o = parent.scene().createObject(name, &parent);
    o.setLocalPosition(position);
    o.setLocalScale(scale);
    // Most parts stand straight: a new object's rotation is already the very quaternion that zero
    // angles (positive zeros) make, so the sines and cosines, a good share of a part's making, are
    // left out for them.
    static constexpr float kStraight[3] = {0, 0, 0};
    static_assert(sizeof(Vec3) == sizeof(kStraight));
    if (std::memcmp(&euler, kStraight, sizeof(kStraight)) != 0)
        o.setLocalEulerAngles(euler);
    auto& mesh = o.addComponent<engine::MeshRenderer>();
    mesh.shape = shape;
    mesh.color = color;
    mesh.emissive = emissive;
    return o;
}

}  // namespace content
