#include "game/objects/Bullet.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "game/run/TrackKinds.h"

namespace game {

void Bullet::Start() {
    destroy(gameObject(), kLifetime);
    // shoot() has set the velocity by now; a bounce sends the bullet back along it.
    if (auto* body = gameObject().getComponent<engine::Rigidbody>())
        smerStrely = body->velocity;
    else
        engine::Log::warning("Bullet: no rigid body on " + gameObject().name());
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& hit = other.gameObject();
    // Removal waits for the end of the frame, and several physics steps may run before it: a bullet
    // that has already destroyed an obstacle, or an obstacle already destroyed by another bullet,
    // must not be paid for twice.
    if (gameObject().destroyQueued() || hit.destroyQueued())
        return;
    const std::string& tag = hit.tag();
    if (tag == track::kTagPlayer) {
        if (!GameState::of(*this).playerMovement.IsBlanaActive)
            PlayerMovement::Dead(runtime(), GuiEnergyEmpty::ownShot);
        return;
    }
    const track::TrackKind* kind = track::kindOfTag(tag);
    switch (kind ? kind->byBullet : track::ByBullet::PassesThrough) {
        case track::ByBullet::PassesThrough:
            break;
        case track::ByBullet::DestroyedWithFasterFire:
            if (GameState::of(*this).score.ShootSpeedIndex <= 0) {
                bounce();
                break;
            }
            [[fallthrough]];
        case track::ByBullet::Destroyed:
            GameState::of(*this).score.AddPoints(Points);
            explosionEffect(hit);
            break;
        case track::ByBullet::BouncesOff:
            bounce();
            break;
    }
}

void Bullet::explosionEffect(engine::GameObject& obstacle) {
    GameState::of(*this).score.AddPoints(Points);
    if (explosion)
        runtime().instantiate(*explosion, gameObject().position(), gameObject().rotation());
    destroy(gameObject());
    destroy(obstacle);
}

void Bullet::bounce() {
    if (auto* body = gameObject().getComponent<engine::Rigidbody>())
        body->velocity = -smerStrely;
    // The lifetime armed at start still stands, so this later destruction never extends it.
    destroy(gameObject(), kBouncedLifetime);
}

}  // namespace game
