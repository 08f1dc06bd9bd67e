#include "content/MenuArt.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/Art.h"
#include "content/ArtFont.h"
#include "content/HudArt.h"
#include "content/Paint.h"
#include "game/run/TrackKinds.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

using namespace paint;

}  // namespace

namespace art {

// Proportioned like the rules screen's button (550 x 150): a pill with a cross.
engine::TextureRef closePicture(bool lit) {
    // Both sides are scaled by 0.8 (550 to 440, 150 to 120), so the round ends are not stretched
    // when drawn at the screen's proportions.
    Image img(440, 120);
    const Color body = lit ? Color::rgb(170, 60, 130) : Color::rgb(120, 35, 95);
    // The shadow is the pill's own shape moved 4 down. It must go first, so that only its lower
    // rim shows: it ends at y 116, the pill at 112.
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(220, 64), Vec2(210, 52), 50); },
              Color::rgb(30, 5, 25, 0.6f));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(220, 60), Vec2(210, 52), 50); }, body);
    // The absolute distance less 3 turns a filled shape into a band reaching 3 to either side of
    // its edge. A point 2 inside gives 2 - 3 = -1 and is painted; one 10 inside gives 7 and is
    // left alone. The other frames made with std::abs work the same way.
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(220, 60), Vec2(210, 52), 50)) - 3; },
              palette::points);
    img.paint([](Vec2 p) { return sdSegment(p, Vec2(190, 30), Vec2(250, 90), 16); }, Color::white());
    img.paint([](Vec2 p) { return sdSegment(p, Vec2(250, 30), Vec2(190, 90), 16); }, Color::white());
    // The image is given up as an rvalue here, so nothing may be painted on it afterwards.
    return std::move(img).finish(lit ? "close lit" : "close");
}

// Proportioned like the congratulations screen's button band (1920 x 500): the band is all button,
// the picture shows a pill with a house in its middle and leaves the rest clear.
engine::TextureRef homePicture(bool lit) {
    // The band is scaled by 0.4. The pill spans x 184 to 584 here, which is 460 to 1460 in the
    // band's 1920.
    Image img(768, 200);
    const Color body = lit ? Color::rgb(170, 60, 130) : Color::rgb(120, 35, 95);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(384, 104), Vec2(200, 56), 50); },
              Color::rgb(30, 5, 25, 0.6f));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(384, 100), Vec2(200, 56), 50); }, body);
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(384, 100), Vec2(200, 56), 50)) - 3; },
              palette::points);
    // The house: a roof over a body with a door.
    img.paint([](Vec2 p) { return sdTriangle(p, Vec2(384, 56), Vec2(428, 94), Vec2(340, 94)); },
              Color::white());
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(384, 112), Vec2(30, 20), 3); }, Color::white());
    // Painted in the pill's colour, the door looks like a hole in the white wall and follows the
    // lit state. Its foot, 120 + 12 = 132, meets the wall's at 112 + 20.
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(384, 120), Vec2(8, 12), 2); }, body);
    return std::move(img).finish(lit ? "home lit" : "home");
}

}  // namespace art

