// Random scenes of boxes and spheres, some with bodies, hung under one another, moved, turned,
// scaled, spun, switched off, deactivated and destroyed between steps. After every step the
// contacts the physics told must be exactly those a brute-force test of every pair finds beginning:
// the pairs that overlap now and did not at the step before, with at least one body and not two
// parts of one body, told to both objects and to their bodies' objects. The sanitizer build also
// validates every incremental structure every step (TB_VALIDATE).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "fuzz/Oracle.h"

using namespace engine;

namespace {

// The input as a stream of small choices; past its end every choice is 0.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    unsigned next(unsigned count) { return count ? (at_ < size_ ? data_[at_++] : 0u) % count : 0u; }
    // A coordinate on a grid of sixteenths, so edges often meet exactly.
    float coordinate() { return float(int(next(129)) - 64) / 16.0f; }
    Vec3 point() {
        const float x = coordinate();
        const float y = coordinate();
        return {x, y, coordinate()};
    }
    Quat turn() {
        static const Vec3 axes[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}, {0.3f, 1, -0.7f}};
        return glm::angleAxis(glm::radians(15.0f * float(next(24))), glm::normalize(axes[next(5)]));
    }
    Vec3 scale() {
        static const float scales[] = {1, 1, 0.5f, 2, 0, -1, 1.25f};
        const float s = scales[next(7)];
        if (next(4) != 0)
            return Vec3(s);
        return Vec3(s, scales[next(7)], s);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

Quat upright(float seconds) {
    return glm::angleAxis(seconds * 5, Vec3(0, 1, 0));
}
Quat tipped(float seconds) {
    return glm::angleAxis(seconds * 3, glm::normalize(Vec3(1, 1, 0)));
}

// One contact as it was told: who heard it, of which collider, whether as a trigger, and the names
// of the two, taken while both are there (a destroyed object is gone by the time it is compared).
using Heard = std::tuple<const GameObject*, const Collider*, bool, std::string>;

Heard heard(const GameObject& who, const Collider& of, bool trigger) {
    return {&who, &of, trigger,
            "'" + who.name() + "' of '" + of.gameObject().name() + (trigger ? "' (trigger) " : "' ")};
}

struct Journal {
    std::vector<Heard> heard;
};

class Listener : public Behaviour {
public:
    Journal* journal = nullptr;
    void OnTriggerEnter(Collider& other) override {
        journal->heard.push_back(heard(gameObject(), other, true));
    }
    void OnCollisionEnter(const Collision& c) override {
        journal->heard.push_back(heard(gameObject(), *c.collider, false));
    }
};

using Pair = std::pair<const Collider*, const Collider*>;

// What the fuzz target made, held so it can tell what is gone.
struct Stage {
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Collider>> colliders;
    std::set<Pair> before;        // as every pair's test found them at the step before
    std::vector<Heard> expected;  // what the last step should have told
};

bool takesPart(const Collider& c) {
    return c.enabled() && c.gameObject().activeInHierarchy();
}

// Every pair that touches now, found by testing every pair.
std::set<Pair> touchingNow(const PhysicsWorld& world, const Stage& scene) {
    std::set<Pair> now;
    for (size_t i = 0; i < scene.colliders.size(); ++i) {
        const Collider* a = scene.colliders[i].get();
        if (!a || !takesPart(*a))
            continue;
        for (size_t j = i + 1; j < scene.colliders.size(); ++j) {
            const Collider* b = scene.colliders[j].get();
            if (!b || !takesPart(*b))
                continue;
            const Rigidbody* ab = a->attachedRigidbody();
            const Rigidbody* bb = b->attachedRigidbody();
            if ((!ab && !bb) || ab == bb || !world.overlaps(*a, *b))
                continue;
            now.insert(std::minmax(a, b));
        }
    }
    return now;
}

// What a contact that begins tells, to whom.
void expectHeard(const Collider& self, const Collider& other, bool trigger, std::vector<Heard>& out) {
    out.push_back(heard(self.gameObject(), other, trigger));
    if (const Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
        out.push_back(heard(body->gameObject(), other, trigger));
}

// Tests every pair in its Update, the first of the frame: after the step, before the frame's spins
// are counted and its destructions made.
class Judge : public Behaviour {
public:
    Stage* scene = nullptr;
    void Update() override {
        const std::set<Pair> now = touchingNow(runtime().physics(), *scene);
        scene->expected.clear();
        for (const Pair& p : now) {
            if (scene->before.count(p))
                continue;
            const bool trigger = p.first->isTrigger || p.second->isTrigger;
            expectHeard(*p.first, *p.second, trigger, scene->expected);
            expectHeard(*p.second, *p.first, trigger, scene->expected);
        }
        std::sort(scene->expected.begin(), scene->expected.end());
        scene->before = now;
    }
};

std::string describe(const std::vector<Heard>& heard) {
    std::string s;
    for (const Heard& h : heard)
        s += std::get<3>(h);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Choices in(data, size);
    Journal journal;
    Stage scene;
    RuntimeOptions options;
    options.validateEveryStep = true;
    Runtime runtime(options);
    runtime.addScene("Contacts", [&](engine::Scene& s) {
        s.createObject("judge").addComponent<Judge>().scene = &scene;
        const unsigned count = 2 + in.next(9);
        for (unsigned k = 0; k < count; ++k) {
            GameObject* parent = nullptr;
            if (k > 0 && in.next(3) == 0)
                parent = scene.objects[in.next(k)].get();
            GameObject& o = s.createObject("o" + std::to_string(k), parent);
            o.setLocalPosition(in.point());
            o.setLocalRotation(in.next(2) ? identityRotation() : in.turn());
            o.setLocalScale(in.next(3) ? Vec3(1) : in.scale());
            Collider* collider = nullptr;
            if (in.next(2)) {
                auto& box = o.addComponent<BoxCollider>();
                // One choice after another: the order of a call's arguments is the compiler's.
                const float x = 0.25f + float(in.next(8)) / 4;
                const float y = 0.25f + float(in.next(8)) / 4;
                box.setSize(Vec3(x, y, 0.25f + float(in.next(8)) / 4));
                collider = &box;
            } else {
                auto& sphere = o.addComponent<SphereCollider>();
                sphere.setRadius(float(in.next(8)) / 4);
                collider = &sphere;
            }
            if (in.next(4) == 0)
                collider->setCenter(in.point() * 0.25f);
            collider->isTrigger = in.next(3) == 0;
            if (in.next(3) == 0) {
                auto& body = o.addComponent<Rigidbody>();
                body.isKinematic = in.next(2) == 0;
                body.velocity = in.point();
            }
            o.addComponent<Listener>().journal = &journal;
            scene.objects.push_back(o.ref());
            scene.colliders.push_back(o.componentRef<Collider>(*collider));
        }
    });
    runtime.loadSceneNow(0);
    PhysicsWorld& world = runtime.physics();
    const double frame = double(runtime.time().fixedDeltaTime());

    for (int step = 0; step < 48 && in.more(); ++step) {
        // Changes between steps, a few a step.
        for (unsigned change = in.next(4); change > 0; --change) {
            GameObject* o = scene.objects[in.next(unsigned(scene.objects.size()))].get();
            if (!o)
                continue;
            switch (in.next(12)) {
                case 0:
                    o->setPosition(in.point());
                    break;
                case 1:
                    o->setLocalPosition(o->localPosition() + in.point() * 0.25f);
                    break;
                case 2:
                    o->setRotation(in.turn());
                    break;
                case 3:
                    o->turnInPlace(in.turn());
                    break;
                case 4:
                    o->setLocalScale(in.scale());
                    break;
                case 5: {
                    GameObject* parent = scene.objects[in.next(unsigned(scene.objects.size()))].get();
                    o->setParent(in.next(4) == 0 ? nullptr : parent, in.next(2) == 0);
                    break;
                }
                case 6:
                    if (Collider* c = o->getComponent<Collider>())
                        c->setEnabled(!c->enabled());
                    break;
                case 7:
                    o->setActive(!o->activeSelf());
                    break;
                case 8:
                    o->startSpin(in.next(2) ? &upright : &tipped);
                    break;
                case 9:
                    o->stopSpin();
                    break;
                case 10:
                    if (Rigidbody* body = o->getComponent<Rigidbody>())
                        body->velocity = in.point();
                    break;
                case 11:
                    if (in.next(4) == 0)
                        runtime.destroy(*o);
                    break;
            }
        }
        journal.heard.clear();
        const long steps = runtime.time().fixedStepCount();
        runtime.frame(frame);
        fuzz::require(runtime.time().fixedStepCount() == steps + 1,
                      "a frame of one step's length makes one step");

        std::vector<Heard> told = journal.heard;
        std::sort(told.begin(), told.end());
        fuzz::require(told == scene.expected, "the contacts told are those every pair's test finds beginning",
                      "told " + describe(told) + "| expected " + describe(scene.expected));
        // What was destroyed at the end of the frame touches nothing any more.
        const auto alive = [&](const Collider* c) {
            return std::any_of(scene.colliders.begin(), scene.colliders.end(),
                               [&](const Ref<Collider>& ref) { return ref.get() == c; });
        };
        std::erase_if(scene.before, [&](const Pair& p) { return !alive(p.first) || !alive(p.second); });
        fuzz::require(world.touchingCount() == scene.before.size(),
                      "the pairs kept touching are every pair's that touch");
    }
    return 0;
}
