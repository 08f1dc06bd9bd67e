#pragma once

// The game's process-wide state: the statics the classes keep so that subsystems meet without
// references (Score, Levels, the player controller's flags and events, the HUD's IsShowing flags,
// the countdown and the pause button's events). They outlive every scene by design; a new session,
// and every test, starts from a fresh process's values through this one call, so none is missed.

namespace game {

void resetProcessState();

}  // namespace game