namespace {

// Hover and active share the lit texture, so a pressed button looks like a hovered one. As lit is
// used twice it is copied, while normal is used once and can be moved.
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

// The pictures are the shared ones, painted once per process (the menu's ahead of its first frame);
// the styles are fresh per call.
engine::GuiStyleRef makeCloseButtonStyle() {
    return pictureButtonStyle("close button", textures().closeButton, textures().closeLit);
}

engine::GuiStyleRef makeHomeButtonStyle() {
    return pictureButtonStyle("home button", textures().homeButton, textures().homeLit);
}

namespace art {

// Builds a padlock from back to front: the shackle's arch, its two legs, the body over the legs'
// ends, then the keyhole.
engine::TextureRef lockPicture() {
    Image img(128, 128);
    const Color metal = Color::rgb(255, 200, 60);
    img.paint(
        around(Vec2(64, 52), 29),
        [](Vec2 p) {
            // Only the top of the ring is wanted, so points below y 56 report a huge distance and
            // stay unpainted. The straight legs carry on from there.
            const float d = sdRing(p, Vec2(64, 52), 24, 10);
            return p.y > 56 ? 1e9f : d;
        },
        Color::rgb(200, 200, 215));
    // The legs stand at x 40 and 88, which is 64 less and plus the ring's radius of 24, and share
    // its width of 10, so the joints don't show. They reach y 69, under the body that starts at
    // 56. The box is their exact extent, half a width beyond the end points.
    img.paint(
        Box{Vec2(35, 47), Vec2(93, 69)},
        [](Vec2 p) {
            return std::min(sdSegment(p, Vec2(40, 52), Vec2(40, 64), 10),
                            sdSegment(p, Vec2(88, 52), Vec2(88, 64), 10));
        },
        Color::rgb(200, 200, 215));
    img.paint(
        around(Vec2(64, 86), Vec2(38, 30)),
        [](Vec2 p) { return sdRoundBox(p, Vec2(64, 86), Vec2(38, 30), 8); },
        vgrad(shade(metal, 1.2f), shade(metal, 0.7f), 56, 116));
    img.paint(
        Box{Vec2(56, 72), Vec2(72, 103)},
        [](Vec2 p) {
            return std::min(sdCircle(p, Vec2(64, 80), 8), sdSegment(p, Vec2(64, 82), Vec2(64, 100), 6));
        },
        Color::rgb(70, 40, 20));
    return std::move(img).finish("lock");
}

// The hover state swaps only the colours; both states keep one geometry, so a button doesn't shift
// when it lights up.
engine::TextureRef buttonBackground(bool lit) {
    Image img(256, 96);
    const Color top = lit ? Color::rgb(255, 210, 90) : Color::rgb(210, 70, 140);
    const Color bottom = lit ? Color::rgb(240, 140, 40) : Color::rgb(130, 30, 90);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(128, 50), Vec2(124, 44), 26); },
              Color::rgb(20, 5, 20, 0.5f));
    // The gradient's limits are the shape's top and bottom, 46 - 42 = 4 and 46 + 42 = 88. Move
    // them together with the shape.
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(128, 46), Vec2(124, 42), 26); },
              vgrad(top, bottom, 4, 88));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(128, 24), Vec2(108, 12), 12); },
              Color::rgb(255, 255, 255, 0.22f));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(128, 46), Vec2(124, 42), 26)) - 2; },
              Color::rgb(255, 255, 255, 0.8f));
    return std::move(img).finish(lit ? "button hover" : "button");
}

// A single flat colour has no detail to lose when stretched, so a tiny image is enough.
engine::TextureRef blackPicture() {
    Image img(4, 4);
    img.fill(Color::black());
    return std::move(img).finish("fader black");
}

namespace {

// The rules card's rows of track objects: two columns of icons, each with its line beside it.
constexpr int kRulesRows = 9;
Vec2 rulesIcon(int row) {
    return {80.0f + float(row % 2) * 440.0f, 104.0f + float(row / 2) * 51.0f};
}

}  // namespace

