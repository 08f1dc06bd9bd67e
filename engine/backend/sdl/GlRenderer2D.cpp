// The renderer's 2D pass: the retained widgets, then the immediate-mode GUI's draw list, as textured
// quads batched while the texture stays the same.

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/GlColor.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/ui/Ui.h"

namespace engine::sdl {

namespace {

Rect screenRectOf(const GuiDrawCommand& cmd) {
    const Vec4 a = cmd.matrix * Vec4(cmd.rect.x, cmd.rect.y, 0, 1);
    const Vec4 b = cmd.matrix * Vec4(cmd.rect.x + cmd.rect.width, cmd.rect.y + cmd.rect.height, 0, 1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A white ring filling a square of 2r pixels, `thickness` wide at its outer edge, its edges smoothed
// over a pixel. The focus frame is cut from it: its quarters make the corners, its middle lines the sides.
TextureRef paintRing(int radius, int thickness) {
    const int size = 2 * radius;
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - float(radius), float(y) + 0.5f - float(radius));
            const float outer = std::clamp(float(radius) - d + 0.5f, 0.0f, 1.0f);
            const float inner = std::clamp(d - float(radius - thickness) + 0.5f, 0.0f, 1.0f);
            rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(std::lround(255 * outer * inner));
        }
    }
    return engine::makeTexture("focus ring", size, size, std::move(rgba));
}

TextureRef ringTexture(int radius, int thickness) {
    const int size = 2 * radius;
    return engine::makeLazyTexture("focus ring", size, size,
                                   [radius, thickness] { return paintRing(radius, thickness); });
}

// The focus of a remote's, keys' or pad's selection: a warm frame just outside the button.
constexpr Color kFocusColor = Color::rgb(255, 236, 150);

}  // namespace

void GlRenderer::focusFrame(Rect r, float cornerRadius) {
    const float t = std::max(4.0f, std::min(r.width, r.height) * 0.09f);
    // Outside the button by its own width, so the frame's curve runs parallel to the button's edge.
    r = {r.x - t, r.y - t, r.width + 2 * t, r.height + 2 * t};
    const int radius = std::clamp(int(std::lround(cornerRadius + t)), int(std::ceil(t)) + 1,
                                  std::max(int(std::ceil(t)) + 1, int(std::min(r.width, r.height) / 2)));
    const int thickness = std::max(1, int(std::lround(t)));
    TextureRef& ring = rings_[{radius, thickness}];
    if (!ring)
        ring = ringTexture(radius, thickness);
    const UiTexture tex = textureFor(ring);
    const float R = float(radius);
    const float x1 = r.x + R, x2 = r.x + r.width - R, y1 = r.y + R, y2 = r.y + r.height - R;
    const Color c = kFocusColor;
    quad(tex, {r.x, r.y, R, R}, c, 0, 0, 0.5f, 0.5f);
    quad(tex, {x2, r.y, R, R}, c, 0.5f, 0, 1, 0.5f);
    quad(tex, {r.x, y2, R, R}, c, 0, 0.5f, 0.5f, 1);
    quad(tex, {x2, y2, R, R}, c, 0.5f, 0.5f, 1, 1);
    quad(tex, {x1, r.y, x2 - x1, R}, c, 0.5f, 0, 0.5f, 0.5f);
    quad(tex, {x1, y2, x2 - x1, R}, c, 0.5f, 0.5f, 0.5f, 1);
    quad(tex, {r.x, y1, R, y2 - y1}, c, 0, 0.5f, 0.5f, 0.5f);
    quad(tex, {x2, y1, R, y2 - y1}, c, 0.5f, 0.5f, 1, 0.5f);
}

namespace {

// White wherever it is not transparent: all that tells its pixels apart is their coverage.
bool whiteThroughout(const std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i + 3] != 0 && (rgba[i] & rgba[i + 1] & rgba[i + 2]) != 255)
            return false;
    return true;
}

}  // namespace

