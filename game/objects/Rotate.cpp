#include "game/objects/Rotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void Rotate::FixedUpdate() {
    gameObject().rotate(smer * (time().deltaTime() * kDegreesPerSecond), engine::Space::Self);
}

}  // namespace game
