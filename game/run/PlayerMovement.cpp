#include "game/run/PlayerMovement.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "game/common/PlayClip.h"
#include "game/hud/GuiButtons.h"
#include "game/hud/GuiEnergy.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/hud/GuiPauseButton.h"
#include "game/hud/GuiPausePanel.h"
#include "game/hud/GuiPosition.h"
#include "game/hud/GuiScore.h"
#include "game/hud/GuiStartCounter.h"
#include "game/menus/GridSelection.h"
#include "game/progress/Levels.h"
#include "game/progress/Parse.h"
#include "game/progress/Progress.h"
#include "game/progress/Score.h"
#include "game/run/CameraShake.h"
#include "game/run/LevelMap.h"
#include "game/run/RunScript.h"
#include "game/run/TrackKinds.h"

namespace game {

using engine::Log;
using engine::Vec3;

namespace {

constexpr float kPauseTimeScale = 0.001f;
constexpr float kLaneFollowRate = 5;

void setHudShowing(GameState& state, bool showing) {
    state.guiPauseButton.IsShowing = showing;
    state.guiScore.IsShowing = showing;
    state.guiPosition.IsShowing = showing;
    state.guiButtons.IsShowing = showing;
    state.guiEnergy.IsShowing = showing;
}

void label(engine::Gui& gui, const engine::Rect& rect, const std::string& text,
           const engine::GuiStyleRef& style) {
    if (style)
        gui.Label(rect, text, *style);
    else
        gui.Label(rect, text);
}

}  // namespace

PlayerMovementState& PlayerMovement::shared() const {
    return GameState::of(*this).playerMovement;
}

// --- set-up and clean-up ----------------------------------------------------------------------------

void PlayerMovement::Awake() {
    shared().instance = gameObject().componentRef(*this);
    pause = true;
    loading = false;
    PlayerPathLenght = int(PlayerPath.size());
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
        if (pausePanel) {
            pausePanel->onResume = [this] { GuiPauseButton_OnClickedPause(); };
            pausePanel->onMenu = [this] { GuiPauseButton_OnClickedMenu(); };
        }

        setHudShowing(GameState::of(*this), false);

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
        controls = loadAndApplySettings(runtime()).controls;
        if (MainCamera)
            if (CameraShake* shake = MainCamera->getComponent<CameraShake>())
                cameraShake = MainCamera->componentRef(*shake);

        if (opensNextLevel) {
            int level = 0;
            if (!LevelMap::levelNumberOf(gameObject().scene().name(), level))
                throw std::runtime_error("scene name '" + gameObject().scene().name() +
                                         "' carries no level number");
            nextLevelInt = level + 1;
            nextLevel = "Level" + std::to_string(nextLevelInt);
            Log::info("next level " + nextLevel);
        }

        loading = true;
    } catch (const std::exception& e) {
        Log::error(std::string("level set-up: ") + e.what());
    }
}

void PlayerMovement::unsubscribeAll() {
    subscriptions.clear();
    GameState::of(*this).score.unsubscribeOnEnergyZero(this);
    runtime().actions().unbind(this);
}

void PlayerMovement::OnDestroy() {
    unsubscribeAll();
    // The animator goes with the character model; only our hold on it ends here.
    animator.reset();
    time().setTimeScale(1);
}

// --- the frame step -----------------------------------------------------------------------------------

