// The HUD of the game's own level scene, as a phone and as a television show it: the touch buttons
// and the control images are left out on a television, while the rest of the HUD is not.

#include "menus_fixture.h"

#include <set>

#include "content/Art.h"
#include "game/hud/GuiStartCounter.h"

namespace menutest {
namespace {

class LevelHud : public MenuFixture {
protected:
    // Every texture the GUI showed during the first nine seconds of Level1 (the loading banner, the
    // countdown with the HUD sliding in, the start of the run). The control images are still drawn
    // on a television, at zero size, so only a draw that covers some of the screen counts.
    std::set<const engine::Texture*> drawnInLevel1(engine::DeviceKind device) {
        runtime.platform().setDevice(device);
        if (runtime.buildList().empty()) content::registerScenes(runtime, content::ContentOptions{});
        runtime.loadSceneNow(runtime.buildIndexOf("Level1"));
        std::set<const engine::Texture*> drawn;
        for (int i = 0; i < 9 * 60; ++i) {
            frame();
            for (const engine::GuiDrawCommand& c : runtime.gui().drawList())
                if (c.texture && c.screenRect().width > 0 && c.screenRect().height > 0) drawn.insert(c.texture.get());
        }
        return drawn;
    }
};

TEST_F(LevelHud, TelevisionLeavesOutTheTouchButtonsAndControlImagesOnly) {
    const content::Textures& t = content::textures();
    const engine::TextureRef always[] = {t.pointsIcon, t.energyEmpty, t.energyFrame, t.progressBar, t.progressMarker};
    const engine::TextureRef touchOnly[] = {t.pauseButton, t.menuButton,  t.muteButton,
                                            t.leftControl, t.rightControl, t.shotControl};
    for (engine::DeviceKind device : {engine::DeviceKind::Phone, engine::DeviceKind::Television}) {
        const bool tv = device == engine::DeviceKind::Television;
        SCOPED_TRACE(tv ? "television" : "phone");
        const auto drawn = drawnInLevel1(device);
        EXPECT_FALSE(game::GuiStartCounter::run) << "the countdown did not end";
        for (const engine::TextureRef& hud : always) EXPECT_TRUE(drawn.contains(hud.get())) << hud->name;
        for (const engine::TextureRef& hud : touchOnly) EXPECT_EQ(drawn.contains(hud.get()), !tv) << hud->name;
    }
}

}  // namespace
}  // namespace menutest
