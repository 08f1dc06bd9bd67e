#include "content/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "content/Paint.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

using namespace paint;

// --- a 5 x 7 pixel font for the words painted into pictures -----------------------------------------

struct Glyph {
    char c;
    const char* rows[7];
};

constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {':', {".....", "..#..", ".....", ".....", ".....", "..#..", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
};

const Glyph* findGlyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// Width in pixels of `text` at `scale` pixels per font dot.
float textWidth(std::string_view text, float scale) { return float(text.size()) * 6 * scale - scale; }

// Paints `text` with its top-left corner at `origin`, each font dot a rounded square.
void drawText(Image& img, std::string_view text, Vec2 origin, float scale, Color color) {
    std::vector<const Glyph*> glyphs;
    for (char ch : text) glyphs.push_back(findGlyph(ch));
    // Dot (column, row) of the whole line, 6 columns a character, or none.
    auto dotAt = [&](int column, int row, Vec2& dot) {
        if (column < 0 || row < 0 || row >= 7 || size_t(column / 6) >= glyphs.size() || column % 6 == 5) return false;
        const size_t i = size_t(column / 6);
        const int c = column % 6;
        if (!glyphs[i] || glyphs[i]->rows[row][c] != '#') return false;
        dot = Vec2(origin.x + (float(i) * 6 + float(c) + 0.5f) * scale, origin.y + (float(row) + 0.5f) * scale);
        return true;
    };
    const float h = scale * 0.5f;
    const Vec2 lo = origin - Vec2(2), hi = origin + Vec2(textWidth(text, scale), 7 * scale) + Vec2(2);
    img.paint(
        Box{lo, hi},
        [&](Vec2 p) {
            if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) return 1e9f;
            // Only the dots less than a dot away can reach p: the grid cells round it, with one to
            // spare on each side so rounding never drops a dot the exact test below would keep.
            const int cx = int(std::floor((p.x - origin.x) / scale - 0.5f)), cy = int(std::floor((p.y - origin.y) / scale - 0.5f));
            float d = 1e9f;
            Vec2 dot;
            for (int row = cy - 1; row <= cy + 2; ++row)
                for (int column = cx - 1; column <= cx + 2; ++column)
                    if (dotAt(column, row, dot) && std::abs(p.x - dot.x) < scale && std::abs(p.y - dot.y) < scale)
                        d = std::min(d, sdRoundBox(p, dot, Vec2(h + 0.3f), scale * 0.25f));
            return d;
        },
        color);
}

// Centred text with a dark drop shadow, the way every painted word is shown.
void drawTextCentred(Image& img, std::string_view text, Vec2 centre, float scale, Color color) {
    const Vec2 origin(centre.x - textWidth(text, scale) / 2, centre.y - 3.5f * scale);
    drawText(img, text, origin + Vec2(scale * 0.4f, scale * 0.5f), scale, Color::rgb(20, 5, 20, 0.7f));
    drawText(img, text, origin, scale, color);
}

// --- the pictures --------------------------------------------------------------------------------------

// The tumbleberry: a round berry of little drupelets with a leafy crown, the game's emblem.
void drawBerry(Image& img, Vec2 c, float r) {
    img.paint(around(c, r), [&](Vec2 p) { return sdCircle(p, c, r); }, vgrad(shade(palette::berry, 1.3f), shade(palette::berry, 0.7f), c.y - r, c.y + r));
    for (int i = 0; i < 7; ++i) {
        const float a = float(i) * engine::kPi * 2 / 7;
        const Vec2 d = c + Vec2(std::cos(a), std::sin(a)) * (r * 0.55f);
        img.paint(around(d, r * 0.28f), [&](Vec2 p) { return sdCircle(p, d, r * 0.28f); }, shade(palette::berry, 1.15f));
        img.paint(around(d - Vec2(r * 0.08f), r * 0.09f), [&](Vec2 p) { return sdCircle(p, d - Vec2(r * 0.08f), r * 0.09f); }, Color::rgb(255, 200, 230, 0.8f));
    }
    img.paint(around(c, r * 0.28f), [&](Vec2 p) { return sdCircle(p, c, r * 0.28f); }, shade(palette::berry, 1.2f));
    const Vec2 top = c - Vec2(0, r * 0.95f);
    const auto crown = star<5>(top, r * 0.45f, r * 0.15f);
    img.paint(around(top, r * 0.45f), [&](Vec2 p) { return sdPolygon(p, crown); }, Color::rgb(90, 200, 90));
}

