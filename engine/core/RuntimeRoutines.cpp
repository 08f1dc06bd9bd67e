// Routines that wait and resume, and the timers of delayed destructions.

#include "engine/core/Runtime.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

static double wakeTime(const Time& time, const Routine::promise_type& p) {
    switch (p.clock) {
        case WaitClock::Game:
            return time.time() + p.seconds;
        case WaitClock::Real:
            return time.unscaledTime() + p.seconds;
        case WaitClock::Frame:
            return double(time.frameCount() + 1);
        case WaitClock::None:
            return 0;
    }
    return 0;
}

static bool due(const Time& time, WaitClock clock, double wakeAt) {
    switch (clock) {
        case WaitClock::Game:
            return time.time() >= wakeAt;
        case WaitClock::Real:
            return time.unscaledTime() >= wakeAt;
        case WaitClock::Frame:
            return double(time.frameCount()) >= wakeAt;
        case WaitClock::None:
            return true;
    }
    return true;
}

void Runtime::startRoutine(Behaviour& owner, Routine routine) {
    if (routine.done())
        return;
    const WaitClock clock = routine.promise().clock;
    const double wakeAt = wakeTime(time_, routine.promise());
    routines_.push_back(
        {owner.gameObject().componentRef<Behaviour>(owner), &owner, std::move(routine), wakeAt, clock});
}

void Runtime::stopRoutines(const Behaviour& owner) {
    for (RoutineSlot& r : routines_) {
        if (r.ownerKey != &owner)
            continue;
        // The routine that is running right now has been moved out of its slot; the flag ends it
        // when it reaches its next wait.
        r.routine.reset();
        r.stopped = true;
    }
}

void Runtime::resumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].routine.done())
            continue;
        if (!routines_[i].owner) {
            routines_[i].routine.reset();
            continue;
        }
        if (!due(time_, routines_[i].clock, routines_[i].wakeAt))
            continue;
        // Resuming may start other routines, which may move the vector: take the slot by index again.
        Routine r = std::move(routines_[i].routine);
        r.resume();
        if (!r.done() && !routines_[i].stopped) {
            routines_[i].clock = r.promise().clock;
            routines_[i].wakeAt = wakeTime(time_, r.promise());
            routines_[i].routine = std::move(r);
        }
    }
    std::erase_if(routines_, [](const RoutineSlot& r) { return r.routine.done() || r.stopped; });
}

void Runtime::runDueTimers() {
    const double now = time_.time();
    // Timers of objects already gone wait for their due time to be swept: nothing else looks at them.
    std::vector<Ref<GameObject>> dueNow;
    nextDue_ = std::numeric_limits<double>::infinity();
    std::erase_if(delayedDestroys_, [&](const Timer& t) {
        if (!t.object)
            return true;
        if (t.due > now) {
            nextDue_ = std::min(nextDue_, t.due);
            return false;
        }
        dueNow.push_back(t.object);
        return true;
    });
    for (auto& ref : dueNow)
        if (GameObject* o = ref.get())
            destroy(*o);
}

}  // namespace engine
