#include "game/objects/CharacterMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace game {

using engine::Mat4;
using engine::Vec3;

void CharacterMotion::Update() {
    engine::Animator* animator = animator_.get();
    if (!animator) {
        animator = gameObject().getComponent<engine::Animator>();
        if (!animator)
            return;
        animator_ = gameObject().componentRef(*animator);
        parametersRead_ = ~0ul;
    }
    read(*animator);
    animator->posed(*this, *this);
}

void CharacterMotion::read(const engine::Animator& animator) {
    const double phase = animator.phase;
    phase_ = phase;
    if (animator.parameterChanges() != parametersRead_) {
        parametersRead_ = animator.parameterChanges();
        dead_ = animator.GetInteger("dead") != 0;
        finish_ = animator.GetInteger("finish") != 0;
        run_ = animator.GetInteger("run") != 0;
    }
    if (!dead_)
        deadSince = -1;
    else if (deadSince < 0)
        deadSince = phase;
    if (!finish_)
        finishSince = -1;
    else if (finishSince < 0)
        finishSince = phase;
}

Mat4 CharacterMotion::makePose() {
    const double phase = phase_;
    const bool dead = dead_, finish = finish_, run = run_;
    constexpr float kPi = engine::kPi;
    Mat4 m(1);
    if (dead) {
        // Topples forward onto the track, pivoting at the feet.
        const float k = float(std::clamp((phase - deadSince) / 0.5, 0.0, 1.0));
        const float eased = 1 - (1 - k) * (1 - k);
        m = glm::translate(m, Vec3(0, -0.5f, 0));
        m = glm::rotate(m, glm::radians(85.0f * eased), Vec3(1, 0, 0));
        m = glm::translate(m, Vec3(0, 0.5f, 0));
    } else if (finish) {
        const float t = float(phase - finishSince);
        const float hop = 0.45f * std::abs(std::sin(t * kPi * 2.4f));
        m = glm::translate(m, Vec3(0, hop, 0));
        m = glm::rotate(m, glm::radians(t * 300.0f), Vec3(0, 1, 0));
    } else if (run) {
        const float t = float(phase);
        const float stride = t * kPi * 2 * 1.8f;
        // The lean is the same every frame: turning the bob's translation (which leaves the first
        // three columns as they were) by it gives the turned columns of the lean itself and the bob.
        static const Mat4 lean = glm::rotate(Mat4(1), glm::radians(10.0f), Vec3(1, 0, 0));
        m = lean;
        m[3] = glm::translate(Mat4(1), Vec3(0, 0.1f * std::abs(std::sin(stride)), 0))[3];
        m = glm::rotate(m, glm::radians(5.0f * std::sin(stride * 0.5f)), Vec3(0, 0, 1));
    } else {
        // Standing: a slow breath so an idle character does not look frozen.
        const float t = float(phase);
        m = glm::translate(m, Vec3(0, 0.02f * std::sin(t * 2.5f), 0));
    }
    return m;
}

}  // namespace game