engine::TextureRef pointsIcon() {
    Image img(128, 128);
    drawBerry(img, Vec2(64, 70), 46);
    return std::move(img).finish("points icon");
}

engine::TextureRef energyBar(bool full) {
    Image img(348, 64);
    if (full) {
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(174, 32), Vec2(174, 26), 14); },
                  [](Vec2 p) {
                      const Color left = Color::rgb(40, 170, 255), right = Color::rgb(120, 255, 220);
                      Color c = lerp(left, right, p.x / 348.0f);
                      return p.y < 22 ? shade(c, 1.25f) : c;
                  });
        // Bubbles rising through the oxygen.
        for (int i = 0; i < 9; ++i) {
            const Vec2 b(20.0f + float(i) * 38.0f, 24.0f + float((i * 7) % 5) * 5.0f);
            img.paint(around(b, 6), [&](Vec2 p) { return sdRing(p, b, 5, 2); }, Color::rgb(255, 255, 255, 0.6f));
        }
    } else {
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(174, 32), Vec2(174, 26), 14); }, Color::rgb(40, 20, 45, 0.85f));
    }
    return std::move(img).finish(full ? "energy full" : "energy empty");
}

engine::TextureRef energyFrame() {
    // 450 x 128; the bar sits at (90, 55, 348, 64) inside it.
    Image img(450, 128);
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(264, 87), Vec2(180, 37), 22)) - 4; },
              Color::rgb(255, 255, 255, 0.9f));
    img.paint(around(Vec2(50, 78), 40), [](Vec2 p) { return sdCircle(p, Vec2(50, 78), 40); }, vgrad(Color::rgb(140, 230, 255), Color::rgb(30, 120, 220), 38, 118));
    img.paint(around(Vec2(50, 78), 43), [](Vec2 p) { return sdRing(p, Vec2(50, 78), 40, 5); }, Color::white());
    // The shine sits high on the bubble, clear of the letters, so "O2" never reads as "02".
    img.paint(around(Vec2(30, 55), 7), [](Vec2 p) { return sdCircle(p, Vec2(30, 55), 7); }, Color::rgb(255, 255, 255, 0.7f));
    drawTextCentred(img, "O2", Vec2(52, 82), 5, Color::white());
    return std::move(img).finish("energy frame");
}

engine::TextureRef progressBar() {
    Image img(800, 64);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(400, 32), Vec2(396, 14), 14); }, Color::rgb(40, 20, 45, 0.8f));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(400, 32), Vec2(396, 14), 14)) - 2; }, Color::rgb(255, 255, 255, 0.8f));
    for (int i = 1; i < 10; ++i) {
        const float x = 20.0f + float(i) * 76.0f;
        img.paint(Box{Vec2(x - 2, 24), Vec2(x + 2, 40)}, [x](Vec2 p) { return sdSegment(p, Vec2(x, 26), Vec2(x, 38), 3); }, Color::rgb(255, 255, 255, 0.35f));
    }
    // The chequered finish at the right end.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            if ((r + c) % 2 == 0) {
                const Vec2 centre(766.0f + float(c) * 8, 28.0f + float(r) * 8);
                img.paint(around(centre, 4), [centre](Vec2 p) { return sdRoundBox(p, centre, Vec2(4), 0.5f); }, Color::white());
            }
    return std::move(img).finish("progress bar");
}

