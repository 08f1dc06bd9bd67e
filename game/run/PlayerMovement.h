#pragma once

// The behaviour that runs a level for the player: it prepares the level, holds play back for two
// real seconds and starts the countdown, turns the countdown's end into running, reads the player's
// input, moves the character model toward its lane, drains energy, and handles the pause menu, the
// shield, death, the finish, the level's files and its own overlay. The forward run along the track
// belongs to the track builder (RunScript), reached through `runScript`.
//
// The work is in parts of one purpose each: set-up, the frame steps and the countdown here; lanes and
// input (PlayerMovementInput.cpp); energy, shield and death (PlayerMovementLife.cpp); the finish and
// the level's files (PlayerMovementFinish.cpp); pause, menu and mute (PlayerMovementPause.cpp); the
// share (PlayerMovementShare.cpp); and the overlay (PlayerMovementOverlay.cpp).
//
// Its live instance, the flags `dead`, `protect` and `IsBlanaActive`, the shield's end and the events
// OnDead and OnFinish are in the game state (PlayerMovementState, GameState.h) and outlive the scene,
// so track objects and bullets can test and trigger the shield and death without a reference to the
// controller.

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderables.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticEvent.h"
#include "engine/gui/Gui.h"
#include "game/common/AutoResize.h"
#include "game/common/PictureWords.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/progress/Settings.h"
#include "game/run/SwipeReader.h"

namespace engine {
class Runtime;
}

namespace game {

class CameraShake;
class GuiPausePanel;
class RunScript;
struct PlayerMovementState;

class PlayerMovement : public engine::Behaviour {
public:
    using StartAction = engine::StaticEvent<PlayerMovement>;

    // A ray-cast hit record; kept from the level's first design, nothing casts rays now.
    struct RayHit {
        engine::Vec3 point{0, 0, 0};
        float distance = 0;
    };

    // --- fields, in the order the level scene knows them ---------------------------------------------
    engine::Ref<engine::GameObject> CameraNewPosioion;  // where the camera glides after death or finish
    engine::Ref<engine::GameObject> MainCamera;
    engine::TextureRef ScoreTexture, Star, StarOff;             // not used
    engine::GuiStyleRef textZ0;                                 // the shield countdown
    engine::GuiStyleRef textPauseZ0, textPauseZ1;               // the blinking "Pause" and its shadow
    engine::GuiStyleRef textScoreZ0, textScoreZ1;               // not used
    bool androidA = false, androidD = false, androidW = false;  // touch requests: down, up, shoot
    bool allowNextTouch = false;
    engine::Vec2 touchBegan{0, 0}, touchEnded{0, 0};
    engine::PrefabRef shot;                     // the bullet
    engine::Ref<engine::GameObject> shotSpawn;  // where bullets appear
    float speed = 30;                           // bullet speed
    float shootDelay = 0;
    float shootTime = 0;
    int textureIndex = 2;
    enum SoundIndex : size_t { kSoundShot = 0, kSoundDeath = 1, kSoundCount = 2 };
    std::vector<engine::AudioClipRef> Zvuky;                  // by SoundIndex
    engine::Ref<engine::GameObject> Player;                   // the character model ("Blana", "Hviezdicky")
    std::vector<engine::TextureRef> PlayerTexture;            // not used
    std::vector<engine::Ref<engine::GameObject>> PlayerPath;  // the lane anchors, in lane order
    int PlayerPathLenght = 0;
    int currentPathIndex = 1;
    int oldPathIndex = 0;        // not used
    float pathPosition = 0;      // not used
    float walkAccelaration = 0;  // not used
    RayHit hit;                  // not used
    float rayLength = 0;         // not used
    bool allowButton = false;
    float endDeadTime = 0;
    float deadTimeDefine = 5;
    engine::Ref<engine::Animator> animator;
    bool moving = false;  // not used
    float duration = 0;   // not used
    Resolution resolutions;
    Resolution trueResolutions;
    bool pause = true;
    bool loading = false;
    engine::TextureRef LoadingTexture;
    PictureWords LoadingWords;        // the banner's word (scene)
    engine::TextureRef blackTexture;  // not used
    bool isAngry = false;             // not used
    float isAngryStartTime = 0;       // not used
    float minusEnergy = 0;
    float pauseBlinkTime1 = 0, pauseBlinkTime2 = 0;
    bool showPauseText = false;
    float endProtectPauseTime = 0;
    bool isFinish = false;
    bool isOpenNextLevel = false;
    bool opensNextLevel = true;  // scene: false for a level whose finish unlocks nothing (the daily)
    engine::Ref<RunScript> runScript;
    float finishTimeDefine = 0;              // not used
    std::string scoreString1, scoreString2;  // not used
    std::string nextLevel;
    int nextLevelInt = 0;
    engine::GuiStyleRef ButtonStyleNextLevel, ButtonStyleRptLevel, ButtonStyleFB;  // not used
    float tmpTimeCounter = 2;
    bool enable = true;
    bool isPressed = false;