// The smallest rectangle outside which every pixel is transparent, and one pixel more on each side:
// a filtered fetch at a pixel's width from the painted ones still takes some of their colour.
GlRenderer::Painted GlRenderer::paintedBounds(const std::vector<uint8_t>& rgba, int width, int height) {
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            if (row[size_t(x) * 4 + 3] == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y + 1);
        }
    }
    if (x1 <= x0)
        return {0, 0, 0, 0};
    const float w = float(width), h = float(height);
    return {float(std::max(0, x0 - 1)) / w, float(std::max(0, y0 - 1)) / h,
            float(std::min(width, x1 + 1)) / w, float(std::min(height, y1 + 1)) / h};
}

GlRenderer::UiTexture GlRenderer::textureFor(const TextureRef& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return {};
    // Looked up before the pixels are asked for: once uploaded, a picture's painted copy is gone.
    if (auto it = textures_.find(texture->id); it != textures_.end() && it->second.source.lock() == texture) {
        const UploadedTexture& up = it->second;
        if (up.place)
            return inAtlas(*up.place, up.painted);
        UiTexture result(up.texture.get(), up.mask);
        result.painted = up.painted;
        return result;
    }
    const std::vector<uint8_t>& rgba = texture->pixels();
    if (rgba.size() < size_t(texture->width) * size_t(texture->height) * 4)
        return {};
    const Painted painted = paintedBounds(rgba, texture->width, texture->height);
    if (atlas_ && atlas_->takes(texture->width, texture->height)) {
        // A grown atlas is a new texture, and what is queued still samples the old one.
        if (atlas_->wouldGrow(texture->width, texture->height))
            flush2D();
        if (const auto place = atlas_->place(texture->width, texture->height, rgba.data())) {
            texture->releasePixels();
            textures_[texture->id] = UploadedTexture{texture, {}, false, place, painted};
            return inAtlas(*place, painted);
        }
    }
    UploadedTexture up{texture, makeTexture(), whiteThroughout(rgba), std::nullopt, painted};
    glBindTexture(GL_TEXTURE_2D, up.texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (up.mask) {
        std::vector<uint8_t> coverage(rgba.size() / 4);
        for (size_t i = 0; i < coverage.size(); ++i)
            coverage[i] = rgba[i * 4 + 3];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->width, texture->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     coverage.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The GL holds the picture now; a painted one can be painted again should it be needed.
    texture->releasePixels();
    UiTexture result{up.texture.get(), up.mask};
    result.painted = painted;
    textures_[texture->id] = std::move(up);
    return result;
}

void GlRenderer::quad(UiTexture texture, Rect r, Color c, float u0, float v0, float u1, float v1) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0)
        return;
    // Cut to where the picture is painted: the software renderer shades and blends every pixel a
    // quad covers, and most pictures have transparent margins (a round button's corners, a bar
    // thinner than its picture). The rest of the quad keeps its pixels where they were.
    const Painted& p = texture.painted;
    if (u0 < u1 && v0 < v1 && (p.u0 > u0 || p.v0 > v0 || p.u1 < u1 || p.v1 < v1)) {
        const float cu0 = std::max(u0, p.u0), cu1 = std::min(u1, p.u1);
        const float cv0 = std::max(v0, p.v0), cv1 = std::min(v1, p.v1);
        if (cu0 >= cu1 || cv0 >= cv1)
            return;
        const float sx = r.width / (u1 - u0), sy = r.height / (v1 - v0);
        r = {r.x + (cu0 - u0) * sx, r.y + (cv0 - v0) * sy, (cu1 - cu0) * sx, (cv1 - cv0) * sy};
        u0 = cu0;
        u1 = cu1;
        v0 = cv0;
        v1 = cv1;
    }
    if (!texture)
        texture = atlas_ ? inAtlas(atlas_->white(), Painted{}) : UiTexture(white_.get());
    GLuint& bound = texture.mask ? uiMaskTexture_ : uiColorTexture_;
    if (bound != 0 && bound != texture.name)
        flush2D();
    (texture.mask ? uiMaskTexture_ : uiColorTexture_) = texture.name;
    if (uiRuns_.empty() || uiRuns_.back().mask != texture.mask)
        uiRuns_.push_back({uiVertices_.size(), texture.mask});
    // From the picture's own coordinates to where it sits in its texture.
    const float du = texture.u1 - texture.u0, dv = texture.v1 - texture.v0;
    u0 = texture.u0 + u0 * du;
    u1 = texture.u0 + u1 * du;
    v0 = texture.v0 + v0 * dv;
    v1 = texture.v0 + v1 * dv;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    const UiVertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    uiVertices_.insert(uiVertices_.end(), {a, b, d, a, d, e});
    ++stats_.guiQuads;
}