engine::TextureRef progressMarker() {
    Image img(64, 64);
    drawBerry(img, Vec2(32, 35), 22);
    return std::move(img).finish("progress marker");
}

// A round HUD button with a pictogram drawn by `glyph`.
engine::TextureRef hudButtonPicture(const char* name, Color tone, const std::function<void(Image&)>& glyph) {
    Image img(128, 128);
    img.paint([](Vec2 p) { return sdCircle(p, Vec2(64, 66), 58); }, Color::rgb(20, 5, 20, 0.45f));
    img.paint([](Vec2 p) { return sdCircle(p, Vec2(64, 62), 56); }, vgrad(shade(tone, 1.3f), shade(tone, 0.75f), 6, 118));
    img.paint([](Vec2 p) { return sdRing(p, Vec2(64, 62), 54, 4); }, Color::rgb(255, 255, 255, 0.85f));
    glyph(img);
    return std::move(img).finish(name);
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
        img.paint(Box{Vec2(30, 28), Vec2(98, 60)}, [](Vec2 p) { return sdPolygon(p, roof); }, Color::white());
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(64, 74), Vec2(24, 20), 2); }, Color::white());
        img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(64, 82), Vec2(7, 12), 1); }, shade(Color::rgb(240, 150, 60), 0.8f));
    });
}

// The speaker with its sound waves, or, muted, with a cross where the waves were.
engine::TextureRef muteButton(bool muted) {
    return hudButtonPicture(muted ? "mute button off" : "mute button", Color::rgb(150, 90, 220), [muted](Image& img) {
        static const std::array<Vec2, 6> speaker = {Vec2(34, 50), Vec2(50, 50), Vec2(70, 32), Vec2(70, 92), Vec2(50, 74), Vec2(34, 74)};
        img.paint(Box{Vec2(34, 32), Vec2(70, 92)}, [](Vec2 p) { return sdPolygon(p, speaker); }, Color::white());
        if (muted) {
            const Vec2 c(92, 62);
            img.paint(around(c, 18), [c](Vec2 p) {
                return std::min(sdSegment(p, c + Vec2(-13, -13), c + Vec2(13, 13), 7), sdSegment(p, c + Vec2(-13, 13), c + Vec2(13, -13), 7));
            }, Color::rgb(255, 90, 90));
            return;
        }
        img.paint(around(Vec2(70, 62), 23), [](Vec2 p) {
            const float d = sdRing(p, Vec2(70, 62), 20, 5);
            return p.x < 78 ? 1e9f : d;
        }, Color::white());
        img.paint(around(Vec2(70, 62), 35), [](Vec2 p) {
            const float d = sdRing(p, Vec2(70, 62), 32, 5);
            return p.x < 84 ? 1e9f : d;
        }, Color::white());
    });
}

// The on-screen control images: a translucent pad with an arrow or a crosshair.
engine::TextureRef controlPicture(const char* name, const std::function<void(Image&)>& glyph) {
    Image img(200, 200);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(100, 100), Vec2(92), 36); }, Color::rgb(255, 255, 255, 0.18f));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(100, 100), Vec2(92), 36)) - 3; }, Color::rgb(255, 255, 255, 0.7f));
    glyph(img);
    return std::move(img).finish(name);
}

engine::TextureRef arrowControl(bool left) {
    return controlPicture(left ? "left control" : "right control", [left](Image& img) {
        const float s = left ? -1.0f : 1.0f;
        const std::array<Vec2, 7> arrow = {Vec2(100 + s * 55, 100), Vec2(100 + s * 5, 50), Vec2(100 + s * 5, 78), Vec2(100 - s * 50, 78),
                                           Vec2(100 - s * 50, 122), Vec2(100 + s * 5, 122), Vec2(100 + s * 5, 150)};
        img.paint(Box{Vec2(45, 50), Vec2(155, 150)}, [&](Vec2 p) { return sdPolygon(p, arrow); }, Color::rgb(255, 255, 255, 0.9f));
    });
}

