#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

// A value or a rectangle tween, calling its behaviour back.
struct Tweens::Tween {
    enum class Kind { Value, Rect };

    TweenId id = 0;
    Kind kind = Kind::Value;
    // Identity of the owner for stopAll, valid even once the owner is gone.
    const void* ownerKey = nullptr;
    Ref<Behaviour> owner;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool stopped = false;
    // The start and the change (end - start) of each number: what every step eases.
    float fromValue = 0, toValue = 0, valueChange = 0;
    Rect fromRect, toRect, rectChange;
    std::function<void(float)> onValue;
    std::function<void(const Rect&)> onRect;
};

struct Tweens::Move {
    enum class Phase { Delay, Leg };

    TweenId id = 0;
    // Identity of the object for stopAll, valid even once the object is gone.
    const GameObject* objectKey = nullptr;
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
    Vec3 fromPos{0}, toPos{0};
    Vec3 change{0};  // toPos - fromPos, once the start is taken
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
    needKnownFactors(ease);
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tweens::TweenId Tweens::value(Behaviour& owner, float from, float to, float duration, Ease ease,
                              std::function<void(float)> onUpdate) {
    Tween& t = addOwned(owner, duration, ease);
    t.kind = Tween::Kind::Value;
    t.fromValue = from;
    t.toValue = to;
    t.valueChange = to - from;
    t.onValue = std::move(onUpdate);
    return t.id;
}

Tweens::TweenId Tweens::rect(Behaviour& owner, Rect from, Rect to, float duration, Ease ease,
                             std::function<void(const Rect&)> onUpdate) {
    Tween& t = addOwned(owner, duration, ease);
    t.kind = Tween::Kind::Rect;
    t.fromRect = from;
    t.toRect = to;
    t.rectChange = {to.x - from.x, to.y - from.y, to.width - from.width, to.height - from.height};
    t.onRect = std::move(onUpdate);
    return t.id;
}

Tweens::TweenId Tweens::move(GameObject& object, Vec3 target, const MoveOptions& options) {
    Move& m = moves_.emplace_back();
    m.id = nextId_++;
    m.objectKey = &object;
    m.object = object.ref();
    m.duration = options.duration;
    m.delay = std::max(0.0f, options.delay);
    m.ease = options.ease;
    needKnownFactors(m.ease);
    m.local = options.local;
    m.loop = options.loop;
    m.phase = m.delay > 0 ? Move::Phase::Delay : Move::Phase::Leg;
    m.toPos = target;
    return m.id;
}

void Tweens::stopAll(const Behaviour& owner) {
    for (auto& t : tweens_)
        if (t->ownerKey == &owner)
            t->stopped = true;
    dirty_ = true;
    sweep();
}

void Tweens::stopAll(const GameObject& object) {
    for (Move& m : moves_)
        if (m.objectKey == &object)
            m.stopped = true;
    dirty_ = true;
    sweep();
}

void Tweens::stop(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id)
            t->stopped = true;
    for (Move& m : moves_)
        if (m.id == id)
            m.stopped = true;
    dirty_ = true;
    sweep();
}

size_t Tweens::activeCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->stopped; }) +
                  std::count_if(moves_.begin(), moves_.end(), [](const Move& m) { return !m.stopped; }));
}

size_t Tweens::countFor(const Behaviour& owner) const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [&](const auto& t) { return !t->stopped && t->ownerKey == &owner; }));
}

size_t Tweens::countFor(const GameObject& object) const {
    return size_t(std::count_if(moves_.begin(), moves_.end(),
                                [&](const Move& m) { return !m.stopped && m.objectKey == &object; }));
}

void Tweens::sweep() {
    if (walking_ > 0 || !dirty_)
        return;
    std::erase_if(tweens_, [](const auto& t) { return t->stopped; });
    std::erase_if(moves_, [](const Move& m) { return m.stopped; });
    dirty_ = false;
}

inline float Tweens::factorAt(Ease curve, float p) {
    return factorIsCostly(curve) ? knownFactor(curve, p) : easeFactor(curve, p);
}

inline float Tweens::knownFactor(Ease curve, float p) {
    uint32_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    // Fibonacci hashing: the top bits of the product mix all of the progress's bits.
    KnownFactor& known = knownFactors_[(bits * 2654435769u) >> 23];
    static_assert(kKnownFactors == size_t(1) << (32 - 23));
    if (known.curve != curve || known.progressBits != bits)
        known = {bits, curve, easeFactor(curve, p)};
    return known.factor;
}

