// The runtime's incremental structures checked against ones recomputed from scratch (validate).

#include "engine/core/Runtime.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"

namespace engine {

// Compares the lists, slots and values the runtime keeps up to date with what a full walk finds.
// validateHere() does nothing unless validateEveryStep is set; validate() stops at the first
// mismatch and leaves its description in the caller's string. The behaviour lists are checked
// first, then physics, the safe area, and the scene's objects and spins.
void Runtime::validateHere(const char* where) {
    if (!options_.validateEveryStep)
        return;
    std::string problem;
    const bool ok = validate(problem);
    TB_CHECK(ok, std::string("validation ") + where + ": " + problem);
}

bool Runtime::validate(std::string& problem) const {
    if (!validateWalks(problem) || !physics_->validate(problem))
        return false;
    const Rect safe = platform_->safeAreaNow();
    // Compared byte for byte, with no tolerance for rounding.
    if (std::memcmp(&safe, &platform_->safeArea(), sizeof(Rect)) != 0) {
        problem = "the kept safe area is not the one the screen, the insets and the device make";
        return false;
    }
    if (!scene_)
        return true;
    for (const auto& object : scene_->objects())
        if (object && !object->validate(problem))
            return false;
    if (!scene_->spins().validate()) {
        problem = "the spins are off (see the log)";
        return false;
    }
    return true;
}

bool Runtime::validateWalks(std::string& problem) const {
    const auto fail = [&](std::string what) {
        problem = "behaviours: " + std::move(what);
        return false;
    };
    // A null entry is a gap left by forget() and is allowed. The others must know their index,
    // because forget() finds them by it.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i] && behaviours_[i]->slot_ != i)
            return fail("behaviour " + std::to_string(i) + " names another slot");
    // Each walk is the behaviours that define its hook, in creation order, each knowing its place.
    constexpr uint32_t kWalkHooks[3] = {kHookFixedUpdate, kHookUpdate, kHookOnGUI};
    for (int walk = 0; walk < 3; ++walk) {
        const std::vector<Behaviour*>& list = walks_[walk];
        size_t at = 0;  // in `list`, side by side with the behaviours that define the hook
        for (const Behaviour* b : behaviours_) {
            if (!b || !(b->hooks_ & kWalkHooks[walk]))
                continue;
            // Gaps are stepped over: with A and C defining the hook and B not, a list of A, null,
            // C matches at places 0 and 2.
            while (at < list.size() && !list[at])
                ++at;
            if (at == list.size() || list[at] != b)
                return fail("walk " + std::to_string(walk) +
                            " is not its hook's behaviours in creation order");
            if (b->walkSlots_[walk] != at)
                return fail("a behaviour names another place in walk " + std::to_string(walk));
            ++at;
        }
        // Only gaps may remain; a behaviour found here is a duplicate or lacks the hook.
        while (at < list.size() && !list[at])
            ++at;
        if (at != list.size())
            return fail("walk " + std::to_string(walk) + " holds more than its hook's behaviours");
    }
    // Every behaviour of the scene's objects is in the list, and nothing else.
    size_t count = 0;
    // Without a scene the count stays 0, so the list may then hold nothing but gaps.
    if (scene_) {
        for (const auto& object : scene_->objects()) {
            if (!object)
                continue;
            for (const auto& c : object->components()) {
                const Behaviour* b = c->asBehaviour();
                if (!b)
                    continue;
                ++count;
                if (b->slot_ >= behaviours_.size() || behaviours_[b->slot_] != b)
                    return fail("a behaviour of '" + object->name() + "' is not in the list");
            }
        }
    }
    const auto listed =
        size_t(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; }));
    // Each counted behaviour was found in its own slot, so equal totals rule out strays: 5 counted
    // and 6 listed means one entry belongs to no object here.
    if (listed != count)
        return fail("the list holds behaviours of no object of the scene");
    // forget() searches this list only for behaviours marked startQueued_; an unmarked one would
    // stay as a pointer to a destroyed behaviour.
    for (const Behaviour* b : pendingStarts_)
        if (b && !b->startQueued_)
            return fail("a behaviour waits for its Start unmarked");
    return true;
}

}  // namespace engine
