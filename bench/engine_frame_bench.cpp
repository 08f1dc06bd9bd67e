// The cost of one Runtime::frame with a level-sized scene: a few hundred objects with per-frame and
// per-step behaviours, static colliders along a track, a handful of moving bodies that keep running
// into them, and some tweens. The argument is the number of static track objects.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Spins a little every frame and every step, as the track's decorations do.
class Spinner : public Behaviour {
public:
    float speed = 1;
    void Update() override { gameObject().rotate(Vec3(0, speed * time().deltaTime(), 0)); }
    void FixedUpdate() override { phase += time().deltaTime(); }
    float phase = 0;
};

// Flies along the track and starts over at its beginning, so it keeps meeting colliders.
class Runner : public Behaviour {
public:
    float length = 100;
    int contacts = 0;
    void FixedUpdate() override {
        GameObject& o = gameObject();
        if (o.position().z > length)
            o.setPosition(Vec3(o.position().x, o.position().y, 0));
    }
    void OnTriggerEnter(Collider&) override { ++contacts; }
    void OnCollisionEnter(const Collision&) override { ++contacts; }
};

// Keeps one value tween going at all times, restarting it from its end.
class Pulser : public Behaviour {
public:
    float value = 0;
    void Start() override { pulse(0, 1); }
    void pulse(float from, float to) {
        tweens().value(*this, from, to, 0.5f, Ease::EaseInOutBack, [this, from, to](float v) {
            value = v;
            if (v == to)
                pulse(to, from);
        });
    }
};

void buildTrack(Scene& scene, int trackObjects) {
    const float length = 100;
    for (int i = 0; i < trackObjects; ++i) {
        GameObject& o = scene.createObject("Track object");
        const int lane = i % 3 - 1;
        o.setPosition(Vec3(float(lane), 0.5f, length * float(i) / float(trackObjects)));
        o.setTag(i % 2 ? "points" : "Enemies");
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(Vec3(0.6f));
        box.isTrigger = i % 2 == 1;
        o.addComponent<Spinner>().speed = float(i % 7);
    }
    // Behaviours without colliders: HUD-like elements and managers.
    for (int i = 0; i < 100; ++i)
        scene.createObject("Element").addComponent<Spinner>();
    for (int i = 0; i < 10; ++i)
        scene.createObject("Pulser").addComponent<Pulser>();
    // Moving bodies: a kinematic runner per lane and a few bullets.
    for (int i = 0; i < 8; ++i) {
        GameObject& o = scene.createObject("Body");
        o.setPosition(Vec3(float(i % 3 - 1), 0.5f, float(i) * 10));
        auto& body = o.addComponent<Rigidbody>();
        body.velocity = Vec3(0, 0, 10 + float(i));
        body.isKinematic = false;
        o.addComponent<SphereCollider>().setRadius(0.2f);
        o.addComponent<Runner>().length = length;
    }
}

void BM_RuntimeFrame(benchmark::State& state) {
    const int trackObjects = int(state.range(0));
    Runtime runtime;
    runtime.addScene("Bench", [&](Scene& s) { buildTrack(s, trackObjects); });
    runtime.loadSceneNow(0);
    // A few move tweens in ping-pong, as the needles run.
    int needles = 0;
    for (const auto& o : runtime.activeScene()->objects()) {
        if (o->name() != "Element" || needles == 5)
            continue;
        MoveOptions opts;
        opts.duration = 0.3f;
        opts.delay = 0.5f;
        opts.ease = Ease::EaseOutExpo;
        opts.loop = TweenLoop::PingPong;
        runtime.tweens().move(*o, o->position() + Vec3(0, 8, 0), opts);
        ++needles;
    }
    for (int i = 0; i < 60; ++i)
        runtime.frame(1.0 / 60);  // settle: starts done, first contacts past

    for (auto _ : state)
        runtime.frame(1.0 / 60);

    state.counters["objects"] = double(runtime.activeScene()->objects().size());
    state.counters["colliders"] = double(runtime.physics().colliderCount());
    state.counters["tweens"] = double(runtime.tweens().activeCount());
}

BENCHMARK(BM_RuntimeFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
