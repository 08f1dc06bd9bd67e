// A spin is data: nothing is called per frame, the rotation is worked out when read. Whatever reads
// or changes what spins, from wherever and whenever, must see the very numbers that turning the
// object every frame gives: each case below plays one script twice, once with objects that spin and
// once with behaviours that turn them in their Update (after every other Update), and the two
// journals of what was read must be the same, bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

Quat turnOfFrame(float seconds) {
    return glm::angleAxis(seconds * 5, Vec3(0, 1, 0));
}

// Turns its object every frame, in its Update.
class TurnEveryFrame : public Behaviour {
public:
    void Update() override { gameObject().turnInPlace(turnOfFrame(time().deltaTime())); }
};

// Spins its object while it is started and enabled, as a behaviour with that Update is updated.
class Spin : public Behaviour {
public:
    void Start() override { gameObject().startSpin(&turnOfFrame); }
    void OnEnable() override {
        if (started())
            gameObject().startSpin(&turnOfFrame);
    }
    void OnDisable() override { gameObject().stopSpin(); }
};

// Between is before the frame starts, Early and Late are inside its walk of Updates. The journal
// prints them as 0, 1 and 2.
enum class When { Between, Early, Late };

// What a case's script can reach: the objects, the frame under way and the journal.
struct World {
    Runtime* runtime = nullptr;
    // Not owned; the scene builder fills them in. a and b are children of holder, loose has no
    // parent.
    GameObject *holder = nullptr, *a = nullptr, *b = nullptr, *loose = nullptr;
    Behaviour* spinOfA = nullptr;
    int frame = 0;
    std::vector<std::string> journal;

    void read(const char* what, When when, const GameObject* o) {
        if (!o)
            return;
        const Quat q = o->rotation();
        const Mat4 m = o->localToWorldMatrix();
        const Vec3 p = o->localPosition();
        std::string line = "frame " + std::to_string(frame) + " " + std::to_string(int(when)) + " " + what;
        auto bits = [&](const float* f, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                uint32_t u;
                std::memcpy(&u, &f[i], sizeof u);
                char hex[12];
                std::snprintf(hex, sizeof hex, " %08x", u);
                line += hex;
            }
        };
        bits(&q.x, 4);
        bits(&m[0][0], 16);
        bits(&p.x, 3);
        journal.push_back(line);
    }
};

using Script = std::function<void(World&, When)>;

// Runs the script in an Update; the early one comes before the spun objects in creation order.
class Scripted : public Behaviour {
public:
    // Points to the World local to play(), which is declared before the runtime there and so
    // outlives this component.
    World* world = nullptr;
    Script script;
    When when = When::Early;
    void Update() override { script(*world, when); }
};

template <class Turner>
std::vector<std::string> play(const Script& script) {
    World w;
    Runtime runtime;
    w.runtime = &runtime;
    runtime.addScene("Spin", [&](Scene& s) {
        auto scripted = [&](When when) {
            auto& b = s.createObject(when == When::Early ? "Early" : "Late").addComponent<Scripted>();
            b.world = &w;
            b.script = script;
            b.when = when;
        };
        scripted(When::Early);
        w.holder = &s.createObject("Holder");
        const Quat facingBack = quatFromEuler(Vec3(0, 180, 0));
        for (GameObject** o : {&w.a, &w.b}) {
            *o = &s.createObject(o == &w.a ? "A" : "B", w.holder);
            (*o)->setLocalPosition(Vec3(o == &w.a ? -1.0f : 1.0f, 0.7f, 12.3f));
            (*o)->setLocalRotation(facingBack);
        }
        w.loose = &s.createObject("Loose");
        w.loose->setPosition(Vec3(0.1f, 0.5f, 30.7f));
        scripted(When::Late);
        // The turners are updated after every script: a spin is counted once the Updates are over.
        w.spinOfA = &w.a->addComponent<Turner>();
        w.b->addComponent<Turner>();
        w.loose->addComponent<Turner>();
    });
    runtime.loadSceneNow(0);
    for (w.frame = 1; w.frame <= 60; ++w.frame) {
        script(w, When::Between);
        runtime.frame(1.0 / 60);
    }
    for (GameObject* o : {w.a, w.b, w.loose})
        if (o && !o->destroyQueued())
            w.read("end", When::Between, o);
    return w.journal;
}

// At frame `at`, in the walk's place `when`.
Script at(int frame, When when, std::function<void(World&)> act) {
    // Captures by value, because the returned script is called long after at() has returned.
    return [=](World& w, When now) {
        if (w.frame == frame && now == when)
            act(w);
    };
}

// Runs the scripts in list order, so two set for the same moment act in the order they are
// written.
Script all(std::vector<Script> scripts) {
    return [=](World& w, When now) {
        for (const Script& s : scripts)
            s(w, now);
    };
}

