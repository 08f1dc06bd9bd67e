// The runtime's incremental structures (the behaviour walks, the kept matrices, the spins, the moved
// list and the broad phase) recomputed from scratch agree with what is kept, frame after frame, while
// a scene does what a level does to them: bodies run past colliders, pickups spin and are read, are
// taken and fly off under the runner with their colliders off, objects come, turn and go.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

Quat spinTurn(float seconds) {
    return glm::angleAxis(seconds * 5, Vec3(0, 1, 0));
}

class Runner : public Behaviour {
public:
    void FixedUpdate() override { gameObject().translate(Vec3(0, 0, 0.15f), Space::World); }
};

TEST(Validation, EveryKeptStructureMatchesOneMadeFromScratchThroughALevelsWorkload) {
    Runtime runtime;
    GameObject *track = nullptr, *runner = nullptr;
    std::vector<GameObject*> pickups;
    runtime.addScene("Track", [&](Scene& s) {
        track = &s.createObject("Track");
        runner = &s.createObject("Runner", track);
        runner->addComponent<BoxCollider>().setSize(Vec3(0.6f));
        runner->addComponent<Rigidbody>().isKinematic = true;
        runner->addComponent<Runner>();
        for (int k = 0; k < 12; ++k) {
            GameObject& p = s.createObject("Pickup", track);
            p.setLocalPosition(Vec3(float(k % 3) - 1, 0.7f, 2.0f + float(k)));
            p.setLocalRotation(quatFromEuler(Vec3(0, 180, 0)));
            auto& box = p.addComponent<BoxCollider>();
            box.setSize(Vec3(0.6f));
            box.isTrigger = true;
            s.createObject("Part", &p).setLocalPosition(Vec3(0, 0.2f, 0));
            pickups.push_back(&p);
        }
    });
    runtime.loadSceneNow(0);
    for (GameObject* p : pickups)
        p->startSpin(&spinTurn);
    std::string problem;
    for (int frame = 1; frame <= 120; ++frame) {
        // The first is destroyed half way through; the rest take turns.
        GameObject* p = pickups[1 + size_t(frame) % (pickups.size() - 1)];
        switch (frame % 10) {
            case 1:
                (void)p->localToWorldMatrix();
                break;  // read, so its kept matrix must follow the spin
            case 3:
                // Taken: switched off and flying beside the runner.
                if (auto* c = p->getComponent<Collider>(); c && c->enabled()) {
                    c->setEnabled(false);
                    p->setParent(runner, true);
                }
                break;
            case 5:
                p->setLocalPosition(p->localPosition() + Vec3(0, 0.1f, 0.3f));
                break;
            case 7:
                if (auto* c = p->getComponent<Collider>(); c && !c->enabled() && p->parent() == runner) {
                    p->setParent(track, true);
                    c->setEnabled(true);
                }
                break;
            case 9:
                p->setActive(!p->activeSelf());
                break;
        }
        if (frame == 60)
            runtime.destroy(*pickups[0]);
        if (frame == 80)
            track->setPosition(Vec3(0.5f, 0, 1));
        runtime.frame(1.0 / 60);
        ASSERT_TRUE(runtime.validate(problem)) << "frame " << frame << ": " << problem;
    }
}

}  // namespace
