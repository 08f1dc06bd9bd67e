// The game's scenes and templates as the level run relies on them: the build order, what every
// track object is (tag, trigger or solid, size, look), effects that end themselves, and the parts of
// a level scene that only line up when the content gets them right.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/Art.h"
#include "content/Content.h"
#include "content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Renderables.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"

namespace {

using engine::GameObject;
using engine::Vec3;

void bounds(const GameObject& o, Vec3& lo, Vec3& hi) {
    const auto colliders = o.getComponents<engine::Collider>();
    ASSERT_EQ(colliders.size(), 1u) << o.name();
    colliders[0]->worldBounds(lo, hi);
}

// The primitives an object is drawn with: shape and colour of every mesh in its tree.
std::multiset<std::tuple<int, int, int, int>> look(const GameObject& o) {
    std::multiset<std::tuple<int, int, int, int>> out;
    if (auto* m = o.getComponent<engine::MeshRenderer>())
        out.insert({int(m->shape), int(m->color.r * 255), int(m->color.g * 255), int(m->color.b * 255)});
    for (const GameObject* child : o.children())
        out.merge(look(*child));
    return out;
}

class Templates : public ::testing::Test {
protected:
    engine::Runtime runtime;
    content::LevelTemplates templates = content::makeLevelTemplates();

    void SetUp() override {
        runtime.addScene("Bench", [](engine::Scene&) {});
        runtime.loadSceneNow(0);
    }
    GameObject& place(const engine::PrefabRef& prefab, Vec3 at) {
        return runtime.instantiate(*prefab, at, engine::quatFromEuler({0, 180, 0}));
    }
};

TEST(BuildList, MenuThenFifteenLevelsThenCongratulations) {
    engine::Runtime runtime;
    content::registerScenes(runtime, content::ContentOptions{});
    const auto& list = runtime.buildList();
    ASSERT_EQ(list.size(), size_t(content::kCongratulationsIndex) + 1);
    EXPECT_EQ(list[0].name, "Menu");
    for (int n = 1; n <= content::kLevelCount; ++n)
        EXPECT_EQ(list[size_t(n)].name, "Level" + std::to_string(n));
    EXPECT_EQ(list[size_t(content::kCongratulationsIndex)].name, "Congratulations");
}

TEST_F(Templates, EveryTrackObjectHasItsTagContactKindAndSize) {
    struct Row {
        int index;
        const char* tag;
        bool trigger;
        float height;  // where the track builder places it
    };
    const Row rows[] = {
        {content::kPoints, "points", true, 0.67f},     {content::kOxygen, "EnergiaO2", true, 0.67f},
        {content::kShield, "Protect", true, 0.67f},    {content::kBomb, "Bomba", true, 0.67f},
        {content::kObstacle, "Enemies", false, 0.67f}, {content::kPillar, "Stlp", false, 1.0f},
        {content::kPointsPair, "points", true, 0.67f}, {content::kArmoured, "Enemies2", false, 0.67f},
        {content::kHard, "Enemies3", false, 0.67f},
    };
    ASSERT_EQ(templates.enemies.size(), size_t(content::kTrackObjectCount));
    // The character's collider spans y 0.2..1.2 over a ground whose top is at 0.3.
    constexpr float kCharacterBottom = 0.2f, kCharacterTop = 1.2f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        GameObject& o = place(templates.enemies[size_t(row.index)], {0, row.height, 10});
        EXPECT_EQ(o.tag(), row.tag);
        EXPECT_EQ(content::kindOf(row.index).tag, std::string(row.tag));
        const auto colliders = o.getComponents<engine::Collider>();
        ASSERT_EQ(colliders.size(), 1u);
        EXPECT_EQ(colliders[0]->isTrigger, row.trigger);
        EXPECT_EQ(o.getComponentInChildren<engine::Rigidbody>(), nullptr) << "track objects stand still";
        Vec3 lo, hi;
        bounds(o, lo, hi);
        // Narrower than a lane: the character in the next lane (0.5 wide, one unit away) never touches it.
        EXPECT_LT((hi.x - lo.x) / 2 + 0.25f, 1.0f);
        EXPECT_NEAR(hi.x - lo.x, content::kTrackObjectSize, 0.05f);
        // Within the character's height, so it cannot be run under or over.
        EXPECT_LT(lo.y, kCharacterTop);
        EXPECT_GT(hi.y, kCharacterBottom);
        if (row.index == content::kPillar) {
            EXPECT_LE(lo.y, 0.35f) << "a pillar reaches down to the ground";
            EXPECT_GE(hi.y, kCharacterTop) << "and above the character";
        }
    }
}