engine::TextureRef shotControl() {
    return controlPicture("shot control", [](Image& img) {
        const Color c = Color::rgb(255, 230, 120, 0.95f);
        img.paint(around(Vec2(100), 48), [](Vec2 p) { return sdRing(p, Vec2(100), 44, 8); }, c);
        img.paint(around(Vec2(100), 12), [](Vec2 p) { return sdCircle(p, Vec2(100), 12); }, c);
        img.paint(Box{Vec2(96, 26), Vec2(104, 174)}, [](Vec2 p) { return std::min(sdSegment(p, Vec2(100, 30), Vec2(100, 60), 7), sdSegment(p, Vec2(100, 140), Vec2(100, 170), 7)); }, c);
        img.paint(Box{Vec2(26, 96), Vec2(174, 104)}, [](Vec2 p) { return std::min(sdSegment(p, Vec2(30, 100), Vec2(60, 100), 7), sdSegment(p, Vec2(140, 100), Vec2(170, 100), 7)); }, c);
    });
}

engine::TextureRef loadingBanner() {
    // Drawn over (0, 450, 1920, 200): a dark band with the word, at a quarter of the layout size.
    Image img(480, 50);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(240, 25), Vec2(240, 22), 0); }, vgrad(Color::rgb(60, 15, 50, 0.9f), Color::rgb(30, 5, 30, 0.9f), 3, 47));
    img.paint([](Vec2 p) { return std::min(sdSegment(p, Vec2(0, 4), Vec2(480, 4), 2), sdSegment(p, Vec2(0, 46), Vec2(480, 46), 2)); }, palette::points);
    drawTextCentred(img, "LOADING...", Vec2(240, 25), 4, Color::white());
    return std::move(img).finish("loading banner");
}

engine::TextureRef lockPicture() {
    Image img(128, 128);
    const Color metal = Color::rgb(255, 200, 60);
    img.paint(around(Vec2(64, 52), 29), [](Vec2 p) {
        const float d = sdRing(p, Vec2(64, 52), 24, 10);
        return p.y > 56 ? 1e9f : d;
    }, Color::rgb(200, 200, 215));
    img.paint(Box{Vec2(35, 47), Vec2(93, 69)}, [](Vec2 p) { return std::min(sdSegment(p, Vec2(40, 52), Vec2(40, 64), 10), sdSegment(p, Vec2(88, 52), Vec2(88, 64), 10)); }, Color::rgb(200, 200, 215));
    img.paint(around(Vec2(64, 86), Vec2(38, 30)), [](Vec2 p) { return sdRoundBox(p, Vec2(64, 86), Vec2(38, 30), 8); }, vgrad(shade(metal, 1.2f), shade(metal, 0.7f), 56, 116));
    img.paint(Box{Vec2(56, 72), Vec2(72, 103)}, [](Vec2 p) { return std::min(sdCircle(p, Vec2(64, 80), 8), sdSegment(p, Vec2(64, 82), Vec2(64, 100), 6)); }, Color::rgb(70, 40, 20));
    return std::move(img).finish("lock");
}

engine::TextureRef buttonBackground(bool lit) {
    Image img(256, 96);
    const Color top = lit ? Color::rgb(255, 210, 90) : Color::rgb(210, 70, 140);
    const Color bottom = lit ? Color::rgb(240, 140, 40) : Color::rgb(130, 30, 90);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(128, 50), Vec2(124, 44), 26); }, Color::rgb(20, 5, 20, 0.5f));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(128, 46), Vec2(124, 42), 26); }, vgrad(top, bottom, 4, 88));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(128, 24), Vec2(108, 12), 12); }, Color::rgb(255, 255, 255, 0.22f));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(128, 46), Vec2(124, 42), 26)) - 2; }, Color::rgb(255, 255, 255, 0.8f));
    return std::move(img).finish(lit ? "button hover" : "button");
}

