#include "content/ArtFont.h"

#include <cmath>
#include <vector>

namespace content::paint {

namespace {

// Each row needs five characters, since drawText reads columns 0 to 4 without a length check, and
// all seven rows must be given: a shorter list would leave null pointers behind.
struct Glyph {
    char c;
    const char* rows[7];
};

constexpr Glyph kGlyphs[] = {
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
};

// A linear scan, so the table's order is free; of a character listed twice, the first shape wins.
const Glyph* findGlyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

// Width in pixels of `text` at `scale` pixels per font dot.
float textWidth(std::string_view text, float scale) {
    // Five dots and one blank column per character, less the blank after the last: two characters
    // at scale 5 give 2 * 6 * 5 - 5 = 55. Empty text gives -scale, not zero.
    return float(text.size()) * 6 * scale - scale;
}

// Paints `text` with its top-left corner at `origin`, each font dot a rounded square.
void drawText(Image& img, std::string_view text, Vec2 origin, float scale, Color color) {
    // Looked up once per character here, not again for each pixel below. Null entries stay in the
    // list so that later characters keep their place.
    std::vector<const Glyph*> glyphs;
    for (char ch : text)
        glyphs.push_back(findGlyph(ch));
    // Dot (column, row) of the whole line, 6 columns a character, or none.
    auto dotAt = [&](int column, int row, Vec2& dot) {
        // The sign test comes first because -1 / 6 truncates to 0 and would pass for the first
        // character. Column 5 of each cell is the gap between letters.
        if (column < 0 || row < 0 || row >= 7 || size_t(column / 6) >= glyphs.size() || column % 6 == 5)
            return false;
        const size_t i = size_t(column / 6);
        const int c = column % 6;
        if (!glyphs[i] || glyphs[i]->rows[row][c] != '#')
            return false;
        // The dot's centre: at scale 4, column 7 is dot 1 of character 1 and lies (6 + 1 + 0.5) *
        // 4 = 30 pixels right of the origin.
        dot =
            Vec2(origin.x + (float(i) * 6 + float(c) + 0.5f) * scale, origin.y + (float(row) + 0.5f) * scale);
        return true;
    };
    const float h = scale * 0.5f;
    const Vec2 lo = origin - Vec2(2), hi = origin + Vec2(textWidth(text, scale), 7 * scale) + Vec2(2);
    img.paint(
        Box{lo, hi},
        [&](Vec2 p) {
            if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y)
                return 1e9f;
            // Only the dots less than a dot away can reach p: the grid cells round it, with one to
            // spare on each side so rounding never drops a dot the exact test below would keep.
            const int cx = int(std::floor((p.x - origin.x) / scale - 0.5f)),
                      cy = int(std::floor((p.y - origin.y) / scale - 0.5f));
            // Taking the smallest distance joins the dots into one shape. At scale 4, a pixel 31
            // right of the origin gives cx = 7, so columns 6 to 9 are tried and only 7 and 8,
            // centred at 30 and 34, are near enough. The half size of h + 0.3 makes neighbouring
            // dots overlap by 0.6 pixels, which closes the seam between them.
            float d = 1e9f;
            Vec2 dot;
            for (int row = cy - 1; row <= cy + 2; ++row)
                for (int column = cx - 1; column <= cx + 2; ++column)
                    if (dotAt(column, row, dot) && std::abs(p.x - dot.x) < scale &&
                        std::abs(p.y - dot.y) < scale)
                        d = std::min(d, sdRoundBox(p, dot, Vec2(h + 0.3f), scale * 0.25f));
            return d;
        },
        color);
}

}  // namespace

void drawLogoText(Image& img, std::string_view text, Vec2 centre, float scale, Color color) {
    const Vec2 origin(centre.x - textWidth(text, scale) / 2, centre.y - 3.5f * scale);
    drawText(img, text, origin + Vec2(scale * 0.4f, scale * 0.5f), scale, Color::rgb(20, 5, 20, 0.7f));
    drawText(img, text, origin, scale, color);
}

}  // namespace content::paint
