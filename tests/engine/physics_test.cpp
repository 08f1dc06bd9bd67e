// Contact-begin detection on a small track: a kinematic runner, trigger pickups, a solid obstacle and
// bullets with velocities. Contacts begin once per touch, triggers and collisions are told apart, the
// other object's tag is reachable, and callbacks may rearrange the world while contacts are told.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/SceneFixture.h"
#include "engine/physics/Physics.h"

using namespace engine;
using enginetest::SceneFixture;

namespace {

// Keeps the contacts its object hears, as "trigger <tag>" or "collision <tag>".
class ContactLog : public Behaviour {
public:
    std::vector<std::string> contacts;
    std::function<void(Collider&)> onTrigger;
    void OnTriggerEnter(Collider& other) override {
        contacts.push_back("trigger " + other.gameObject().tag());
        if (onTrigger)
            onTrigger(other);
    }
    void OnCollisionEnter(const Collision& collision) override {
        contacts.push_back("collision " + collision.tag());
        lastCollided = collision.gameObject;
        EXPECT_EQ(&collision.collider->gameObject(), collision.gameObject);
    }
    GameObject* lastCollided = nullptr;
};

using Contacts = std::vector<std::string>;

class PhysicsTest : public SceneFixture {
protected:
    GameObject* runner = nullptr;
    ContactLog* runnerLog = nullptr;

    GameObject& box(const std::string& tag, Vec3 at, bool trigger, ContactLog** log = nullptr) {
        GameObject& o = runtime.activeScene()->createObject(tag);
        o.setTag(tag);
        o.setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(Vec3(0.6f));
        c.isTrigger = trigger;
        auto& l = o.addComponent<ContactLog>();
        if (log)
            *log = &l;
        return o;
    }

    void SetUp() override {
        load([&](Scene& s) {
            runner = &s.createObject("Player");
            runner->setTag("Player");
            runner->addComponent<Rigidbody>().isKinematic = true;
            runner->addComponent<BoxCollider>().setSize(Vec3(0.6f));
            runnerLog = &runner->addComponent<ContactLog>();
        });
    }

