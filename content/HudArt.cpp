/*
 * Paints the HUD's pictures pixel by pixel, and gives the words that go over two of them. A
 * picture function makes an Image, lays shapes on it from back to front, each a distance function
 * with a flat colour or a gradient, and ends by turning the image into a named texture. Later
 * shapes cover earlier ones, so the order of the paint calls is part of the drawing. The round
 * buttons and the touch pads each share a helper that paints the background and then calls back
 * for the pictogram. Nothing is cached here: a second call paints the picture again.
 */
#include "content/HudArt.h"

#include <cmath>
#include <functional>

#include "content/Art.h"

namespace content::art {

using engine::Color;
using engine::Vec2;

using namespace paint;

namespace {

// A round HUD button with a pictogram drawn by `glyph`.
engine::TextureRef hudButtonPicture(const char* name, Color tone, const std::function<void(Image&)>& glyph) {
    Image img(128, 128);
    // The shadow goes first, 4 pixels lower and 2 wider than the disc. It ends at y = 66 + 58 =
    // 124 and the disc at 62 + 56 = 118, so it shows mostly as a rim along the bottom.
    img.paint([](Vec2 p) { return sdCircle(p, Vec2(64, 66), 58); }, Color::rgb(20, 5, 20, 0.45f));
    img.paint([](Vec2 p) { return sdCircle(p, Vec2(64, 62), 56); },
              vgrad(shade(tone, 1.3f), shade(tone, 0.75f), 6, 118));
    img.paint([](Vec2 p) { return sdRing(p, Vec2(64, 62), 54, 4); }, Color::rgb(255, 255, 255, 0.85f));
    // The pictogram comes last, over disc and rim. Callers centre theirs on (64, 62), the disc's
    // middle, not on the canvas's (64, 64).
    glyph(img);
    return std::move(img).finish(name);
}

// The on-screen control images: a translucent pad with an arrow or a crosshair.
engine::TextureRef controlPicture(const char* name, const std::function<void(Image&)>& glyph) {
    Image img(200, 200);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(100, 100), Vec2(92), 36); },
              Color::rgb(255, 255, 255, 0.18f));
    // Taking the absolute value of the distance turns the filled pad into its outline: what lies
    // within 3 pixels of the edge, on either side, counts as inside. The pad spans 8 to 192, so
    // the line reaches 5 to 195 and still fits the 200-pixel canvas.
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(100, 100), Vec2(92), 36)) - 3; },
              Color::rgb(255, 255, 255, 0.7f));
    glyph(img);
    return std::move(img).finish(name);
}

}  // namespace

// The tumbleberry: a round berry of little drupelets with a leafy crown, the game's emblem.
void drawBerry(Image& img, Vec2 c, float r) {
    // The gradient runs from the berry's top to its bottom, so the shading is the same at any
    // radius. All the other measures are fractions of r too.
    img.paint(
        around(c, r), [&](Vec2 p) { return sdCircle(p, c, r); },
        vgrad(shade(palette::berry, 1.3f), shade(palette::berry, 0.7f), c.y - r, c.y + r));
    // Seven drupelets sit evenly on a circle of 0.55 r. Each has a radius of 0.28 r, so they reach
    // 0.83 r and stay inside the body. Neighbours are about 0.48 r apart and overlap a little.
    for (int i = 0; i < 7; ++i) {
        const float a = float(i) * engine::kPi * 2 / 7;
        const Vec2 d = c + Vec2(std::cos(a), std::sin(a)) * (r * 0.55f);
        img.paint(
            around(d, r * 0.28f), [&](Vec2 p) { return sdCircle(p, d, r * 0.28f); },
            shade(palette::berry, 1.15f));
        img.paint(
            around(d - Vec2(r * 0.08f), r * 0.09f),
            [&](Vec2 p) { return sdCircle(p, d - Vec2(r * 0.08f), r * 0.09f); },
            Color::rgb(255, 200, 230, 0.8f));
    }
    // The middle drupelet is painted after the ring of seven, covering their inner edges, which
    // come to 0.27 r from the centre.
    img.paint(
        around(c, r * 0.28f), [&](Vec2 p) { return sdCircle(p, c, r * 0.28f); }, shade(palette::berry, 1.2f));
    // y grows downwards, so subtracting moves up. The crown can reach 0.95 r + 0.45 r = 1.4 r
    // above the centre, and callers must leave that room.
    const Vec2 top = c - Vec2(0, r * 0.95f);
    const auto crown = star<5>(top, r * 0.45f, r * 0.15f);
    img.paint(
        around(top, r * 0.45f), [&](Vec2 p) { return sdPolygon(p, crown); }, Color::rgb(90, 200, 90));
}

