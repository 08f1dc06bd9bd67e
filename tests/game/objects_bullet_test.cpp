// Bullets: what they do to each kind of track object, bounces, and their fixed lifetime.

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/common/GameState.h"
#include "game/objects/Bullet.h"
#include "tests/game/hud_fixture.h"

namespace {

using namespace hudtest;
using game::PlayerMovement;
using game::Score;

// Fires bullets along z at boxes whose tag decides the outcome: destroyed for points, bounced back
// or passed through. The fixture builds a bullet prefab and a kinematic player, and records every
// score difference, while the tests advance the scene in fixed steps of 0.02 s. At 30 units a
// second a bullet covers 0.6 units a step, which ties the distances to the step counts. Score and
// player state last for a whole test, so a loop or a second shot starts from what the previous one
// left.
class Bullets : public GameFixture {
protected:
    engine::GameObject* character = nullptr;
    std::vector<int> pointChanges;
    engine::PrefabRef shot;

    void SetUp() override {
        GameFixture::SetUp();
        shot = engine::makePrefab("shot", [](engine::GameObject& o) {
            o.addComponent<engine::Rigidbody>();
            auto& c = o.addComponent<engine::SphereCollider>();
            c.isTrigger = true;
            c.setRadius(0.1f);
            auto& b = o.addComponent<game::Bullet>();
            // An empty prefab is enough, since the test only looks for an object named "explosion"
            // in the scene.
            b.explosion = engine::makePrefab("explosion", [](engine::GameObject&) {});
        });
        load([&](engine::Scene& s) {
            character = &s.createObject("Character");
            character->setTag("Player");
            character->addComponent<engine::BoxCollider>().setSize({1, 1, 1});
            character->addComponent<engine::Rigidbody>().isKinematic = true;
        });
        // Keeps the differences, not the totals, so that two awards of 6 can be told from a single
        // one of 12.
        state().score.subscribeOnScoreChanged(this, [this](int, int diff) { pointChanges.push_back(diff); });
        steps(1);
    }

