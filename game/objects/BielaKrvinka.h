#pragma once

// Marks a kind of scene object; it has no behaviour of its own.

#include "engine/core/Behaviour.h"

namespace game {

class BielaKrvinka : public engine::Behaviour {};

}  // namespace game
