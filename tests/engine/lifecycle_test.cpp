// The lifecycle order behaviours rely on: set-up across a scene load, Start before the first step or
// frame, objects made mid-frame, deferred and delayed destruction, activation, and statics that live
// on across loads.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/SceneFixture.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Ui.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Probe;
using enginetest::SceneFixture;

namespace {

class LifecycleTest : public SceneFixture {};

// Makes a probed object when told to, from inside its own Update.
class Spawner : public Behaviour {
public:
    Prefab prefab;
    bool spawnNow = false;
    Ref<GameObject> spawned;
    void Update() override {
        if (!spawnNow)
            return;
        spawnNow = false;
        spawned = instantiate(prefab, Vec3(1, 2, 3), identityRotation()).ref();
    }
};

// Counts its set-ups in a static, so a count survives the behaviour.
class Counted : public Behaviour {
public:
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

// Only Update is defined: no other hook may reach it.
class UpdateOnly : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Adds an updating behaviour to its own object as it is destroyed; that one goes down with the object.
class LastWish : public Behaviour {
public:
    void OnDestroy() override { gameObject().addComponent<UpdateOnly>(); }
};

// Destroys another object as it goes itself, so the end of the frame has a second batch to flush.
class TakesAlong : public Behaviour {
public:
    Ref<GameObject> other;
    void OnDestroy() override { runtime().destroy(other); }
};

// Looks the scene over as it goes, while the end of the frame is still destroying others.
class LooksAround : public Behaviour {
public:
    struct Seen {
        GameObject* found = nullptr;
        size_t tagged = 0, roots = 0;
    };
    const Prefab* leaves = nullptr;  // made as it goes
    Seen* seen = nullptr;
    void OnDestroy() override {
        Scene& scene = gameObject().scene();
        seen->found = scene.find("Keeper");
        seen->tagged = scene.findWithTag("Kept").size();
        seen->roots = scene.roots().size();
        if (leaves)
            runtime().instantiate(*leaves, Vec3(0), identityRotation());
    }
};

// Reads the whole list of the scene's objects as it wakes, and keeps the names it saw.
class ReadsTheList : public Behaviour {
public:
    std::vector<std::string> names;
    void Awake() override {
        for (const auto& o : gameObject().scene().objects())
            names.push_back(o ? o->name() : "(gap)");
    }
};

// Wakes a probe from its Update or from a click on its button, as a menu opens a panel.
class Opener : public Behaviour, public ClickHandler {
public:
    Ref<GameObject> panel;
    Behaviour* behaviour = nullptr;
    bool openNow = false;
    void open() {
        if (panel)
            panel->setActive(true);
        if (behaviour)
            behaviour->setEnabled(true);
    }
    void Update() override {
        if (openNow)
            open();
        openNow = false;
    }
    void OnClick() override { open(); }
};

}  // namespace

TEST_F(LifecycleTest, SceneLoadSetsEveryoneUpBeforeAnyStart) {
    load([&](Scene& s) {
        probe(s.createObject("A"), "A");
        GameObject& b = s.createObject("B");
        probe(b, "B");
        probe(s.createObject("B child", &b), "C");
        GameObject& hidden = s.createObject("Hidden");
        hidden.setActive(false);
        probe(hidden, "H");
        GameObject& off = s.createObject("Off");
        probe(off, "D").setEnabled(false);
    });
    // Set-up in creation order right at the load, each OnEnable after its Awake; nothing started.
    const Journal atLoad{"Awake A", "OnEnable A", "Awake B", "OnEnable B",
                         "Awake C", "OnEnable C", "Awake D"};
    EXPECT_EQ(journal, atLoad);

    frames(2);
    const long lastAwake = indexOf("Awake D");
    for (const char* name : {"Start A", "Start B", "Start C"})
        EXPECT_GT(indexOf(name), lastAwake) << name;
    // Start comes before the first fixed step and before the first frame of every behaviour.
    EXPECT_LT(indexOf("Start C"), indexOf("FixedUpdate A"));
    EXPECT_LT(indexOf("Start C"), indexOf("Update A"));
    // The inactive object and the disabled behaviour get nothing more.
    EXPECT_EQ(indexOf("Awake H"), -1);
    EXPECT_EQ(indexOf("Start D"), -1);
    EXPECT_EQ(indexOf("Update D"), -1);
}

TEST_F(LifecycleTest, ActivationAndEnablingSetUpAndStartLate) {
    GameObject* hidden = nullptr;
    Probe* off = nullptr;
    load([&](Scene& s) {
        hidden = &s.createObject("Hidden");
        hidden->setActive(false);
        probe(*hidden, "H");
        off = &probe(s.createObject("Off"), "D");
        off->setEnabled(false);
    });
    frames(3);
    journal.clear();

    hidden->setActive(true);
    off->setEnabled(true);
    EXPECT_EQ(journal, (Journal{"Awake H", "OnEnable H", "OnEnable D"}));
    frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Start H"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Start D"), 1);

    journal.clear();
    hidden->setActive(false);
    hidden->setActive(true);
    frames(1);
    // Enabled again, but set up and started only once in its life.
    EXPECT_EQ(entries("OnDisable"), (std::vector<std::string>{"OnDisable H"}));
    EXPECT_EQ(entries("OnEnable"), (std::vector<std::string>{"OnEnable H"}));
    EXPECT_TRUE(entries("Awake").empty());
    EXPECT_TRUE(entries("Start").empty());
}