engine::TextureRef pointsIcon() {
    Image img(128, 128);
    // The centre is below the middle to make room for the crown: 70 - 1.4 * 46 = 5.6 at the top,
    // 70 + 46 = 116 at the bottom.
    drawBerry(img, Vec2(64, 70), 46);
    return std::move(img).finish("points icon");
}

engine::TextureRef energyBar(bool full) {
    Image img(348, 64);
    if (full) {
        // The full and the empty bar use the same outline, x 0 to 348 and y 6 to 58, so one lies
        // exactly over the other. Change both together.
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(174, 32), Vec2(174, 26), 14); },
                  [](Vec2 p) {
                      const Color left = Color::rgb(40, 170, 255), right = Color::rgb(120, 255, 220);
                      Color c = lerp(left, right, p.x / 348.0f);
                      return p.y < 22 ? shade(c, 1.25f) : c;
                  });
        // Bubbles rising through the oxygen.
        for (int i = 0; i < 9; ++i) {
            // The remainder scatters the heights without random numbers: i = 0 to 4 gives y = 24,
            // 34, 44, 29, 39, then the pattern repeats. With their radius the bubbles stay between
            // 18 and 50, inside the bar.
            const Vec2 b(20.0f + float(i) * 38.0f, 24.0f + float((i * 7) % 5) * 5.0f);
            img.paint(
                around(b, 6), [&](Vec2 p) { return sdRing(p, b, 5, 2); }, Color::rgb(255, 255, 255, 0.6f));
        }
    } else {
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(174, 32), Vec2(174, 26), 14); },
                  Color::rgb(40, 20, 45, 0.85f));
    }
    return std::move(img).finish(full ? "energy full" : "energy empty");
}

engine::TextureRef energyFrame() {
    // 450 x 128; the bar sits at (90, 55, 348, 64) inside it.
    Image img(450, 128);
    // The outline is centred on the bar's slot: 90 + 174 = 264 and 55 + 32 = 87. Its inner edge,
    // 88 to 440 by 54 to 120, just clears the slot, and its outer edge ends at y = 128, the last
    // of the canvas. The inside stays unpainted so that the bar shows through.
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(264, 87), Vec2(180, 37), 22)) - 4; },
              Color::rgb(255, 255, 255, 0.9f));
    // Painted after the frame, the bubble covers the frame's left end, which starts at x = 80
    // while the bubble reaches 90.
    img.paint(
        around(Vec2(50, 78), 40), [](Vec2 p) { return sdCircle(p, Vec2(50, 78), 40); },
        vgrad(Color::rgb(140, 230, 255), Color::rgb(30, 120, 220), 38, 118));
    img.paint(
        around(Vec2(50, 78), 43), [](Vec2 p) { return sdRing(p, Vec2(50, 78), 40, 5); }, Color::white());
    // The shine sits high on the bubble, clear of the letters.
    img.paint(
        around(Vec2(30, 55), 7), [](Vec2 p) { return sdCircle(p, Vec2(30, 55), 7); },
        Color::rgb(255, 255, 255, 0.7f));
    // A letter O as narrow as a digit 0 made "O2" read as "02": the O is a round ring, as wide as
    // it is tall, and the 2 (energyFrameWords) is small and low beside it, as the formula is written.
    const Color shadow = Color::rgb(20, 5, 20, 0.6f);
    // The ring's shadow, 1.5 pixels right and down of the white ring painted next. Both use one
    // box, large enough for the two positions.
    img.paint(
        around(Vec2(43, 78), 20), [](Vec2 p) { return sdRing(p, Vec2(44, 79.5f), 14, 4.5f); }, shadow);
    img.paint(
        around(Vec2(43, 78), 20), [](Vec2 p) { return sdRing(p, Vec2(42.5f, 78), 14, 4.5f); },
        Color::white());
    return std::move(img).finish("energy frame");
}

// The frame is drawn at its own size, 450 x 128 units.
game::PictureWords energyFrameWords() {
    // The digit's middle a little below the ring's, its top level with the ring's middle.
    return {pictureWord(wordLook(30, Color::white()), {54, 78, 30, 30}, "2")};
}