void PlayerMovement::Update() {
    // What the pause button does, for a player with nothing to touch (a television shows no pause
    // button): pause, and resume through the countdown.
    if (allowButton && !isFinish && pauseKeyDown(input()))
        GuiPauseButton_OnClickedPause();
    backKeysWhileHeld();
    if (allowButton && !isFinish && !pause) {
        scanTouchScreen2();
        DetectKeys();
        movePlayer();
    }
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

void PlayerMovement::backKeysWhileHeld() {
    // While running, DetectKeys reads them. At the finish the win panel has its own way home.
    if (isFinish || (allowButton && !pause) || !backKeyDown(input()))
        return;
    // A remote's Back must always answer: on the pause panel it closes the panel (the resume's
    // countdown), and while the level loads, counts down or restarts after a crash, it leaves for the
    // menu as it does while running.
    if (showPauseText)
        GuiPauseButton_OnClickedPause();
    else
        GuiPauseButton_OnClickedMenu();
}

void PlayerMovement::GuiUpgradeButton_OnClickedGo() {
    time().setTimeScale(1);
    GuiStartCounter::StartCounter(runtime(), 3);
    setHudShowing(GameState::of(*this), true);
    shootDelay = GameState::of(*this).score.ShootSpeed();
}

void PlayerMovement::movePlayer() {
    if (!Player || currentPathIndex < 0 || currentPathIndex >= int(PlayerPath.size()))
        return;
    engine::GameObject* lane = PlayerPath[size_t(currentPathIndex)].get();
    if (!lane)
        return;
    smootMove(Player->localPosition(), lane->localPosition());
}

void PlayerMovement::smootMove(Vec3 curPos, Vec3 newPos) {
    const float t = std::min(1.0f, kLaneFollowRate * time().deltaTime());
    Player->setLocalPosition(curPos + (newPos - curPos) * t);
}

// --- input ----------------------------------------------------------------------------------------------

void PlayerMovement::scanTouchScreen2() {
    if (!platform().isAndroid())
        return;
    if (controls == TouchControls::Swipes)
        return scanSwipes();
    const float w = float(trueResolutions.width);
    const float h = float(trueResolutions.height);
    bool anyDown = false;
    for (const engine::Touch& touch : input().touches()) {
        const bool down = touch.phase == engine::TouchPhase::Began ||
                          touch.phase == engine::TouchPhase::Moved ||
                          touch.phase == engine::TouchPhase::Stationary;
        anyDown = anyDown || down;
        const engine::Vec2 p = touch.position;
        if (down && allowNextTouch && p.y < 0.8f * h) {
            bool* request = nullptr;
            if (p.x > 0.5f * w)
                request = &androidW;
            else if (p.x < 0.21f * w)
                request = &androidA;
            else if (p.x > 0.21f * w && p.x < 0.5f * w)
                request = &androidD;
            if (request) {
                *request = true;
                allowNextTouch = false;
                touchBegan = {0, 0};
            }
        }
        if (touch.phase == engine::TouchPhase::Ended)
            allowNextTouch = true;
    }
    if (!anyDown)
        allowNextTouch = true;
}

void PlayerMovement::scanSwipes() {
    // The same requests as the zones leave, so the key step carries them out alike.
    switch (swipes.read(input().touches(), float(trueResolutions.width), float(trueResolutions.height))) {
        case SwipeReader::Request::LaneDown:
            androidA = true;
            break;
        case SwipeReader::Request::LaneUp:
            androidD = true;
            break;
        case SwipeReader::Request::Shoot:
            androidW = true;
            break;
        case SwipeReader::Request::None:
            break;
    }
}

void PlayerMovement::DetectKeys() {
    engine::Input& in = input();
    if (backKeyDown(in))
        runtime().loadScene("Menu");

    const float horizontal = in.getAxisRaw(engine::Axis::Horizontal);
    if (horizontal == 0 && in.getAxisRaw(engine::Axis::Vertical) == 0)
        isPressed = false;
    if (shared().dead)
        return;

    if (in.getButtonUp(engine::VirtualButton::Submit) || androidW) {
        shoot();
        androidA = androidD = androidW = false;
        isPressed = true;
    }
    if (((horizontal > 0 && !isPressed) || androidD) && currentPathIndex < PlayerPathLenght - 1) {
        androidA = androidD = androidW = false;
        ++currentPathIndex;
        isPressed = true;
    }
    if (((horizontal < 0 && !isPressed) || androidA) && currentPathIndex > 0) {
        --currentPathIndex;
        androidA = androidD = androidW = false;
        isPressed = true;
    }
}

void PlayerMovement::shoot() {
    const float now = float(time().time());
    if (!(shootTime < now))
        return;
    shootTime = now + shootDelay;
    if (!shot || !shotSpawn)
        return;
    engine::GameObject& bullet = runtime().instantiate(*shot, shotSpawn->position(), shotSpawn->rotation());
    ++shotsFired;
    PlayClip(gameObject(), Zvuky, kSoundShot, "PlayerMovement");
    if (auto* body = bullet.getComponent<engine::Rigidbody>())
        body->velocity = gameObject().forward() * speed;
}

// --- fixed step: shield, death, finish, energy ------------------------------------------------------------

void PlayerMovement::FixedUpdate() {
    checkIsProtect();
    checkIsDead();
    checkIsFinish();
    minusEnergyMethod();
}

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

void PlayerMovement::checkIsFinish() {
    if (!runScript)
        return;
    const float p = runScript->playerPosition;
    const float end = float(runScript->cellCount + 1);
    if (p + 0.6f > end && animator)
        animator->SetInteger("finish", 1);
    if (p + 0.02f >= end) {
        setHudShowing(GameState::of(*this), false);
        Finished();
        isFinish = true;
        runScript->GuiPauseButton_OnClickedPause();
        shared().OnFinish.raise();
    }
}

void PlayerMovement::Finished() {
    if (MainCamera && CameraNewPosioion && Player)
        engine::Tweens::follow(*MainCamera, CameraNewPosioion->position(), 5, Player->position(), 3,
                               time().deltaTime());
    if (!isOpenNextLevel) {
        isOpenNextLevel = true;
        OpenNextLevel();
        saveScore(GameState::of(*this).score, platform());
    }
}

void PlayerMovement::OpenNextLevel() {
    try {
        engine::Storage* storage = platform().storage();
        if (!opensNextLevel || !storage || !storage->writable())
            return;
        const int saved = Levels::readSaved(*storage).value_or(1);
        int next = 0;
        if (!LevelMap::levelNumberOf(nextLevel, next))
            next = 0;
        // A finished level never lowers the saved value.
        // The storage logs a failing save once.
        if (saved < next)
            storage->save("levels.jv", std::to_string(next));
    } catch (const std::exception& e) {
        Log::warning(std::string("OpenNextLevel: ") + e.what());
    }
}

void PlayerMovement::loadTexture() {
    try {
        engine::Storage* storage = platform().storage();
        if (!storage)
            return;
        constexpr const char* kTextureFile = "texture.jv";
        Log::info(storage->pathOf(kTextureFile));
        const std::optional<std::string> text = storage->load(kTextureFile);
        if (int index = 0; text && parseSavedNumber(*text, index)) {
            textureIndex = index;
        } else if (text) {
            textureIndex = 0;
            storage->moveAside(kTextureFile,
                               "'" + engine::printable(text->substr(0, 40)) + "' is not a texture index");
        }
        // Made as at the first start when there is none (or it was just moved aside).
        if (!engine::Storage::exists(storage->pathOf(kTextureFile)))
            storage->save(kTextureFile, "0");
        Log::info("Load texture index " + std::to_string(textureIndex));
    } catch (const std::exception& e) {
        Log::warning(std::string("loadTexture: ") + e.what());
    }
}

// --- the pause menu
// -------------------------------------------------------------------------------------------

void PlayerMovement::GuiStartCounter_OnStart() {
    try {
        saveScore(GameState::of(*this).score, platform());
        if (runScript)
            runScript->GuiStartCounter_OnStart();
        allowButton = true;
        pause = false;
        if (animator)
            animator->SetInteger("run", 1);
    } catch (const std::exception& e) {
        Log::error(std::string("start: ") + e.what());
    }
}

void PlayerMovement::GuiPauseButton_OnClickedPause() {
    if (runScript)
        runScript->GuiPauseButton_OnClickedPause();
    if (pause) {
        Log::info("resume: countdown");
        time().setTimeScale(1);
        showPauseText = false;
        if (pausePanel)
            pausePanel->Close();
        GuiStartCounter::StartCounter(runtime(), 3);
    } else {
        Log::info("pause");
        time().setTimeScale(kPauseTimeScale);
        pause = true;
        if (animator)
            animator->SetInteger("run", 0);
        showPauseText = true;
        endProtectPauseTime = shared().endProtect - float(time().time());
        if (pausePanel)
            pausePanel->Open();
    }
}

void PlayerMovement::pauseGame() {
    if (allowButton && !isFinish && !pause)
        GuiPauseButton_OnClickedPause();
}

void PlayerMovement::GuiPauseButton_OnClickedMenu() {
    loading = true;
    runtime().loadScene("Menu");
}

void PlayerMovement::GuiPauseButton_OnClickedMute() {
    try {
        // 100, not 1: the volume the mute toggle has always restored.
        audio().setListenerVolume(audio().listenerVolume() > 0 ? 0.0f : 100.0f);
    } catch (const std::exception& e) {
        Log::error(std::string("mute: ") + e.what());
    }
}

// --- sharing
// ----------------------------------------------------------------------------------------------------

std::string PlayerMovement::shareLink() const {
    // No encoding of any kind: the dialog takes the pieces as they are.
    std::string link = TB_SHARE_DIALOG_URL;
    link += "app_id=";
    link += TB_SHARE_APP_ID;
    link += "&link=";
    link += TB_SHARE_STORE_LINK;
    link += "&display=popup&caption=Tumbleberry Rush";
    link += "&caption=Best score in " + gameObject().scene().name();
    link += "&name=Tumbleberry Rush";
    link += "&description=I want to share my score : " + std::to_string(GameState::of(*this).score.Points) +
            " Points." + "Overcome me!!!";
    link += "&picture=";
    link += TB_SHARE_PICTURE_URL;
    link += "&redirect_uri=";
    link += TB_SHARE_REDIRECT_URL;
    return link;
}

void PlayerMovement::shareScore() {
    platform().openURL(shareLink());
    if (!GameState::of(*this).score.isAddFBBonusScore) {
        GameState::of(*this).score.isAddFBBonusScore = true;
        GameState::of(*this).score.addToPoints(9999);
        saveScore(GameState::of(*this).score, platform());
    }
}

// --- the overlay
// --------------------------------------------------------------------------------------------------

void PlayerMovement::AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight) {
    game::AutoResize(runtime, screenWidth, screenHeight);
}

