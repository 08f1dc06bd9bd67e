// Tweens driven by whole frames: values and rectangles delivered to their behaviour with the end value
// last, several side by side, stopAll of one behaviour leaving the others alone, owners that go away,
// callbacks that start and stop tweens, move tweens (fly-off and the ping-pong needle) and the follow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/SceneFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using enginetest::SceneFixture;

namespace {

// Keeps every value its tweens deliver.
class Receiver : public Behaviour {
public:
    std::vector<float> values;
    std::vector<float> others;
    std::vector<Rect> rects;

    void slideValue(float from, float to, float seconds, Ease curve) {
        tweens().value(*this, from, to, seconds, curve, [this](float v) { values.push_back(v); });
    }
    void slideOther(float from, float to, float seconds) {
        tweens().value(*this, from, to, seconds, Ease::Linear, [this](float v) { others.push_back(v); });
    }
    void slideRect(Rect from, Rect to, float seconds, Ease curve) {
        tweens().rect(*this, from, to, seconds, curve, [this](const Rect& r) { rects.push_back(r); });
    }
};

class TweensTest : public SceneFixture {
protected:
    Receiver* a = nullptr;
    Receiver* b = nullptr;
    GameObject* mover = nullptr;

    void SetUp() override {
        load([&](Scene& s) {
            a = &s.createObject("A").addComponent<Receiver>();
            b = &s.createObject("B").addComponent<Receiver>();
            mover = &s.createObject("Mover");
        });
        frames(1);
    }
};

TEST_F(TweensTest, LastCallDeliversExactlyTheEndValue) {
    // -1000 + (90.3 - -1000) is not 90.3 in single precision; the end must be exact anyway.
    a->slideValue(-1000, 90.3f, 1, Ease::EaseInOutBack);
    a->slideValue(0.1f, 0.7f, 0, Ease::Linear);  // no duration: the end value at the next frame
    runFor(1.5);
    ASSERT_GE(a->values.size(), 60u);
    EXPECT_EQ(a->values.back(), 90.3f);
    EXPECT_EQ(std::count(a->values.begin(), a->values.end(), 0.7f), 1);
    EXPECT_EQ(runtime.tweens().countFor(*a), 0u);
    // The slide passes its end by about a tenth of the way before it settles.
    EXPECT_NEAR(*std::max_element(a->values.begin(), a->values.end()), 90.3f + 109, 2);
}

TEST_F(TweensTest, RectangleSlideMovesEveryFieldOnItsOwn) {
    const Rect from{-1000, 110, 400, 128};
    const Rect to{95, 165, 0, 64};
    a->slideRect(from, to, 1, Ease::EaseInOutBack);
    runFor(0.5);
    const Rect mid = a->rects.back();
    // Back in-out is halfway at half time.
    EXPECT_NEAR(mid.x, (from.x + to.x) / 2, 25);
    EXPECT_NEAR(mid.width, 200, 10);
    runFor(0.6);
    EXPECT_EQ(a->rects.back(), to);
}

TEST_F(TweensTest, GameTimeDrivesTweens) {
    runtime.time().setTimeScale(0.001f);
    a->slideValue(0, 1, 1, Ease::Linear);
    runFor(10);
    ASSERT_FALSE(a->values.empty());
    EXPECT_NEAR(a->values.back(), 0.01f, 0.001f);
    runtime.time().setTimeScale(1);
    runFor(1);
    EXPECT_EQ(a->values.back(), 1);
}

TEST_F(TweensTest, SideBySideAndStopAllStopsOnlyItsOwner) {
    a->slideValue(0, 10, 1, Ease::Linear);
    a->slideOther(0, 5, 1);
    b->slideValue(0, 10, 1, Ease::Linear);
    runFor(0.5);
    const size_t aValues = a->values.size();
    EXPECT_GT(aValues, 0u);
    EXPECT_EQ(a->others.size(), aValues);
    EXPECT_EQ(runtime.tweens().countFor(*a), 2u);

    runtime.tweens().stopAll(*a);
    runtime.tweens().stopAll(*mover);  // no move tweens: nothing to stop
    EXPECT_EQ(runtime.tweens().countFor(*a), 0u);
    runFor(1);
    // a's values stay where they stood; b ran on to its end.
    EXPECT_EQ(a->values.size(), aValues);
    EXPECT_EQ(a->others.size(), aValues);
    EXPECT_LT(a->values.back(), 10);
    EXPECT_EQ(b->values.back(), 10);
}

TEST_F(TweensTest, OwnerDestroyedDropsItsTweensWithoutACall) {
    Ref<GameObject> owner = a->gameObject().ref();
    a->slideValue(0, 10, 1, Ease::Linear);
    runtime.tweens().move(*mover, Vec3(5, 0, 0), {});
    runtime.destroy(a->gameObject());
    runtime.destroy(*mover);
    frames(1);  // the destruction comes after this frame's tweens
    ASSERT_FALSE(owner);
    frames(5);  // a call now would reach a destroyed behaviour
    EXPECT_EQ(runtime.tweens().activeCount(), 0u);
}

TEST_F(TweensTest, CallbacksMayStartAndStopTweens) {
    // Each callback stops every tween of its behaviour and starts a fresh one: the pattern of the
    // energy gauge, which restarts its tween at every change.
    struct Restarter : Behaviour {
        int calls = 0;
        float last = 0;
        void go(float from) {
            tweens().value(*this, from, from + 1, 0.1f, Ease::Linear, [this](float v) {
                ++calls;
                last = v;
                tweens().stopAll(*this);
                if (calls < 20)
                    go(v);
            });
        }
    };
    auto& r = a->gameObject().addComponent<Restarter>();
    r.go(0);
    b->slideValue(0, 1, 0.5f, Ease::Linear);  // a neighbour in the same list keeps its pace
    frames(40);
    EXPECT_EQ(r.calls, 20);  // one call a frame: the fresh tween waits for the next frame
    EXPECT_GT(r.last, 0);
    EXPECT_EQ(runtime.tweens().countFor(r), 0u);
    EXPECT_EQ(b->values.back(), 1);
}

TEST_F(TweensTest, LocalMoveFliesOffBesideItsMovingParent) {
    // The fly-off: a pickup parented to the runner flies in local space while the runner runs on.
    GameObject& runner = runtime.activeScene()->createObject("Runner");
    GameObject& pickup = runtime.activeScene()->createObject("Pickup");
    pickup.setPosition(Vec3(0, 1, 5));
    pickup.setParent(&runner, true);
    MoveOptions fly;
    fly.duration = 2;
    fly.ease = Ease::EaseInOutSine;
    fly.local = true;
    const Vec3 target(-50, 3, 5 + 20);
    runtime.tweens().move(pickup, target, fly);
    for (int i = 0; i < 60; ++i) {
        runner.translate(Vec3(0, 0, 0.1f));
        runtime.frame(1.0 / 60);
    }
    // Half time: halfway in local space, whatever the parent did.
    EXPECT_NEAR(pickup.localPosition().x, -25, 1.5f);
    EXPECT_NEAR(pickup.position().z - runner.position().z, 15, 0.8f);
    runFor(1.1);
    EXPECT_EQ(pickup.localPosition(), target);
    EXPECT_EQ(runtime.tweens().countFor(pickup), 0u);
}

TEST_F(TweensTest, MovesStartedApartLandOnTheCurvesOwnNumbers) {
    // Moves started a frame or more apart pass through the same progress values when the frame time
    // holds, and the costly curves' factors are kept for those: every position must still be the
    // curve's own, to the bit, whether a frame time repeats or not.
    struct Flying {
        GameObject* object;
        Ease curve;
        Vec3 from, to;
        int startFrame;
        float elapsed = 0;
    };
    constexpr float kSeconds = 1.7f;  // its reciprocal is not exact: p must be a quotient
    std::vector<Flying> flying;
    const Ease curves[] = {Ease::EaseInOutSine, Ease::EaseOutExpo, Ease::EaseInOutBack, Ease::EaseInBack};
    for (int i = 0; i < 8; ++i) {
        GameObject& o = runtime.activeScene()->createObject("Pickup");
        const Vec3 from(0.3f * float(i), 1, 5 + float(i));
        o.setLocalPosition(from);
        flying.push_back({&o, curves[i % 4], from, Vec3(-50, 3.7f, 25.1f + float(i)), i < 4 ? 0 : 3 * i});
    }
    const double frameTimes[] = {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 45, 1.0 / 60, 0.0213};
    for (int frame = 0; frame < 140; ++frame) {
        for (Flying& f : flying)
            if (f.startFrame == frame) {
                MoveOptions fly;
                fly.duration = kSeconds;
                fly.ease = f.curve;
                fly.local = true;
                runtime.tweens().move(*f.object, f.to, fly);
            }
        runtime.frame(frameTimes[frame % std::size(frameTimes)]);
        for (Flying& f : flying) {
            if (frame < f.startFrame)
                continue;
            f.elapsed += runtime.time().deltaTime();
            if (f.elapsed >= kSeconds)
                continue;
            const Vec3 expected = ease(f.curve, f.from, f.to, f.elapsed / kSeconds);
            const Vec3 at = f.object->localPosition();
            ASSERT_EQ(std::memcmp(&at, &expected, sizeof at), 0)
                << "curve " << int(f.curve) << " started at frame " << f.startFrame << ", frame " << frame;
        }
    }
}

TEST_F(TweensTest, PingPongNeedleWaitsThenRunsEachLegBack) {
    // The needle: up to y = 8 in 0.3 s after 0.5 s, wait 0.5 s, back down in 0.3 s, and so on.
    mover->setPosition(Vec3(2, 1, 30));
    MoveOptions needle;
    needle.duration = 0.3f;
    needle.delay = 0.5f;
    needle.ease = Ease::EaseOutExpo;
    needle.loop = TweenLoop::PingPong;
    runtime.tweens().move(*mover, Vec3(2, 8, 30), needle);

    struct Sample {
        double at;
        float y;
        float within = 0.02f;
    };
    // Sampled mid-phase so the frame grid does not matter, but for one point late in the way down
    // (1.3 s to 1.6 s): the leg runs the way up backwards, so it is still high there (the way up is
    // at 7.98 after 0.25 s, and only 5.8 after 0.05 s).
    const Sample samples[] = {{0.25, 1}, {0.45, 1}, {0.9, 8}, {1.25, 8}, {1.55, 5.8f, 0.6f},
                              {1.65, 1}, {2.05, 1}, {2.5, 8}, {3.3, 1}};
    const double t0 = runtime.time().time();
    for (const Sample& s : samples) {
        while (runtime.time().time() - t0 < s.at)
            runtime.frame(1.0 / 100);
        EXPECT_NEAR(mover->position().y, s.y, s.within) << "at " << s.at;
        EXPECT_EQ(mover->position().x, 2);
        EXPECT_EQ(mover->position().z, 30);
    }
    // The way up is fast at first: most of the rise in the first third of the leg.
    MoveOptions once = needle;
    once.loop = TweenLoop::None;
    once.delay = 0;
    GameObject& other = runtime.activeScene()->createObject("Other");
    other.setPosition(Vec3(0, 1, 0));
    runtime.tweens().move(other, Vec3(0, 8, 0), once);
    runtime.frame(0.1);
    EXPECT_GT(other.position().y, 1 + 7 * 0.85f);

    runtime.tweens().stopAll(*mover);
    const float y = mover->position().y;
    runFor(1);
    EXPECT_EQ(mover->position().y, y);
}

TEST_F(TweensTest, FollowEasesTowardThePointWhileFacingTheTarget) {
    GameObject& camera = *mover;
    camera.setPosition(Vec3(0, 3, -6));
    const Vec3 marker(4, 6, -12);
    const Vec3 player(0, 0, 10);
    float firstStep = 0;
    // Once per fixed step, as the death and finish cameras do.
    for (int i = 0; i < 250; ++i) {  // 5 s
        const Vec3 before = camera.position();
        Tweens::follow(camera, marker, 5, player, 5, 0.02f);
        if (i == 0)
            firstStep = glm::length(camera.position() - before);
    }
    const float start = glm::length(marker - Vec3(0, 3, -6));
    EXPECT_LT(firstStep, 0.05f * start) << "eases in rather than jumping";
    EXPECT_LT(glm::length(camera.position() - marker), 0.05f * start);
    const Vec3 toPlayer = glm::normalize(player - camera.position());
    EXPECT_GT(glm::dot(camera.forward(), toPlayer), 0.99f);
    EXPECT_GT(camera.up().y, 0.9f) << "stays upright";
}

}  // namespace

namespace {

// A move eases its three coordinates at once; each must come out as the one-coordinate curve gives
// it, to the last bit, or a replay of a run with moves would drift from the run itself.
TEST(EasingTest, ThreeCoordinatesAtOnceGiveTheNumbersOfOneAtATime) {
    const engine::Vec3 from(-1.3f, 0.67f, 41.9f), to(-50, 2.5f, 63.37f);
    for (engine::Ease curve : {engine::Ease::Linear, engine::Ease::EaseInOutBack, engine::Ease::EaseInBack,
                               engine::Ease::EaseInOutSine, engine::Ease::EaseOutExpo}) {
        for (int i = 0; i <= 200; ++i) {
            const float p = float(i) / 200.0f * 1.1f - 0.05f;
            const engine::Vec3 v = engine::ease(curve, from, to, p);
            for (int axis = 0; axis < 3; ++axis) {
                const float one = engine::ease(curve, from[axis], to[axis], p);
                EXPECT_EQ(std::memcmp(&v[axis], &one, sizeof one), 0)
                    << "curve " << int(curve) << ", p " << p << ", axis " << axis;
            }
        }
    }
}

}  // namespace
