/*
 * Packs pictures onto shelves filled from left to right and uploads each to the GL texture as it
 * comes. place() checks the size with takes(), asks find() for a spot, has grow() make the texture
 * tall enough, and only then records the shelf, so a refusal leaves the packing as it was. find()
 * and grow() count in bordered sizes, takes() and wouldGrow() in bare ones. Placing needs a
 * current GL context, even in the constructor of a colour atlas, and leaves the atlas bound to
 * GL_TEXTURE_2D.
 */
#include "engine/backend/sdl/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine::sdl {

namespace {

// Acts on whichever texture is bound. The default minifying filter expects mipmaps, and a texture
// without them would be incomplete.
void setParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

TextureAtlas::TextureAtlas(Kind kind, int maxHeight) : kind_(kind), maxHeight_(maxHeight) {
    if (kind_ != Kind::Color)
        return;
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    // The first picture lands at (1, 1) behind its border, so white_ becomes the 2 x 2 square at
    // (2, 2).
    if (const auto at = place(4, 4, white.data()))
        white_ = {at->x + 1, at->y + 1, 2, 2};  // inside its own edge, so filtering stays white
}

void TextureAtlas::clear() {
    shelves_.clear();
    used_ = 0;
}

bool TextureAtlas::takes(int width, int height) const {
    // The border counts against the width, so 1022 is the widest picture; the height limit is for
    // the bare picture.
    return width > 0 && height > 0 && width + 2 <= kWidth && height <= kMaxPictureHeight;
}

bool TextureAtlas::find(int w, int h, size_t& shelf, int& x, int& y) const {
    // The lowest shelf that fits, wasting no more than a third of its height.
    size_t best = shelves_.size();
    for (size_t i = 0; i < shelves_.size(); ++i) {
        const Shelf& s = shelves_[i];
        // For h = 20 a shelf of 20 to 30 rows will do, while 31 gives 62 > 60 and is passed over.
        // On equal heights the earlier shelf wins.
        if (s.height >= h && s.height * 2 <= h * 3 && s.x + w <= kWidth &&
            (best == shelves_.size() || s.height < shelves_[best].height))
            best = i;
    }
    shelf = best;
    if (best < shelves_.size()) {
        x = shelves_[best].x;
        y = shelves_[best].y;
        return true;
    }
    x = 0;
    y = used_;
    return used_ + h <= maxHeight_;
}

bool TextureAtlas::wouldGrow(int width, int height) const {
    size_t shelf = 0;
    int x = 0, y = 0;
    // False also for a picture that cannot be placed at all.
    return takes(width, height) && find(width + 2, height + 2, shelf, x, y) && y + height + 2 > height_;
}

bool TextureAtlas::grow(int rows) {
    // Rounds up to whole steps: 70 rows become 128, unless maxHeight_ is lower.
    const int target = std::min(maxHeight_, (rows + kGrowRows - 1) / kGrowRows * kGrowRows);
    if (target <= height_)
        return target >= rows;
    GlTexture bigger = makeTexture();
    glBindTexture(GL_TEXTURE_2D, bigger.get());
    const bool color = kind_ == Kind::Color;
    glTexImage2D(GL_TEXTURE_2D, 0, color ? GL_RGBA8 : GL_R8, kWidth, target, 0, color ? GL_RGBA : GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    setParameters();
    if (texture_ && used_ > 0) {
        // The pictures so far move over inside the GL: their painted pixels are long gone.
        GLint previous = 0;
        // The caller's read framebuffer is put back after the copy.
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.get(), 0);
        // Reads from the old texture through the framebuffer and writes to the bigger one, which
        // is still bound.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, used_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &fbo);
    }
    texture_ = std::move(bigger);
    height_ = target;
    return true;
}

std::optional<AtlasPlace> TextureAtlas::place(int width, int height, const uint8_t* pixels) {
    if (!takes(width, height) || !pixels)
        return std::nullopt;
    const int w = width + 2, h = height + 2;
    size_t shelf = 0;
    int x = 0, y = 0;
    if (!find(w, h, shelf, x, y) || !grow(y + h))
        return std::nullopt;
    if (shelf == shelves_.size()) {
        shelves_.push_back({y, h, 0});
        used_ = y + h;
    }
    shelves_[shelf].x = x + w;

    // The picture inside a border of its own edge pixels.
    const size_t bytes = kind_ == Kind::Color ? 4 : 1;
    std::vector<uint8_t> framed(size_t(w) * size_t(h) * bytes);
    for (int fy = 0; fy < h; ++fy) {
        // Repeats the first and last rows: for height 4, fy from 0 to 5 reads rows 0, 0, 1, 2, 3,
        // 3.
        const int sy = std::clamp(fy - 1, 0, height - 1);
        for (int fx = 0; fx < w; ++fx) {
            const int sx = std::clamp(fx - 1, 0, width - 1);
            std::memcpy(&framed[(size_t(fy) * size_t(w) + size_t(fx)) * bytes],
                        &pixels[(size_t(sy) * size_t(width) + size_t(sx)) * bytes], bytes);
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    // Rows are packed without padding; GL's default alignment of 4 would misread a coverage row of
    // 7 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, kind_ == Kind::Color ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE,
                    framed.data());
    return AtlasPlace{x + 1, y + 1, width, height};
}

}  // namespace engine::sdl