    // Bullets fired in this level (the command line's report reads it).
    int shotsFired = 0;
    // The panel shown while paused (scene); without one the blinking "Pause" is all there is.
    engine::Ref<GuiPausePanel> pausePanel;

    // How touches steer, from the player's settings when the level sets up.
    TouchControls controls = TouchControls::Zones;
    // The camera's shake (on MainCamera; found at set-up, may be missing).
    engine::Ref<CameraShake> cameraShake;
    // Buzz lengths of the hits the player feels.
    static constexpr int kBuzzCrash = 120;
    static constexpr int kBuzzBomb = 70;
    static constexpr int kBuzzShield = 35;

    // --- hooks -----------------------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;

    // --- operations used elsewhere -----------------------------------------------------------------
    // Kills the character of that runtime's game: the first call sets `dead` and raises OnDead, later
    // ones do nothing.
    static void Dead(engine::Runtime& runtime);
    // The same, and the message in the middle of the screen names what killed the berry.
    static void Dead(engine::Runtime& runtime, GuiEnergyEmpty::text cause);
    // Raises the shield for 10 s of game time from now. "Now" is the game clock of the live
    // controller (`instance`); without a live controller the end is set from 0, and the next level's
    // set-up clears the shield anyway.
    static void Protect(engine::Runtime& runtime);
    // Sets the GUI transform for a layout of that size, as the HUD does.
    static void AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight);
    void shoot();
    // A hit the player feels: the device buzzes and the camera shakes (a bomb, a crash).
    void jolt(int buzzMilliseconds);
    void BlanaActive(bool active);
    void StarActive(bool active);
    void shareScore();
    // Pauses a running level, as the pause button does, and does nothing in any other phase: what a
    // page that is hidden or a window that loses the screen asks for (bound as the action "pause").
    void pauseGame();
    // The share link as shareScore opens it.
    std::string shareLink() const;
    // The player is away (the page hidden, the phone turned upright, the graphics gone): a run that
    // the pause key could pause now is paused by the same handler, so it comes back paused; one
    // already paused stays so, where the key would resume it. True when it paused the run now. Bound
    // as the action "pauseWhileAway", so a record that writes it down replays the pause.
    bool pauseWhileAway();

    // --- handlers ----------------------------------------------------------------------------------
    void GuiStartCounter_OnStart();
    void GuiPauseButton_OnClickedPause();
    void GuiPauseButton_OnClickedMenu();
    void GuiPauseButton_OnClickedMute();
    void Score_OnEnergyZero(int total, int different);
    void PlayerMovement_OnDead();
    void PlayerMovement_Dead();
    void GuiUpgradeButton_OnClickedGo();

private:
    PlayerMovementState& shared() const;
    // The HUD's elements that the level run shows and hides together.
    void setHudShowing(bool showing);
    void scanTouchScreen2();
    void scanSwipes();
    // The overlay's loading banner and the shield's countdown (OnGUI).
    void drawBannerAndShield(engine::Gui& g);
    void DetectKeys();
    // The back keys outside of running play, where DetectKeys does not read them.
    void backKeysWhileHeld();
    // A television's Up or Down went down while the run is under way: the bare remote's pause.
    bool remoteArrowPauses() const;
    void movePlayer();
    void smootMove(engine::Vec3 curPos, engine::Vec3 newPos);
    void minusEnergyMethod();
    void checkIsProtect();
    void checkIsDead();
    void checkIsFinish();
    void Finished();
    void OpenNextLevel();
    void loadTexture();
    engine::Routine showAds();
    void setChildrenActive(const char* name, bool active);
    void unsubscribeAll();
    // The countdown's, the pause button's and OnDead: they end with the controller.
    std::vector<engine::Subscription> subscriptions;
    SwipeReader swipes;
};

}  // namespace game
