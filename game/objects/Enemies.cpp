#include "game/objects/Enemies.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "game/common/PlayClip.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "game/run/Track.h"

namespace game {

namespace {
bool isObstacleTag(const std::string& tag) {
    return tag == track::kTagObstacle || tag == track::kTagArmoured || tag == track::kTagHard;
}

void switchOffColliders(engine::GameObject& object) {
    for (engine::Collider* c : object.getComponents<engine::Collider>())
        c->setEnabled(false);
}
}  // namespace

void Enemies::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& taken = other.gameObject();
    const std::string& tag = taken.tag();
    if (tag == track::kTagShield) {
        GameState::of(*this).score.AddPoints(10);
        PlayerMovement::Protect(runtime());
        // The pickup must vanish at once; it is removed for good a second later.
        other.setEnabled(false);
        taken.setLocalScale({0, 0, 0});
        initEffect(effectShield);
        destroy(taken, 1);
        playClip(kSoundShield);
        platform().vibrate(PlayerMovement::kBuzzShield);
    } else if (tag == track::kTagOxygen && !GameState::of(*this).playerMovement.dead) {
        GameState::of(*this).score.AddPoints(1);
        GameState::of(*this).score.AddEnergy(10);
        initEffect(effectKyslik);
        flyOff(taken, kPickupFlyOff);
        destroy(taken, 2);
        playClip(size_t(runtime().randomRange(int(kSoundOxygen1), int(kSoundOxygen2) + 1)));
    } else if (tag == track::kTagPoints) {
        GameState::of(*this).score.AddPoints(2);
        flyOff(taken, kPickupFlyOff);
        destroy(taken, 2);
        playClip(kSoundPoints);
    } else if (tag == track::kTagBomb && !GameState::of(*this).playerMovement.IsBlanaActive) {
        GameState::of(*this).score.AddEnergy(-5);
        playClip(kSoundBomb);
        if (PlayerMovement* player = GameState::of(*this).playerMovement.instance.get())
            player->jolt(PlayerMovement::kBuzzBomb);
        spawnExplosion(taken);
        taken.setLocalScale({0, 0, 0});
        destroy(taken, 1);
    }
}

void Enemies::OnCollisionEnter(const engine::Collision& collision) {
    const std::string& tag = collision.tag();
    engine::Log::info("Collision with " + tag);
    if (tag == track::kTagPillar) {
        PlayerMovement::Dead(runtime(), GuiEnergyEmpty::hitPillar);
        return;
    }
    if (!isObstacleTag(tag) || !collision.gameObject)
        return;
    if (GameState::of(*this).playerMovement.IsBlanaActive) {
        engine::GameObject& hit = *collision.gameObject;
        flyOff(hit, kObstacleFlyOff);
        GameState::of(*this).score.AddPoints(5);
        playClip(kSoundKnocked);
        spawnExplosion(hit);
        destroy(hit, 1);
    } else {
        PlayerMovement::Dead(runtime(), GuiEnergyEmpty::hitObstacle);
    }
}

void Enemies::initEffect(const engine::PrefabRef& effect) {
    if (!effect)
        return;
    engine::GameObject& character = gameObject();
    engine::GameObject& shown =
        runtime().instantiate(*effect, character.position(), engine::identityRotation());
    shown.setParent(&character, true);
    shown.setLocalPosition(shown.localPosition() + engine::Vec3(0, 1, 1.5f));
}

void Enemies::flyOff(engine::GameObject& object, const FlyOff& params) {
    switchOffColliders(object);
    object.setParent(&gameObject(), true);
    const engine::Vec3 p = object.localPosition();
    object.setLocalPosition({p.x, p.y + params.h, p.z + params.f});
    engine::MoveOptions move;
    move.duration = 2;
    move.ease = engine::Ease::EaseInOutSine;
    move.local = true;
    // Hung on the character, the object keeps pace with it while it drifts off to the left.
    tweens().move(object, {-50, params.y, p.z + params.f + 20}, move);
}

void Enemies::playClip(size_t index) {
    PlayClip(gameObject(), Zvuky, index, "Enemies");
}

void Enemies::spawnExplosion(const engine::GameObject& at) {
    if (explosion)
        runtime().instantiate(*explosion, at.position(), gameObject().rotation());
}

}  // namespace game
