#pragma once

// The projectile the character fires. It lives 0.3 s, destroys ordinary obstacles for points, bounces
// off armoured ones and kills the character if it comes back while the shield is down.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace game {

class Bullet : public engine::Behaviour {
public:
    static constexpr float kLifetime = 0.3f;
    static constexpr float kBouncedLifetime = 1.0f;

    engine::PrefabRef explosion;
    int Points = 3;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Awards the second share of the points, shows the explosion and removes bullet and obstacle.
    void explosionEffect(engine::GameObject& obstacle);

private:
    void bounce();

    engine::Vec3 smerStrely{0, 0, 0};
};

}  // namespace game