TEST_F(Templates, EveryKindLooksDifferent) {
    std::map<std::multiset<std::tuple<int, int, int, int>>, int> looks;
    for (int i = 1; i < content::kTrackObjectCount; ++i) {
        GameObject& o = place(templates.enemies[size_t(i)], {0, 0.67f, 0});
        const auto l = look(o);
        EXPECT_FALSE(l.empty()) << content::kindOf(i).tag << " draws nothing";
        const auto [it, fresh] = looks.emplace(l, i);
        EXPECT_TRUE(fresh) << "track objects " << it->second << " and " << i << " look the same";
    }
}

// Whatever ends a run must stand out, at a glance, from the berry it kills and from every ground it
// lies on: a red thorn ball on a magenta berry, or a grey stone on the darkest ground, hides the
// danger. The body is the first part each is built from.
TEST_F(Templates, WhatKillsStandsApartFromTheBerryAndTheGround) {
    auto firstColour = [](const GameObject& o, auto& self) -> const engine::Color* {
        if (auto* m = o.getComponent<engine::MeshRenderer>())
            return &m->color;
        for (const GameObject* child : o.children())
            if (const engine::Color* c = self(*child, self))
                return c;
        return nullptr;
    };
    auto distance = [](engine::Color a, engine::Color b) {
        return 255 *
               std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    };
    std::vector<engine::Color> backdrops = {content::palette::berry};
    for (const engine::PrefabRef& terrain : templates.terrain)
        backdrops.push_back(*firstColour(*place(terrain, {0, 0, 0}).findChild("Ground"), firstColour));
    for (int kind :
         {content::kBomb, content::kObstacle, content::kPillar, content::kArmoured, content::kHard}) {
        SCOPED_TRACE(content::kindOf(kind).tag);
        const engine::Color* body =
            firstColour(place(templates.enemies[size_t(kind)], {0, 0.67f, 0}), firstColour);
        ASSERT_NE(body, nullptr);
        for (const engine::Color& backdrop : backdrops)
            EXPECT_GT(distance(*body, backdrop), 70.0f);
    }
}

TEST_F(Templates, EffectsEndThemselves) {
    for (const engine::PrefabRef& effect :
         {templates.explosion, templates.bulletExplosion, templates.effectShield, templates.effectOxygen}) {
        SCOPED_TRACE(effect->name);
        engine::Ref<GameObject> ref = place(effect, {0, 1, 0}).ref();
        EXPECT_NE(ref.get()->getComponent<engine::ParticleBurst>(), nullptr);
        for (int i = 0; i < 160; ++i)
            runtime.frame(0.02);  // 3.2 s
        EXPECT_TRUE(ref == nullptr) << "still there after 3 s";
    }
}

