// The "Congratulations" scene, where the win panel's next-level button leads after the last level:
// the congratulations screen, whose button and Backspace lead back to the menu.

#include "content/Art.h"
#include "content/MenuArt.h"
#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Renderables.h"
#include "engine/core/Scene.h"
#include "game/menus/Fader.h"
#include "game/menus/Finish.h"

namespace content {

void buildCongratulationsScene(engine::Scene& scene, const ContentOptions&) {
    auto& camera = scene.createObject("Main Camera").addComponent<engine::Camera>();
    camera.background = engine::Color::rgb(60, 15, 50);

    engine::GameObject& screen = scene.createObject("Congratulations");
    auto& finish = screen.addComponent<game::Finish>();
    finish.CreditsStyle = makeHomeButtonStyle();
    finish.textScoreZ0 = makeTextStyle(110, engine::Color::rgb(40, 5, 35));
    finish.textScoreZ1 = makeTextStyle(110, palette::points);

    auto& fader = screen.addComponent<game::Fader>();
    fader.blackTexture = textures().black;
}

}  // namespace content
