// The player controller's own overlay: the loading banner, the blinking "Pause" and the shield's
// countdown.

#include "game/run/PlayerMovement.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/common/GameState.h"
#include "game/hud/GuiPausePanel.h"
#include "game/progress/Parse.h"

namespace game {

namespace {
void label(engine::Gui& gui, const engine::Rect& rect, const std::string& text,
           const engine::GuiStyleRef& style) {
    if (style)
        gui.Label(rect, text, *style);
    else
        gui.Label(rect, text);
}
}  // namespace

void PlayerMovement::AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight) {
    game::AutoResize(runtime, screenWidth, screenHeight);
}

void PlayerMovement::OnGUI() {
    engine::Gui& g = gui();
    // A pass that nothing draws and no press reaches needs no layout; the blink's timers still run.
    const bool laidOut = !g.inertPass();
    if (laidOut)
        drawBannerAndShield(g);
    // The pause panel carries its own title.
    if (showPauseText && !pausePanel) {
        // The timers count real seconds, so the blink keeps its pace whatever the pause's time scale.
        const float step = time().unscaledDeltaTime();
        pauseBlinkTime1 -= step;
        if (pauseBlinkTime1 < 0) {
            pauseBlinkTime2 -= step;
            if (pauseBlinkTime2 <= 0) {
                pauseBlinkTime1 = 1;
                pauseBlinkTime2 = 2;
            } else if (laidOut) {
                label(g, {900, 400, 128, 128}, "Pause", textPauseZ1);
                label(g, {898, 390, 128, 128}, "Pause", textPauseZ0);
            }
        }
    }
}

void PlayerMovement::drawBannerAndShield(engine::Gui& g) {
    // The banner and the shield's seconds are in the middle of the screen and keep their shape.
    KeepProportions(runtime(), anchor::kCentre);
    if (loading && LoadingTexture) {
        g.setDepth(-2);
        g.DrawTexture({0, 450, 1920, 200}, LoadingTexture);
        drawPictureWords(g, LoadingWords, {0, 450, 1920, 200});
    }
    // Once the run is over its middle belongs to the crash message or the win panel.
    if (shared().protect && !pause && !shared().dead && !isFinish) {
        // Not below 0.0 in the frame between the shield's end and the fixed step that takes it down.
        const float left = std::max(0.0f, shared().endProtect - float(time().time()));
        // The seconds are text only for a GUI that keeps what it draws; writing them out every frame
        // of the shield was a good part of a headless frame.
        label(g, {900, 400, 128, 128}, g.keepsCommands() ? formatOneDecimal(left) : std::string(), textZ0);
    }
}

}  // namespace game