TEST_F(Templates, GroundSegmentsAreOneCellLongAndTheStartOneHasARunUp) {
    ASSERT_EQ(templates.terrain.size(), size_t(content::kTerrainCount));
    for (size_t i = 0; i < templates.terrain.size(); ++i) {
        GameObject& o = place(templates.terrain[i], {0, 0, 0});
        GameObject* ground = o.findChild("Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_NEAR(ground->localScale().z, 11.9f, 1e-4f)
            << "segment " << i << " must meet the next one exactly";
        EXPECT_NEAR(ground->position().y + ground->localScale().y / 2, 0.3f, 1e-4f);
        EXPECT_EQ(o.findChild("Run-up") != nullptr, i == size_t(content::kStartSegment));
    }
}

class LevelSceneLayout : public ::testing::Test {
protected:
    engine::Runtime runtime;
    game::GameState& state() { return game::GameState::of(runtime); }
    void SetUp() override {
        content::registerScenes(runtime, content::ContentOptions{});
        runtime.loadSceneNow(3);
        runtime.frame(0.02);
    }
};

TEST_F(LevelSceneLayout, LanesLineUpWithTheTrackColumnsAndTheModelMovesBetweenThem) {
    game::PlayerMovement* pm = state().playerMovement.instance.get();
    ASSERT_NE(pm, nullptr);
    ASSERT_TRUE(pm->Player);
    ASSERT_EQ(pm->PlayerPath.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(pm->PlayerPath[i]);
        EXPECT_EQ(pm->PlayerPath[i]->parent(), pm->Player->parent())
            << "lane moves are local to the model's parent";
        EXPECT_FLOAT_EQ(pm->PlayerPath[i]->position().x, float(i) - 1.0f);
    }
    // What meets the track objects moves with the model, not with the root the track builder pushes.
    EXPECT_NE(pm->Player->getComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(pm->Player->tag(), "Player");
    // The shield and the stars wait for their moment.
    ASSERT_NE(pm->Player->findChild("Blana"), nullptr);
    ASSERT_NE(pm->Player->findChild("Hviezdicky"), nullptr);
    EXPECT_FALSE(pm->Player->findChild("Blana")->activeSelf());
    EXPECT_FALSE(pm->Player->findChild("Hviezdicky")->activeSelf());
}

TEST_F(LevelSceneLayout, EachSegmentsGroundMeetsTheNextOneWithoutAGap) {
    // The ground's length and the builder's spacing are one value; set apart, the track opens gaps.
    game::PlayerMovement* pm = state().playerMovement.instance.get();
    ASSERT_NE(pm, nullptr);
    game::RunScript* track = pm->runScript.get();
    ASSERT_NE(track, nullptr);
    ASSERT_GE(track->cells.size(), 3u);
    for (size_t i = 0; i + 1 < track->cells.size(); ++i) {
        const auto& cell = *track->cells[i];
        ASSERT_TRUE(cell.CellModel);
        const GameObject* ground = cell.CellModel->findChild("Ground");
        ASSERT_NE(ground, nullptr);
        const float farEdge = ground->position().z + ground->localScale().z / 2;
        const GameObject* next = track->cells[i + 1]->CellModel->findChild("Ground");
        ASSERT_NE(next, nullptr);
        const float nearEdge = next->position().z - next->localScale().z / 2;
        EXPECT_NEAR(farEdge, nearEdge, 1e-4f) << "between segments " << i << " and " << i + 1;
    }
}

TEST_F(LevelSceneLayout, BulletsStartClearOfTheCharacterAndTheCameraLooksDownTheTrack) {
    game::PlayerMovement* pm = state().playerMovement.instance.get();
    ASSERT_NE(pm, nullptr);
    ASSERT_TRUE(pm->shotSpawn && pm->shot && pm->Player);
    Vec3 lo, hi;
    pm->Player->getComponent<engine::Collider>()->worldBounds(lo, hi);
    GameObject& bullet = runtime.instantiate(*pm->shot, pm->shotSpawn->position(), pm->shotSpawn->rotation());
    Vec3 blo, bhi;
    bounds(bullet, blo, bhi);
    EXPECT_GT(blo.z, hi.z) << "a new bullet would meet the character that fired it";
    EXPECT_TRUE(bullet.getComponent<engine::Collider>()->isTrigger);
    EXPECT_NE(bullet.getComponent<engine::Rigidbody>(), nullptr);

    ASSERT_TRUE(pm->MainCamera && pm->CameraNewPosioion);
    const Vec3 character = pm->Player->position(), camera = pm->MainCamera->position();
    EXPECT_LT(camera.z, character.z);
    EXPECT_GT(camera.y, character.y + 1);
    EXPECT_GT(pm->MainCamera->forward().z, 0.9f);
    EXPECT_LT(pm->MainCamera->forward().y, 0.0f);
}

TEST_F(Templates, TheRoadsideTreeStandsUprightOnTheGroundPlane) {
    // Placed the way the track builder places it: beside the track, two units up, turned.
    GameObject& tree =
        runtime.instantiate(*templates.efects[0], {3, 2, 12}, engine::quatFromEuler({-30, 100, 0}));
    const GameObject* trunk = tree.findInHierarchy("Trunk");
    ASSERT_NE(trunk, nullptr);
    EXPECT_GT(trunk->up().y, 0.999f) << "the tree leans";
    const float foot = trunk->position().y - trunk->localScale().y / 2;
    EXPECT_NEAR(foot, 0.3f, 0.01f) << "the trunk does not reach the ground";
    const GameObject* mound = tree.findInHierarchy("Mound");
    ASSERT_NE(mound, nullptr);
    EXPECT_NEAR(mound->position().y + mound->localScale().y / 2, 0.3f, 0.01f)
        << "the earth under it is not level with the track";
    EXPECT_NEAR(mound->position().x, trunk->position().x, 1e-3f);
    EXPECT_NEAR(mound->position().z, trunk->position().z, 1e-3f);
}

}  // namespace

TEST_F(Templates, APartIsTurnedByItsAnglesBitForBit) {
    // Straight parts keep a new object's rotation rather than making it from zero angles: it must
    // be the very quaternion the angles give, negative zeros and real turns included.
    GameObject& root = runtime.activeScene()->createObject("Root");
    const Vec3 angles[] = {{0, 0, 0},  {-0.0f, 0, 0}, {0, -0.0f, -0.0f},
                           {90, 0, 0}, {0, 0, -20},   {1e-30f, 0, 0}};
    for (const Vec3& a : angles) {
        GameObject& p = content::part(root, "Part", engine::PrimitiveShape::Box, engine::Color::white(),
                                      Vec3(0), Vec3(1), a);
        const engine::Quat made = engine::quatFromEuler(a), kept = p.localRotation();
        EXPECT_EQ(std::memcmp(&made, &kept, sizeof(made)), 0)
            << a.x << " " << a.y << " " << a.z << ": " << kept.w << " " << kept.x << " " << kept.y << " "
            << kept.z;
    }
}
