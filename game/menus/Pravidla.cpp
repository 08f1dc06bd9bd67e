#include "game/menus/Pravidla.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/common/AutoResize.h"
#include "game/common/GameState.h"
#include "game/menus/GridSelection.h"
#include "game/progress/Score.h"
#include "game/progress/Settings.h"

namespace game {

void Pravidla::AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight) {
    game::AutoResize(runtime, screenWidth, screenHeight);
}

// Decided once per scene load: a player who spends below the mark in the shop is not interrupted
// there, and sees the rules the next time the scene loads.
void Pravidla::Start() {
    isShow = GameState::of(*this).score.Points < kPointsToSkip;
    requested_ = false;
    submit_.open(time().realtimeSinceStartup());
}

void Pravidla::Show() {
    isShow = true;
    requested_ = true;
    submit_.open(time().realtimeSinceStartup());
}

const std::vector<std::string>& Pravidla::controls() const {
    if (platform().isTelevision())
        return ControlsRemote;
    if (platform().desktopWindow())
        return ControlsKeys;
    // Asked at every pass: the card opened by HELP follows a choice made in the settings just before.
    return sessionSettings(runtime()).controls == TouchControls::Swipes ? ControlsSwipes : ControlsTouch;
}

bool Pravidla::showing() const {
    return isShow && (requested_ || GameState::of(*this).score.Points < kPointsToSkip);
}

void Pravidla::Update() {
    if (!showing())
        return;
    if (submit_.released(input(), time().realtimeSinceStartup()) || backKeyDown(input()))
        isShow = false;
}

void Pravidla::OnGUI() {
    if (!showing())
        return;
    AutoResize(runtime(), kReferenceWidth, kReferenceHeight);
    gui().setDepth(-2);
    // The card keeps its shape on every screen, so on one of another shape the menu would show
    // around it: a dark veil covers the whole screen first.
    gui().setMatrix(engine::Mat4(1.0f));
    gui().setColor(engine::Color{0.1f, 0.02f, 0.09f, 0.92f});
    gui().DrawTexture(engine::Rect{0, 0, float(platform().screenWidth()), float(platform().screenHeight())},
                      nullptr);
    gui().setColor(engine::Color::white());
    // The close button is drawn on the card's corner that the picture leaves for it, and it takes
    // the clicks where it is drawn.
    KeepProportions(runtime(), anchor::kCentre);
    gui().DrawTexture(engine::Rect{0, 0, 1920, 1080}, BackBroundTexture);
    drawPictureWords(gui(), CardWords, engine::Rect{0, 0, 1920, 1080});
    const engine::GuiStyle& text = ControlsStyle ? *ControlsStyle : gui().skin()->label;
    float y = 755;
    for (const std::string& line : controls()) {
        gui().Label(engine::Rect{0, y, 1920, 50}, line, text);
        y += 60;
    }
    const engine::GuiStyle& button = ButtonStyleBack ? *ButtonStyleBack : gui().skin()->button;
    // What OK closes: it shows the focus unless the player points (a television has nothing to point
    // with, whatever a window reports of a mouse at rest).
    gui().setFocus(platform().isTelevision() || !ui().pointerInUse());
    if (gui().Button(engine::Rect{1320, 880, 550, 150}, "", button))
        isShow = false;
    gui().setFocus(false);
}

}  // namespace game
