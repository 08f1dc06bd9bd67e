// The GUI styles and the HUD's skin, handed out fresh per call.

#include "content/Art.h"

#include <algorithm>

namespace content {

using engine::Color;

engine::GuiStyleRef makeTextStyle(int fontSize, Color color, engine::TextAnchor alignment, bool bold) {
    auto style = std::make_shared<engine::GuiStyle>();
    style->name = "text";
    style->fontSize = fontSize;
    style->bold = bold;
    style->alignment = alignment;
    style->wordWrap = false;
    style->normal.textColor = color;
    style->hover.textColor = color;
    style->active.textColor = color;
    return style;
}

WordLook wordLook(int fontSize, Color color, engine::TextAnchor alignment, bool shadow) {
    WordLook look;
    look.style = makeTextStyle(fontSize, color, alignment);
    if (shadow) {
        look.shadow = makeTextStyle(fontSize, Color::rgb(20, 5, 20, 0.7f), alignment);
        // Down and to the right by about a twentieth of the letters' size, as the light falls on
        // the pictures' shapes.
        look.shadowOffset =
            engine::Vec2(std::max(1.0f, float(fontSize) * 0.04f), std::max(1.0f, float(fontSize) * 0.05f));
    }
    return look;
}

game::PictureWord pictureWord(const WordLook& look, engine::Rect rect, std::string text) {
    return {rect, std::move(text), look.style, look.shadow, look.shadowOffset};
}

engine::GuiStyleRef makeButtonStyle(int fontSize) {
    auto style = makeTextStyle(fontSize, Color::white());
    style->name = "button";
    style->normal.background = textures().buttonNormal;
    style->hover.background = textures().buttonHover;
    style->active.background = textures().buttonHover;
    return style;
}

HudStyles makeHudStyles() {
    const Color shadow = Color::rgb(40, 5, 35);
    HudStyles s;
    // The score labels are 128 units square beside the icon; the number reads from their left edge.
    s.scoreZ0 = makeTextStyle(72, shadow, engine::TextAnchor::MiddleLeft);
    s.scoreZ1 = makeTextStyle(72, Color::white(), engine::TextAnchor::MiddleLeft);
    // 128-unit rectangles at x 900 with centred, unwrapped text: the message centres on the screen.
    s.energyEmptyZ0 = makeTextStyle(80, shadow);
    s.energyEmptyZ1 = makeTextStyle(80, Color::rgb(255, 120, 120));
    s.counterZ0 = makeTextStyle(320, shadow);
    s.counterZ1 = makeTextStyle(320, palette::points);
    // The shield's seconds stand where the next obstacles come into sight: small, see-through and
    // ringed in dark, so they read over the track and hide nothing behind them.
    s.shieldTime = makeTextStyle(52, Color{palette::shield.r, palette::shield.g, palette::shield.b, 0.6f});
    s.shieldTime->outline = Color::rgb(10, 30, 15, 0.35f);
    s.pauseZ0 = makeTextStyle(120, Color::white());
    s.pauseZ1 = makeTextStyle(120, shadow);
    s.unused = makeTextStyle(40, Color::white());
    return s;
}

engine::GuiSkinRef makeHudSkin() {
    auto skin = std::make_shared<engine::GuiSkin>(*engine::Gui::defaultSkin());
    skin->name = "hud";
    skin->button.name = "hud button";
    skin->button.normal.background = textures().hudButton;
    skin->button.hover.background = textures().hudButton;
    skin->button.active.background = textures().hudButton;
    skin->button.normal.textColor = Color::white();
    // The three buttons hang in the top-right corner: on a screen of another shape each picture keeps
    // its round shape against the top and the right of its rectangle.
    skin->button.alignment = engine::TextAnchor::UpperRight;
    skin->label.fontSize = 48;
    return skin;
}

}  // namespace content
