#include "content/Art.h"

#include "content/HudArt.h"
#include "content/MenuArt.h"

namespace content {

namespace {

using namespace art;

// A picture painted when first drawn: its name and size are known now, its pixels when a renderer
// asks. A painter that makes another size is logged and leaves the picture transparent, which the
// pictures' test catches.
template <class Paint>
engine::TextureRef lazy(const char* name, int width, int height, Paint paint) {
    return engine::makeLazyTexture(name, width, height, std::move(paint));
}

Textures makeTextures() {
    Textures t;
    t.pointsIcon = lazy("points icon", 128, 128, pointsIcon);
    t.energyEmpty = lazy("energy empty", 348, 64, [] { return energyBar(false); });
    t.energyFull = lazy("energy full", 348, 64, [] { return energyBar(true); });
    t.energyFrame = lazy("energy frame", 450, 128, energyFrame);
    t.progressBar = lazy("progress bar", 800, 64, progressBar);
    t.progressMarker = lazy("progress marker", 64, 64, progressMarker);
    t.pauseButton = lazy("pause button", 128, 128, pauseButton);
    t.menuButton = lazy("menu button", 128, 128, menuButton);
    t.muteButton = lazy("mute button", 128, 128, [] { return muteButton(false); });
    t.muteOff = lazy("mute button off", 128, 128, [] { return muteButton(true); });
    t.leftControl = lazy("left control", 200, 200, [] { return arrowControl(true); });
    t.rightControl = lazy("right control", 200, 200, [] { return arrowControl(false); });
    t.shotControl = lazy("shot control", 200, 200, shotControl);
    t.loadingBanner = lazy("loading banner", 480, 50, loadingBanner);
    t.hudButton = lazy("hud button", 64, 64, hudButtonBackground);
    t.pauseCard = lazy("pause card", 350, 290, pauseCard);
    t.lock = lazy("lock", 128, 128, lockPicture);
    t.buttonNormal = lazy("button", 256, 96, [] { return buttonBackground(false); });
    t.buttonHover = lazy("button hover", 256, 96, [] { return buttonBackground(true); });
    t.black = lazy("fader black", 4, 4, blackPicture);
    t.rules = lazy("rules", 960, 540, rulesPicture);
    t.winPanel = lazy("win panel", 400, 300, winPanelPicture);
    t.pipOn = lazy("pip on", 48, 48, [] { return pip(true); });
    t.pipOff = lazy("pip off", 48, 48, [] { return pip(false); });
    t.title = lazy("title", 640, 160, titlePicture);
    t.closeButton = lazy("close", 440, 120, [] { return closePicture(false); });
    t.closeLit = lazy("close lit", 440, 120, [] { return closePicture(true); });
    t.homeButton = lazy("home", 768, 200, [] { return homePicture(false); });
    t.homeLit = lazy("home lit", 768, 200, [] { return homePicture(true); });
    return t;
}

}  // namespace

const Textures& textures() {
    // Immutable once made: the pictures are shared, read-only, by every scene of the process.
    static const Textures cache = makeTextures();
    return cache;
}

std::vector<engine::TextureRef> allTextures() {
    const Textures& t = textures();
    return {t.pointsIcon,    t.energyEmpty, t.energyFull, t.energyFrame,  t.progressBar,  t.progressMarker,
            t.pauseButton,   t.menuButton,  t.muteButton, t.leftControl,  t.rightControl, t.shotControl,
            t.loadingBanner, t.hudButton,   t.lock,       t.buttonNormal, t.buttonHover,  t.black,
            t.rules,         t.winPanel,    t.pipOn,      t.pipOff,       t.title,        t.muteOff,
            t.closeButton,   t.closeLit,    t.homeButton, t.homeLit,      t.pauseCard};
}

std::vector<engine::TextureRef> firstPictures(std::string_view scene) {
    const Textures& t = textures();
    if (scene == "Menu")
        // The rules come first for a new player, the shop's pips and the locks with the level select.
        return {t.title,    t.buttonNormal, t.buttonHover, t.rules,  t.closeButton,
                t.closeLit, t.lock,         t.pipOn,       t.pipOff, t.black};
    if (scene.starts_with("Level"))
        // The banner while the level loads, then the HUD; the win panel waits for the finish.
        return {t.loadingBanner, t.pointsIcon,     t.energyEmpty,  t.energyFull, t.energyFrame,
                t.progressBar,   t.progressMarker, t.pauseButton,  t.menuButton, t.muteButton,
                t.hudButton,     t.leftControl,    t.rightControl, t.shotControl};
    if (scene == "Congratulations")
        return {t.homeButton, t.homeLit, t.black};
    return {t.black};
}

}  // namespace content