TEST_F(LifecycleTest, InstantiatedObjectIsSetUpAtOnceAndStartsBeforeItsNextFrame) {
    Spawner* spawner = nullptr;
    load([&](Scene& s) {
        spawner = &s.createObject("Spawner").addComponent<Spawner>();
        spawner->prefab = {"Spawned", [this](GameObject& root) {
                               probe(root, "S");
                               probe(root.scene().createObject("Spawned child", &root), "SC");
                           }};
    });
    frames(1);
    spawner->spawnNow = true;
    frames(1);
    // Set up inside the Update that made it, the whole template built first; no Update yet.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 4),
              (Journal{"Awake S", "OnEnable S", "Awake SC", "OnEnable SC"}));
    EXPECT_EQ(indexOf("Update S"), -1);
    EXPECT_EQ(indexOf("Start S"), -1);
    ASSERT_TRUE(spawner->spawned);
    EXPECT_EQ(spawner->spawned->position(), Vec3(1, 2, 3));

    journal.clear();
    frames(1);  // this frame has a fixed step: 0.0133 s were left over, and 1/60 s more comes in
    const long start = indexOf("Start S");
    ASSERT_GE(start, 0);
    ASSERT_GE(indexOf("FixedUpdate S"), 0);
    EXPECT_LT(start, indexOf("FixedUpdate S"));
    EXPECT_LT(start, indexOf("Update S"));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
    GameObject* parent = nullptr;
    load([&](Scene& s) {
        parent = &s.createObject("Parent");
        probe(*parent, "P");
        probe(s.createObject("Child", parent), "C");
        probe(s.createObject("Other"), "O");
    });
    frames(1);
    Ref<GameObject> parentRef = parent->ref();
    Ref<GameObject> childRef = parent->children().front()->ref();
    journal.clear();

    runtime.destroy(*parent);
    runtime.destroy(*parent);  // twice does nothing more
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    frames(1);
    // It lived through the rest of the frame, then both went, each told once.
    EXPECT_LT(indexOf("OnGUI P"), indexOf("OnDestroy P"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy P"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy C"), 1);
    EXPECT_EQ(indexOf("OnDestroy O"), -1);
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_EQ(runtime.activeScene()->objects().size(), 1u);

    journal.clear();
    frames(2);
    EXPECT_EQ(indexOf("Update P"), -1);
    EXPECT_GE(indexOf("Update O"), 0);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    GameObject* target = nullptr;
    load([&](Scene& s) {
        target = &s.createObject("Target");
        probe(*target, "T");
    });
    Ref<GameObject> ref = target->ref();
    runtime.destroy(*target, 1.0f);
    runtime.destroy(*target, 0.5f);  // a second, earlier timer: the first one due wins, once
    runFor(0.45);
    EXPECT_TRUE(ref);
    runFor(0.1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy T"), 1);
    runFor(1);  // the later timer finds nothing and does nothing

    // A later timer set after a sooner one does not hold the sooner one back.
    GameObject& soon = runtime.activeScene()->createObject("Soon");
    GameObject& late = runtime.activeScene()->createObject("Late");
    Ref<GameObject> soonRef = soon.ref(), lateRef = late.ref();
    runtime.destroy(soon, 0.5f);
    runtime.destroy(late, 1.0f);
    runFor(0.55);
    EXPECT_FALSE(soonRef);
    EXPECT_TRUE(lateRef);
    runFor(0.5);
    EXPECT_FALSE(lateRef);

    // At the pause's time scale a second of game time takes a thousand real ones.
    GameObject& slow = runtime.activeScene()->createObject("Slow");
    Ref<GameObject> slowRef = slow.ref();
    runtime.time().setTimeScale(0.001f);
    runtime.destroy(slow, 1.0f);
    runFor(5);
    EXPECT_TRUE(slowRef);
    runtime.time().setTimeScale(1);
    runFor(1.05);
    EXPECT_FALSE(slowRef);
}

