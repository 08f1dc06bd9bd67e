#pragma once

// What this program tells the engine about itself.

#include "engine/core/Application.h"

namespace app {

inline const engine::Application& application() {
    static const engine::Application game{"tumbleberry", "tumbleberry-rush", "Tumbleberry Rush",
                                          "tumbleberry"};
    return game;
}

}  // namespace app