engine::TextureRef hudButtonBackground() {
    Image img(64, 64);
    img.paint([](Vec2 p) { return sdCircle(p, Vec2(32), 30); }, Color::rgb(255, 255, 255, 0.08f));
    return std::move(img).finish("hud button");
}

engine::TextureRef blackPicture() {
    Image img(4, 4);
    img.fill(Color::black());
    return std::move(img).finish("fader black");
}

// The rules screen's picture: what each track object does, one row per kind, with the controls.
engine::TextureRef rulesPicture() {
    Image img(960, 540);
    img.fill(Color::rgb(45, 12, 40));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(480, 270), Vec2(460, 250), 30); }, vgrad(Color::rgb(110, 30, 80), Color::rgb(60, 15, 50), 20, 520));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(480, 270), Vec2(460, 250), 30)) - 3; }, palette::points);
    drawTextCentred(img, "HOW TO PLAY", Vec2(480, 52), 6, palette::points);

    struct Row {
        const char* text;
        Color color;
        int shape;  // 0 round pickup, 1 ring, 2 bomb, 3 pillar, 4 spiky obstacle, 5 armoured block, 6 stone spike
    };
    // Everything the track holds, pickups first, then what kills; every text fits its column.
    const Row rows[] = {
        {"BERRIES  +2", palette::points, 0},          {"OXYGEN  +10 ENERGY", palette::oxygen, 0},
        {"SHIELD  10 SECONDS", palette::shield, 1},   {"BOMB  -5 ENERGY", palette::bomb, 2},
        {"THORNS  SHOOT THEM", palette::enemy, 4},    {"PILLAR  ALWAYS AVOID", palette::pillar, 3},
        {"ARMOUR  FASTER FIRE", palette::enemy2, 5},  {"STONE  DODGE IT", palette::enemy3, 6},
    };
    for (int i = 0; i < 8; ++i) {
        const int col = i % 2, row = i / 2;
        const Vec2 icon(80.0f + float(col) * 440.0f, 112.0f + float(row) * 58.0f);
        const Row& r = rows[i];
        const Box near = around(icon, 30);
        switch (r.shape) {
            case 0:
                img.paint(near, [icon](Vec2 p) { return sdCircle(p, icon, 22); }, vgrad(shade(r.color, 1.3f), shade(r.color, 0.7f), icon.y - 22, icon.y + 22));
                // The coin on the track carries a berry stamp; the bubble has its shine.
                if (i == 0) img.paint(near, [icon](Vec2 p) { return sdCircle(p, icon, 8); }, palette::berry);
                else img.paint(near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(-8, -8), 5); }, Color::rgb(235, 250, 255));
                break;
            case 1:
                img.paint(near, [icon](Vec2 p) { return sdRing(p, icon, 18, 8); }, r.color);
                break;
            case 2:
                img.paint(near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(0, 4), 19); }, Color::rgb(70, 60, 80));
                img.paint(near, [icon](Vec2 p) { return sdSegment(p, icon + Vec2(8, -12), icon + Vec2(15, -23), 5); }, palette::bombFuse);
                break;
            case 3:
                img.paint(near, [icon](Vec2 p) { return sdRoundBox(p, icon, Vec2(11, 25), 4); }, vgrad(shade(r.color, 1.2f), shade(r.color, 0.7f), icon.y - 25, icon.y + 25));
                break;
            case 4:
                {
                    const auto thorns = star<7>(icon, 25, 12);
                    img.paint(near, [&](Vec2 p) { return sdPolygon(p, thorns); }, palette::thorn);
                }
                img.paint(near, [icon](Vec2 p) { return sdCircle(p, icon, 14); }, r.color);
                break;
            case 5:
                img.paint(near, [icon](Vec2 p) { return sdRoundBox(p, icon, Vec2(20), 3); }, r.color);
                img.paint(near, [icon](Vec2 p) { return sdRoundBox(p, icon, Vec2(22, 4), 1); }, Color::rgb(200, 200, 215));
                break;
            default:
                {
                    const std::array<Vec2, 3> spike = {icon + Vec2(0, -24), icon + Vec2(20, 22), icon + Vec2(-20, 22)};
                    img.paint(near, [&](Vec2 p) { return sdPolygon(p, spike); }, shade(r.color, 1.4f));
                }
                img.paint(near, [icon](Vec2 p) { return sdCircle(p, icon + Vec2(0, -20), 5); }, Color::rgb(255, 80, 60));
                break;
        }
        drawText(img, r.text, Vec2(icon.x + 40, icon.y - 10.5f), 3, Color::white());
    }
    // A bounced shot kills a berry without a shield, so this warning earns its own line.
    drawTextCentred(img, "SHOTS BOUNCE BACK OFF ARMOUR AND STONE!", Vec2(480, 345), 3, palette::enemy);
    drawTextCentred(img, "TAP LEFT: LANE LEFT   TAP MIDDLE: LANE RIGHT", Vec2(480, 390), 3, Color::rgb(255, 220, 235));
    drawTextCentred(img, "TAP RIGHT: SHOOT   KEYS: ARROWS AND SPACE", Vec2(480, 420), 3, Color::rgb(255, 220, 235));
    // Kept left of the close button, which covers the bottom-right corner of the picture.
    drawTextCentred(img, "ENERGY DRAINS - GRAB OXYGEN!", Vec2(330, 465), 3, palette::oxygen);
    return std::move(img).finish("rules");
}

