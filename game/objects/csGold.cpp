#include "game/objects/csGold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void csGold::Update() {
    engine::GameObject& self = gameObject();
    self.rotateAround(self.position(), {0, 1, 0}, kRadiansPerSecond * time().deltaTime() * engine::kRadToDeg);
}

}  // namespace game
