#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

struct Tweens::Tween {
    enum class Kind { Value, Rect, Move };
    enum class Phase { Delay, Leg };

    TweenId id = 0;
    Kind kind = Kind::Value;
    // Identity of the owner (behaviour or object) for stopAll, valid even once the owner is gone.
    const void* ownerKey = nullptr;
    Ref<Behaviour> owner;
    Ref<GameObject> object;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    TweenLoop loop = TweenLoop::None;
    Phase phase = Phase::Leg;
    bool local = false;
    bool fromTaken = false;
    bool forward = true;
    bool stopped = false;
    float fromValue = 0, toValue = 0;
    Rect fromRect, toRect;
    Vec3 fromPos{0}, toPos{0};
    std::function<void(float)> onValue;
    std::function<void(const Rect&)> onRect;
};

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tweens::Tween& Tweens::addOwned(Behaviour& owner, float duration, Ease ease) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->ownerKey = &owner;
    t->owner = owner.gameObject().componentRef<Behaviour>(owner);
    t->duration = duration;
    t->ease = ease;
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tweens::TweenId Tweens::value(Behaviour& owner, float from, float to, float duration, Ease ease,
                              std::function<void(float)> onUpdate) {
    Tween& t = addOwned(owner, duration, ease);
    t.kind = Tween::Kind::Value;
    t.fromValue = from;
    t.toValue = to;
    t.onValue = std::move(onUpdate);
    return t.id;
}

Tweens::TweenId Tweens::rect(Behaviour& owner, Rect from, Rect to, float duration, Ease ease,
                             std::function<void(const Rect&)> onUpdate) {
    Tween& t = addOwned(owner, duration, ease);
    t.kind = Tween::Kind::Rect;
    t.fromRect = from;
    t.toRect = to;
    t.onRect = std::move(onUpdate);
    return t.id;
}

Tweens::TweenId Tweens::move(GameObject& object, Vec3 target, const MoveOptions& options) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->kind = Tween::Kind::Move;
    t->ownerKey = &object;
    t->object = object.ref();
    t->duration = options.duration;
    t->delay = std::max(0.0f, options.delay);
    t->ease = options.ease;
    t->local = options.local;
    t->loop = options.loop;
    t->phase = t->delay > 0 ? Tween::Phase::Delay : Tween::Phase::Leg;
    t->toPos = target;
    tweens_.push_back(std::move(t));
    return tweens_.back()->id;
}

void Tweens::stopAll(const Behaviour& owner) {
    for (auto& t : tweens_)
        if (t->kind != Tween::Kind::Move && t->ownerKey == &owner)
            t->stopped = true;
    dirty_ = true;
    sweep();
}

void Tweens::stopAll(const GameObject& object) {
    for (auto& t : tweens_)
        if (t->kind == Tween::Kind::Move && t->ownerKey == &object)
            t->stopped = true;
    dirty_ = true;
    sweep();
}

void Tweens::stop(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id)
            t->stopped = true;
    dirty_ = true;
    sweep();
}

size_t Tweens::activeCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->stopped; }));
}

size_t Tweens::countFor(const Behaviour& owner) const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return !t->stopped && t->kind != Tween::Kind::Move && t->ownerKey == &owner;
    }));
}

size_t Tweens::countFor(const GameObject& object) const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return !t->stopped && t->kind == Tween::Kind::Move && t->ownerKey == &object;
    }));
}

void Tweens::sweep() {
    if (walking_ > 0 || !dirty_)
        return;
    std::erase_if(tweens_, [](const auto& t) { return t->stopped; });
    dirty_ = false;
}

// Most steps of a move fall within a leg that has begun, and are made here in line; the rest (a
// delay, a leg's start or end, a lost object) go through the whole walk of phases.
inline bool Tweens::stepMove(Tween& t, float dt) {
    const float remaining = std::max(0.0f, dt);
    if (t.phase == Tween::Phase::Leg && t.fromTaken && remaining < t.duration - t.elapsed) {
        if (GameObject* obj = t.object.get()) {
            moveWithinLeg(t, *obj, remaining);
            return true;
        }
    }
    return movePhases(t, remaining);
}

