// Transforms: Euler angles in degrees and their order, world placement through parents, and
// re-parenting that keeps the world placement (how pickups and effects are hung on the runner).

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/core/Log.h"
#include "tests/support/CaseNames.h"

using namespace engine;
using enginetest::SceneFixture;

namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation may be written with other angles; compare what they do to the axes.
void expectSameRotation(Quat a, Quat b) {
    expectNear(a * Vec3(0, 0, 1), b * Vec3(0, 0, 1));
    expectNear(a * Vec3(0, 1, 0), b * Vec3(0, 1, 0));
}

struct EulerRow {
    Vec3 degrees;
    Vec3 forward;  // where +z goes
    Vec3 up;       // where +y goes
};

void PrintTo(const EulerRow& r, std::ostream* os) {
    *os << "degrees " << r.degrees.x << " " << r.degrees.y << " " << r.degrees.z;
}

class EulerTest : public ::testing::TestWithParam<EulerRow> {};

TEST_P(EulerTest, AxesAndRoundTrip) {
    const EulerRow row = GetParam();
    const Quat q = quatFromEuler(row.degrees);
    expectNear(q * Vec3(0, 0, 1), row.forward);
    expectNear(q * Vec3(0, 1, 0), row.up);
    const Vec3 back = eulerFromQuat(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0);
        EXPECT_LT(back[i], 360);
    }
    expectSameRotation(quatFromEuler(back), q);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EulerTest,
    ::testing::Values(
        EulerRow{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        // Half a turn about the vertical: the track's +z becomes -z.
        EulerRow{{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
        // A quarter turn right, and a pitch down (x first positive looks down).
        EulerRow{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}}, EulerRow{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        // Roll leaves forward alone.
        EulerRow{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        // Roll first, then pitch, then yaw: yaw is outermost.
        EulerRow{{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
        EulerRow{{-30, 0, 0}, {0, 0.5f, 0.8660254f}, {0, 0.8660254f, -0.5f}},
        EulerRow{{30, 45, 60}, {0.6123724f, -0.5f, 0.6123724f}, {-0.4355957f, 0.4330127f, 0.7891491f}}),
    testsupport::NameFromPrint());

TEST(EulerTest, ReadBackAnglesAreTheOnesWritten) {
    for (Vec3 d : {Vec3(30, 45, 60), Vec3(350, 10, 0), Vec3(10, 270, 5), Vec3(0, 180, 0)})
        expectNear(eulerFromQuat(quatFromEuler(d)), d, 1e-2f);
    // Negative angles read back wrapped into [0, 360).
    expectNear(eulerFromQuat(quatFromEuler(Vec3(-10, -90, 0))), Vec3(350, 270, 0), 1e-2f);
}

class TransformTest : public SceneFixture {
protected:
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    void SetUp() override {
        load([&](Scene& s) {
            parent = &s.createObject("Parent");
            child = &s.createObject("Child");
        });
        parent->setPosition(Vec3(10, 0, 0));
        parent->setEulerAngles(Vec3(0, 90, 0));
        parent->setLocalScale(Vec3(2));
    }
};

TEST_F(TransformTest, ReparentKeepingWorldPlacement) {
    child->setPosition(Vec3(1, 2, 3));
    child->setEulerAngles(Vec3(0, 30, 0));
    child->setLocalScale(Vec3(3));
    child->setParent(parent, true);
    expectNear(child->position(), Vec3(1, 2, 3));
    expectSameRotation(child->rotation(), quatFromEuler(Vec3(0, 30, 0)));
    expectNear(child->lossyScale(), Vec3(3));
    expectNear(child->localScale(), Vec3(1.5f));
    // The parent's +z is the world's +x; 9 units back along it, scaled by 2, is local z = -4.5.
    expectNear(child->localPosition(), Vec3(-1.5f, 1, -4.5f));
    expectNear(child->localEulerAngles(), Vec3(0, 300, 0), 1e-2f);

    // The child now moves with the parent.
    parent->translate(Vec3(0, 0, 1));  // along its own forward, the world's +x
    expectNear(child->position(), Vec3(2, 2, 3));
    // Back to the root, keeping its place.
    child->setParent(nullptr, true);
    expectNear(child->position(), Vec3(2, 2, 3));
    expectNear(child->localScale(), Vec3(3));
}

TEST_F(TransformTest, ReparentKeepingLocalPlacement) {
    child->setLocalPosition(Vec3(0, 0, 1));
    child->setParent(parent, false);
    expectNear(child->localPosition(), Vec3(0, 0, 1));
    expectNear(child->position(), Vec3(12, 0, 0));
    expectNear(child->forward(), Vec3(1, 0, 0));
    EXPECT_EQ(parent->findChild("Child"), child);
}

TEST_F(TransformTest, ParentingIntoItsOwnSubtreeIsRefused) {
    child->setParent(parent, true);
    ScopedLogCapture log;
    parent->setParent(child, true);
    parent->setParent(parent, true);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_TRUE(log.contains("Parent"));
}

TEST_F(TransformTest, ParentShrunkToNothingLeavesNoNaN) {
    // A taken pickup is scaled to 0 at once; something hung under it must still have a place.
    parent->setLocalScale(Vec3(0));
    child->setPosition(Vec3(1, 2, 3));
    child->setParent(parent, true);
    child->setPosition(Vec3(4, 5, 6));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(std::isnan(child->localPosition()[i]));
        EXPECT_FALSE(std::isnan(child->position()[i]));
    }
    expectNear(child->position(), Vec3(10, 0, 0));  // the parent's point: all it can be
}

TEST_F(TransformTest, DeactivatedParentHidesItsChildren) {
    child->setParent(parent, true);
    parent->setActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(runtime.activeScene()->find("Child"), nullptr);
    parent->setActive(true);
    EXPECT_EQ(runtime.activeScene()->find("Child"), child);
}

TEST_F(TransformTest, LookAtAndRotateAround) {
    child->setPosition(Vec3(0, 0, 0));
    child->lookAt(Vec3(0, 0, -5));
    expectNear(child->forward(), Vec3(0, 0, -1));
    expectNear(child->up(), Vec3(0, 1, 0));
    // Turning about the world's vertical through a pivot carries position and heading.
    child->setPosition(Vec3(1, 0, 0));
    child->setRotation(identityRotation());
    child->rotateAround(Vec3(0, 0, 0), Vec3(0, 1, 0), 90);
    expectNear(child->position(), Vec3(0, 0, -1));
    expectNear(child->forward(), Vec3(1, 0, 0));
    // Own-axes rotation composes after the current one.
    child->setRotation(identityRotation());
    child->rotate(Vec3(0, 90, 0));
    child->rotate(Vec3(90, 0, 0));
    expectNear(child->forward(), Vec3(0, -1, 0));
}

// Objects keep their world matrix, inverse and rotation between changes. Each change, made to any
// object of a three-deep chain after every object's placement was read (and so kept), must show in
// what the deepest one reports: the kept values equal the ones worked out afresh from the chain.
TEST_F(TransformTest, KeptPlacementsFollowEveryChangeAlongTheChain) {
    GameObject* leaf = &child->scene().createObject("Leaf");
    GameObject* other = &child->scene().createObject("Other");
    other->setPosition(Vec3(-4, 1, 2));
    child->setParent(parent, false);
    leaf->setParent(child, false);
    child->setLocalPosition(Vec3(0, 1, 2));
    leaf->setLocalPosition(Vec3(1, 0, 0));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"root local position", [&] { parent->setLocalPosition(Vec3(3, 0, -1)); }},
        {"root local rotation", [&] { parent->setLocalRotation(quatFromEuler(Vec3(0, 45, 0))); }},
        {"root local scale", [&] { parent->setLocalScale(Vec3(1, 2, 3)); }},
        {"root Euler angles", [&] { parent->setLocalEulerAngles(Vec3(10, 0, 0)); }},
        {"middle world position", [&] { child->setPosition(Vec3(5, 5, 5)); }},
        {"middle world rotation", [&] { child->setRotation(quatFromEuler(Vec3(0, 0, 30))); }},
        {"middle rotate", [&] { child->rotate(Vec3(0, 20, 0)); }},
        {"middle rotate in world", [&] { child->rotate(Vec3(0, 20, 0), Space::World); }},
        {"middle translate", [&] { child->translate(Vec3(0, 0, 1)); }},
        {"leaf rotate around", [&] { leaf->rotateAround(Vec3(0), Vec3(0, 1, 0), 30); }},
        {"leaf turns in place", [&] { leaf->turnInPlace(glm::angleAxis(0.3f, Vec3(0, 1, 0))); }},
        {"root turns in place", [&] { parent->turnInPlace(glm::angleAxis(0.2f, Vec3(1, 0, 0))); }},
        {"middle to another parent", [&] { child->setParent(other, true); }},
        {"middle to the root, placed", [&] { child->setParent(nullptr, false); }},
    };
    auto fresh = [](const GameObject* o) {
        Mat4 m = o->localMatrix();
        for (const GameObject* p = o->parent(); p; p = p->parent())
            m = p->localMatrix() * m;
        return m;
    };
    auto freshRotation = [](const GameObject* o) {
        Quat q = o->localRotation();
        for (const GameObject* p = o->parent(); p; p = p->parent())
            q = p->localRotation() * q;
        return q;
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        for (GameObject* o : {parent, child, leaf, other}) {
            o->localToWorldMatrix();
            o->worldToLocalMatrix();
            o->rotation();
            o->position();
        }
        change.apply();
        for (const GameObject* o : {parent, child, leaf, other}) {
            SCOPED_TRACE(o->name());
            const Mat4 m = fresh(o);
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    EXPECT_NEAR(o->localToWorldMatrix()[c][r], m[c][r], 1e-4f);
            expectNear(o->inverseTransformPoint(Vec3(m * Vec4(1, 2, 3, 1))), Vec3(1, 2, 3), 1e-3f);
            expectNear(o->position(), Vec3(m[3]), 1e-4f);
            expectSameRotation(o->rotation(), freshRotation(o));
        }
    }
}

// Turns in place are counted and made when the rotation is read; whenever it is read, it must be the
// very rotation that turning at once gives, whatever else happened to the object in between.
TEST_F(SceneFixture, TurnsInPlaceReadLaterAreTheTurnsMadeAtOnce) {
    load([](Scene&) {});
    Scene& scene = *runtime.activeScene();
    const Quat small = glm::angleAxis(0.0833f, Vec3(0, 1, 0));
    const Quat other = glm::angleAxis(0.04f, Vec3(0, 1, 0));
    struct Step {
        const char* what;
        std::function<void(GameObject&)> apply;
    };
    const Step steps[] = {
        {"turn", [&](GameObject& o) { o.turnInPlace(small); }},
        {"turn", [&](GameObject& o) { o.turnInPlace(small); }},
        {"another turn", [&](GameObject& o) { o.turnInPlace(other); }},
        {"turn", [&](GameObject& o) { o.turnInPlace(small); }},
        {"rotate", [](GameObject& o) { o.rotate(Vec3(3, 0, 0)); }},
        {"turn", [&](GameObject& o) { o.turnInPlace(small); }},
        {"rotate in world", [](GameObject& o) { o.rotate(Vec3(0, 0, 7), Space::World); }},
        {"turn", [&](GameObject& o) { o.turnInPlace(small); }},
        {"to a parent", [&](GameObject& o) { o.setParent(scene.find("Holder"), true); }},
        {"turn", [&](GameObject& o) { o.turnInPlace(small); }},
        {"set", [](GameObject& o) { o.setLocalRotation(quatFromEuler(Vec3(0, 10, 0))); }},
        {"turn", [&](GameObject& o) { o.turnInPlace(small); }},
    };
    scene.createObject("Holder").setPosition(Vec3(0, 0, 4));
    GameObject& eager = scene.createObject("Eager");
    GameObject& lazy = scene.createObject("Lazy");
    for (GameObject* o : {&eager, &lazy})
        o->setLocalRotation(quatFromEuler(Vec3(0, 180, 0)));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(eager);
        step.apply(lazy);
        const Quat now = eager.localRotation();
        if (&step == &steps[std::size(steps) - 1] || std::string(step.what) != "turn") {
            EXPECT_EQ(lazy.localRotation(), now);
        }
    }
}

// Long runs of counted turns, read after different counts by objects that start alike (so they share
// what was worked out), under no parent and under a parent that keeps moving between the turns: every
// read must give the very numbers of turning one by one through the parent, the position's round trip
// through the parent's matrices included.
TEST_F(SceneFixture, LongRunsOfCountedTurnsComeToTheTurnsMadeOneByOne) {
    load([](Scene&) {});
    Scene& scene = *runtime.activeScene();
    const Quat turn = glm::angleAxis(5.0f / 60, Vec3(0, 1, 0));
    const Quat start = quatFromEuler(Vec3(0, 180, 0));
    GameObject& mover = scene.createObject("Mover");
    mover.setPosition(Vec3(0.1f, 0.7f, 123.456f));
    for (GameObject* parent : {static_cast<GameObject*>(nullptr), &mover}) {
        SCOPED_TRACE(parent ? "under a moving parent" : "under no parent");
        auto make = [&](const char* name) -> GameObject& {
            GameObject& o = scene.createObject(name, parent);
            o.setLocalPosition(Vec3(1.3f, 0.23f, 7.1f));
            o.setLocalRotation(start);
            return o;
        };
        GameObject& reference = make("Reference");
        GameObject& early = make("Early");  // read after a few dozen turns, then now and then
        GameObject& late = make("Late");    // read only at the end, past the longest run kept
        for (int k = 1; k <= 5000; ++k) {
            if (parent && k % 7 == 0)
                mover.setPosition(mover.position() + Vec3(0, 0, 0.37f));
            reference.setPosition(reference.position());
            reference.setRotation(turn * reference.rotation());
            early.turnInPlace(turn);
            late.turnInPlace(turn);
            ASSERT_EQ(early.localPosition(), reference.localPosition()) << "turn " << k;
            ASSERT_EQ(late.localPosition(), reference.localPosition()) << "turn " << k;
            if (k == 40 || k == 41 || k == 300 || k == 4500) {
                ASSERT_EQ(early.localRotation(), reference.localRotation()) << "turn " << k;
            }
        }
        EXPECT_EQ(late.localRotation(), reference.localRotation());
        EXPECT_EQ(early.localRotation(), reference.localRotation());
    }
}

// Turns about the object's own axes (a decoration's spin) are counted as turns in place are. Two
// objects start alike and take the same turn, one about its own axes where the other takes it about
// the world's and back, so runs worked out for one must not serve the other: every read must be the
// very rotation of turning one by one.
TEST_F(SceneFixture, CountedTurnsAboutTheObjectsOwnAxesAreTheTurnsMadeOneByOne) {
    load([](Scene&) {});
    Scene& scene = *runtime.activeScene();
    const Quat turn = quatFromEuler(Vec3(0, 200.0f / 50, 0));
    const Quat start = quatFromEuler(Vec3(20, 180, 0));
    enum Kind { Own, World, Read };
    struct Case {
        const char* name;
        std::vector<std::pair<Kind, int>> steps;
    };
    const Case cases[] = {
        {"a long run, read once", {{Own, 60}, {Read, 0}}},
        {"read now and then", {{Own, 3}, {Read, 0}, {Own, 17}, {Read, 0}, {Own, 1}, {Read, 0}}},
        {"about the world's axes and back", {{World, 20}, {Own, 20}, {World, 2}, {Own, 18}, {Read, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& own = scene.createObject("Own");
        GameObject& mirrored = scene.createObject("Mirrored");
        Quat ownByHand = start, mirroredByHand = start;
        for (GameObject* o : {&own, &mirrored})
            o->setLocalRotation(start);
        for (const auto& [kind, times] : c.steps) {
            for (int k = 0; k < times; ++k) {
                const bool aboutOwn = kind == Own;
                (aboutOwn ? own.rotateLocally(turn) : own.turnInPlace(turn));
                (aboutOwn ? mirrored.turnInPlace(turn) : mirrored.rotateLocally(turn));
                ownByHand = glm::normalize(aboutOwn ? ownByHand * turn : turn * ownByHand);
                mirroredByHand = glm::normalize(aboutOwn ? turn * mirroredByHand : mirroredByHand * turn);
            }
            if (kind == Read) {
                EXPECT_EQ(own.localRotation(), ownByHand);
                EXPECT_EQ(mirrored.localRotation(), mirroredByHand);
            }
        }
    }
}

// An unturned, unscaled object's matrix is made without the turn and the scale, which must come to the
// very bits the whole product gives, zeros' signs and unbounded positions included.
TEST_F(SceneFixture, UnturnedMatricesAreTheWholeProductBitForBit) {
    load([](Scene&) {});
    GameObject& o = runtime.activeScene()->createObject("Plain");
    const float inf = std::numeric_limits<float>::infinity();
    const Vec3 positions[] = {Vec3(0),
                              Vec3(-0.0f, 0, -0.0f),
                              Vec3(1e-30f, -3.5f, 123456.7f),
                              Vec3(-7, 0.7f, 1e30f),
                              Vec3(inf, 1, 2),
                              Vec3(0, std::numeric_limits<float>::quiet_NaN(), 0)};
    for (const Vec3& p : positions) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        o.setLocalPosition(p);
        const Mat4 whole =
            glm::scale(glm::translate(Mat4(1.0f), p) * glm::mat4_cast(identityRotation()), Vec3(1));
        const Mat4 made = o.localMatrix();
        EXPECT_EQ(std::memcmp(&made, &whole, sizeof(Mat4)), 0);
    }
}

// A turn in place takes the position through the parent's matrices and back, as turning about the
// pivot by hand does: the same bits must come out, zeros' signs included, under a parent that only
// moves and under one that turns.
TEST_F(SceneFixture, TurnsInPlaceLeaveThePositionAsTurningAboutThePivotDoes) {
    load([](Scene&) {});
    Scene& scene = *runtime.activeScene();
    const Quat turn = glm::angleAxis(0.09f, Vec3(0, 1, 0));
    GameObject& moved = scene.createObject("Moved");
    moved.setPosition(Vec3(0, -0.0f, 5.5f));
    GameObject& turned = scene.createObject("Turned");
    turned.setPosition(Vec3(2, 0, -3));
    turned.setLocalRotation(quatFromEuler(Vec3(0, 30, 0)));
    const Vec3 places[] = {Vec3(0),
                           Vec3(-0.0f),
                           Vec3(-0.0f, 1.25f, 0),
                           Vec3(3.1f, -0.0f, 1e-38f),
                           Vec3(0, 0, -5.5f),
                           Vec3(1e-45f, -2e30f, 0.1f),
                           Vec3(std::numeric_limits<float>::infinity(), 1, 2)};
    for (GameObject* parent : {&moved, &turned}) {
        for (const Vec3& at : places) {
            SCOPED_TRACE(testing::Message() << parent->name() << " " << at.x << " " << at.y << " " << at.z);
            GameObject& spun = scene.createObject("Spun", parent);
            GameObject& byHand = scene.createObject("By hand", parent);
            for (GameObject* o : {&spun, &byHand})
                o->setLocalPosition(at);
            for (int k = 0; k < 3; ++k) {
                spun.turnInPlace(turn);
                const Vec3 pivot = byHand.position();
                byHand.setPosition(pivot + turn * (pivot - pivot));
                byHand.setRotation(turn * byHand.rotation());
                const Vec3 a = spun.localPosition(), b = byHand.localPosition();
                EXPECT_EQ(std::memcmp(&a, &b, sizeof(Vec3)), 0) << "turn " << k;
            }
            EXPECT_EQ(spun.localRotation(), byHand.localRotation());
        }
    }
}

}  // namespace
