#pragma once

// Pictures painted in code from signed distances (negative inside). The distance gives a one-pixel
// soft edge for free, so the pictures stay smooth when the GUI stretches them. Every picture the game
// makes, the HUD's and the menus' alike, is painted with these, so the same shape has one edge.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/Gui.h"

namespace content::paint {

using engine::Color;
using engine::Vec2;

// The pixels a shape can touch: a shape's distance is at least its distance to this box, so every
// pixel further than the soft edge from it stays untouched and need not be visited.
struct Box {
    Vec2 lo, hi;
};
Box around(Vec2 c, float r);
Box around(Vec2 c, Vec2 half);

class Image {
public:
    Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4, 0) {}

    int width() const { return w_; }
    int height() const { return h_; }

    // Lays `fill` (a colour, or a colour per point) over the picture wherever sdf(p) < 0.5, p in
    // pixel units (pixel centres at +0.5), visiting only the pixels of `bounds`. Painters are template
    // parameters: a picture is hundreds of thousands of calls, too many to go through std::function.
    template <class Sdf, class Fill>
    void paint(Box bounds, const Sdf& sdf, const Fill& fill) {
        // One pixel beyond the box covers the soft edge; clamped to the picture.
        const int x0 = std::max(0, int(std::floor(bounds.lo.x)) - 1),
                  x1 = std::min(w_, int(std::ceil(bounds.hi.x)) + 1);
        const int y0 = std::max(0, int(std::floor(bounds.lo.y)) - 1),
                  y1 = std::min(h_, int(std::ceil(bounds.hi.y)) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                const float coverage = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                if (coverage <= 0)
                    continue;
                if constexpr (std::is_invocable_v<const Fill&, Vec2>)
                    blend(x, y, fill(p), coverage);
                else
                    blend(x, y, fill, coverage);
            }
    }
    // The same over the whole picture, for shapes that reach every corner of it.
    template <class Sdf, class Fill>
    void paint(const Sdf& sdf, const Fill& fill) {
        paint(Box{Vec2(0), Vec2(float(w_), float(h_))}, sdf, fill);
    }
    void fill(Color c) {
        paint([](Vec2) { return -1.0f; }, c);
    }

    engine::TextureRef finish(std::string name) &&;

private:
    void blend(int x, int y, Color c, float coverage);

    int w_, h_;
    std::vector<uint8_t> px_;
};

float sdCircle(Vec2 p, Vec2 c, float r);
float sdRing(Vec2 p, Vec2 c, float r, float thickness);
// A box centred on c with half extents h and corner radius r.
float sdRoundBox(Vec2 p, Vec2 c, Vec2 h, float r);
// A stroke from a to b, `thickness` wide, with round caps.
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float thickness);
// A triangle from its three edge lines, signed as for the nearest edge inside: its corners stay sharp
// where sdPolygon's would round off in the soft edge.
float sdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
// A closed polygon (any winding): distance to the nearest edge, negative inside.
float sdPolygon(Vec2 p, std::span<const Vec2> v);

// A star of N points, outer radius first, for sdPolygon; built once per shape, not per pixel.
template <int N>
std::array<Vec2, 2 * N> star(Vec2 c, float outer, float inner, float turn = 0) {
    std::array<Vec2, 2 * N> v;
    for (int i = 0; i < N * 2; ++i) {
        const float a = turn + float(i) * engine::kPi / float(N) - engine::kPi / 2;
        const float r = i % 2 == 0 ? outer : inner;
        v[size_t(i)] = Vec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    return v;
}

Color shade(Color c, float k);
Color lerp(Color a, Color b, float t);
// A vertical gradient between y0 (top colour) and y1.
inline auto vgrad(Color top, Color bottom, float y0, float y1) {
    return [=](Vec2 p) { return lerp(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

}  // namespace content::paint