inline void Tweens::place(const Tween& t, GameObject& obj, Vec3 at) {
    if (t.local)
        obj.setLocalPosition(at);
    else
        obj.setPosition(at);
}

inline void Tweens::moveWithinLeg(Tween& t, GameObject& obj, float seconds) {
    t.elapsed += seconds;
    const float p = t.elapsed / t.duration;
    // Backwards legs play the forward leg in reverse, curve and all.
    place(t, obj, ease(t.ease, t.fromPos, t.toPos, t.forward ? p : 1 - p));
}

void Tweens::advance(float dt) {
    ++walking_;
    // Tweens started by a callback wait for the next frame: the count is taken before the walk.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.stopped)
            continue;
        if (!(t.kind == Tween::Kind::Move ? stepMove(t, dt) : step(t, dt))) {
            t.stopped = true;
            dirty_ = true;
        }
    }
    --walking_;
    sweep();
}

bool Tweens::step(Tween& t, float dt) {
    if (!t.owner)
        return false;
    t.elapsed += std::max(0.0f, dt);
    const bool done = !(t.duration > 0) || t.elapsed >= t.duration;
    const float p = done ? 1.0f : t.elapsed / t.duration;
    // The last call hands over the end value itself: a + (b - a) need not come back to b exactly.
    if (t.kind == Tween::Kind::Value) {
        const float v = done ? t.toValue : ease(t.ease, t.fromValue, t.toValue, p);
        if (t.onValue)
            t.onValue(v);
    } else {
        const Rect r =
            done ? t.toRect
                 : Rect{ease(t.ease, t.fromRect.x, t.toRect.x, p), ease(t.ease, t.fromRect.y, t.toRect.y, p),
                        ease(t.ease, t.fromRect.width, t.toRect.width, p),
                        ease(t.ease, t.fromRect.height, t.toRect.height, p)};
        if (t.onRect)
            t.onRect(r);
    }
    // The callback may have stopped this very tween (stopAll of its owner); that wins.
    return !done && !t.stopped;
}

bool Tweens::movePhases(Tween& t, float remaining) {
    GameObject* obj = t.object.get();
    if (!obj)
        return false;
    // A handful of phase changes per frame at most, so a ping-pong with no duration and no delay
    // cannot spin within one frame.
    for (int guard = 0; guard < 8; ++guard) {
        if (t.phase == Tween::Phase::Delay) {
            const float left = t.delay - t.elapsed;
            if (remaining < left) {
                t.elapsed += remaining;
                return true;
            }
            remaining -= left;
            t.elapsed = 0;
            t.phase = Tween::Phase::Leg;
        }
        if (!t.fromTaken) {
            t.fromPos = t.local ? obj->localPosition() : obj->position();
            t.fromTaken = true;
        }
        const float left = t.duration - t.elapsed;
        if (remaining < left) {
            moveWithinLeg(t, *obj, remaining);
            return true;
        }
        remaining -= std::max(0.0f, left);
        place(t, *obj, t.forward ? t.toPos : t.fromPos);
        if (t.loop == TweenLoop::None)
            return false;
        t.forward = !t.forward;
        t.elapsed = 0;
        t.phase = t.delay > 0 ? Tween::Phase::Delay : Tween::Phase::Leg;
        if (remaining <= 0)
            return true;
    }
    return true;
}

void Tweens::follow(GameObject& object, Vec3 point, float moveTime, Vec3 lookAt, float lookTime, float dt) {
    if (!(dt > 0))
        return;
    // Exponential approach: each step closes the same share of the remaining gap, so the object
    // glides in and slows as it arrives; after `moveTime` about 98 % of the way is covered.
    constexpr float kRate = 4.0f;
    const float moveShare = moveTime > 0 ? 1.0f - std::exp(-kRate * dt / moveTime) : 1.0f;
    const Vec3 pos = object.position();
    object.setPosition(pos + (point - pos) * moveShare);

    const Vec3 toTarget = lookAt - object.position();
    if (glm::length(toTarget) < 1e-5f)
        return;
    const Quat wanted = lookRotation(toTarget);
    const float lookShare = lookTime > 0 ? 1.0f - std::exp(-kRate * dt / lookTime) : 1.0f;
    object.setRotation(glm::slerp(object.rotation(), wanted, lookShare));
}

}  // namespace engine
