#pragma once

// The scene behind the main menu: the track runs on under its sky, slowly, the way it passes under
// the berry in a level. The segments glide toward the camera and each one that has gone behind it
// takes its turn again at the far end, so a handful of them make an endless road.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class MenuBackdrop : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Segments;  // scene: laid end to end along +z
    float segmentLength = 12;                               // scene
    float speed = 2.5f;                                     // units a second toward the camera
    float behind = -14;  // a segment whose start has gone this far back goes to the far end

    void Update() override;
};

}  // namespace game
