#pragma once

// The main menu: brings the saved progress into the process-wide state when it starts, starts a new
// game, and leaves the game with a fade to black through the Fader on the same object.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

class MainMenuButtons : public engine::Behaviour {
public:
    static constexpr char kDailyScene[] = "Daily";

    void NewGame();
    // The daily level, when the game has one to offer today.
    void Daily();
    // Kept for a tutorial button; there is no tutorial, so it does nothing.
    void Tutorial();
    // Starts the exit routine and returns at once.
    void Exit();

    void Start() override;

private:
    void loadLevel(int index);
    void loadScore();
    void saveScore();
    // Fades out, waits two seconds of game time, then quits.
    engine::Routine exitGame();
};

}  // namespace game
