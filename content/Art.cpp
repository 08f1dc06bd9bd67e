#include "content/Art.h"

#include "content/HudArt.h"
#include "content/MenuArt.h"

namespace content {

namespace {

using namespace art;

Textures makeTextures() {
    Textures t;
    t.pointsIcon = pointsIcon();
    t.energyEmpty = energyBar(false);
    t.energyFull = energyBar(true);
    t.energyFrame = energyFrame();
    t.progressBar = progressBar();
    t.progressMarker = progressMarker();
    t.pauseButton = pauseButton();
    t.menuButton = menuButton();
    t.muteButton = muteButton(false);
    t.muteOff = muteButton(true);
    t.leftControl = arrowControl(true);
    t.rightControl = arrowControl(false);
    t.shotControl = shotControl();
    t.loadingBanner = loadingBanner();
    t.hudButton = hudButtonBackground();
    t.lock = lockPicture();
    t.buttonNormal = buttonBackground(false);
    t.buttonHover = buttonBackground(true);
    t.black = blackPicture();
    t.rules = rulesPicture();
    t.winPanel = winPanelPicture();
    t.pipOn = pip(true);
    t.pipOff = pip(false);
    t.title = titlePicture();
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
    return {t.pointsIcon, t.energyEmpty, t.energyFull, t.energyFrame, t.progressBar, t.progressMarker,
            t.pauseButton, t.menuButton, t.muteButton, t.leftControl, t.rightControl, t.shotControl,
            t.loadingBanner, t.hudButton, t.lock, t.buttonNormal, t.buttonHover, t.black, t.rules,
            t.winPanel, t.pipOn, t.pipOff, t.title, t.muteOff};
}

}  // namespace content