    // Puts the runner somewhere and runs one fixed step (two frames of 1/100 s).
    void moveTo(Vec3 p) {
        runner->setPosition(p);
        frames(2, 0.01);
    }
    BoxCollider& colliderOf(GameObject& o) { return *o.getComponent<BoxCollider>(); }
};

TEST_F(PhysicsTest, ContactBeginsOncePerTouchOnBothSides) {
    ContactLog* pickupLog = nullptr;
    box("points", Vec3(0, 0, 5), true, &pickupLog);
    moveTo(Vec3(0, 0, 0));
    for (float z = 4.5f; z <= 5.5f; z += 0.25f)
        moveTo(Vec3(0, 0, z));  // overlapping for several steps
    EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger points"}));
    EXPECT_EQ(pickupLog->contacts, (Contacts{"trigger Player"}));
    EXPECT_EQ(runtime.physics().touchingCount(), 1u);

    moveTo(Vec3(0, 0, 8));  // apart
    EXPECT_EQ(runtime.physics().touchingCount(), 0u);
    moveTo(Vec3(0, 0, 5));  // and again
    EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger points", "trigger points"}));
}

TEST_F(PhysicsTest, TriggerAndCollisionAreToldApart) {
    ContactLog* obstacleLog = nullptr;
    GameObject& obstacle = box("Enemies", Vec3(0, 0, 5), false, &obstacleLog);
    box("EnergiaO2", Vec3(1, 0, 5), true);  // the next lane: colliders narrower than a lane never touch
    moveTo(Vec3(0, 0, 5));
    EXPECT_EQ(runnerLog->contacts, (Contacts{"collision Enemies"}));
    EXPECT_EQ(runnerLog->lastCollided, &obstacle);
    EXPECT_EQ(obstacleLog->contacts, (Contacts{"collision Player"}));

    moveTo(Vec3(1, 0, 5));
    EXPECT_EQ(runnerLog->contacts, (Contacts{"collision Enemies", "trigger EnergiaO2"}));
}

TEST_F(PhysicsTest, OnlyPairsWithABodyAndOnlyLiveCollidersTouch) {
    // Two static colliders overlapping each other never report.
    ContactLog* wallLog = nullptr;
    box("Stlp", Vec3(0, 0, 20), false, &wallLog);
    box("Stlp", Vec3(0.2f, 0, 20), false);
    // A switched-off collider, a zero scale and an inactive object are all out of reach.
    GameObject& off = box("Protect", Vec3(0, 0, 5), true);
    colliderOf(off).setEnabled(false);
    GameObject& shrunk = box("points", Vec3(0, 0, 10), true);
    shrunk.setLocalScale(Vec3(0));
    GameObject& hidden = box("Bomba", Vec3(0, 0, 15), true);
    hidden.setActive(false);
    for (float z : {5.0f, 10.0f, 15.0f, 0.0f})
        moveTo(Vec3(0, 0, z));
    EXPECT_TRUE(runnerLog->contacts.empty());
    EXPECT_TRUE(wallLog->contacts.empty());

    // Switched on while overlapping counts as a new touch.
    moveTo(Vec3(0, 0, 5));
    colliderOf(off).setEnabled(true);
    frames(2, 0.01);
    EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger Protect"}));
    // Off and on again while still overlapping: separated in between, so reported again.
    colliderOf(off).setEnabled(false);
    frames(2, 0.01);
    colliderOf(off).setEnabled(true);
    frames(2, 0.01);
    EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger Protect", "trigger Protect"}));
    // Scale matters: a bigger object reaches further.
    shrunk.setLocalScale(Vec3(4));
    moveTo(Vec3(0.9f, 0, 10));
    EXPECT_EQ(runnerLog->contacts.back(), "trigger points");
}

TEST_F(PhysicsTest, BodiesMoveByVelocityAndHitWhatIsAhead) {
    GameObject& bullet = runtime.activeScene()->createObject("Bullet");
    bullet.setPosition(Vec3(0, 0.5f, 1));
    auto& body = bullet.addComponent<Rigidbody>();
    body.velocity = Vec3(0, 0, 10);
    auto& sphere = bullet.addComponent<SphereCollider>();
    sphere.setRadius(0.1f);
    auto& bulletLog = bullet.addComponent<ContactLog>();
    box("Enemies2", Vec3(0, 0.5f, 6), false);
    runner->setPosition(Vec3(-1, 0, 0));

    runFor(0.2, 0.02);  // ten fixed steps
    EXPECT_NEAR(bullet.position().z, 3, 1e-4f);
    runFor(0.3, 0.02);
    EXPECT_EQ(bulletLog.contacts, (Contacts{"collision Enemies2"}));
    EXPECT_TRUE(runnerLog->contacts.empty()) << "two bodies a lane apart";

    // A kinematic body is not moved by the world.
    runner->getComponent<Rigidbody>()->velocity = Vec3(0, 0, 10);
    runFor(0.2, 0.02);
    EXPECT_EQ(runner->position(), Vec3(-1, 0, 0));
}

// Two bodies meet among colliders strewn far along the track: whichever of them moves, the pair is
// found once and both hear it, and none of the far colliders is touched.
TEST_F(PhysicsTest, TwoBodiesMeetAmongFarColliders) {
    const bool runnerMoves[] = {true, false};
    for (bool moves : runnerMoves) {
        SCOPED_TRACE(moves ? "the runner walks into the other body" : "the other body flies into the runner");
        SetUp();
        for (int k = 0; k < 12; ++k)
            box(k % 2 ? "points" : "Stlp", Vec3(float(k % 3) - 1, 0, 30.0f + 2 * float(k)), k % 2 == 1);
        ContactLog* ramLog = nullptr;
        GameObject& ram = box("Ram", Vec3(0, 0, 3), false, &ramLog);
        ram.addComponent<Rigidbody>().velocity = moves ? Vec3(0) : Vec3(0, 0, -10);
        runner->setPosition(Vec3(0, 0, 0));
        for (int step = 0; step < 20; ++step) {
            if (moves)
                runner->setPosition(runner->position() + Vec3(0, 0, 0.2f));
            frames(2, 0.01);
        }
        EXPECT_EQ(runnerLog->contacts, (Contacts{"collision Ram"}));
        EXPECT_EQ(ramLog->contacts, (Contacts{"collision Player"}));
    }
}

// A wall along the track starts far behind the runner, behind many short colliders, and still meets
// it where it ends.
TEST_F(PhysicsTest, ALongColliderStartingFarBehindStillMeetsTheRunner) {
    GameObject& wall = box("Stlp", Vec3(1, 0, 30), false);
    colliderOf(wall).setSize(Vec3(0.6f, 1, 40));
    for (int k = 0; k < 12; ++k)
        box("points", Vec3(-1, 0, 12.0f + 3 * float(k)), true);
    moveTo(Vec3(0, 0, 45));
    EXPECT_TRUE(runnerLog->contacts.empty());
    moveTo(Vec3(0.8f, 0, 45));
    EXPECT_EQ(runnerLog->contacts, (Contacts{"collision Stlp"}));
}

TEST_F(PhysicsTest, ColliderOnAChildReportsToTheBodysObjectToo) {
    GameObject& shield = runtime.activeScene()->createObject("Blana", runner);
    shield.addComponent<SphereCollider>().setRadius(1);
    auto& shieldLog = shield.addComponent<ContactLog>();
    box("Bomba", Vec3(0, 0, 5.9f), true);  // reached by the shield, not by the runner's own box
    moveTo(Vec3(0, 0, 5));
    EXPECT_EQ(shieldLog.contacts, (Contacts{"trigger Bomba"}));
    EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger Bomba"}));
}

TEST_F(PhysicsTest, CallbacksMayRearrangeTheWorldWhileContactsAreTold) {
    // Two pickups entered in the same step. The first one's handler does what taking a pickup does:
    // switches its collider off, shrinks it, parents it to the runner, makes an effect and queues
    // its destruction; it also switches off the second pickup, which then causes no contact.
    ContactLog* firstLog = nullptr;
    ContactLog* secondLog = nullptr;
    GameObject& first = box("points", Vec3(0, 0, 5), true, &firstLog);
    GameObject& second = box("EnergiaO2", Vec3(0, 0.2f, 5), true, &secondLog);
    const Prefab effect{"Effect",
                        [](GameObject& root) { root.addComponent<BoxCollider>().isTrigger = true; }};
    runnerLog->onTrigger = [&](Collider& other) {
        GameObject& g = other.gameObject();
        other.setEnabled(false);
        g.setLocalScale(Vec3(0));
        g.setParent(runner, true);
        runtime.instantiate(effect, runner->position(), identityRotation(), runner);
        colliderOf(second).setEnabled(false);
        runtime.destroy(g);
    };
    Contacts firstHeard;  // the pickup is gone after the frame, so what it heard is kept here
    firstLog->onTrigger = [&](Collider& other) { firstHeard.push_back(other.gameObject().tag()); };
    Ref<GameObject> firstRef = first.ref();
    moveTo(Vec3(0, 0, 5));
    EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger points"}));
    EXPECT_EQ(firstHeard, (Contacts{"Player"})) << "both sides of a contact are told";
    EXPECT_TRUE(secondLog->contacts.empty());
    EXPECT_FALSE(firstRef);
    // The destroyed collider left the world with its pair; further steps touch nothing stale.
    frames(10, 0.01);
    EXPECT_EQ(runtime.physics().touchingCount(), 0u);
    EXPECT_EQ(runnerLog->contacts.size(), 1u);
}

// A collider that stands far from every body is left alone step after step; whatever brings it next
// to the runner must still be seen in the next step.
TEST_F(PhysicsTest, FarColliderBroughtNearIsTouched) {
    struct Case {
        std::string name;
        std::function<void(GameObject& pickup, GameObject& holder, GameObject& top)> change;
    };
    const Case cases[] = {
        {"it moves", [](GameObject& p, GameObject&, GameObject&) { p.setLocalPosition(Vec3(0, 0, 0.5f)); }},
        {"its parent moves",
         [](GameObject&, GameObject& h, GameObject&) { h.setLocalPosition(Vec3(0, 0, -49.5f)); }},
        {"its parent's parent moves",
         [](GameObject&, GameObject&, GameObject& t) { t.setPosition(Vec3(1, 0, -49.5f)); }},
        {"its parent shrinks",
         [](GameObject&, GameObject& h, GameObject&) { h.setLocalScale(Vec3(0.005f)); }},
        {"its centre moves",
         [](GameObject& p, GameObject&, GameObject&) {
             p.getComponent<BoxCollider>()->setCenter(Vec3(0, 0, -49.5f));
         }},
        {"its box grows", [](GameObject& p, GameObject&,
                             GameObject&) { p.getComponent<BoxCollider>()->setSize(Vec3(0.6f, 0.6f, 100)); }},
        {"it moves while switched off",
         [&](GameObject& p, GameObject&, GameObject&) {
             p.getComponent<Collider>()->setEnabled(false);
             frames(2, 0.01);
             p.setLocalPosition(Vec3(0, 0, 0.5f));
             frames(2, 0.01);
             p.getComponent<Collider>()->setEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Scene& scene = *runtime.activeScene();
        GameObject& top = scene.createObject("Top");
        top.setPosition(Vec3(1, 0, 0));
        GameObject& holder = scene.createObject("Holder", &top);
        GameObject& pickup = scene.createObject("points", &holder);
        pickup.setTag("points");
        pickup.setLocalPosition(Vec3(0, 0, 50));
        pickup.addComponent<BoxCollider>().setSize(Vec3(0.6f));
        pickup.getComponent<Collider>()->isTrigger = true;
        moveTo(Vec3(1, 0, 0));
        moveTo(Vec3(1, 0, 0));
        ASSERT_TRUE(runnerLog->contacts.empty());
        c.change(pickup, holder, top);
        frames(2, 0.01);
        EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger points"}));
    }
}

TEST_F(PhysicsTest, DisabledBehaviourHearsNothing) {
    ContactLog* pickupLog = nullptr;
    box("points", Vec3(0, 0, 5), true, &pickupLog);
    runnerLog->setEnabled(false);
    moveTo(Vec3(0, 0, 5));
    EXPECT_TRUE(runnerLog->contacts.empty());
    EXPECT_EQ(pickupLog->contacts, (Contacts{"trigger Player"}));
}

// The world keeps each collider's bounds between steps; every kind of change to the collider, its
// object or a parent must still show in the next step. Each case starts 0.02 short of touching.
TEST_F(PhysicsTest, KeptBoundsFollowEveryChange) {
    struct Case {
        std::string name;
        bool sphere;
        std::function<void(GameObject& pickup, GameObject& holder, GameObject& other)> change;
    };
    const Quat eighth = glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0));
    const Case cases[] = {
        {"its box grows", false,
         [](GameObject& p, GameObject&, GameObject&) { p.getComponent<BoxCollider>()->setSize(Vec3(0.7f)); }},
        {"its sphere grows", true,
         [](GameObject& p, GameObject&, GameObject&) { p.getComponent<SphereCollider>()->setRadius(0.35f); }},
        {"its centre moves", false,
         [](GameObject& p, GameObject&, GameObject&) {
             p.getComponent<BoxCollider>()->setCenter(Vec3(0, 0, -0.1f));
         }},
        {"it moves", false,
         [](GameObject& p, GameObject&, GameObject&) { p.setLocalPosition(Vec3(0, 0, -0.1f)); }},
        {"it turns in place", false, [&](GameObject& p, GameObject&, GameObject&) { p.turnInPlace(eighth); }},
        {"it is turned", false, [&](GameObject& p, GameObject&, GameObject&) { p.setLocalRotation(eighth); }},
        {"its parent moves", false,
         [](GameObject&, GameObject& h, GameObject&) { h.setPosition(h.position() - Vec3(0, 0, 0.1f)); }},
        {"its parent grows", false,
         [](GameObject&, GameObject& h, GameObject&) { h.setLocalScale(Vec3(1.2f)); }},
        {"its parent turns", false,
         [&](GameObject&, GameObject& h, GameObject&) { h.setLocalRotation(eighth); }},
        {"it changes parent", false,
         [](GameObject& p, GameObject&, GameObject& o) { p.setParent(&o, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Scene& scene = *runtime.activeScene();
        GameObject& holder = scene.createObject("Holder");
        holder.setPosition(Vec3(1, 0, 0.62f));
        GameObject& other = scene.createObject("Other");
        other.setPosition(Vec3(1, 0, 0.5f));
        GameObject& pickup = scene.createObject("points", &holder);
        pickup.setTag("points");
        if (c.sphere)
            pickup.addComponent<SphereCollider>().setRadius(0.3f);
        else
            pickup.addComponent<BoxCollider>().setSize(Vec3(0.6f));
        pickup.getComponent<Collider>()->isTrigger = true;
        moveTo(Vec3(1, 0, 0));
        moveTo(Vec3(1, 0, 0));
        ASSERT_TRUE(runnerLog->contacts.empty());
        c.change(pickup, holder, other);
        frames(2, 0.01);
        EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger points"}));
    }
}

// A moving box's bounds are found without its matrices while it and its parents only shift; the same
// box turned or scaled, on itself or a parent, must still reach exactly as far as it really does.
// The box is long along its own z and set forward of its pivot; "hit" lies just inside where it
// reaches, "miss" where it would reach were its centre, turn or scale overlooked.
TEST_F(PhysicsTest, AMovingBoxReachesAsItsPlacementSays) {
    const Quat quarter = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    struct Case {
        std::string name;
        Vec3 modelAt;
        Quat rootTurn, modelTurn;
        Vec3 rootScale;
        Vec3 hit, miss;
    };
    const Case cases[] = {
        {"it and its parent only shift", Vec3(1, 0, 0), identityRotation(), identityRotation(), Vec3(1),
         Vec3(4, 0, 11.45f), Vec3(4, 0, 9.35f)},
        {"its parent is turned", Vec3(0), quarter, identityRotation(), Vec3(1), Vec3(4.45f, 0, 10),
         Vec3(3, 0, 10.9f)},
        {"it is turned", Vec3(0), identityRotation(), quarter, Vec3(1), Vec3(4.45f, 0, 10),
         Vec3(3, 0, 10.9f)},
        {"its parent is scaled", Vec3(0), identityRotation(), identityRotation(), Vec3(0.5f),
         Vec3(3, 0, 10.7f), Vec3(3, 0, 11.2f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Scene& scene = *runtime.activeScene();
        GameObject& root = scene.createObject("Root");
        root.setPosition(Vec3(3, 0, 10));
        root.setLocalRotation(c.rootTurn);
        root.setLocalScale(c.rootScale);
        GameObject& model = scene.createObject("Model", &root);
        model.setLocalPosition(c.modelAt);
        model.setLocalRotation(c.modelTurn);
        model.addComponent<Rigidbody>().isKinematic = true;
        auto& body = model.addComponent<BoxCollider>();
        body.setSize(Vec3(0.4f, 0.4f, 2));
        body.setCenter(Vec3(0, 0, 0.5f));
        auto& log = model.addComponent<ContactLog>();
        for (auto [tag, at] : {std::pair{"hit", c.hit}, std::pair{"miss", c.miss}})
            colliderOf(box(tag, at, true)).setSize(Vec3(0.2f));
        frames(2, 0.01);
        EXPECT_EQ(log.contacts, (Contacts{"trigger hit"}));
        // Moved by the gap between the two, it reaches the other one in the next step.
        root.setPosition(root.position() + (c.miss - c.hit));
        frames(2, 0.01);
        EXPECT_EQ(log.contacts, (Contacts{"trigger hit", "trigger miss"}));
    }
}

// Bounds found without the matrices arm nothing that would tell of a later turn, so they are not
// kept: turned in place after a step, the long box reaches sideways in the next.
TEST_F(PhysicsTest, AMovingBoxTurnedAfterAStepIsSeenTurned) {
    GameObject& model = runtime.activeScene()->createObject("Model", runner);
    model.setLocalPosition(Vec3(0, 0, 10));
    model.addComponent<Rigidbody>().isKinematic = true;
    model.addComponent<BoxCollider>().setSize(Vec3(0.4f, 0.4f, 2));
    auto& log = model.addComponent<ContactLog>();
    box("points", Vec3(0.9f, 0, 10), true);
    frames(2, 0.01);
    EXPECT_TRUE(log.contacts.empty());
    model.setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    frames(2, 0.01);
    EXPECT_EQ(log.contacts, (Contacts{"trigger points"}));
}

// Colliders leave and come while the rest stay listed where they were, and their places among the
// colliders move: whatever goes, every pickup ahead is still met once as the mover runs through
// them, and nothing beside its lane.
TEST_F(PhysicsTest, CollidersComingAndGoingLeaveTheRestInReach) {
    struct Track {
        std::vector<GameObject*> behind, ahead;
        GameObject* mover;
    };
    struct Case {
        std::string name;
        std::function<void(Track&)> change;
    };
    const Case cases[] = {
        {"colliders registered before them leave",
         [&](Track& t) {
             runtime.destroy(*t.behind[0]);
             runtime.destroy(*t.behind[2]);
         }},
        {"one leaves in the frame it moved",
         [&](Track& t) {
             t.behind[1]->setPosition(Vec3(0, 0, 40));
             runtime.destroy(*t.behind[1]);
         }},
        {"one ahead is made again, with nothing set",
         [&](Track& t) {
             runtime.destroy(*t.ahead[1]);
             frames(2, 0.01);
             GameObject& again = runtime.activeScene()->createObject("points");
             again.setTag("points");
             again.setPosition(Vec3(0, 0, 10));
             again.addComponent<BoxCollider>().isTrigger = true;
         }},
        {"more than half leave one by one, while others come after them",
         [&](Track& t) {
             for (GameObject* gone : t.behind) {
                 runtime.destroy(*gone);
                 frames(2, 0.01);
             }
             for (int k : {0, 1}) {
                 const float z = t.ahead[k]->position().z;
                 runtime.destroy(*t.ahead[k]);
                 frames(2, 0.01);
                 box("points", Vec3(0, 0, z), true);
                 frames(2, 0.01);
             }
         }},
        {"the first moving collider leaves",
         [&](Track& t) {
             runtime.destroy(*runner);
             GameObject& ram = box("Ram", Vec3(0, 0, 0), false);
             ram.addComponent<Rigidbody>().isKinematic = true;
             t.mover = &ram;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Track t{{}, {}, runner};
        for (float z : {-10.0f, -8.0f})
            t.behind.push_back(&box("gone", Vec3(0, 0, z), true));
        // Beside the lane all the way, so the mover meets it wherever it is along the track.
        t.behind.push_back(&box("gone", Vec3(1, 0, 9), true));
        colliderOf(*t.behind.back()).setSize(Vec3(0.6f, 1, 42));
        for (float z : {5.0f, 10.0f, 15.0f, 20.0f})
            t.ahead.push_back(&box("points", Vec3(0, 0, z), true));
        frames(2, 0.01);
        c.change(t);
        frames(2, 0.01);
        auto* log = t.mover->getComponent<ContactLog>();
        for (float z = 0; z <= 25; z += 0.25f) {
            t.mover->setPosition(Vec3(0, 0, z));
            frames(2, 0.01);
        }
        EXPECT_EQ(log->contacts, Contacts(4, "trigger points"));
    }
}

// A pickup's turns are counted, not made, and its exact bounds are only worked out once a box
// around every turn it could have made about the vertical meets the runner. Each pickup reaches the
// runner only as it really stands: turned, scaled, tipped (itself or through a parent) or set off its
// pivot, which that box must still hold.
TEST_F(PhysicsTest, APickupReachesAsFarAsItsRealTurnSays) {
    const Quat tipped = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
    struct Case {
        std::string name;
        std::function<void(GameObject& pickup, BoxCollider& box, GameObject& holder)> set;
        float runnerX;
    };
    const Case cases[] = {
        {"turned an eighth about the vertical, in counted turns",
         [](GameObject& p, BoxCollider&, GameObject&) {
             for (int k = 0; k < 9; ++k)
                 p.turnInPlace(glm::angleAxis(glm::radians(5.0f), Vec3(0, 1, 0)));
         },
         0.72f},
        {"scaled wide", [](GameObject& p, BoxCollider&, GameObject&) { p.setLocalScale(Vec3(3, 1, 1)); },
         1.15f},
        {"tipped over in counted turns",
         [&](GameObject& p, BoxCollider& b, GameObject&) {
             b.setSize(Vec3(0.2f, 2, 0.2f));
             p.turnInPlace(tipped);
         },
         1.25f},
        {"under a tipped parent",
         [&](GameObject&, BoxCollider& b, GameObject& h) {
             b.setSize(Vec3(0.2f, 2, 0.2f));
             h.setLocalRotation(tipped);
         },
         1.25f},
        {"under a scaled parent", [](GameObject&, BoxCollider&, GameObject& h) { h.setLocalScale(Vec3(3)); },
         1.15f},
        {"set off its pivot", [](GameObject&, BoxCollider& b, GameObject&) { b.setCenter(Vec3(0.6f, 0, 0)); },
         1.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Scene& scene = *runtime.activeScene();
        GameObject& holder = scene.createObject("Holder");
        holder.setPosition(Vec3(0, 0, 5));
        GameObject& pickup = scene.createObject("points", &holder);
        pickup.setTag("points");
        auto& box = pickup.addComponent<BoxCollider>();
        box.setSize(Vec3(0.6f));
        box.isTrigger = true;
        moveTo(Vec3(c.runnerX, 0, 0));
        c.set(pickup, box, holder);
        moveTo(Vec3(c.runnerX, 0, 5));
        EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger points"}));
    }
}

// Which colliders belong to a body is kept between steps and followed as colliders come and objects
// change parents: a shield over a bomb is part of the runner's body exactly while it hangs under it.
TEST_F(PhysicsTest, ACollidersBodyFollowsItsParents) {
    struct Case {
        std::string name;
        std::function<void(Scene&)> change;
        Contacts heard;
    };
    const auto shieldOn = [](GameObject& o) { o.addComponent<SphereCollider>().setRadius(1); };
    const Case cases[] = {
        {"made on a child of the runner",
         [&](Scene& s) {
             GameObject& shield = s.createObject("Blana", runner);
             shield.setLocalPosition(Vec3(0, 0, 20));
             shieldOn(shield);
         },
         {"trigger Bomba"}},
        {"its parent hung on the runner",
         [&](Scene& s) {
             GameObject& holder = s.createObject("Holder");
             holder.setPosition(Vec3(0, 0, 20));
             shieldOn(s.createObject("Blana", &holder));
             frames(2, 0.01);
             holder.setParent(runner, true);
         },
         {"trigger Bomba"}},
        {"taken off the runner",
         [&](Scene& s) {
             GameObject& shield = s.createObject("Blana", runner);
             shield.setLocalPosition(Vec3(0, 0, 20));
             shieldOn(shield);
             frames(2, 0.01);
             shield.setParent(nullptr, true);
             // The bomb off and on again: a new touch, were the shield still the runner's.
             Collider& bomb = *s.find("Bomba")->getComponent<Collider>();
             bomb.setEnabled(false);
             frames(2, 0.01);
             bomb.setEnabled(true);
         },
         {"trigger Bomba"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        box("Bomba", Vec3(0, 0, 20.5f), true);
        moveTo(Vec3(0, 0, 0));
        c.change(*runtime.activeScene());
        frames(2, 0.01);
        EXPECT_EQ(runnerLog->contacts, c.heard);
    }
}

TEST_F(PhysicsTest, ColliderHungOnABodyLaterMovesWithIt) {
    // A loose collider overlapping a bomb touches nothing (neither has a body); hung on the runner it
    // is part of the runner's body from the next step on.
    GameObject& shield = runtime.activeScene()->createObject("Blana");
    shield.setPosition(Vec3(0, 0, 20));
    shield.addComponent<SphereCollider>().setRadius(1);
    box("Bomba", Vec3(0, 0, 20.5f), true);
    moveTo(Vec3(0, 0, 0));
    moveTo(Vec3(0, 0, 0));
    EXPECT_TRUE(runnerLog->contacts.empty());
    shield.setParent(runner, true);
    frames(2, 0.01);
    EXPECT_EQ(runnerLog->contacts, (Contacts{"trigger Bomba"}));
}

// What hangs below a body that moves every step is followed as it changes between the steps: a
// shield hung on, switched on or hung again under one of its parts reaches ahead of the runner from
// the next step on, and one taken off no longer does.
TEST_F(PhysicsTest, WhatHangsBelowAMovingBodyIsFollowedAsItChanges) {
    const auto hang = [](GameObject& shield, GameObject* on) {
        shield.setParent(on, false);
        shield.setLocalPosition(Vec3(0));
    };
    struct Case {
        std::string name;
        std::function<void(GameObject& shield, GameObject& part)> change;
        bool shielded;  // the bomb is met as far off as the shield reaches
    };
    const Case cases[] = {
        {"a shield is hung on it", [&](GameObject& s, GameObject&) { hang(s, runner); }, true},
        {"its shield is switched on",
         [&](GameObject& s, GameObject&) {
             hang(s, runner);
             s.getComponent<Collider>()->setEnabled(false);
             frames(2, 0.01);
             s.getComponent<Collider>()->setEnabled(true);
         },
         true},
        {"a shield is hung on one of its parts", [&](GameObject& s, GameObject& p) { hang(s, &p); }, true},
        {"its shield is taken off",
         [&](GameObject& s, GameObject&) {
             hang(s, runner);
             frames(2, 0.01);
             hang(s, nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Scene& scene = *runtime.activeScene();
        GameObject& part = scene.createObject("Part", runner);
        GameObject& shield = scene.createObject("Blana");
        shield.setPosition(Vec3(0, 0, -30));
        shield.addComponent<SphereCollider>().setRadius(1);
        box("Bomba", Vec3(0, 0, 6), true);
        float z = 0;
        for (; z < 2; z += 0.25f)
            moveTo(Vec3(0, 0, z));
        c.change(shield, part);
        for (; z < 6 && runnerLog->contacts.empty(); z += 0.25f)
            moveTo(Vec3(0, 0, z));
        ASSERT_EQ(runnerLog->contacts, (Contacts{"trigger Bomba"}));
        // The bomb's near side is at 5.7: the shield reaches 1 ahead of the runner, its box 0.3.
        EXPECT_FLOAT_EQ(z - 0.25f, c.shielded ? 4.75f : 5.5f);
    }
}

}  // namespace
