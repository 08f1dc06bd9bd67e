/*
 * Moves the average a tenth of the way towards each frame time.
 */
#include "game/objects/FPS.h"

#include "engine/core/Time.h"

namespace game {

void FPS::Update() {
    deltaTime += (time().deltaTime() - deltaTime) * 0.1f;
}

}  // namespace game
