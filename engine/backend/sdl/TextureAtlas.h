#pragma once

// Pictures sharing one GL texture, so the 2D pass draws a screen of them in one call. Pictures are
// packed on shelves across a fixed width; the texture starts a few rows tall and grows in steps as
// pictures come, so it holds little more than the pictures themselves. Each picture keeps a
// one-pixel border of its own edge pixels, so filtering at its edges samples what clamping would.
// An atlas holds colour (RGBA) or coverage alone (one channel, for text).

#include <optional>
#include <vector>

#include "engine/backend/sdl/GlHandles.h"

namespace engine::sdl {

struct AtlasPlace {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, inside the border
};

class TextureAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kGrowRows = 64;
    // The tallest picture it takes: a taller one is drawn alone, as it would fill rows on its own.
    static constexpr int kMaxPictureHeight = 160;

    enum class Kind { Color, Coverage };
    explicit TextureAtlas(Kind kind = Kind::Color, int maxHeight = 1024);

    // Where `pixels` (`width` x `height`, rows from the top, 4 bytes a pixel in colour, 1 in
    // coverage) now are, or nothing when they do not fit. Growing replaces the texture, so a caller
    // draws what it has queued first.
    std::optional<AtlasPlace> place(int width, int height, const uint8_t* pixels);
    // Forgets every picture, keeping the texture's size: what is queued must be drawn first.
    void clear();
    // Whether placing a picture of that size would grow the texture.
    bool wouldGrow(int width, int height) const;
    bool takes(int width, int height) const;

    GLuint texture() const { return texture_.get(); }
    int height() const { return height_; }
    // A white place, for quads of a plain colour drawn in the same call as the pictures.
    const AtlasPlace& white() const { return white_; }

private:
    struct Shelf {
        int y, height, x;
    };
    // The shelf and x a picture with its border would go to; the shelf index is shelves_.size() for
    // a new shelf.
    bool find(int w, int h, size_t& shelf, int& x, int& y) const;
    bool grow(int rows);

    Kind kind_;
    int maxHeight_;
    GlTexture texture_;
    int height_ = 0;
    int used_ = 0;  // rows taken by shelves
    std::vector<Shelf> shelves_;
    AtlasPlace white_;
};

}  // namespace engine::sdl