engine::TextureRef winPanelPicture() {
    Image img(400, 300);
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(200, 154), Vec2(194, 142), 36); }, Color::rgb(20, 5, 20, 0.5f));
    img.paint([](Vec2 p) { return sdRoundBox(p, Vec2(200, 148), Vec2(194, 142), 36); }, vgrad(Color::rgb(120, 40, 100, 0.95f), Color::rgb(60, 15, 55, 0.95f), 6, 290));
    img.paint([](Vec2 p) { return std::abs(sdRoundBox(p, Vec2(200, 148), Vec2(194, 142), 36)) - 3; }, palette::points);
    for (int i = 0; i < 3; ++i) {
        const Vec2 c(130.0f + float(i) * 70.0f, i == 1 ? 52.0f : 62.0f);
        const float r = i == 1 ? 30.0f : 24.0f;
        const auto points = star<5>(c, r, r * 0.45f);
        img.paint(around(c, r), [&](Vec2 p) { return sdPolygon(p, points); }, vgrad(Color::rgb(255, 240, 120), Color::rgb(255, 160, 30), c.y - r, c.y + r));
    }
    drawTextCentred(img, "WELL DONE!", Vec2(200, 118), 5, Color::white());
    return std::move(img).finish("win panel");
}

engine::TextureRef pip(bool on) {
    Image img(48, 48);
    const auto disc = [](Vec2 p) { return sdCircle(p, Vec2(24), 20); };
    if (on) img.paint(disc, vgrad(Color::rgb(160, 255, 150), Color::rgb(40, 170, 60), 4, 44));
    else img.paint(disc, Color::rgb(60, 30, 60, 0.8f));
    img.paint([](Vec2 p) { return sdRing(p, Vec2(24), 20, 3); }, Color::rgb(255, 255, 255, 0.85f));
    return std::move(img).finish(on ? "pip on" : "pip off");
}

engine::TextureRef titlePicture() {
    Image img(640, 160);
    drawBerry(img, Vec2(70, 84), 50);
    drawTextCentred(img, "TUMBLEBERRY", Vec2(380, 56), 7, palette::points);
    drawTextCentred(img, "RUSH!", Vec2(380, 118), 8, Color::rgb(255, 120, 170));
    return std::move(img).finish("title");
}