TEST_F(LifecycleTest, SceneLoadAtTheEndOfTheFrameKeepsStatics) {
    Counted::awakes = 0;
    const auto build = [&](Scene& s) {
        s.createObject("Counted").addComponent<Counted>();
        probe(s.createObject("Probe"), "P");
    };
    runtime.addScene("First", build);
    runtime.addScene("Second", build);
    runtime.loadSceneNow(0);
    frames(1);
    Ref<GameObject> old = runtime.activeScene()->find("Probe")->ref();
    journal.clear();

    runtime.loadScene("Second");
    runtime.loadScene("Nowhere");  // logged and ignored: the pending load stays
    EXPECT_EQ(runtime.activeSceneName(), "First");
    frames(1);
    EXPECT_EQ(runtime.activeSceneName(), "Second");
    EXPECT_EQ(runtime.activeSceneIndex(), 1);
    EXPECT_FALSE(old);
    // The old scene ran its whole frame, was told it was going, and then the new one was set up.
    EXPECT_LT(indexOf("OnGUI P"), indexOf("OnDestroy P"));
    EXPECT_LT(indexOf("OnDestroy P"), indexOf("Awake P"));
    EXPECT_EQ(Counted::awakes, 2);
    EXPECT_EQ(runtime.scenesLoaded(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(LifecycleTest, HooksReachOnlyTheClassesThatDefineThem) {
    UpdateOnly* u = nullptr;
    load([&](Scene& s) { u = &s.createObject("U").addComponent<UpdateOnly>(); });
    EXPECT_EQ(u->hooks(), uint32_t(kHookUpdate));
    frames(3);
    EXPECT_EQ(u->updates, 3);
}

TEST_F(LifecycleTest, TemplateThatMakesAnotherObjectSetsBothUp) {
    // An effect template that leaves a separate marker object behind, not under its own root.
    load([](Scene& s) { s.createObject("Empty"); });
    const Prefab marker{"Marker", [this](GameObject& root) { probe(root, "M"); }};
    const Prefab effect{"Effect", [&](GameObject& root) {
                            probe(root, "E");
                            root.runtime().instantiate(marker, Vec3(0), identityRotation());
                        }};
    runtime.instantiate(effect, Vec3(0), identityRotation());
    EXPECT_GE(indexOf("Awake E"), 0);
    EXPECT_GE(indexOf("Awake M"), 0);
    frames(1);
    EXPECT_GE(indexOf("Start M"), 0);
}

TEST_F(LifecycleTest, DestroyingThroughAReferenceToSomethingGoneDoesNothing) {
    GameObject* target = nullptr;
    load([&](Scene& s) {
        target = &s.createObject("Target");
        probe(*target, "T");
        s.createObject("Other");
    });
    Ref<GameObject> ref = target->ref();
    runtime.destroy(ref);
    frames(1);
    ASSERT_FALSE(ref);
    runtime.destroy(ref);
    runtime.destroy(ref, 1);
    runFor(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy T"), 1);
    EXPECT_EQ(runtime.activeScene()->objects().size(), 1u);
}

TEST_F(LifecycleTest, DestroysQueuedWhileDestroyingGoInTheSameFrameFrameAfterFrame) {
    // Two rounds, so the second runs on whatever the first left of the destruction's working lists.
    std::vector<GameObject*> leaders, followers;
    load([&](Scene& s) {
        for (int round = 0; round < 2; ++round) {
            const std::string n = std::to_string(round);
            GameObject& leader = s.createObject("Leader" + n);
            GameObject& follower = s.createObject("Follower" + n);
            probe(s.createObject("Part" + n, &follower), "P" + n);
            probe(follower, "F" + n);
            leader.addComponent<TakesAlong>().other = follower.ref();
            probe(s.createObject("Keeper" + n), "K" + n);
            leaders.push_back(&leader);
            followers.push_back(&follower);
        }
    });
    frames(1);
    for (int round = 0; round < 2; ++round) {
        const std::string n = std::to_string(round);
        journal.clear();
        runtime.destroy(*leaders[size_t(round)]);
        frames(1);
        EXPECT_EQ(entries("OnDestroy"), (Journal{"OnDestroy F" + n, "OnDestroy P" + n})) << round;
        std::vector<std::string> left;
        for (const auto& o : runtime.activeScene()->objects())
            left.push_back(o->name());
        const std::vector<std::string> expected =
            round == 0 ? std::vector<std::string>{"Keeper0", "Leader1", "Follower1", "Part1", "Keeper1"}
                       : std::vector<std::string>{"Keeper0", "Keeper1"};
        EXPECT_EQ(left, expected) << round;
    }
}

TEST_F(LifecycleTest, TheSceneIsLookedOverAndAddedToWhileTheFrameDestroysObjects) {
    // Objects destroyed before the looker leave their places empty while the frame's destructions
    // go on: lookups and new objects meanwhile see only those still there.
    const Prefab leftBehind{"Left behind", [this](GameObject& root) { probe(root, "L"); }};
    LooksAround* looker = nullptr;
    LooksAround::Seen seen;
    GameObject* keeperObject = nullptr;
    std::vector<GameObject*> doomed;
    load([&](Scene& s) {
        for (int i = 0; i < 3; ++i) {
            GameObject& o = s.createObject("Doomed" + std::to_string(i));
            s.createObject("Part", &o);
            doomed.push_back(&o);
        }
        keeperObject = &s.createObject("Keeper");
        keeperObject->setTag("Kept");
        GameObject& l = s.createObject("Looker");
        looker = &l.addComponent<LooksAround>();
        looker->leaves = &leftBehind;
        looker->seen = &seen;
        doomed.push_back(&l);
        s.createObject("Last").setTag("Kept");
    });
    frames(1);
    for (GameObject* o : doomed)
        runtime.destroy(*o);
    const Ref<LooksAround> lookerRef = looker->gameObject().componentRef(*looker);
    frames(1);
    ASSERT_FALSE(lookerRef);
    // What it saw: the keeper, both tagged objects and the roots not yet gone (itself, Keeper, Last).
    EXPECT_EQ(seen.found, keeperObject);
    EXPECT_EQ(seen.tagged, 2u);
    EXPECT_EQ(seen.roots, 3u);
    std::vector<std::string> left;
    for (const auto& o : runtime.activeScene()->objects()) {
        ASSERT_TRUE(o) << "a gap left after the frame";
        left.push_back(o->name());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"Keeper", "Last", "Left behind"}));
    EXPECT_GE(indexOf("Awake L"), 0);
    frames(1);
    EXPECT_GE(indexOf("Start L"), 0);
}

TEST_F(LifecycleTest, ObjectsMadeAfterAFrameOfDestructionsAreEachSetUpOnce) {
    // The destroyed objects' slots may still be empty when the next objects are made: a new object
    // that reads the list, and so closes them up, must not move the objects still to be set up.
    Counted::awakes = 0;
    const Prefab reader{"Reader", [](GameObject& root) {
                            root.addComponent<ReadsTheList>();
                            root.scene().createObject("Counted", &root).addComponent<Counted>();
                        }};
    Spawner* spawner = nullptr;
    std::vector<GameObject*> doomed;
    load([&](Scene& s) {
        for (int i = 0; i < 3; ++i)
            doomed.push_back(&s.createObject("Doomed" + std::to_string(i)));
        spawner = &s.createObject("Spawner").addComponent<Spawner>();
        spawner->prefab = reader;
    });
    frames(1);
    for (GameObject* o : doomed)
        runtime.destroy(*o);
    frames(1);
    spawner->spawnNow = true;
    frames(1);
    ASSERT_TRUE(spawner->spawned);
    EXPECT_EQ(Counted::awakes, 1);
    EXPECT_EQ(spawner->spawned->getComponent<ReadsTheList>()->names,
              (std::vector<std::string>{"Spawner", "Reader", "Counted"}));
    std::vector<std::string> left;
    for (const auto& o : runtime.activeScene()->objects()) {
        ASSERT_TRUE(o) << "a gap left in the list";
        left.push_back(o->name());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"Spawner", "Reader", "Counted"}));
}

