// The runtime's internal seams: a hook that runs a frame, loads a scene at once or follows a
// reference to nothing is a fault of ours. Release builds (the suite's) log it and take a safe way
// out; debug builds stop at the spot.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/SceneFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using enginetest::SceneFixture;

namespace {

// Runs `fault` once, from its first Update.
class Faulty : public Behaviour {
public:
    std::function<void(Faulty&)> fault;
    bool done = false;
    void Update() override {
        if (done || !fault)
            return;
        done = true;
        fault(*this);
    }
};

class InvariantsTest : public SceneFixture {
protected:
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    void SetUp() override { Log::addSink(log); }
    void TearDown() override { Log::removeSink(log); }

    Faulty& faulty(std::function<void(Faulty&)> fault) {
        Faulty* f = nullptr;
        load([&](Scene& s) { f = &s.createObject("Faulty").addComponent<Faulty>(); });
        f->fault = std::move(fault);
        return *f;
    }
};

#ifdef NDEBUG

TEST_F(InvariantsTest, AFrameRunFromInsideAFrameIsLoggedAndDoesNothing) {
    long framesSeen = -1;
    faulty([&](Faulty& f) {
        const long before = f.time().frameCount();
        f.runtime().frame(1.0 / 60);
        framesSeen = f.time().frameCount() - before;
    });
    frames(1);
    EXPECT_EQ(framesSeen, 0);
    EXPECT_TRUE(log->contains("internal fault"));
    EXPECT_TRUE(log->contains("a frame was run from inside a frame"));
    frames(1);  // and the runtime goes on
    EXPECT_FALSE(runtime.inFrame());
}

TEST_F(InvariantsTest, ASceneLoadedAtOnceFromInsideAFrameIsLoggedAndTheSceneStays) {
    runtime.addScene("Other", [](Scene& s) { s.createObject("Other"); });
    faulty([&](Faulty& f) { f.runtime().loadSceneNow(f.runtime().buildIndexOf("Other")); });
    const std::string before = runtime.activeSceneName();
    frames(1);
    EXPECT_EQ(runtime.activeSceneName(), before);
    EXPECT_TRUE(log->contains("a scene was loaded at once from inside a frame"));
    // The deferred load is the way, and it still works.
    runtime.loadScene("Other");
    frames(1);
    EXPECT_EQ(runtime.activeSceneName(), "Other");
}

TEST_F(InvariantsTest, FollowingAReferenceToSomethingGoneIsLoggedAndThrown) {
    Ref<GameObject> gone;
    load([&](Scene& s) { gone = s.createObject("Gone").ref(); });
    runtime.destroy(gone);
    frames(1);
    ASSERT_FALSE(gone);
    EXPECT_THROW(gone->name(), std::logic_error);
    EXPECT_THROW((void)*gone, std::logic_error);
    EXPECT_TRUE(log->contains("a reference to an object that is gone was followed"));
}

#else

TEST_F(InvariantsTest, AFaultStopsADebugBuildAtTheSpot) {
    EXPECT_DEATH(
        {
            faulty([](Faulty& f) { f.runtime().frame(1.0 / 60); });
            frames(1);
        },
        "a frame was run from inside a frame");
    Ref<GameObject> none;
    EXPECT_DEATH((void)none->name(), "a reference to an object that is gone was followed");
}

#endif

// One way in and one way out: an OnDisable that deactivates its own object is still called once.
class SwitchesItselfOff : public Behaviour {
public:
    int disables = 0;
    void OnDisable() override {
        ++disables;
        gameObject().setActive(false);
    }
};

TEST_F(InvariantsTest, OnDisableThatDeactivatesItsOwnObjectIsCalledOnce) {
    for (bool destroyIt : {false, true}) {
        SwitchesItselfOff* b = nullptr;
        GameObject* o = nullptr;
        load([&](Scene& s) {
            o = &s.createObject("O");
            b = &o->addComponent<SwitchesItselfOff>();
        });
        frames(1);
        int seen = 0;
        if (destroyIt) {
            runtime.destroy(*o);
            // Read before the object goes: the count lives on the behaviour.
            struct Watch : Behaviour {
                SwitchesItselfOff* target = nullptr;
                int* seen = nullptr;
                void OnDestroy() override { *seen = target->disables; }
            };
            auto& w = o->addComponent<Watch>();
            w.target = b;
            w.seen = &seen;
            frames(1);
        } else {
            b->setEnabled(false);
            seen = b->disables;
        }
        EXPECT_EQ(seen, 1) << (destroyIt ? "destroyed" : "disabled");
    }
}

}  // namespace