engine::TextureRef progressBar() {
    Image img(800, 64);
    // The corner radius equals half the height, 14, which makes the ends full half circles.
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(400, 32), Vec2(396, 14), 14); },
              Color::rgb(40, 20, 45, 0.8f));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(400, 32), Vec2(396, 14), 14)) - 2; },
              Color::rgb(255, 255, 255, 0.8f));
    for (int i = 1; i < 10; ++i) {
        // Nine ticks, at x = 96 to 704, cut the stretch from 20 to 780 into ten equal parts of 76
        // pixels.
        const float x = 20.0f + float(i) * 76.0f;
        img.paint(
            Box{Vec2(x - 2, 24), Vec2(x + 2, 40)},
            [x](Vec2 p) { return sdSegment(p, Vec2(x, 26), Vec2(x, 38), 3); },
            Color::rgb(255, 255, 255, 0.35f));
    }
    // The chequered finish at the right end.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            if ((r + c) % 2 == 0) {
                // Squares 8 pixels wide on an 8-pixel pitch touch without gaps. Only the white
                // ones are painted, at (766, 28), (782, 28) and (774, 36); the dark track stands
                // for the others.
                const Vec2 centre(766.0f + float(c) * 8, 28.0f + float(r) * 8);
                img.paint(
                    around(centre, 4), [centre](Vec2 p) { return sdRoundBox(p, centre, Vec2(4), 0.5f); },
                    Color::white());
            }
    return std::move(img).finish("progress bar");
}

engine::TextureRef progressMarker() {
    Image img(64, 64);
    drawBerry(img, Vec2(32, 35), 22);
    return std::move(img).finish("progress marker");
}

engine::TextureRef pauseButton() {
    return hudButtonPicture("pause button", Color::rgb(90, 150, 240), [](Image& img) {
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(48, 62), Vec2(9, 28), 4); }, Color::white());
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(80, 62), Vec2(9, 28), 4); }, Color::white());
    });
}

engine::TextureRef menuButton() {
    return hudButtonPicture("menu button", Color::rgb(240, 150, 60), [](Image& img) {
        // A little house: home, the menu.
        static const std::array<Vec2, 3> roof = {Vec2(64, 28), Vec2(98, 60), Vec2(30, 60)};
        img.paint(
            Box{Vec2(30, 28), Vec2(98, 60)}, [](Vec2 p) { return sdPolygon(p, roof); }, Color::white());
        // The walls start at y = 54, 6 pixels above the roof's lower edge at 60, so no seam shows
        // between the two white shapes.
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(64, 74), Vec2(24, 20), 2); }, Color::white());
        // The door is a darker tone of the button's own colour, so it looks cut through the wall.
        // It ends at y = 94 with the walls. If the button's tone changes, this colour must follow.
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(64, 82), Vec2(7, 12), 1); },
                  shade(Color::rgb(240, 150, 60), 0.8f));
    });
}

// The speaker with its sound waves, or, muted, with a cross where the waves were.
engine::TextureRef muteButton(bool muted) {
    return hudButtonPicture(
        muted ? "mute button off" : "mute button", Color::rgb(150, 90, 220), [muted](Image& img) {
            // The outline is mirrored about y = 62, the disc's middle. It is static so that the
            // lambdas below can use it without capturing it.
            static const std::array<Vec2, 6> speaker = {Vec2(34, 50), Vec2(50, 50), Vec2(70, 32),
                                                        Vec2(70, 92), Vec2(50, 74), Vec2(34, 74)};
            img.paint(
                Box{Vec2(34, 32), Vec2(70, 92)}, [](Vec2 p) { return sdPolygon(p, speaker); },
                Color::white());
            if (muted) {
                const Vec2 c(92, 62);
                img.paint(
                    around(c, 18),
                    [c](Vec2 p) {
                        // The smaller of two distances is the union of the shapes, so both strokes
                        // are painted in one pass.
                        return std::min(sdSegment(p, c + Vec2(-13, -13), c + Vec2(13, 13), 7),
                                        sdSegment(p, c + Vec2(-13, 13), c + Vec2(13, -13), 7));
                    },
                    Color::rgb(255, 90, 90));
                // This leaves only the pictogram callback, skipping the waves; hudButtonPicture
                // still finishes the texture.
                return;
            }
            img.paint(
                around(Vec2(70, 62), 23),
                [](Vec2 p) {
                    const float d = sdRing(p, Vec2(70, 62), 20, 5);
                    // A huge distance means far outside, so the ring is cut off left of x = 78 and
                    // only an arc facing away from the speaker remains. The wider wave below is
                    // cut at 84 in the same way.
                    return p.x < 78 ? 1e9f : d;
                },
                Color::white());
            img.paint(
                around(Vec2(70, 62), 35),
                [](Vec2 p) {
                    const float d = sdRing(p, Vec2(70, 62), 32, 5);
                    return p.x < 84 ? 1e9f : d;
                },
                Color::white());
        });
}