void GlRenderer::flush2D() {
    if (uiVertices_.empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, uiMaskTexture_ ? uiMaskTexture_ : white_.get());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, uiColorTexture_ ? uiColorTexture_ : white_.get());
    glBindVertexArray(uiVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
    for (size_t i = 0; i < uiRuns_.size(); ++i) {
        const UiRun& run = uiRuns_[i];
        const size_t end = i + 1 < uiRuns_.size() ? uiRuns_[i + 1].first : uiVertices_.size();
        glUseProgram(run.mask ? uiMaskProgram_.get() : uiProgram_.get());
        glUniform2f(run.mask ? uiMaskScreen_ : uiScreen_, float(width_), float(height_));
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(end - run.first));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    uiVertices_.clear();
    uiRuns_.clear();
    uiColorTexture_ = uiMaskTexture_ = 0;
}

GlRenderer::UiTexture GlRenderer::inAtlas(const AtlasPlace& place, const Painted& painted) const {
    UiTexture t(atlas_->texture());
    t.painted = painted;
    const float w = float(TextureAtlas::kWidth), h = float(atlas_->height());
    t.u0 = float(place.x) / w;
    t.u1 = float(place.x + place.width) / w;
    t.v0 = float(place.y) / h;
    t.v1 = float(place.y + place.height) / h;
    return t;
}

void GlRenderer::text(const std::string& s, Rect r, int pixelSize, float stretchX, bool bold, bool wrap,
                      TextAnchor anchor, Color c) {
    if (s.empty() || c.a <= 0 || pixelSize <= 0)
        return;
    const int column = int(anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(anchor) / 3;     // 0 upper, 1 middle, 2 lower
    const int wrapWidth = wrap ? int(r.width / std::max(stretchX, 0.01f)) : 0;
    const TextTexture t = text_->get(s, pixelSize, bold, wrapWidth, column);
    if (!t.texture)
        return;
    const float w = float(t.width) * stretchX, h = float(t.height);
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - h) / 2 : r.y + r.height - h;
    // Whole pixels keep unstretched glyphs crisp.
    if (std::abs(stretchX - 1) < 0.001f)
        x = std::round(x);
    y = std::round(y);
    UiTexture coverage(t.texture, true);
    coverage.u0 = t.u0;
    coverage.v0 = t.v0;
    coverage.u1 = t.u1;
    coverage.v1 = t.v1;
    quad(coverage, {x, y, w, h}, c);
}

void GlRenderer::drawWidgets(Runtime& runtime) {
    for (const UiDrawItem& item : runtime.ui().drawItems()) {
        switch (item.kind) {
            case UiDrawItem::Kind::Image:
                quad(textureFor(item.sprite), item.rect, item.color);
                break;
            case UiDrawItem::Kind::Text: {
                // A label never breaks inside a word: too long for its box, it is drawn smaller.
                const int size = text_->fit(item.text, item.fontSize, item.bold, int(item.rect.width),
                                            int(item.rect.height));
                text(item.text, item.rect, size, 1, item.bold, true, item.alignment, item.color);
                break;
            }
            case UiDrawItem::Kind::Button: {
                const UiTexture sprite = textureFor(item.sprite);
                if (sprite) {
                    quad(sprite, item.rect, item.highlighted ? item.tint : scaled(item.tint, 0.85f));
                } else {
                    quad(0, item.rect, item.color);
                }
                // The pointer's hover only brightens the picture; the focus, what OK clicks, has
                // its frame. The button pictures round their corners by about 0.3 of their height
                // and 0.1 of their width, and the frame follows the tighter of the two.
                if (item.focused)
                    focusFrame(item.rect, std::min(item.rect.height * 0.31f, item.rect.width * 0.105f));
                break;
            }
        }
    }
}