// --- the sounds --------------------------------------------------------------------------------------------

constexpr int kRate = 22050;

// A buffer of float samples with a few synthesis steps, turned into 16-bit PCM at the end.
class Synth {
public:
    explicit Synth(float seconds) : s_(size_t(seconds * kRate), 0.0f) {}

    // A tone whose frequency glides from f0 to f1, shaped by an attack/decay envelope.
    // wave: 0 sine, 1 square, 2 triangle.
    Synth& tone(float start, float length, float f0, float f1, float gain, int wave = 0, float attack = 0.005f,
                float vibratoHz = 0, float vibratoDepth = 0) {
        double phase = 0;
        const size_t a = size_t(start * kRate), n = size_t(length * kRate);
        for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
            const float t = float(i) / float(kRate);
            const float u = float(i) / float(n);
            float f = f0 * std::pow(f1 / f0, u);
            if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(2 * engine::kPi * vibratoHz * t);
            phase += double(f) / kRate;
            const float x = float(phase - std::floor(phase));
            float v;
            if (wave == 1) v = x < 0.5f ? 0.6f : -0.6f;
            else if (wave == 2) v = 4 * std::abs(x - 0.5f) - 1;
            else v = std::sin(2 * engine::kPi * x);
            s_[a + i] += v * gain * envelope(t, length, attack);
        }
        return *this;
    }

    // Filtered noise: `brightness` 0..1 picks between a low rumble and a hiss.
    Synth& noise(float start, float length, float gain, float brightness, float attack = 0.002f) {
        const size_t a = size_t(start * kRate), n = size_t(length * kRate);
        float lp = 0;
        for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
            seed_ = seed_ * 1664525u + 1013904223u;
            const float white = float(seed_ >> 8) / float(1u << 24) * 2 - 1;
            lp += (white - lp) * (0.02f + brightness * 0.9f);
            const float t = float(i) / float(kRate);
            s_[a + i] += lp * gain * envelope(t, length, attack);
        }
        return *this;
    }

    // `level` is the clip's peak, full scale 1: each sound is levelled on its own, so the click of a
    // button stays a click beside the bomb. Kept under 1, so nothing clips.
    engine::AudioClipRef finish(std::string name, float level) {
        float peak = 0;
        for (float v : s_) peak = std::max(peak, std::abs(v));
        const float norm = peak > 0 ? std::min(level, 0.95f) / peak : 0;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::move(name);
        clip->sampleRate = kRate;
        clip->samples.reserve(s_.size());
        // A short fade at both ends so no clip starts or stops with a click.
        const size_t fade = std::min<size_t>(s_.size() / 4, 64);
        for (size_t i = 0; i < s_.size(); ++i) {
            float v = s_[i] * norm;
            if (i < fade) v *= float(i) / float(fade);
            if (s_.size() - 1 - i < fade) v *= float(s_.size() - 1 - i) / float(fade);
            clip->samples.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
        }
        return clip;
    }

private:
    // Quick attack, exponential decay over the note.
    static float envelope(float t, float length, float attack) {
        const float up = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        return up * std::exp(-4.0f * t / length);
    }

    std::vector<float> s_;
    uint32_t seed_ = 0x7b3a11u;
};

// Peak levels, loudest first: what hurts the player is heard over everything, what they collect
// sits in the middle, and what happens on every tap or every berry stays in the background.
constexpr float kLoudest = 0.95f;  // the bomb
constexpr float kLoud = 0.85f;     // death
constexpr float kHit = 0.7f;       // an obstacle shot down
constexpr float kPickup = 0.55f;   // oxygen, the shield, the start's "go"
constexpr float kQuiet = 0.42f;    // berries, a whoosh, the countdown's ticks: heard dozens of times a run
constexpr float kSoft = 0.32f;     // a shot, a button click

