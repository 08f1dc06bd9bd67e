/*
 * Computes signed distances for simple shapes, which Image::paint turns into per-pixel coverage
 * for blend to mix over what is already there. Painting order therefore matters, and finish comes
 * last because it moves the pixels into the texture.
 */
#include "content/Paint.h"

namespace content::paint {

Box around(Vec2 c, float r) {
    return {c - Vec2(r), c + Vec2(r)};
}
Box around(Vec2 c, Vec2 half) {
    return {c - half, c + half};
}

engine::TextureRef Image::finish(std::string name) && {
    return engine::makeTexture(std::move(name), w_, h_, std::move(px_));
}

// Colours are stored unpremultiplied, hence the division by outA: half-covered opaque white over
// opaque black gives 128, but over an empty pixel stays full white at half alpha. Coordinates are
// not checked; paint clamps them.
void Image::blend(int x, int y, Color c, float coverage) {
    uint8_t* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const float da = float(d[3]) / 255.0f;
    const float outA = a + da * (1 - a);
    auto mix = [&](uint8_t dst, float src) {
        if (outA <= 0)
            return uint8_t(0);
        const float v = (src * a + (float(dst) / 255.0f) * da * (1 - a)) / outA;
        return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    d[0] = mix(d[0], c.r);
    d[1] = mix(d[1], c.g);
    d[2] = mix(d[2], c.b);
    d[3] = uint8_t(std::lround(outA * 255.0f));
}

float sdCircle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// The stroke straddles r: radius 10 and thickness 4 fill 8 to 12.
float sdRing(Vec2 p, Vec2 c, float r, float thickness) {
    return std::abs(glm::length(p - c) - r) - thickness / 2;
}

float sdRoundBox(Vec2 p, Vec2 c, Vec2 h, float r) {
    const Vec2 q = glm::abs(p - c) - h + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float sdSegment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
    const Vec2 pa = p - a, ba = b - a;
    const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * t) - thickness / 2;
}

// Corner order sets the sign: (0,0), (1,0), (0,1) is negative inside, the reverse order positive.
float sdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inside when on the same side of all three edges.
    auto edge = [p](Vec2 e0, Vec2 e1) {
        const Vec2 e = e1 - e0;
        const Vec2 n = glm::normalize(Vec2(e.y, -e.x));
        return glm::dot(p - e0, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// Needs at least one point, and no two neighbours equal, since each edge divides by its squared
// length.
float sdPolygon(Vec2 p, std::span<const Vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Each edge crossed by a horizontal ray from p flips the sign, so an odd count means
        // inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

Color shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f),
            c.a};
}

// t is not clamped here; vgrad clamps its own.
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace content::paint
