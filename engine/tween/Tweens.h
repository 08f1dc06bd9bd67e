#pragma once

// Tweens: value and rectangle tweens bound to a behaviour, delivering each new value to a callback of
// that behaviour (the last call delivers the end value); move tweens of an object; the follow update.
// Everything advances once per frame on game (scaled) time, in the runtime's tween phase. A tween
// whose behaviour or object is gone is dropped without a call.

#include <cstdint>
#include <functional>
#include <memory>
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

    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenId value(Behaviour& owner, float from, float to, float duration, Ease ease,
                  std::function<void(float)> onUpdate);
    TweenId rect(Behaviour& owner, Rect from, Rect to, float duration, Ease ease,
                 std::function<void(const Rect&)> onUpdate);
    // Moves `object` to `target`. The tween belongs to the object: stopAll(object) ends it. The start
    // point is where the object stands when the delay is over; with ping-pong the object waits the
    // delay again after each leg and then runs that leg backwards, until it is destroyed or stopped.
    TweenId move(GameObject& object, Vec3 target, const MoveOptions& options);

    // Stops every tween started for this behaviour, and only those.
    void stopAll(const Behaviour& owner);
    // Stops every move tween of this object.
    void stopAll(const GameObject& object);
    void stop(TweenId id);
    // Tweens still running (stopped ones no longer count, even before they are swept away).
    size_t activeCount() const;
    size_t countFor(const Behaviour& owner) const;
    size_t countFor(const GameObject& object) const;

    // One step of a follow: moves `object` toward `point` and turns it to face `lookAt`. `moveTime`
    // and `lookTime` are the seconds in which it would cover most of the way; called every step, the
    // object eases in. `dt` is the duration of the step.
    static void follow(GameObject& object, Vec3 point, float moveTime, Vec3 lookAt, float lookTime, float dt);

    // The runtime's tween phase.
    void advance(float dt);

private:
    struct Tween;
    struct Move;
    // A tween of `owner`, appended to the list; the caller sets its kind and its ends.
    Tween& addOwned(Behaviour& owner, float duration, Ease ease);
    // Advance one tween; false once it has ended (or lost its owner or object).
    bool step(Tween& t, float dt);  // a value or a rectangle
    [[gnu::always_inline]] inline bool stepMove(Move& m, float seconds);
    // A move's step through its delay and legs, with `remaining` seconds of the frame.
    bool movePhases(Move& m, float remaining);
    // `seconds` further into the leg under way, which they do not finish.
    [[gnu::always_inline]] inline void moveWithinLeg(Move& m, GameObject& obj, float seconds);
    [[gnu::always_inline]] static void place(const Move& m, GameObject& obj, Vec3 at);
    // The curve's factor at progress p (Easing.h), from the table of those already worked out when
    // it holds it.
    [[gnu::always_inline]] inline float factorAt(Ease curve, float p);
    [[gnu::always_inline]] inline float knownFactor(Ease curve, float p);  // a costly curve's
    void sweep();

    // Held by pointer so a callback that starts tweens (and so grows the list) never moves the tween
    // whose callback is running; stopped tweens are only marked, and swept once no walk is under way.
    std::vector<std::unique_ptr<Tween>> tweens_;
    // Moves call nothing back, so they are held in place and walked first, all in one go: a move
    // started by a callback waits for the next frame, as every tween started by one does.
    std::vector<Move> moves_;
    // The factors of the costly curves (a cosine, a power) last worked out, by the bits of their
    // progress: moves started alike at a steady frame rate (the pickups flying off) pass through the
    // very same progress values, one frame after another. A slot holds the factor easeFactor gives
    // for exactly that progress, so a hit changes no number; a miss works it out and takes the slot.
    // Made with the first tween of such a curve, so a run that has none (a one-frame start) pays
    // nothing for it.
    struct KnownFactor {
        uint32_t progressBits = 0;
        Ease curve = Ease::Linear;  // Linear: the slot is empty (it has no costly factor)
        float factor = 0;
    };
    static constexpr size_t kKnownFactors = 512;
    std::vector<KnownFactor> knownFactors_;
    void needKnownFactors(Ease curve) {
        if (factorIsCostly(curve) && knownFactors_.empty())
            knownFactors_.resize(kKnownFactors);
    }
    TweenId nextId_ = 1;
    int walking_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
