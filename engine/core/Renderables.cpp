/*
 * Holds the changing state behind drawn components: a burst's start time and seed, an animator's
 * parameters and phase, and who makes its pose. Animator::posed only marks the pose stale; the
 * maker runs when the pose is next read.
 */
#include "engine/core/Renderables.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void ParticleBurst::Start() {
    startTime_ = time().time();
    seed_ = runtime().random();
}

int Animator::GetInteger(std::string_view name) const {
    const auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const auto it = params_.find(name); it != params_.end()) {
        if (it->second == value)
            return;
        it->second = value;
    } else {
        params_.emplace(std::string(name), value);
    }
    // Adding a name counts as a change even with value 0, which GetInteger already returned for
    // it.
    ++changes_;
}

void Animator::posed(Behaviour& owner, PoseMaker& maker) {
    // Told once who makes the pose, and again only if that is another or it went away.
    if (poseMaker_ != &maker || !poseOwner_) {
        // The reference expires with the owner, which keeps pose() from calling the raw maker
        // pointer afterwards.
        poseOwner_ = owner.gameObject().componentRef(owner);
        poseMaker_ = &maker;
    }
    posed_ = true;
}

void Animator::Update() {
    phase += double(time().deltaTime()) * speed;
}

}  // namespace engine
