/*
 * Start loads the levels and score into the shared GameState and fills in the day's best; the
 * button handlers then load a scene by build index or start the exit routine. Both the daily label
 * and the daily button take the date from the platform when they run, so the label stays as Start
 * left it while the button follows the current day.
 */
#include "game/menus/MainMenuButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/daily/DailyLevels.h"
#include "game/menus/Fader.h"
#include "game/progress/Bests.h"
#include "game/progress/Levels.h"
#include "game/progress/Progress.h"
#include "game/progress/Settings.h"

namespace game {

void MainMenuButtons::Start() {
    GameState::of(*this).levels.LoadLevels(platform());
    loadScore();
    sessionSettings(runtime());
    showDailyBest();
    // Nothing sets it back: the display stays lit for the rest of the process.
    platform().setSleepTimeout(engine::Platform::kSleepNever);
}

void MainMenuButtons::showDailyBest() {
    if (!dailyBest || !dailyLevels)
        return;
    const std::optional<Bests::Best> best =
        Bests::load(platform().storage()).ofDaily(platform().today().text());
    // Without a best, the word keeps the place and size the scene gave it.
    if (!best)
        return;
    dailyBest->text = "BEST " + std::to_string(best->points);
    if (dailyWord) {
        dailyWord->setLocalPosition({0, kDailyWordLift, 0});
        if (auto* word = dailyWord->getComponent<engine::UiText>())
            word->fontSize = kDailyWordSize;
    }
}

void MainMenuButtons::NewGame() {
    loadLevel(1);
}

void MainMenuButtons::Daily() {
    const int index = runtime().buildIndexOf(kDailyScene);
    // The order matters: the day's level is opened only if its scene exists, and the scene is
    // loaded only once opening has succeeded.
    if (index < 0 || !dailyLevels || !dailyLevels->open(CalendarDate(platform().today()))) {
        engine::Log::warning("no daily level to play");
        return;
    }
    loadLevel(index);
}

void MainMenuButtons::loadLevel(int index) {
    runtime().loadScene(index);
}

void MainMenuButtons::Tutorial() {}

void MainMenuButtons::Exit() {
    startRoutine(exitGame());
}

// The shared progress operations create the file from the current values when it is missing, and
// leave Score untouched when it cannot be read.
void MainMenuButtons::loadScore() {
    // The game:: prefix is needed: the bare name would find this member, which takes no arguments.
    game::loadScore(GameState::of(*this).score, platform());
}

void MainMenuButtons::saveScore() {
    game::saveScore(GameState::of(*this).score, platform());
}

engine::Routine MainMenuButtons::exitGame() {
    if (Fader* fader = gameObject().getComponent<Fader>())
        fader->FadeOut();
    else
        engine::Log::warning("main menu has no fader; quitting without a fade");
    // At the Fader's default fadeTime of 1, the fade reaches its 0.95 in about one second, so it
    // ends before the quit.
    co_await engine::WaitForSeconds{2};
    platform().quit();
}

}  // namespace game
