// The small self-contained behaviours: spinning, the bobbing needle, the delayed animation and the
// self-destroying effect.

#include <cmath>

#include "engine/core/Renderables.h"
#include "game/objects/AnimatorDelay.h"
#include "game/objects/Disable.h"
#include "game/objects/Ihla.h"
#include "game/objects/Rotate.h"
#include "game/objects/csGold.h"
#include "tests/game/hud_fixture.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace hudtest;

// Same rotation (q and -q are one rotation).
::testing::AssertionResult sameRotation(engine::Quat a, engine::Quat b) {
    // A threshold of 0.9999 lets the two rotations differ by about 1.6 degrees (twice the
    // arccosine of 0.9999), which absorbs the rounding of many small turns.
    const float d = std::abs(glm::dot(a, b));
    if (d > 0.9999f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

// One direction and the turn it must have produced after a second, given as a delta in the
// object's own axes and not as a final rotation.
struct RotateCase {
    engine::Vec3 smer;
    engine::Quat afterOneSecond;
};

void PrintTo(const RotateCase& c, std::ostream* os) {
    *os << "smer " << c.smer.x << " " << c.smer.y << " " << c.smer.z;
}

class RotateSpin : public GameFixture, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateSpin, TurnsTwoHundredDegreesPerSecondOfPhysicsTimeAboutItsOwnAxes) {
    engine::GameObject* o = nullptr;
    load([&](engine::Scene& s) {
        o = &s.createObject("spinner");
        // A yaw of 90 degrees makes the order of multiplication matter for the x case: turning
        // about the world's x axis would end in a different rotation. The y case cannot show this,
        // as both turns share one axis.
        o->setLocalEulerAngles({0, 90, 0});  // its own x axis is not the world's
        o->addComponent<game::Rotate>().smer = GetParam().smer;
    });
    const engine::Quat start = o->localRotation();
    // A step is 0.02 s, so 50 steps make one second. The 200 degrees reached by then also show the
    // sign, because 200 and -200 are 40 degrees apart as rotations.
    steps(50);
    // The delta stands on the right of the start rotation, which applies it about the object's
    // local axes.
    EXPECT_TRUE(sameRotation(o->localRotation(), start * GetParam().afterOneSecond));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, RotateSpin,
    ::testing::Values(RotateCase{{0, 0, 0}, engine::identityRotation()},
                      RotateCase{{1, 0, 0}, glm::angleAxis(200 * engine::kDegToRad, engine::Vec3(1, 0, 0))},
                      RotateCase{{0, -1, 0},
                                 glm::angleAxis(-200 * engine::kDegToRad, engine::Vec3(0, 1, 0))}),
    testsupport::NameFromPrint());

TEST_F(GameFixture, GoldSpinsFiveRadiansASecondAboutTheWorldsVerticalThroughItsPivot) {
    engine::GameObject* o = nullptr;
    load([&](engine::Scene& s) {
        o = &s.createObject("gold");
        o->setPosition({2, 1, 5});
        // The tilt separates the world's vertical from the object's own y axis, so a spin about
        // the wrong one fails below.
        o->setEulerAngles({30, 0, 0});
        o->addComponent<game::csGold>();
    });
    const engine::Quat start = o->rotation();
    steps(50);
    // Here the delta stands on the left, which turns about the world's axis, unlike the local spin
    // of Rotate.
    EXPECT_TRUE(sameRotation(o->rotation(), glm::angleAxis(5.0f, engine::Vec3(0, 1, 0)) * start));
    EXPECT_NEAR(glm::distance(o->position(), engine::Vec3(2, 1, 5)), 0, 1e-4);
}

TEST_F(GameFixture, NeedlePausesShootsUpToEightPausesAndDropsBackForever) {
    engine::GameObject* o = nullptr;
    load([&](engine::Scene& s) {
        o = &s.createObject("needle");
        o->setPosition({1, 2, 7});
        o->addComponent<game::Ihla>();
    });
    struct Sample {
        double at;
        float y;
    };
    // Each leg: 0.5 s still, then 0.3 s of exponential ease-out.
    for (const Sample& s : {Sample{0.44, 2}, Sample{0.84, 8}, Sample{1.24, 8}, Sample{1.64, 2},
                            Sample{2.04, 2}, Sample{2.44, 8}}) {
        // The small margin keeps a clock that sums to a hair under the sample time from costing an
        // extra step.
        while (runtime.time().time() < s.at - 1e-9)
            steps(1);
        EXPECT_NEAR(o->position().y, s.y, 0.05) << "at " << s.at << " s";
        EXPECT_FLOAT_EQ(o->position().x, 1);
        EXPECT_FLOAT_EQ(o->position().z, 7);
    }
}

class DelayedAnimation : public GameFixture {
protected:
    engine::Animator* animator = nullptr;
    game::AnimatorDelay* delay = nullptr;
    // Must run first in each test, as both pointers are null until the scene is loaded. The
    // scene's object holds the components; the fixture only points at them.
    void start(float seconds) {
        load([&](engine::Scene& s) {
            engine::GameObject& o = s.createObject("walker");
            animator = &o.addComponent<engine::Animator>();
            delay = &o.addComponent<game::AnimatorDelay>();
            delay->delay = seconds;
        });
    }
};

TEST_F(DelayedAnimation, HoldsTheAnimationStillForItsDelayThenReleasesItOnce) {
    start(0.5f);
    steps(1);
    EXPECT_EQ(animator->speed, 0);
    steps(22);  // 0.46 s
    EXPECT_EQ(animator->speed, 0);
    // 27 steps in all, or 0.54 s, which brings the clock past the 0.5 s delay.
    steps(4);
    EXPECT_EQ(animator->speed, 1);
    EXPECT_FALSE(delay->enabled());
    const float waited = delay->waited();
    animator->speed = 0.5f;  // someone else's later change is left alone
    steps(10);
    EXPECT_EQ(delay->waited(), waited);
    EXPECT_EQ(animator->speed, 0.5f);
}

TEST_F(DelayedAnimation, NoDelayReleasesOnTheFirstFrameThatTakesTime) {
    start(0);
    // A frame of zero length must not count as the wait being over, even when the delay is 0.
    runtime.frame(0);
    EXPECT_EQ(animator->speed, 0);
    runtime.frame(kStep);
    EXPECT_EQ(animator->speed, 1);
}

TEST_F(GameFixture, DisabledEffectIsGoneThreeSecondsAfterItStartsWhateverHappensToIt) {
    // A Ref can be asked after the object is destroyed, when it tests false; a plain pointer could
    // not.
    engine::Ref<engine::GameObject> effect;
    load([&](engine::Scene& s) {
        engine::GameObject& o = s.createObject("effect");
        o.addComponent<game::Disable>();
        effect = o.ref();
    });
    steps(50);
    // The countdown has to go on while the object is inactive: 148 steps leave it alive, and 152
    // steps, or 3.04 s, find it destroyed.
    effect->setActive(false);
    steps(98);  // 2.96 s
    EXPECT_TRUE(effect);
    steps(4);
    EXPECT_FALSE(effect);
}

}  // namespace