TEST_F(LifecycleTest, ABehaviourAddedWhileItsObjectIsDestroyedGoesWithIt) {
    GameObject* doomed = nullptr;
    load([&](Scene& s) {
        doomed = &s.createObject("Doomed");
        doomed->addComponent<LastWish>();
        probe(s.createObject("Witness"), "W");
    });
    frames(1);
    runtime.destroy(*doomed);
    frames(3);  // a freed behaviour left in the frame's lists would be updated here
    EXPECT_EQ(runtime.activeScene()->find("Doomed"), nullptr);
    EXPECT_EQ(entries("Update").size(), 4u);
}

TEST_F(LifecycleTest, ABehaviourWokenDuringTheUpdatePhaseFirstUpdatesInTheNextFrame) {
    // Otherwise a panel opened by a key would read that same key's edge in the same frame.
    enum class Wake { Activate, Enable };
    enum class From { Update, Click };
    const struct Case {
        Wake wake;
        From from;
    } cases[] = {{Wake::Activate, From::Update},
                 {Wake::Enable, From::Update},
                 {Wake::Activate, From::Click},
                 {Wake::Enable, From::Click}};
    for (const Case& c : cases) {
        Opener* opener = nullptr;
        Probe* woken = nullptr;
        GameObject* panel = nullptr;
        load([&](Scene& s) {
            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& button = s.createObject("Open", &canvas);
            button.addComponent<UiButton>();
            opener = &button.addComponent<Opener>();
            // Later in creation order than the opener, so the same walk over behaviours reaches it.
            panel = &s.createObject("Panel");
            woken = &probe(*panel, "P");
        });
        frames(2);  // started, then put to sleep
        if (c.wake == Wake::Activate) {
            panel->setActive(false);
            opener->panel = panel->ref();
        } else {
            woken->setEnabled(false);
            opener->behaviour = woken;
        }
        frames(1);
        journal.clear();

        if (c.from == From::Update)
            opener->openNow = true;
        else
            runtime.ui().press("Open");
        frames(1);
        const std::string what = std::string(c.wake == Wake::Activate ? "activated" : "enabled") +
                                 (c.from == From::Update ? " from Update" : " from a click");
        EXPECT_EQ(entries("OnEnable"), (std::vector<std::string>{"OnEnable P"})) << what;
        EXPECT_TRUE(entries("Update").empty()) << what;
        EXPECT_EQ(entries("OnGUI"), (std::vector<std::string>{"OnGUI P"})) << what;
        journal.clear();
        frames(1);
        EXPECT_EQ(entries("Update"), (std::vector<std::string>{"Update P"})) << what;
    }
}

TEST_F(LifecycleTest, ABehaviourWokenByAFixedStepUpdatesInThatFrame) {
    // The finish of a level shows its panel from a fixed step; the panel answers in that frame.
    class Shower : public Behaviour {
    public:
        Ref<GameObject> panel;
        void FixedUpdate() override {
            if (panel)
                panel->setActive(true);
            panel = nullptr;
        }
    };
    Shower* shower = nullptr;
    GameObject* panel = nullptr;
    load([&](Scene& s) {
        shower = &s.createObject("Shower").addComponent<Shower>();
        panel = &s.createObject("Panel");
        probe(*panel, "P");
    });
    frames(2);
    panel->setActive(false);
    frames(1);
    journal.clear();
    shower->panel = panel->ref();
    frames(1, 0.03);
    EXPECT_EQ(entries("Update"), (std::vector<std::string>{"Update P"}));
}