// The rules screen's picture: an icon for each track object, a row each; the words are rulesWords'.
engine::TextureRef rulesPicture() {
    Image img(960, 540);
    img.fill(Color::rgb(45, 12, 40));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(480, 270), Vec2(460, 250), 30); },
              vgrad(Color::rgb(110, 30, 80), Color::rgb(60, 15, 50), 20, 520));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(480, 270), Vec2(460, 250), 30)) - 3; },
              palette::points);

    struct Row {
        Color color;
        int shape;  // 0 coin, 1 ring, 2 bomb, 3 pillar, 4 spiky obstacle, 5 armoured block, 6 boulder,
                    // 7 golden berry, 8 bubble
    };
    // Everything the track holds, pickups first (the golden berries are the commonest), then what
    // kills, in the order of the card's lines (rulesWords).
    const Row rows[] = {
        {palette::points, 7}, {palette::points, 0}, {palette::oxygen, 8},
        {palette::shield, 1}, {palette::bomb, 2},   {palette::enemy, 4},
        {palette::pillar, 3}, {palette::enemy3, 6}, {palette::enemy2, 5},
    };
    static_assert(std::size(rows) == kRulesRows);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Vec2 icon = rulesIcon(i);
        const Row& r = rows[i];
        const Box near = around(icon, 30);
        switch (r.shape) {
            case 0:
            case 8:
                img.paint(
                    near, [icon](Vec2 p) { return sdCircle(p, icon, 21); },
                    vgrad(shade(r.color, 1.3f), shade(r.color, 0.7f), icon.y - 21, icon.y + 21));
                // The coin on the track carries a berry stamp; the bubble has its shine.
                if (r.shape == 0)
                    img.paint(
                        near, [icon](Vec2 p) { return sdCircle(p, icon, 8); }, palette::berry);
                else
                    img.paint(
                        near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(-8, -8), 5); },
                        Color::rgb(235, 250, 255));
                break;
            case 7: {
                // The track's golden berry: round, lit from above, a green leaf on top.
                img.paint(
                    near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(0, 4), 17); },
                    vgrad(shade(r.color, 1.35f), shade(r.color, 0.75f), icon.y - 13, icon.y + 21));
                const std::array<Vec2, 3> leaf = {icon + Vec2(-9, -10), icon + Vec2(9, -10),
                                                  icon + Vec2(0, -26)};
                img.paint(
                    near, [&](Vec2 p) { return sdPolygon(p, leaf); }, Color::rgb(90, 200, 90));
                img.paint(
                    near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(-6, -1), 4); },
                    Color::rgb(255, 250, 220, 0.8f));
                break;
            }
            case 1:
                img.paint(
                    near, [icon](Vec2 p) { return sdRing(p, icon, 18, 8); }, r.color);
                break;
            case 2:
                img.paint(
                    near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(0, 4), 19); },
                    Color::rgb(70, 60, 80));
                img.paint(
                    near,
                    [icon](Vec2 p) { return sdSegment(p, icon + Vec2(8, -12), icon + Vec2(15, -23), 5); },
                    palette::bombFuse);
                break;
            case 3:
                // The track's column: red with white bands under a red lamp.
                img.paint(
                    near, [icon](Vec2 p) { return sdRoundBox(p, icon + Vec2(0, 3), Vec2(10, 22), 4); },
                    vgrad(shade(r.color, 1.2f), shade(r.color, 0.7f), icon.y - 19, icon.y + 25));
                for (const float y : {-6.0f, 8.0f})
                    img.paint(
                        near,
                        [icon, y](Vec2 p) { return sdRoundBox(p, icon + Vec2(0, y), Vec2(10, 2.5f), 1); },
                        Color::rgb(245, 245, 250));
                img.paint(
                    near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(0, -22), 5); },
                    Color::rgb(255, 80, 60));
                break;
            case 4: {
                const auto thorns = star<7>(icon, 25, 12);
                img.paint(
                    near, [&](Vec2 p) { return sdPolygon(p, thorns); }, palette::thorn);
            }
                img.paint(
                    near, [icon](Vec2 p) { return sdCircle(p, icon, 14); }, r.color);
                break;
            case 5:
                img.paint(
                    near, [icon](Vec2 p) { return sdRoundBox(p, icon, Vec2(20), 3); }, r.color);
                img.paint(
                    near, [icon](Vec2 p) { return sdRoundBox(p, icon, Vec2(22, 4), 1); },
                    Color::rgb(200, 200, 215));
                break;
            default:
                // The track's boulder: round and grey with a glowing red crack.
                img.paint(
                    near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(0, 2), 22); },
                    vgrad(shade(r.color, 1.3f), shade(r.color, 0.7f), icon.y - 20, icon.y + 24));
                img.paint(
                    near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(9, -9), 8); },
                    shade(r.color, 1.1f));
                img.paint(
                    near,
                    [icon](Vec2 p) { return sdSegment(p, icon + Vec2(-11, 6), icon + Vec2(10, 1), 2.5f); },
                    Color::rgb(255, 80, 50));
                break;
        }
    }
    return std::move(img).finish("rules");
}

