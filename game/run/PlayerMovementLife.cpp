// The player controller's energy, shield and death: the drain while running, the shield's timed
// protection, and what a death sets going until the scene loads again.

#include "game/run/PlayerMovement.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "game/common/PlayClip.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/progress/Score.h"
#include "game/run/CameraShake.h"
#include "game/run/RunScript.h"
#include "game/run/TrackKinds.h"

namespace game {

using engine::Log;

void PlayerMovement::minusEnergyMethod() {
    if (!allowButton || shared().dead || pause || isFinish)
        return;
    minusEnergy -= time().fixedDeltaTime();
    if (minusEnergy < 0) {
        minusEnergy = 1;
        GameState::of(*this).score.AddEnergy(-1);
    }
}

void PlayerMovement::Protect(engine::Runtime& runtime) {
    PlayerMovementState& shared = GameState::of(runtime).playerMovement;
    shared.protect = true;
    const PlayerMovement* live = shared.instance.get();
    shared.endProtect = float(live ? live->time().time() : 0.0) + track::kShieldSeconds;
}

void PlayerMovement::setChildrenActive(const char* name, bool active) {
    if (!Player)
        return;
    for (engine::GameObject* child : Player->children())
        if (child->name() == name)
            child->setActive(active);
}

void PlayerMovement::BlanaActive(bool active) {
    setChildrenActive("Blana", active);
    // The flags follow even without a shield model, so a pickup can never leave protection on for good.
    shared().IsBlanaActive = active;
    shared().protect = active;
}

void PlayerMovement::StarActive(bool active) {
    setChildrenActive("Hviezdicky", active);
}

void PlayerMovement::checkIsProtect() {
    if (!shared().protect)
        return;
    const float now = float(time().time());
    if (shared().IsBlanaActive && pause)
        shared().endProtect = now + endProtectPauseTime;
    if (!shared().IsBlanaActive)
        BlanaActive(true);
    if (shared().IsBlanaActive && shared().endProtect < now)
        BlanaActive(false);
}

void PlayerMovement::Dead(engine::Runtime& runtime) {
    PlayerMovementState& shared = GameState::of(runtime).playerMovement;
    if (shared.dead)
        return;
    shared.dead = true;
    shared.OnDead.raise();
}

void PlayerMovement::Dead(engine::Runtime& runtime, GuiEnergyEmpty::text cause) {
    GameState& state = GameState::of(runtime);
    if (state.playerMovement.dead)
        return;
    state.guiEnergyEmpty.TextEnum = cause;
    state.guiEnergyEmpty.IsShowing = true;
    // Every cause that comes here is a crash; running out of energy comes by the other way.
    if (PlayerMovement* live = state.playerMovement.instance.get())
        live->jolt(kBuzzCrash);
    Dead(runtime);
}

void PlayerMovement::jolt(int buzzMilliseconds) {
    platform().vibrate(buzzMilliseconds);
    if (cameraShake)
        cameraShake->Shake();
}

void PlayerMovement::PlayerMovement_OnDead() {
    if (runScript)
        runScript->PlayerMovement_OnDead();
    try {
        endDeadTime = float(time().time()) + deadTimeDefine;
        if (animator) {
            animator->SetInteger("run", 0);
            animator->SetInteger("dead", 1);
        }
        StarActive(true);
        PlayClip(gameObject(), Zvuky, kSoundDeath, "PlayerMovement");
        GameState::of(*this).guiButtons.IsShowing = false;
        if (platform().isAndroid())
            startRoutine(showAds());
        Log::info("Dead");
    } catch (const std::exception& e) {
        // The run has already stopped; nothing here is worth more than that, so the player is told
        // nothing and the log keeps the reason.
        Log::debug(std::string("death: ") + e.what());
    } catch (...) {
        Log::debug("death: a failure of an unknown kind");
    }
}

engine::Routine PlayerMovement::showAds() {
    co_await engine::WaitForSeconds{1};
}

void PlayerMovement::checkIsDead() {
    if (shared().dead)
        PlayerMovement_Dead();
}

void PlayerMovement::PlayerMovement_Dead() {
    if (MainCamera && CameraNewPosioion && Player)
        engine::Tweens::follow(*MainCamera, CameraNewPosioion->position(), 5, Player->position(), 5,
                               time().deltaTime());
    Log::debug("pohyb camery");
    if (endDeadTime < float(time().time()))
        runtime().loadScene(runtime().activeSceneIndex());
}

void PlayerMovement::Score_OnEnergyZero(int /*total*/, int /*different*/) {
    Dead(runtime());
    GameState::of(*this).guiEnergyEmpty.TextEnum = GuiEnergyEmpty::energyEmpty;
    GameState::of(*this).guiEnergyEmpty.IsShowing = true;
}

}  // namespace game