void GlRenderer::drawGui(Runtime& runtime) {
    for (const GuiDrawCommand& cmd : runtime.gui().drawList()) {
        const Rect r = screenRectOf(cmd);
        // Letters keep their shape under a stretched layout: one scale, the smaller of the two.
        const int pixelSize = int(std::lround(float(cmd.style.fontSize) * cmd.textScale()));
        constexpr float stretchX = 1;
        const Color tint = cmd.tint;
        const bool lit = cmd.hover || cmd.focused;
        const GuiStyleState& state = lit && cmd.style.hover.background ? cmd.style.hover : cmd.style.normal;
        switch (cmd.kind) {
            case DrawKind::Texture:
                quad(textureFor(cmd.texture), r, tint);
                break;
            case DrawKind::Label:
                if (state.background)
                    quad(textureFor(state.background), r, tint);
                if (cmd.style.outline.a > 0) {
                    // The ring: the letters four times, a little off along the diagonals, under them.
                    const float d = std::max(1.0f, std::round(float(pixelSize) / 20));
                    const Color ring = times(cmd.style.outline, tint);
                    for (const Vec2 step : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)})
                        text(cmd.text, {r.x + step.x * d, r.y + step.y * d, r.width, r.height}, pixelSize,
                             stretchX, cmd.style.bold, cmd.style.wordWrap, cmd.style.alignment, ring);
                }
                text(cmd.text, r, pixelSize, stretchX, cmd.style.bold, cmd.style.wordWrap,
                     cmd.style.alignment, times(state.textColor, tint));
                break;
            case DrawKind::Box:
            case DrawKind::Button: {
                // The face keeps the rectangle's shape; the whole rectangle takes the clicks.
                const Rect face = cmd.faceRect();
                if (state.background) {
                    quad(textureFor(state.background), face, tint);
                } else if (!cmd.texture) {
                    // A text button or box without a picture still needs a face to be seen.
                    quad(0, face,
                         times(cmd.kind == DrawKind::Box ? Color{0, 0, 0, 0.55f}
                                                         : Color{0.16f, 0.12f, 0.22f, 0.85f},
                               tint));
                }
                if (const UiTexture image = textureFor(cmd.texture)) {
                    // Image buttons keep their picture's proportions inside the face.
                    const float aspect = float(cmd.texture->width) / float(cmd.texture->height);
                    float w = face.width, h = face.width / aspect;
                    if (h > face.height) {
                        h = face.height;
                        w = h * aspect;
                    }
                    quad(image, {face.x + (face.width - w) / 2, face.y + (face.height - h) / 2, w, h}, tint);
                }
                const TextAnchor anchor =
                    cmd.kind == DrawKind::Box ? TextAnchor::UpperCenter : cmd.style.alignment;
                text(cmd.text, face, pixelSize, stretchX, cmd.style.bold, cmd.style.wordWrap, anchor,
                     times(state.textColor, tint));
                if (cmd.kind == DrawKind::Button && cmd.hover && !cmd.style.hover.background && !cmd.texture)
                    quad(0, face, {1, 1, 1, 0.15f * tint.a});
                // A style with a lit picture shows the focus by it; a plain one gets the frame.
                if (cmd.kind == DrawKind::Button && cmd.focused && !cmd.style.hover.background)
                    focusFrame(face, std::min(face.width, face.height) * 0.3f);
                break;
            }
        }
    }
}

void GlRenderer::drawPerfOverlay(Runtime& runtime) {
    const std::vector<std::string> lines = runtime.perf().lines();
    // Readable from a sofa on a television and not in the way on a phone.
    const int pixels = std::max(12, height_ / 36);
    const float lineHeight = float(pixels) * 1.25f, margin = float(pixels) * 0.5f;
    float widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, float(text_->get(line, pixels, false, 0, 0).width));
    const Rect box{margin, margin, widest + margin * 2, lineHeight * float(lines.size()) + margin * 2};
    quad(0, box, Color::rgb(0, 0, 0, 0.7f));
    for (size_t i = 0; i < lines.size(); ++i)
        text(lines[i],
             {box.x + margin, box.y + margin + lineHeight * float(i), box.width - 2 * margin, lineHeight},
             pixels, 1, false, false, TextAnchor::UpperLeft,
             i == 0 ? Color::rgb(140, 255, 140) : Color::white());
}

}  // namespace engine::sdl
