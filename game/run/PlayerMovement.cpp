/*
 * Takes a level from set-up to running play and then drives the player's side of it frame by
 * frame. Awake wires the handlers and resets the state with input closed; Update waits out a
 * real-time delay and calls GuiUpgradeButton_OnClickedGo, which starts the countdown; the
 * countdown's OnStart event reaches GuiStartCounter_OnStart, which opens input. From then on
 * Update reads input and moves the model, while FixedUpdate runs the shield, death, finish and
 * energy checks. `allowButton`, `pause` and `isFinish` together decide whether input is read.
 * OnDestroy takes back every handler, because the sources they hang on outlive the scene.
 */
#include "game/run/PlayerMovement.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/hud/GuiPausePanel.h"
#include "game/hud/GuiStartCounter.h"
#include "game/menus/GridSelection.h"
#include "game/progress/Progress.h"
#include "game/progress/Score.h"
#include "game/run/CameraShake.h"
#include "game/run/LevelMap.h"
#include "game/run/RunScript.h"

namespace game {

using engine::Log;

void PlayerMovement::setHudShowing(bool showing) {
    GameState& state = GameState::of(*this);
    state.guiPauseButton.IsShowing = showing;
    state.guiScore.IsShowing = showing;
    state.guiPosition.IsShowing = showing;
    state.guiButtons.IsShowing = showing;
    state.guiEnergy.IsShowing = showing;
}

PlayerMovementState& PlayerMovement::shared() const {
    return GameState::of(*this).playerMovement;
}

void PlayerMovement::Awake() {
    shared().instance = gameObject().componentRef(*this);
    // Set ahead of the try block, so a set-up that fails part way still leaves the level paused.
    pause = true;
    loading = false;
    PlayerPathLenght = int(PlayerPath.size());
    // A throw skips the rest of the set-up and is only logged, so the order below decides what a
    // half-prepared level has.
    try {
        loadTexture();
        Log::info("texture index " + std::to_string(textureIndex));

        if (!Player)
            throw std::runtime_error("no Player model");
        engine::Animator* found = Player->getComponentInChildren<engine::Animator>();
        if (!found)
            throw std::runtime_error("the Player model has no animator");
        animator = Player->componentRef(*found);
        animator->SetInteger("run", 0);

        resolutions = {kReferenceWidth, kReferenceHeight};
        trueResolutions = {platform().screenWidth(), platform().screenHeight()};

        // The handlers capture `this`, so their handles are kept in `subscriptions` and must be
        // dropped before the controller goes.
        subscriptions.push_back(
            GameState::of(*this).guiStartCounter.OnStart.subscribe([this] { GuiStartCounter_OnStart(); }));
        subscriptions.push_back(GameState::of(*this).guiPauseButton.OnClickedMenu.subscribe(
            [this] { GuiPauseButton_OnClickedMenu(); }));
        subscriptions.push_back(GameState::of(*this).guiPauseButton.OnClickedPause.subscribe(
            [this] { GuiPauseButton_OnClickedPause(); }));
        subscriptions.push_back(GameState::of(*this).guiPauseButton.OnClickedMute.subscribe(
            [this] { GuiPauseButton_OnClickedMute(); }));
        runtime().actions().bind("shareScore", this, [this] { shareScore(); });
        runtime().actions().bind("pause", this, [this] { pauseGame(); });
        runtime().actions().bind("pauseWhileAway", this, [this] { pauseWhileAway(); });
        if (pausePanel) {
            pausePanel->onResume = [this] { GuiPauseButton_OnClickedPause(); };
            pausePanel->onMenu = [this] { GuiPauseButton_OnClickedMenu(); };
        }

        setHudShowing(false);

        // This flag lives in the game state, so a death in the previous level would still be set
        // here.
        shared().dead = false;
        allowButton = false;
        BlanaActive(false);
        shootDelay = 0.5f;

        subscriptions.push_back(shared().OnDead.subscribe([this] { PlayerMovement_OnDead(); }));
        GameState::of(*this).guiEnergyEmpty.IsShowing = false;
        GameState::of(*this).score.subscribeOnEnergyZero(
            this, [this](int total, int different) { Score_OnEnergyZero(total, different); });

        platform().setSleepTimeout(engine::Platform::kSleepNever);
        platform().setTargetFrameRate(999);

        showPauseText = false;
        minusEnergy = 1;

        GameState::of(*this).score.Energy = 11;
        GameState::of(*this).score.Position = 0;
        isFinish = false;
        isOpenNextLevel = false;
        GameState::of(*this).score.PointsInLevel = 0;

        loadScore(GameState::of(*this).score, platform());
        controls = sessionSettings(runtime()).controls;
        if (MainCamera)
            if (CameraShake* shake = MainCamera->getComponent<CameraShake>())
                cameraShake = MainCamera->componentRef(*shake);

        // "Level3" gives nextLevelInt 4 and nextLevel "Level4". A scene that unlocks nothing skips
        // this, so its name needs no number.
        if (opensNextLevel) {
            int level = 0;
            if (!LevelMap::levelNumberOf(gameObject().scene().name(), level))
                throw std::runtime_error("scene name '" + gameObject().scene().name() +
                                         "' carries no level number");
            nextLevelInt = level + 1;
            nextLevel = "Level" + std::to_string(nextLevelInt);
            Log::info("next level " + nextLevel);
        }

        // Last in the block: true means that every step above went through.
        loading = true;
    } catch (const std::exception& e) {
        Log::error(std::string("level set-up: ") + e.what());
    }
}

// Clearing the list ends the event subscriptions; the energy handler and the bound actions are
// registered under `this` instead and need their own removal.
void PlayerMovement::unsubscribeAll() {
    subscriptions.clear();
    GameState::of(*this).score.unsubscribeOnEnergyZero(this);
    runtime().actions().unbind(this);
}

void PlayerMovement::OnDestroy() {
    unsubscribeAll();
    // The animator goes with the character model; only our hold on it ends here.
    animator.reset();
    // The time scale belongs to the runtime, so a level left while paused would pass its value on
    // to the next scene.
    time().setTimeScale(1);
}

void PlayerMovement::Update() {
    // What the pause button does, for a player with nothing to touch (a television shows no pause
    // button): pause, and resume through the countdown.
    if (allowButton && !isFinish && pauseKeyDown(input()))
        GuiPauseButton_OnClickedPause();
    else if (remoteArrowPauses())
        GuiPauseButton_OnClickedPause();
    backKeysWhileHeld();
    // Tested after the pause keys, so a change their handler makes to `pause` already counts in
    // this frame.
    if (allowButton && !isFinish && !pause) {
        scanTouchScreen2();
        DetectKeys();
        movePlayer();
    }
    // Runs once per controller: clearing `enable` below stops it. From 2 seconds at 60 frames a
    // second it takes about 120 frames.
    if (enable) {
        // Real time, so a time scale left at the pause value by the previous scene cannot stall it.
        tmpTimeCounter -= time().unscaledDeltaTime();
        Log::debug("loading " + std::to_string(tmpTimeCounter));
        if (tmpTimeCounter < 0) {
            tmpTimeCounter = 0;
            enable = false;
            loading = false;
            GuiUpgradeButton_OnClickedGo();
        }
    }
}

// Nothing here tests `pause` or `allowButton`; any such condition has to sit inside the four
// methods.
void PlayerMovement::FixedUpdate() {
    checkIsProtect();
    checkIsDead();
    checkIsFinish();
    minusEnergyMethod();
}

void PlayerMovement::GuiUpgradeButton_OnClickedGo() {
    time().setTimeScale(1);
    GuiStartCounter::StartCounter(runtime(), 3);
    setHudShowing(true);
    // Replaces the 0.5 from Awake with the score's own value before the first shot can be fired.
    shootDelay = GameState::of(*this).score.ShootSpeed();
}

void PlayerMovement::GuiStartCounter_OnStart() {
    try {
        saveScore(GameState::of(*this).score, platform());
        if (runScript)
            runScript->GuiStartCounter_OnStart();
        // Input opens only after the save and the track's start have returned; if either throws,
        // `allowButton` and `pause` keep their earlier values.
        allowButton = true;
        pause = false;
        if (animator)
            animator->SetInteger("run", 1);
    } catch (const std::exception& e) {
        Log::error(std::string("start: ") + e.what());
    }
}

}  // namespace game
