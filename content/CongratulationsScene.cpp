// The "Congratulations" scene, where the win panel's next-level button leads after the last level:
// the congratulations screen, whose button and Backspace lead back to the menu.

#include "content/Art.h"
#include "content/MenuArt.h"
#include "content/Music.h"
#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Renderables.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "game/common/GameState.h"
#include "game/common/MusicPlayer.h"
#include "game/menus/Fader.h"
#include "game/menus/Finish.h"
#include "game/progress/Score.h"

namespace content {

void buildCongratulationsScene(engine::Scene& scene, const ContentOptions&) {
    auto& camera = scene.createObject("Main Camera").addComponent<engine::Camera>();
    camera.background = engine::Color::rgb(60, 15, 50);

    engine::GameObject& screen = scene.createObject("Congratulations");
    auto& finish = screen.addComponent<game::Finish>();
    finish.CreditsStyle = makeHomeButtonStyle();
    finish.textScoreZ0 = makeTextStyle(110, engine::Color::rgb(40, 5, 35));
    finish.textScoreZ1 = makeTextStyle(110, palette::points);

    // A few words under the title, so the end of the game reads as an end and not as an empty page.
    // The points are the player's at the moment the scene loads, which is when they were just won.
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    const auto addLine = [&](const char* name, std::string text, float y, int size, engine::Color color) {
        engine::GameObject& line = scene.createObject(name, &canvas);
        line.setLocalPosition(engine::Vec3(0, y, 0));
        auto& label = line.addComponent<engine::UiText>();
        label.size = engine::Vec2(1700, 110);
        label.text = std::move(text);
        label.fontSize = size;
        label.color = color;
        label.bold = true;
    };
    addLine("ClearedText", "You cleared all fifteen levels!", 300, 64, engine::Color::white());
    addLine("PointsText", "Points: " + std::to_string(game::GameState::of(scene.runtime()).score.Points), 190,
            56, palette::points);

    auto& fader = screen.addComponent<game::Fader>();
    fader.blackTexture = textures().black;

    // The fanfare first, then the menu's tune.
    auto& tune = scene.createObject("Music").addComponent<game::MusicPlayer>();
    tune.startJingle = music().congratulationsJingle;
    tune.music = music().menuTheme;
    tune.musicDelay = 3.5f;
}

}  // namespace content
