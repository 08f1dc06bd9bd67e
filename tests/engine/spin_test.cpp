// Behaviours that only spin their object in place may be left asleep by the runtime, their frames
// counted instead of called. Whatever reads or changes what they spin, from wherever and whenever,
// must see the very numbers that calling them every frame gives: each case below plays one script
// twice, once with spinners that may sleep and once with the same spinners that never do, and the two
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

// Both versions have the same Update and differ in the flag alone, so any difference between two
// journals comes from sleeping.
template <bool Sleeps>
class Spin : public Behaviour {
public:
    static constexpr bool kSpinsInPlace = Sleeps;
    // A static of a template exists once per instantiation: the sleeping and the waking spinners
    // count apart, while the three spinners of one scene share a count. It counts real calls, not
    // frames slept through.
    static inline int updates = 0;
    void Update() override {
        ++updates;
        // The angle is in radians and depends on the frame time: at 1/60 s it is 5/60, about
        // 0.083. Frames slept through must therefore be made up with the frame time they had,
        // which the time scale case checks.
        gameObject().turnInPlace(glm::angleAxis(time().deltaTime() * 5, Vec3(0, 1, 0)));
    }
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

    // Adds one line with all that can be seen of the object's pose. The getters are the subject of
    // the test: for a sleeping spinner they must give what calling it each frame would have given.
    // frame and when only label the line.
    void read(const char* what, When when, const GameObject* o) {
        if (!o)
            return;
        const Quat q = o->rotation();
        const Mat4 m = o->localToWorldMatrix();
        const Vec3 p = o->localPosition();
        std::string line = "frame " + std::to_string(frame) + " " + std::to_string(int(when)) + " " + what;
        // Writes each float as its bit pattern, 1.0f as " 3f800000", so a difference in the last
        // bit or between 0 and -0 shows, which a rounded decimal would hide. A space, eight digits
        // and the final zero fit in the 12 bytes.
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
        // The version numbers are compared too, so a sleeping spinner has to account for the
        // number of changes and not just for the final pose.
        line += " v" + std::to_string(o->transformVersion()) + "/" + std::to_string(o->placeVersion());
        journal.push_back(line);
    }
};

using Script = std::function<void(World&, When)>;

// Runs the script in an Update that comes before every spinner's place in the walk or after it.
class Scripted : public Behaviour {
public:
    // Points to the World local to play(), which is declared before the runtime there and so
    // outlives this component.
    World* world = nullptr;
    Script script;
    When when = When::Early;
    void Update() override { script(*world, when); }
};

// Plays the script for 60 frames in a fresh world and returns the journal. The call count is
// static and would carry over from an earlier play, so it is reset first.
template <bool Sleeps>
std::vector<std::string> play(const Script& script, int* updates = nullptr) {
    Spin<Sleeps>::updates = 0;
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
        // Creation order sets the places in the walk: Early first, then A, B and Loose, then Late.
        // Creating an object elsewhere in this order would change what Early and Late mean.
        scripted(When::Early);
        w.holder = &s.createObject("Holder");
        const Quat facingBack = quatFromEuler(Vec3(0, 180, 0));
        // Loops over the addresses of the two pointers so that it can fill them in. Comparing with
        // &w.a picks the name and the side: A at x = -1, B at x = 1.
        for (GameObject** o : {&w.a, &w.b}) {
            *o = &s.createObject(o == &w.a ? "A" : "B", w.holder);
            (*o)->setLocalPosition(Vec3(o == &w.a ? -1.0f : 1.0f, 0.7f, 12.3f));
            (*o)->setLocalRotation(facingBack);
        }
        w.spinOfA = &w.a->addComponent<Spin<Sleeps>>();
        w.b->addComponent<Spin<Sleeps>>();
        w.loose = &s.createObject("Loose");
        w.loose->setPosition(Vec3(0.1f, 0.5f, 30.7f));
        w.loose->addComponent<Spin<Sleeps>>();
        scripted(When::Late);
    });
    runtime.loadSceneNow(0);
    // The script runs before the frame. At frame 20, Between and Early thus see 19 turns and Late
    // sees 20. The loop counts in w.frame itself so that scripts and journal lines know the frame;
    // the closing reads are labelled 61.
    for (w.frame = 1; w.frame <= 60; ++w.frame) {
        script(w, When::Between);
        runtime.frame(1.0 / 60);
    }
    // A script that destroys an object must set its pointer to null in a later frame, as the "one
    // is destroyed" case does. destroyQueued() can only be asked of an object that still exists.
    for (GameObject* o : {w.a, w.b, w.loose})
        if (o && !o->destroyQueued())
            w.read("end", When::Between, o);
    if (updates)
        *updates = Spin<Sleeps>::updates;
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

TEST(SpinningInPlace, WhateverReadsOrChangesTheSpinnersSeesTheTurnsOfEveryFrame) {
    const When E = When::Early, L = When::Late, B = When::Between;
    // Changes are placed on both sides of the spinners' turn. In the disabling case A is switched
    // off before its place in frame 20, but after it in frame 40. Most cases read nothing until
    // the end, so a wrong turn in the middle has to survive in the final pose to be noticed.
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
        {"the parent moves in an Update, then stays where it went",
         all({at(20, E, [](World& w) { w.holder->setPosition(Vec3(0, 0, 4.1f)); }), at(25, B, readA),
              at(30, L, [](World& w) { w.holder->setPosition(Vec3(0.3f, 0, 9)); }), at(45, B, readA)})},
        {"the parent turns",
         all({at(20, B, [](World& w) { w.holder->setRotation(quatFromEuler(Vec3(0, 30, 0))); }),
              at(35, E, [](World& w) { w.holder->setRotation(identityRotation()); })})},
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
        // The same script object is played twice, so a case must keep no state between calls: a
        // counter left over from the first play would make the second differ for reasons that have
        // nothing to do with sleeping.
        EXPECT_EQ(play<true>(c.script), play<false>(c.script));
    }
}

TEST(SpinningInPlace, ASpinnerNothingLooksAtIsCalledOnceAndSleeps) {
    int asleep = 0, awake = 0;
    play<true>([](World&, When) {}, &asleep);
    play<false>([](World&, When) {}, &awake);
    // Three spinners, 60 frames, one call in each.
    EXPECT_EQ(awake, 3 * 60);
    // One call per spinner before it falls asleep. play() copies the count after its closing
    // reads, so this also shows that reading a sleeping spinner catches up without calling Update.
    EXPECT_EQ(asleep, 3);
}

}  // namespace