    // As the player controller fires: instantiate, then set the velocity before the bullet starts.
    engine::GameObject& fire(float z = 1.0f) {
        engine::GameObject& b = runtime.instantiate(*shot, {0, 0, z}, engine::identityRotation());
        b.getComponent<engine::Rigidbody>()->velocity = {0, 0, 30};
        return b;
    }
    // The tag doubles as the object's name. The box is one unit deep, so its near face lies at z -
    // 0.5.
    engine::GameObject& obstacle(const std::string& tag, float z, bool trigger = false) {
        engine::GameObject& o = runtime.activeScene()->createObject(tag);
        o.setTag(tag);
        o.setPosition({0, 0, z});
        auto& c = o.addComponent<engine::BoxCollider>();
        c.setSize({1, 1, 1});
        c.isTrigger = trigger;
        return o;
    }
    engine::Vec3 velocityOf(engine::GameObject& b) { return b.getComponent<engine::Rigidbody>()->velocity; }
};

TEST_F(Bullets, OrdinaryObstacleIsDestroyedForTwiceThePointsInTwoChanges) {
    state().score.ScoreMultiplerIndex = 1;  // x2
    auto target = obstacle("Enemies", 3).ref();
    auto bullet = fire().ref();
    steps(5);
    // Two awards of 3 points, each doubled by the multiplier: 6 + 6 = 12.
    EXPECT_EQ(pointChanges, (std::vector<int>{6, 6}));
    EXPECT_EQ(state().score.Points, 12);
    EXPECT_FALSE(target);
    EXPECT_FALSE(bullet);
    EXPECT_NE(runtime.activeScene()->find("explosion"), nullptr);
}

TEST_F(Bullets, ArmouredObstacleBouncesTheBulletUntilTheFirstFireRateUpgrade) {
    auto armoured = obstacle("Enemies2", 3).ref();
    engine::GameObject& first = fire();
    steps(5);
    EXPECT_EQ(velocityOf(first), engine::Vec3(0, 0, -30));
    EXPECT_TRUE(armoured);
    EXPECT_EQ(state().score.Points, 0);

    // 0.4 s outlasts a bullet's 0.3 s, so the bounced one is gone before the upgraded shot is
    // fired.
    steps(20);
    state().score.ShootSpeedIndex = 1;
    fire();
    steps(5);
    EXPECT_FALSE(armoured);
    EXPECT_EQ(state().score.Points, 6);
}

TEST_F(Bullets, HardObstacleAlwaysBouncesAndIsNeverDestroyed) {
    state().score.ShootSpeedIndex = 3;
    auto hard = obstacle("Enemies3", 3).ref();
    engine::GameObject& b = fire();
    steps(5);
    EXPECT_EQ(velocityOf(b), engine::Vec3(0, 0, -30));
    steps(30);
    EXPECT_TRUE(hard);
    EXPECT_EQ(state().score.Points, 0);
}

TEST_F(Bullets, BouncedBulletKillsTheCharacterUnlessTheShieldIsUp) {
    // The shielded round has to come first: dead is not reset between rounds, and only the second
    // one sets it.
    for (bool shield : {true, false}) {
        SCOPED_TRACE(shield ? "shield up" : "shield down");
        state().playerMovement.IsBlanaActive = shield;
        auto hard = obstacle("Enemies3", 2.3f).ref();
        // Starts clear of both boxes: the character ends at 0.5 and the obstacle begins at 1.8.
        // Out and back fits into 10 steps, 0.2 s, within the bullet's lifetime.
        fire(1.05f);
        steps(10);
        EXPECT_EQ(state().playerMovement.dead, !shield);
        runtime.destroy(*hard);
        steps(20);
    }
}

TEST_F(Bullets, PickupsBombsAndPillarsLetTheBulletPassUnchanged) {
    const std::vector<std::pair<std::string, bool>> row = {
        {"points", true}, {"EnergiaO2", true}, {"Protect", true}, {"Bomba", true}, {"Stlp", false}};
    std::vector<engine::Ref<engine::GameObject>> placed;
    float z = 2;
    for (const auto& [tag, trigger] : row) {
        placed.push_back(obstacle(tag, z, trigger).ref());
        z += 1.5f;
    }
    engine::GameObject& b = fire();
    auto bullet = b.ref();
    steps(13);  // 0.26 s: past the whole row, still alive
    ASSERT_TRUE(bullet);
    // z has moved one gap past the last box, so this is that box's far face: 9.5 - 1.5 + 0.5 =
    // 8.5. The bullet should be near 1 + 13 * 0.6 = 8.8.
    EXPECT_GT(b.position().z, z - 1.5f + 0.5f);
    EXPECT_EQ(velocityOf(b), engine::Vec3(0, 0, 30));
    for (const auto& o : placed)
        EXPECT_TRUE(o && !o->destroyQueued());
    EXPECT_EQ(state().score.Points, 0);
    EXPECT_EQ(state().score.Energy, 30);
    EXPECT_FALSE(state().playerMovement.dead);
}

TEST_F(Bullets, EveryBulletIsGoneThreeTenthsOfASecondAfterItWasFired) {
    auto plain = fire().ref();
    obstacle("Enemies3", 3);
    auto bounced = fire().ref();
    // 14 steps are 0.28 s, just short of the limit; the four that follow make 0.36 s, just past
    // it.
    steps(14);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(bounced);
    // The lifetime is armed when the bullet starts, before the frame after the shot.
    steps(4);
    EXPECT_FALSE(plain);
    EXPECT_FALSE(bounced);
}

TEST_F(Bullets, OneObstacleIsPaidForOnceEvenWhenTwoBulletsMeetItInOneFrame) {
    auto target = obstacle("Enemies", 3).ref();
    fire(2.0f);
    fire(2.0f);
    // One step carries both bullets from 2.0 to 2.6, over the near face at 2.5, so both contacts
    // fall in the same step.
    steps(1);
    EXPECT_FALSE(target);
    // 3 + 3 for a single kill; paying for each bullet would give 12.
    EXPECT_EQ(state().score.Points, 6);
}

}  // namespace
