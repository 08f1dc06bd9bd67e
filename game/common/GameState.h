#pragma once

// The game's process-wide state: what its classes share across scenes so that subsystems meet without
// references to each other (the points and upgrades, the unlocked level, the player controller's live
// instance, flags and events, the HUD's visibility flags, the countdown and the pause button's events, the
// player's settings). The runtime owns it, one per runtime: a new session starts from a fresh one, and two
// runtimes in one process never see each other's. Behaviours reach it through their runtime (GameState::of).
//
// Each share is named after the class that owns it and keeps that class's names. An event is typed
// by its owner, which alone may raise it; anyone may subscribe.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticEvent.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/progress/Levels.h"
#include "game/progress/Score.h"
#include "game/progress/Settings.h"

namespace game {

class PlayerMovement;
class GuiPauseButton;
class GuiStartCounter;

struct PlayerMovementState {
    // The controller of the loaded level, if any: track objects and bullets test and trigger the
    // shield and death through it without a reference of their own.
    engine::Ref<PlayerMovement> instance;
    bool dead = false, protect = false, IsBlanaActive = false;
    float endProtect = 0;  // game time at which the shield drops
    engine::StaticEvent<PlayerMovement> OnDead, OnFinish;
};

struct HudElementState {
    bool IsShowing = false;  // written by the level run
};

struct GuiEnergyEmptyState {
    bool IsShowing = false;
    // Deliberately not reset between levels: whoever shows the message picks it first.
    GuiEnergyEmpty::text TextEnum = GuiEnergyEmpty::energyEmpty;
};

struct GuiPauseButtonState {
    bool IsShowing = false;
    engine::StaticEvent<GuiPauseButton> OnClickedPause, OnClickedMenu, OnClickedMute;
};

struct GuiStartCounterState {
    engine::StaticEvent<GuiStartCounter> OnStart;
    int StartTime = 0;
    float timeleft = 0;
    bool run = false;
    // The countdown's ticks start tweens and play sounds, which only a live element can do. The
    // element of the loaded level registers itself here; only that one ticks, so a second element (or
    // a stale one of a scene being unloaded) can never make the shared countdown run twice as fast.
    engine::Ref<GuiStartCounter> current;
};

struct SettingsState {
    Settings values;      // the player's settings: read from their file once a session, then kept here
    bool loaded = false;  // read (and handed to the audio and the platform) yet
};

class GameState : public engine::AppState {
public:
    static GameState& of(engine::Runtime& runtime) { return runtime.appState<GameState>(); }
    static GameState& of(const engine::Component& component) { return of(component.runtime()); }

    Score score;
    Levels levels;
    PlayerMovementState playerMovement;
    HudElementState guiScore, guiEnergy, guiPosition, guiButtons;
    GuiEnergyEmptyState guiEnergyEmpty;
    GuiPauseButtonState guiPauseButton;
    GuiStartCounterState guiStartCounter;
    SettingsState settings;
};

}  // namespace game
