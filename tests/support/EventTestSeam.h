#pragma once

// The one way a test raises an event without going through its owner. Only for fixtures that do not
// build the event's real source (a level without its HUD, a menu without a player); wherever the
// source is there, click it, run it out or call it instead.

#include <type_traits>

#include "engine/core/StaticEvent.h"

namespace engine {

struct EventTestSeam {
    template <class Owner, class... Args>
    static void raise(const StaticEvent<Owner, Args...>& event, std::type_identity_t<Args>... args) {
        event.raise(args...);
    }
};

}  // namespace engine