// The rules picture is drawn over the whole 1920 x 1080 card, twice its size: its points double.
game::PictureWords rulesWords() {
    game::PictureWords words;
    words.push_back(pictureWord(wordLook(104, palette::points), {0, 40, 1920, 128}, "HOW TO PLAY"));
    // The words and numbers are the kinds table's, so the card says what the game does; every line
    // fits its column, and the last one, the armour, takes both.
    using namespace game::track;
    const std::array<int, kRulesRows> kinds = {kPointsPair, kPoints, kOxygen, kShield,  kBomb,
                                               kObstacle,   kPillar, kHard,   kArmoured};
    const WordLook line = wordLook(48, Color::white(), engine::TextAnchor::MiddleLeft, false);
    for (int i = 0; i < kRulesRows; ++i) {
        const Vec2 icon = rulesIcon(i) * 2.0f;
        const float right = i % 2 == 0 && i + 1 < kRulesRows ? 1000 : 1870;
        words.push_back(pictureWord(line, {icon.x + 80, icon.y - 40, right - icon.x - 80, 80},
                                    cardLine(kindOf(kinds[size_t(i)]))));
    }
    // A bounced shot kills a berry without a shield, so this warning earns its own line. Below it
    // come the controls' two lines (y 755 and 815), the screen's own: they name what the player
    // holds, touch, keys or a remote.
    const WordLook warning = wordLook(48, palette::enemy);
    words.push_back(pictureWord(warning, {0, 674, 1920, 80}, "SHOTS BOUNCE BACK OFF ARMOUR AND STONE!"));
    // Kept left of the close button, which covers the bottom-right corner of the card.
    const WordLook hint = wordLook(48, palette::oxygen);
    words.push_back(pictureWord(hint, {60, 890, 1260, 80}, "ENERGY DRAINS \u2013 GRAB OXYGEN!"));
    return words;
}

engine::TextureRef winPanelPicture() {
    Image img(400, 300);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(200, 154), Vec2(194, 142), 36); },
              Color::rgb(20, 5, 20, 0.5f));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(200, 148), Vec2(194, 142), 36); },
              vgrad(Color::rgb(120, 40, 100, 0.95f), Color::rgb(60, 15, 55, 0.95f), 6, 290));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(200, 148), Vec2(194, 142), 36)) - 3; },
              palette::points);
    for (int i = 0; i < 3; ++i) {
        const Vec2 c(130.0f + float(i) * 70.0f, i == 1 ? 52.0f : 62.0f);
        const float r = i == 1 ? 30.0f : 24.0f;
        const auto points = star<5>(c, r, r * 0.45f);
        img.paint(
            around(c, r), [&](Vec2 p) { return sdPolygon(p, points); },
            vgrad(Color::rgb(255, 240, 120), Color::rgb(255, 160, 30), c.y - r, c.y + r));
    }
    return std::move(img).finish("win panel");
}

engine::TextureRef pip(bool on) {
    Image img(48, 48);
    // One shape serves both states, so a pip keeps its size when it switches.
    const auto disc = [](Vec2 p) { return sdCircle(p, Vec2(24), 20); };
    if (on)
        img.paint(disc, vgrad(Color::rgb(160, 255, 150), Color::rgb(40, 170, 60), 4, 44));
    else
        img.paint(disc, Color::rgb(60, 30, 60, 0.8f));
    // The ring is centred on the disc's edge and covers 18.5 to 21.5 from the middle, framing even
    // the dim, translucent off state.
    img.paint([](Vec2 p) { return sdRing(p, Vec2(24), 20, 3); }, Color::rgb(255, 255, 255, 0.85f));
    return std::move(img).finish(on ? "pip on" : "pip off");
}

engine::TextureRef titlePicture() {
    Image img(640, 160);
    drawBerry(img, Vec2(70, 84), 50);
    drawLogoText(img, "TUMBLEBERRY", Vec2(380, 56), 7, palette::points);
    drawLogoText(img, "RUSH!", Vec2(380, 118), 8, Color::rgb(255, 120, 170));
    return std::move(img).finish("title");
}

}  // namespace art

}  // namespace content
