#pragma once

// The main menu: brings the saved progress into the process-wide state when it starts, starts a new
// game, and leaves the game with a fade to black through the Fader on the same object.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Ui.h"

namespace game {

class DailyLevels;

class MainMenuButtons : public engine::Behaviour {
public:
    static constexpr char kDailyScene[] = "Daily";

    // The daily levels the session offers, and the DAILY button's word and the line under it that
    // shows the day's best (scene; the button and its labels only when the session offers them).
    std::shared_ptr<DailyLevels> dailyLevels;
    engine::Ref<engine::GameObject> dailyWord;
    engine::Ref<engine::UiText> dailyBest;

    void NewGame();
    // Today's daily level, by the date the device gives now: a game left open past midnight plays
    // the new day's.
    void Daily();
    // Kept for a tutorial button; there is no tutorial, so it does nothing.
    void Tutorial();
    // Starts the exit routine and returns at once.
    void Exit();

    void Start() override;

private:
    static constexpr float kDailyWordLift = 14;
    static constexpr int kDailyWordSize = 36;
    // Today's best under the word DAILY, once today's daily level has been finished.
    void showDailyBest();

    void loadLevel(int index);
    void loadScore();
    void saveScore();
    // Fades out, waits two seconds of game time, then quits.
    engine::Routine exitGame();
};

}  // namespace game