struct Case {
    const char* name;
    Script script;
};

// Always labels its line Between, so it belongs with at(..., B, ...).
void readA(World& w) {
    w.read("A", When::Between, w.a);
}

TEST(SpinningInPlace, WhateverReadsOrChangesASpinSeesTheTurnsOfEveryFrame) {
    const When E = When::Early, L = When::Late, B = When::Between;
    const Case cases[] = {
        {"read only at the end", [](World&, When) {}},
        {"read between frames",
         [](World& w, When now) {
             if (now == When::Between && w.frame % 7 == 0)
                 w.read("A", now, w.a);
         }},
        {"read in an Update before their places, then after",
         all({at(20, E, [](World& w) { w.read("A", E, w.a); }),
              at(21, E, [](World& w) { w.read("A", E, w.a); }),
              at(21, L, [](World& w) { w.read("A", L, w.a); }),
              at(22, L, [](World& w) { w.read("L", L, w.loose); }),
              at(40, E, [](World& w) { w.read("L", E, w.loose); })})},
        {"the rotation is set anew",
         all({at(20, E, [](World& w) { w.a->setLocalRotation(quatFromEuler(Vec3(10, 0, 0))); }),
              at(30, B, [](World& w) { w.loose->setRotation(quatFromEuler(Vec3(0, 0, 5))); }),
              at(40, L, [](World& w) { w.b->setLocalEulerAngles(Vec3(0, 45, 0)); })})},
        {"disabled and enabled again", all({at(20, E, [](World& w) { w.spinOfA->setEnabled(false); }),
                                            at(30, B, [](World& w) { w.spinOfA->setEnabled(true); }),
                                            at(40, L, [](World& w) { w.spinOfA->setEnabled(false); }),
                                            at(42, E, [](World& w) { w.spinOfA->setEnabled(true); })})},
        {"the parent is deactivated and activated again",
         all({at(20, B, [](World& w) { w.holder->setActive(false); }),
              at(30, E, [](World& w) { w.holder->setActive(true); }), at(31, B, readA),
              at(40, L, [](World& w) { w.holder->setActive(false); }),
              at(41, L, [](World& w) { w.holder->setActive(true); })})},
        {"the frame time changes", all({at(20, B, [](World& w) { w.runtime->time().setTimeScale(0); }),
                                        at(30, B, [](World& w) { w.runtime->time().setTimeScale(1); }),
                                        at(40, B, [](World& w) { w.runtime->time().setTimeScale(0.37f); })})},
        {"moved to another parent and back",
         all({at(20, B, [](World& w) { w.a->setParent(nullptr); }),
              at(30, E, [](World& w) { w.a->setParent(w.holder); }),
              at(40, L, [](World& w) { w.loose->setParent(w.holder, false); })})},
        {"one is destroyed",
         all({at(20, E, [](World& w) { w.runtime->destroy(*w.a); }),
              at(30, B, [](World& w) { w.a = nullptr; }), at(35, L, [](World& w) { w.read("B", L, w.b); })})},
        {"a window's poses are kept between steps",
         all({at(20, B, [](World& w) { w.runtime->setInterpolation(true); }),
              at(30, B, [](World& w) { w.runtime->setInterpolation(false); })})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play<Spin>(c.script), play<TurnEveryFrame>(c.script));
    }
}

// The spin is made before the parent's rotation, whatever the parent does: its local rotation is its
// start turned once a frame, one turn at a time, and its position stays where it was put.
TEST(SpinningInPlace, AParentThatMovesOrTurnsLeavesTheSpinItsOwn) {
    Runtime runtime;
    GameObject *holder = nullptr, *spun = nullptr;
    const Quat start = quatFromEuler(Vec3(0, 180, 0));
    runtime.addScene("Spin", [&](Scene& s) {
        holder = &s.createObject("Holder");
        spun = &s.createObject("Spun", holder);
        spun->setLocalPosition(Vec3(-1, 0.7f, 12.3f));
        spun->setLocalRotation(start);
        spun->addComponent<Spin>();
    });
    runtime.loadSceneNow(0);
    Quat expected = spun->localRotation();
    for (int frame = 1; frame <= 60; ++frame) {
        if (frame == 20)
            holder->setPosition(Vec3(0.3f, 0, 4.1f));
        if (frame == 35)
            holder->setRotation(quatFromEuler(Vec3(0, 30, 10)));
        runtime.frame(1.0 / 60);
        expected = glm::normalize(turnOfFrame(runtime.time().deltaTime()) * expected);
        if (frame % 9 == 0)
            (void)spun->rotation();
    }
    const Quat got = spun->localRotation();
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof(Quat)), 0);
    EXPECT_EQ(spun->localPosition(), Vec3(-1, 0.7f, 12.3f));
    EXPECT_TRUE(runtime.activeScene()->spins().validate());
}

}  // namespace