void PlayerMovement::OnGUI() {
    engine::Gui& g = gui();
    AutoResize(runtime(), resolutions.width, resolutions.height);
    // The banner and the shield's seconds are in the middle of the screen and keep their shape.
    KeepProportions(runtime(), anchor::kCentre);
    if (loading && LoadingTexture) {
        g.setDepth(-2);
        g.DrawTexture({0, 450, 1920, 200}, LoadingTexture);
    }
    if (shared().protect && !pause) {
        // Not below 0.0 in the frame between the shield's end and the fixed step that takes it down.
        const float left = std::max(0.0f, shared().endProtect - float(time().time()));
        // The seconds are text only for a GUI that keeps what it draws; writing them out every frame
        // of the shield was a good part of a headless frame.
        label(g, {900, 400, 128, 128}, g.keepsCommands() ? formatOneDecimal(left) : std::string(), textZ0);
    }
    // The pause panel carries its own title.
    if (showPauseText && !pausePanel) {
        // The timers count real seconds, so the blink keeps its pace whatever the pause's time scale.
        const float step = time().unscaledDeltaTime();
        pauseBlinkTime1 -= step;
        if (pauseBlinkTime1 < 0) {
            pauseBlinkTime2 -= step;
            if (pauseBlinkTime2 <= 0) {
                pauseBlinkTime1 = 1;
                pauseBlinkTime2 = 2;
            } else {
                label(g, {900, 400, 128, 128}, "Pause", textPauseZ1);
                label(g, {898, 390, 128, 128}, "Pause", textPauseZ0);
            }
        }
    }
}

}  // namespace game
