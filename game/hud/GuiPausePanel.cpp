#include "game/hud/GuiPausePanel.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/menus/GridSelection.h"

namespace game {

void GuiPausePanel::Open() {
    open_ = true;
    focus_ = kResume;
    // An axis already held as the panel opens does not move the focus straight away.
    isPressed_ = true;
    submit_.open(time().realtimeSinceStartup());
}

void GuiPausePanel::Close() {
    open_ = false;
}

void GuiPausePanel::choose(int choice) {
    // The handlers may close the panel and load another scene; the panel is done either way.
    const std::function<void()>& handler = choice == kResume ? onResume : onMenu;
    if (handler)
        handler();
}

void GuiPausePanel::Update() {
    if (!open_)
        return;
    int row = focus_, column = 0;
    readAxisPush(input(), row, column, isPressed_);
    // Two buttons: any push, up, down, left or right, moves to the other one.
    if (row != focus_ || column != 0)
        focus_ = focus_ == kResume ? kMenu : kResume;
    if (submit_.released(input(), time().realtimeSinceStartup()))
        choose(focus_);
}

void GuiPausePanel::OnGUI() {
    if (!open_)
        return;
    engine::Gui& g = gui();
    // The dim covers the whole screen, margins and all, so it is laid in screen pixels.
    g.setDepth(-1);
    g.setMatrix(engine::Mat4(1.0f));
    g.setColor(engine::Color{0, 0, 0, kDimOpacity});
    g.DrawTexture({0, 0, float(platform().screenWidth()), float(platform().screenHeight())}, nullptr);
    g.setColor(engine::Color::white());

    // The panel is the game's own, not a Part's layout: all of it, buttons too, keeps its shape.
    KeepProportions(runtime(), anchor::kCentre);
    if (Card)
        g.DrawTexture(kCardRect, Card);
    LayeredLabel(g, kTitleRect, LayerShift(kTitleRect), "Pause", TitleStyleZ0, TitleStyleZ1);

    const engine::GuiStyle& style = ButtonStyle ? *ButtonStyle : g.skin()->button;
    // The focus shows unless the player points (a television has nothing to point with).
    const bool showFocus = platform().isTelevision() || !ui().pointerInUse();
    int clicked = -1;
    g.setFocus(showFocus && focus_ == kResume);
    if (g.Button(kResumeRect, "RESUME", style))
        clicked = kResume;
    g.setFocus(showFocus && focus_ == kMenu);
    if (g.Button(kMenuRect, "MENU", style))
        clicked = kMenu;
    g.setFocus(false);
    if (clicked >= 0)
        choose(clicked);
}

}  // namespace game
