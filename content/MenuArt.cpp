#include "content/MenuArt.h"

#include <cmath>
#include <memory>

#include "content/Art.h"
#include "content/Paint.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

using namespace paint;

// Proportioned like the rules screen's button (550 x 150): a pill with a cross.
engine::TextureRef closePicture(bool lit) {
    Image img(440, 120);
    const Color body = lit ? Color::rgb(170, 60, 130) : Color::rgb(120, 35, 95);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(220, 64), Vec2(210, 52), 50); }, Color::rgb(30, 5, 25, 0.6f));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(220, 60), Vec2(210, 52), 50); }, body);
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(220, 60), Vec2(210, 52), 50)) - 3; }, palette::points);
    img.paint([](Vec2 p) { return sdSegment(p, Vec2(190, 30), Vec2(250, 90), 16); }, Color::white());
    img.paint([](Vec2 p) { return sdSegment(p, Vec2(250, 30), Vec2(190, 90), 16); }, Color::white());
    return std::move(img).finish(lit ? "close lit" : "close");
}

// Proportioned like the congratulations screen's button band (1920 x 500): the band is all button,
// the picture shows a pill with a house in its middle and leaves the rest clear.
engine::TextureRef homePicture(bool lit) {
    Image img(768, 200);
    const Color body = lit ? Color::rgb(170, 60, 130) : Color::rgb(120, 35, 95);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(384, 104), Vec2(200, 56), 50); }, Color::rgb(30, 5, 25, 0.6f));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(384, 100), Vec2(200, 56), 50); }, body);
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(384, 100), Vec2(200, 56), 50)) - 3; }, palette::points);
    // The house: a roof over a body with a door.
    img.paint([](Vec2 p) { return sdTriangle(p, Vec2(384, 56), Vec2(428, 94), Vec2(340, 94)); }, Color::white());
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(384, 112), Vec2(30, 20), 3); }, Color::white());
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(384, 120), Vec2(8, 12), 2); }, body);
    return std::move(img).finish(lit ? "home lit" : "home");
}

engine::GuiStyleRef pictureButtonStyle(const char* name, engine::TextureRef normal, engine::TextureRef lit) {
    auto style = std::make_shared<engine::GuiStyle>();
    style->name = name;
    style->alignment = engine::TextAnchor::MiddleCenter;
    style->normal.background = std::move(normal);
    style->hover.background = lit;
    style->active.background = lit;
    return style;
}

}  // namespace

engine::GuiStyleRef makeCloseButtonStyle() { return pictureButtonStyle("close button", closePicture(false), closePicture(true)); }

engine::GuiStyleRef makeHomeButtonStyle() { return pictureButtonStyle("home button", homePicture(false), homePicture(true)); }

}  // namespace content
