#pragma once

// Tweens: value and rectangle tweens bound to a behaviour, delivering each new value to a callback of
// that behaviour (the last call delivers the end value); move tweens of an object; the follow update.
// Everything advances once per frame on game (scaled) time, in the runtime's tween phase. A tween
// whose behaviour or object is gone is dropped without a call.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace engine {

class Behaviour;
class GameObject;

enum class TweenLoop { None, PingPong };

struct MoveOptions {
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    bool local = false;  // target in local (parent) space rather than world space
    TweenLoop loop = TweenLoop::None;
};

class Tweens {
public:
    using TweenId = long;

    TweenId value(Behaviour& owner, float from, float to, float duration, Ease ease,
                  std::function<void(float)> onUpdate);
    TweenId rect(Behaviour& owner, Rect from, Rect to, float duration, Ease ease,
                 std::function<void(const Rect&)> onUpdate);
    // Moves `object` to `target`. The tween belongs to the object: stopAll(object) ends it.
    TweenId move(GameObject& object, Vec3 target, const MoveOptions& options);

    // Stops every tween started for this behaviour, and only those.
    void stopAll(const Behaviour& owner);
    // Stops every move tween of this object.
    void stopAll(const GameObject& object);
    void stop(TweenId id);
    size_t activeCount() const { return tweens_.size(); }
    size_t countFor(const Behaviour& owner) const;

    // One step of a follow: moves `object` toward `point` and turns it to face `lookAt`. `moveTime`
    // and `lookTime` are the seconds in which it would cover most of the way; called every step, the
    // object eases in. `dt` is the duration of the step.
    static void follow(GameObject& object, Vec3 point, float moveTime, Vec3 lookAt, float lookTime, float dt);

    // The runtime's tween phase.
    void advance(float dt);

private:
    struct Tween {
        TweenId id;
        enum class Kind { Value, Rect, Move } kind;
        const void* ownerKey;
        Ref<Behaviour> owner;
        Ref<GameObject> object;
        float duration, delay, elapsed = 0;
        Ease ease;
        TweenLoop loop = TweenLoop::None;
        bool local = false;
        bool started = false;
        bool forward = true;
        float fromValue = 0, toValue = 0;
        Rect fromRect, toRect;
        Vec3 fromPos{0}, toPos{0};
        std::function<void(float)> onValue;
        std::function<void(const Rect&)> onRect;
    };
    std::vector<Tween> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace engine