engine::TextureRef arrowControl(bool left) {
    return controlPicture(left ? "left control" : "right control", [left](Image& img) {
        // The sign mirrors the arrow about x = 100: the tip is at 155 for right and at 45 for
        // left. The paint box, 45 to 155, holds both.
        const float s = left ? -1.0f : 1.0f;
        const std::array<Vec2, 7> arrow = {
            Vec2(100 + s * 55, 100), Vec2(100 + s * 5, 50),  Vec2(100 + s * 5, 78), Vec2(100 - s * 50, 78),
            Vec2(100 - s * 50, 122), Vec2(100 + s * 5, 122), Vec2(100 + s * 5, 150)};
        img.paint(
            Box{Vec2(45, 50), Vec2(155, 150)}, [&](Vec2 p) { return sdPolygon(p, arrow); },
            Color::rgb(255, 255, 255, 0.9f));
    });
}

engine::TextureRef shotControl() {
    return controlPicture("shot control", [](Image& img) {
        const Color c = Color::rgb(255, 230, 120, 0.95f);
        img.paint(
            around(Vec2(100), 48), [](Vec2 p) { return sdRing(p, Vec2(100), 44, 8); }, c);
        img.paint(
            around(Vec2(100), 12), [](Vec2 p) { return sdCircle(p, Vec2(100), 12); }, c);
        // The marks run from 70 to 40 pixels from the centre, crossing the ring at 44. Upright and
        // level pairs are painted apart, each in a narrow box, instead of one box round the whole
        // cross.
        img.paint(
            Box{Vec2(96, 26), Vec2(104, 174)},
            [](Vec2 p) {
                return std::min(sdSegment(p, Vec2(100, 30), Vec2(100, 60), 7),
                                sdSegment(p, Vec2(100, 140), Vec2(100, 170), 7));
            },
            c);
        img.paint(
            Box{Vec2(26, 96), Vec2(174, 104)},
            [](Vec2 p) {
                return std::min(sdSegment(p, Vec2(30, 100), Vec2(60, 100), 7),
                                sdSegment(p, Vec2(140, 100), Vec2(170, 100), 7));
            },
            c);
    });
}

engine::TextureRef loadingBanner() {
    // Drawn over (0, 450, 1920, 200): a dark band with the word, at a quarter of the layout size.
    Image img(480, 50);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(240, 25), Vec2(240, 22), 0); },
              vgrad(Color::rgb(60, 15, 50, 0.9f), Color::rgb(30, 5, 30, 0.9f), 3, 47));
    img.paint(
        [](Vec2 p) {
            return std::min(sdSegment(p, Vec2(0, 4), Vec2(480, 4), 2),
                            sdSegment(p, Vec2(0, 46), Vec2(480, 46), 2));
        },
        palette::points);
    return std::move(img).finish("loading banner");
}

// The banner is drawn over 1920 x 200 units, four times its size.
game::PictureWords loadingWords() {
    // The rectangle is in the units the banner is drawn over, not in the 480 x 50 pixels of its
    // picture.
    return {pictureWord(wordLook(112, Color::white()), {0, 0, 1920, 200}, "LOADING\u2026")};
}

engine::TextureRef hudButtonBackground() {
    Image img(64, 64);
    img.paint([](Vec2 p) { return sdCircle(p, Vec2(32), 30); }, Color::rgb(255, 255, 255, 0.08f));
    return std::move(img).finish("hud button");
}

// The pause panel's card (700 x 580 layout units): the win panel's colours, with nothing painted on
// it, as its title and buttons are the screen's own.
engine::TextureRef pauseCard() {
    // Half the layout size each way, so a pixel here covers two units on the screen.
    Image img(350, 290);
    // The shadow is the card's own shape moved down by 6 pixels, ending at y = 286 where the card
    // ends at 280. Resize the three shapes together.
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(175, 149), Vec2(169, 137), 32); },
              Color::rgb(20, 5, 20, 0.5f));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(175, 143), Vec2(169, 137), 32); },
              vgrad(Color::rgb(120, 40, 100, 0.96f), Color::rgb(60, 15, 55, 0.96f), 6, 280));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(175, 143), Vec2(169, 137), 32)) - 3; },
              palette::points);
    return std::move(img).finish("pause card");
}

}  // namespace content::art
