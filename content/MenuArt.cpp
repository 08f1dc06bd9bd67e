#include "content/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/Art.h"
#include "engine/core/Math.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

// Paints shapes given by signed distance (negative inside) with one pixel of soft edge.
class Canvas2D {
public:
    Canvas2D(int width, int height) : width_(width), height_(height), rgba_(size_t(width * height * 4), 0) {}

    void paint(const std::function<float(Vec2)>& distance, Color color) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const float d = distance(Vec2(float(x) + 0.5f, float(y) + 0.5f));
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * color.a;
                if (cover <= 0) continue;
                uint8_t* px = &rgba_[size_t((y * width_ + x) * 4)];
                const float under = float(px[3]) / 255.0f;
                const float outA = cover + under * (1 - cover);
                auto mix = [&](uint8_t dst, float src) {
                    const float d0 = float(dst) / 255.0f;
                    const float v = outA > 0 ? (src * cover + d0 * under * (1 - cover)) / outA : 0;
                    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
                };
                px[0] = mix(px[0], color.r);
                px[1] = mix(px[1], color.g);
                px[2] = mix(px[2], color.b);
                px[3] = uint8_t(std::lround(outA * 255));
            }
        }
    }

    engine::TextureRef finish(std::string name) && {
        return engine::makeTexture(std::move(name), width_, height_, std::move(rgba_));
    }

private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
};

float roundBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - thickness / 2;
}

float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inside when on the same side of all three edges; the distance is that of the nearest edge.
    auto edge = [p](Vec2 e0, Vec2 e1) {
        const Vec2 e = e1 - e0;
        const Vec2 n = glm::normalize(Vec2(e.y, -e.x));
        return glm::dot(p - e0, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// Proportioned like the rules screen's button (550 x 150): a pill with a cross.
engine::TextureRef closePicture(bool lit) {
    Canvas2D img(440, 120);
    const Color body = lit ? Color::rgb(170, 60, 130) : Color::rgb(120, 35, 95);
    img.paint([](Vec2 p) { return roundBox(p, Vec2(220, 64), Vec2(210, 52), 50); }, Color::rgb(30, 5, 25, 0.6f));
    img.paint([](Vec2 p) { return roundBox(p, Vec2(220, 60), Vec2(210, 52), 50); }, body);
    img.paint([](Vec2 p) { return std::abs(roundBox(p, Vec2(220, 60), Vec2(210, 52), 50)) - 3; }, palette::points);
    img.paint([](Vec2 p) { return segment(p, Vec2(190, 30), Vec2(250, 90), 16); }, Color::white());
    img.paint([](Vec2 p) { return segment(p, Vec2(250, 30), Vec2(190, 90), 16); }, Color::white());
    return std::move(img).finish(lit ? "close lit" : "close");
}

// Proportioned like the congratulations screen's button band (1920 x 500): the band is all button,
// the picture shows a pill with a house in its middle and leaves the rest clear.
engine::TextureRef homePicture(bool lit) {
    Canvas2D img(768, 200);
    const Color body = lit ? Color::rgb(170, 60, 130) : Color::rgb(120, 35, 95);
    img.paint([](Vec2 p) { return roundBox(p, Vec2(384, 104), Vec2(200, 56), 50); }, Color::rgb(30, 5, 25, 0.6f));
    img.paint([](Vec2 p) { return roundBox(p, Vec2(384, 100), Vec2(200, 56), 50); }, body);
    img.paint([](Vec2 p) { return std::abs(roundBox(p, Vec2(384, 100), Vec2(200, 56), 50)) - 3; }, palette::points);
    // The house: a roof over a body with a door.
    img.paint([](Vec2 p) { return triangle(p, Vec2(384, 56), Vec2(428, 94), Vec2(340, 94)); }, Color::white());
    img.paint([](Vec2 p) { return roundBox(p, Vec2(384, 112), Vec2(30, 20), 3); }, Color::white());
    img.paint([](Vec2 p) { return roundBox(p, Vec2(384, 120), Vec2(8, 12), 2); }, body);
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
