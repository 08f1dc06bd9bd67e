// Paints the launcher icons and the television banner of the Android package from the game's own
// pictures (the berry and the title), the way the game paints its art: in code, at build time, so
// no picture is kept in the repository.
//
//   tb_android_art RESDIR        writes RESDIR/mipmap-*/ic_launcher.png and RESDIR/drawable-xhdpi/banner.png
//   tb_android_art --web DIR     writes the browser page's icons DIR/icon-192.png and DIR/icon-512.png

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "content/Art.h"
#include "content/Paint.h"
#include "engine/backend/sdl/PngWriter.h"

namespace {

using content::paint::Image;
using content::paint::Vec2;
using engine::Color;

// Bilinear sample of a texture at (u, v) in 0..1, premultiplied so transparent edges do not darken.
void sample(const engine::Texture& t, float u, float v, float out[4]) {
    const float x = std::clamp(u * float(t.width) - 0.5f, 0.0f, float(t.width - 1));
    const float y = std::clamp(v * float(t.height) - 0.5f, 0.0f, float(t.height - 1));
    const int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, t.width - 1),
              y1 = std::min(y0 + 1, t.height - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    for (float& c : std::span<float, 4>(out, 4))
        c = 0;
    const auto add = [&](int px, int py, float w) {
        const uint8_t* p = &t.pixels()[(size_t(py) * size_t(t.width) + size_t(px)) * 4];
        const float a = float(p[3]) / 255;
        for (int i = 0; i < 3; ++i)
            out[i] += w * a * float(p[i]) / 255;
        out[3] += w * a;
    };
    add(x0, y0, (1 - fx) * (1 - fy));
    add(x1, y0, fx * (1 - fy));
    add(x0, y1, (1 - fx) * fy);
    add(x1, y1, fx * fy);
}

// An opaque RGB picture: a background painted with Paint, and pictures of the game laid over it.
class Picture {
public:
    Picture(int w, int h, const content::paint::Image& background)
        : w_(w), h_(h), rgb_(size_t(w) * size_t(h) * 3, 0) {
        const engine::TextureRef bg = Image(background).finish("android background");
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
            for (size_t c = 0; c < 3; ++c)
                rgb_[i * 3 + c] = bg->pixels()[i * 4 + c];
    }

    // Lays `t` over the rectangle at (x, y), w x h pixels, with supersampling so a large picture
    // shrunk to a 48-pixel icon stays smooth.
    void place(const engine::Texture& t, float x, float y, float w, float h) {
        constexpr int kSub = 4;
        const int px0 = std::max(0, int(std::floor(x))), px1 = std::min(w_, int(std::ceil(x + w)));
        const int py0 = std::max(0, int(std::floor(y))), py1 = std::min(h_, int(std::ceil(y + h)));
        for (int py = py0; py < py1; ++py)
            for (int px = px0; px < px1; ++px) {
                float acc[4] = {0, 0, 0, 0};
                for (int sy = 0; sy < kSub; ++sy)
                    for (int sx = 0; sx < kSub; ++sx) {
                        const float u = (float(px) + (float(sx) + 0.5f) / kSub - x) / w;
                        const float v = (float(py) + (float(sy) + 0.5f) / kSub - y) / h;
                        if (u < 0 || u > 1 || v < 0 || v > 1)
                            continue;
                        float s[4];
                        sample(t, u, v, s);
                        for (int i = 0; i < 4; ++i)
                            acc[i] += s[i] / (kSub * kSub);
                    }
                uint8_t* dst = &rgb_[(size_t(py) * size_t(w_) + size_t(px)) * 3];
                for (int i = 0; i < 3; ++i)
                    dst[i] = uint8_t(
                        std::lround(std::clamp(acc[i] * 255 + float(dst[i]) * (1 - acc[3]), 0.0f, 255.0f)));
            }
    }

    bool write(const std::filesystem::path& path) const {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::string error;
        if (!engine::sdl::writePng(path.string(), w_, h_, rgb_, error)) {
            std::fprintf(stderr, "tb_android_art: %s\n", error.c_str());
            return false;
        }
        return true;
    }

private:
    int w_, h_;
    std::vector<uint8_t> rgb_;
};

// The menu's night-plum backdrop with the three lanes of the track running into the distance.
Image backdrop(int w, int h) {
    namespace paint = content::paint;
    Image img(w, h);
    const float fw = float(w), fh = float(h);
    img.paint([](Vec2) { return -1.0f; }, paint::vgrad(Color::rgb(70, 25, 75), Color::rgb(25, 8, 35), 0, fh));
    const Vec2 vanish(fw * 0.5f, fh * 0.45f);
    const float stroke = std::max(1.5f, fh * 0.02f);
    for (float lane : {-1.5f, -0.5f, 0.5f, 1.5f}) {
        const Vec2 foot(fw * 0.5f + lane * fw * 0.42f, fh + stroke);
        img.paint([&](Vec2 p) { return paint::sdSegment(p, vanish, foot, stroke); },
                  Color{content::palette::lane.r, content::palette::lane.g, content::palette::lane.b, 0.25f});
    }
    return img;
}

// The launcher's picture: the berry on the backdrop.
bool writeIcon(const content::Textures& art, int size, const std::filesystem::path& path) {
    const float s = float(size);
    Picture icon(size, size, backdrop(size, size));
    icon.place(*art.pointsIcon, s * 0.04f, s * 0.02f, s * 0.92f, s * 0.92f);
    return icon.write(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--web") {
        // The installed page's icons: the sizes a web app manifest asks for.
        const std::filesystem::path dir(argv[2]);
        for (const int size : {192, 512})
            if (!writeIcon(content::textures(), size, dir / ("icon-" + std::to_string(size) + ".png")))
                return 1;
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: tb_android_art RESDIR | --web DIR\n");
        return 2;
    }
    const std::filesystem::path res(argv[1]);
    const content::Textures& art = content::textures();

    // Launcher icons, one a density (48 dp).
    const struct {
        const char* folder;
        int size;
    } densities[] = {{"mipmap-mdpi", 48},
                     {"mipmap-hdpi", 72},
                     {"mipmap-xhdpi", 96},
                     {"mipmap-xxhdpi", 144},
                     {"mipmap-xxxhdpi", 192}};
    for (const auto& d : densities)
        if (!writeIcon(art, d.size, res / d.folder / "ic_launcher.png"))
            return 1;

    // The television banner: 320 x 180 pixels at xhdpi, the title across it.
    Picture banner(320, 180, backdrop(320, 180));
    const float titleW = 300, titleH = titleW * float(art.title->height) / float(art.title->width);
    banner.place(*art.title, (320 - titleW) / 2, (180 - titleH) / 2, titleW, titleH);
    if (!banner.write(res / "drawable-xhdpi" / "banner.png"))
        return 1;
    return 0;
}
