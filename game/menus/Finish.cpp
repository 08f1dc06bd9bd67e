#include "game/menus/Finish.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/common/AutoResize.h"
#include "game/menus/GridSelection.h"

namespace game {

void Finish::AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight) {
    game::AutoResize(runtime, screenWidth, screenHeight);
}

// A level may have been left paused; this screen always runs at normal speed.
void Finish::Awake() {
    time().setTimeScale(1);
}

void Finish::Start() {
    submit_.open(time().realtimeSinceStartup());
}

void Finish::OnGUI() {
    AutoResize(runtime(), kReferenceWidth, kReferenceHeight);
    gui().setDepth(-2);

    gui().BeginArea(engine::Rect{0, 450, 1920, 500});
    const engine::GuiStyle& button = CreditsStyle ? *CreditsStyle : gui().skin()->button;
    // The only button, so it is what OK clicks: it shows the focus unless the player points (a
    // television has nothing to point with).
    gui().setFocus(platform().isTelevision() || !ui().pointerInUse());
    if (gui().LayoutButton("", button, 500, 0))
        runtime().loadScene("Menu");
    gui().setFocus(false);
    gui().EndArea();

    KeepProportions(runtime(), anchor::kTop);
    LayeredLabel(gui(), engine::Rect{900, 50, 128, 128}, engine::Rect{898, 40, 128, 128}, "Congratulations! ",
                 textScoreZ0, textScoreZ1);
}

void Finish::Update() {
    // Backspace, and for a remote or a pad the other back keys and OK: nobody is stuck here.
    if (backKeyDown(input()) || submit_.released(input(), time().realtimeSinceStartup()))
        runtime().loadScene("Menu");
}

}  // namespace game