Sounds makeSounds() {
    Sounds s;
    s.shot = Synth(0.16f).tone(0, 0.16f, 1400, 380, 0.8f, 1).noise(0, 0.05f, 0.3f, 0.9f).finish("shot", kSoft);
    s.death = Synth(1.0f)
                  .tone(0, 1.0f, 520, 90, 0.8f, 2, 0.01f, 7, 0.06f)
                  .tone(0.05f, 0.9f, 390, 70, 0.4f, 0, 0.01f, 5, 0.05f)
                  .finish("death", kLoud);
    s.shieldPickup = Synth(0.55f)
                         .tone(0.00f, 0.25f, 523, 523, 0.5f, 2)
                         .tone(0.08f, 0.25f, 659, 659, 0.5f, 2)
                         .tone(0.16f, 0.25f, 784, 784, 0.5f, 2)
                         .tone(0.24f, 0.30f, 1047, 1047, 0.6f, 0, 0.005f, 9, 0.01f)
                         .finish("shield pickup", kPickup);
    s.obstacleKnocked = Synth(0.35f).noise(0, 0.25f, 0.8f, 0.35f).tone(0, 0.3f, 180, 60, 0.7f).finish("obstacle knocked", kHit);
    s.oxygen1 = Synth(0.22f).tone(0, 0.2f, 300, 900, 0.8f, 0, 0.004f).finish("oxygen 1", kPickup);
    s.oxygen2 = Synth(0.3f).tone(0, 0.13f, 350, 800, 0.7f).tone(0.12f, 0.16f, 450, 1100, 0.7f).finish("oxygen 2", kPickup);
    s.spare = Synth(0.25f).noise(0, 0.25f, 0.5f, 0.6f, 0.08f).finish("whoosh", kQuiet);
    s.points = Synth(0.3f).tone(0, 0.12f, 1319, 1319, 0.6f).tone(0.08f, 0.22f, 1976, 1976, 0.6f).finish("points", kQuiet);
    s.bomb = Synth(0.8f).noise(0, 0.8f, 1.0f, 0.12f).noise(0, 0.2f, 0.5f, 0.7f).tone(0, 0.5f, 110, 40, 0.8f).finish("bomb", kLoudest);
    s.countdownTick = Synth(0.18f).tone(0, 0.18f, 880, 880, 0.7f, 2).finish("countdown tick", kQuiet);
    s.countdownGo = Synth(0.6f)
                        .tone(0, 0.6f, 1175, 1175, 0.5f, 2)
                        .tone(0, 0.6f, 1480, 1480, 0.4f, 2)
                        .tone(0, 0.6f, 1760, 1760, 0.35f, 0)
                        .finish("countdown go", kPickup);
    s.uiClick = Synth(0.05f).tone(0, 0.05f, 2200, 1500, 0.6f).noise(0, 0.02f, 0.3f, 1.0f).finish("ui click", kSoft);
    return s;
}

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

const Sounds& sounds() {
    static const Sounds cache = makeSounds();
    return cache;
}

std::vector<engine::AudioClipRef> allSounds() {
    const Sounds& s = sounds();
    return {s.shot, s.death, s.shieldPickup, s.obstacleKnocked, s.oxygen1, s.oxygen2, s.spare,
            s.points, s.bomb, s.countdownTick, s.countdownGo, s.uiClick};
}

std::vector<engine::TextureRef> allTextures() {
    const Textures& t = textures();
    return {t.pointsIcon, t.energyEmpty, t.energyFull, t.energyFrame, t.progressBar, t.progressMarker,
            t.pauseButton, t.menuButton, t.muteButton, t.leftControl, t.rightControl, t.shotControl,
            t.loadingBanner, t.hudButton, t.lock, t.buttonNormal, t.buttonHover, t.black, t.rules,
            t.winPanel, t.pipOn, t.pipOff, t.title, t.muteOff};
}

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
    s.shieldTime = makeTextStyle(90, palette::shield);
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
    skin->label.fontSize = 48;
    return skin;
}

}  // namespace content
