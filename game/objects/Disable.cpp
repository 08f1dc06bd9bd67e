/*
 * Queues its object's destruction once, with no work per frame.
 */
#include "game/objects/Disable.h"

#include "engine/core/GameObject.h"

namespace game {

void Disable::Start() {
    destroy(gameObject(), kLifetime);
}

}  // namespace game
