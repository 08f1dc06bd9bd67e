#pragma once

// Shared set-up of the engine tests: a runtime with one scene built by the test, frames driven at a
// fixed real delta, and a journal that probe behaviours write their calls into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace enginetest {

using Journal = std::vector<std::string>;

// Writes every hook call as "<hook> <name>" into a journal.
class Probe : public engine::Behaviour {
public:
    Journal* journal = nullptr;
    std::string name;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void OnGUI() override { note("OnGUI"); }
    void OnDestroy() override { note("OnDestroy"); }

    void note(const std::string& hook) {
        if (journal)
            journal->push_back(hook + " " + name);
    }
};

class SceneFixture : public ::testing::Test {
protected:
    // The journal outlives the runtime: the scene's behaviours still write to it as it goes away.
    Journal journal;
    engine::Runtime runtime;

    // Adds a scene under a fresh name and loads it at once.
    void load(engine::SceneBuilder build) {
        const std::string name = "T" + std::to_string(runtime.buildList().size());
        runtime.addScene(name, std::move(build));
        runtime.loadSceneNow(runtime.buildIndexOf(name));
    }

    void frames(int count, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            runtime.frame(dt);
    }

    // Frames until `seconds` of real time have passed.
    void runFor(double seconds, double dt = 1.0 / 60) {
        const double end = runtime.time().unscaledTime() + seconds - 1e-9;
        while (runtime.time().unscaledTime() < end)
            runtime.frame(dt);
    }

    Probe& probe(engine::GameObject& object, const std::string& name) {
        auto& p = object.addComponent<Probe>();
        p.journal = &journal;
        p.name = name;
        return p;
    }

    // The journal entries that mention `hook`, in order.
    std::vector<std::string> entries(const std::string& hook) const {
        std::vector<std::string> out;
        for (const auto& e : journal)
            if (e.rfind(hook + " ", 0) == 0)
                out.push_back(e);
        return out;
    }

    long indexOf(const std::string& entry) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == entry)
                return long(i);
        return -1;
    }
};

}  // namespace enginetest