// Most steps of a move fall within a leg that has begun, and are made here in line; the rest (a
// delay, a leg's start or end, a lost object) go through the whole walk of phases.
inline bool Tweens::stepMove(Move& m, float seconds) {
    if (m.phase == Move::Phase::Leg && m.fromTaken && seconds < m.duration - m.elapsed) {
        if (GameObject* obj = m.object.get()) {
            moveWithinLeg(m, *obj, seconds);
            return true;
        }
    }
    return movePhases(m, seconds);
}

inline void Tweens::place(const Move& m, GameObject& obj, Vec3 at) {
    if (m.local)
        obj.setLocalPosition(at);
    else
        obj.setPosition(at);
}

inline void Tweens::moveWithinLeg(Move& m, GameObject& obj, float seconds) {
    m.elapsed += seconds;
    const float p = m.elapsed / m.duration;
    // Backwards legs play the forward leg in reverse, curve and all.
    const float along = m.forward ? p : 1 - p;
    // Each curve by name, so each step takes one branch on it.
    const Vec3& from = m.fromPos;
    const Vec3& change = m.change;
    switch (m.ease) {
        case Ease::EaseInOutSine:
            return place(
                m, obj,
                easeByFactor(Ease::EaseInOutSine, from, change, knownFactor(Ease::EaseInOutSine, along)));
        case Ease::EaseOutExpo:
            return place(
                m, obj, easeByFactor(Ease::EaseOutExpo, from, change, knownFactor(Ease::EaseOutExpo, along)));
        case Ease::EaseInOutBack:
            return place(
                m, obj,
                easeByFactor(Ease::EaseInOutBack, from, change, easeFactor(Ease::EaseInOutBack, along)));
        case Ease::Linear:
        case Ease::EaseInBack:
            break;
    }
    place(m, obj, easeEach(m.ease, from, change, along));
}

void Tweens::advance(float dt) {
    ++walking_;
    const float seconds = std::max(0.0f, dt);
    for (Move& m : moves_) {
        if (!m.stopped && !stepMove(m, seconds)) {
            m.stopped = true;
            dirty_ = true;
        }
    }
    // Tweens started by a callback wait for the next frame: the count is taken before the walk.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (!t.stopped && !step(t, dt)) {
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
    // Otherwise each number eases as ease() would ease it alone.
    const bool shared = sharesFactor(t.ease);
    const float k = shared && !done ? factorAt(t.ease, p) : 0;
    const auto eased = [&](float from, float change) {
        return shared ? easeByFactor(t.ease, from, change, k) : easeEach(t.ease, from, change, p);
    };
    if (t.kind == Tween::Kind::Value) {
        const float v = done ? t.toValue : eased(t.fromValue, t.valueChange);
        if (t.onValue)
            t.onValue(v);
    } else {
        const Rect& a = t.fromRect;
        const Rect& c = t.rectChange;
        const Rect r =
            done ? t.toRect
                 : Rect{eased(a.x, c.x), eased(a.y, c.y), eased(a.width, c.width), eased(a.height, c.height)};
        if (t.onRect)
            t.onRect(r);
    }
    // The callback may have stopped this very tween (stopAll of its owner); that wins.
    return !done && !t.stopped;
}

bool Tweens::movePhases(Move& m, float remaining) {
    GameObject* obj = m.object.get();
    if (!obj)
        return false;
    // A handful of phase changes per frame at most, so a ping-pong with no duration and no delay
    // cannot spin within one frame.
    for (int guard = 0; guard < 8; ++guard) {
        if (m.phase == Move::Phase::Delay) {
            const float left = m.delay - m.elapsed;
            if (remaining < left) {
                m.elapsed += remaining;
                return true;
            }
            remaining -= left;
            m.elapsed = 0;
            m.phase = Move::Phase::Leg;
        }
        if (!m.fromTaken) {
            m.fromPos = m.local ? obj->localPosition() : obj->position();
            m.change = m.toPos - m.fromPos;
            m.fromTaken = true;
        }
        const float left = m.duration - m.elapsed;
        if (remaining < left) {
            moveWithinLeg(m, *obj, remaining);
            return true;
        }
        remaining -= std::max(0.0f, left);
        place(m, *obj, m.forward ? m.toPos : m.fromPos);
        if (m.loop == TweenLoop::None)
            return false;
        m.forward = !m.forward;
        m.elapsed = 0;
        m.phase = m.delay > 0 ? Move::Phase::Delay : Move::Phase::Leg;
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
