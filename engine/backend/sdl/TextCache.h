#pragma once

// Text rasterised with SDL_ttf into one-channel GL textures of its coverage. Texts are drawn white
// and tinted when drawn, so a label that only changes colour (the score's flash) is rasterised once; entries
// unused for a while are dropped so a counting number does not pile up textures.

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/backend/sdl/GlHandles.h"
#include "engine/backend/sdl/TextureAtlas.h"

namespace engine::sdl {

struct TextTexture {
    GLuint texture = 0;                    // coverage in the red channel
    int width = 0;                         // pixels
    int height = 0;                        // pixels
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // where the text lies in the texture
};

class TextCache {
public:
    // Labels share one texture of coverage, so the 2D pass draws them in the calls of the pictures
    // around them; `beforeChange` is called when that texture is about to be replaced or written
    // over, for the caller to draw what it has queued.
    TextCache(std::string regularPath, std::string boldPath, std::function<void()> beforeChange = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when no font could be opened (texts are then left out, said once in the log).
    bool usable() const { return usable_; }
    // The text at `pixelSize`. A text wider than `wrapWidth` pixels (when that is above 0) is broken
    // into lines aligned by `column` (0 left, 1 centre, 2 right). Null texture for an empty text or
    // when the font is missing.
    TextTexture get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int column = 0);
    // The largest size up to `pixelSize` at which `text` fits a box of `width` x `height` pixels with
    // every word whole: lines break only between words, and no word is wider than the box.
    int fit(const std::string& text, int pixelSize, bool bold, int width, int height);
    // Ends a frame: drops entries that have not been drawn for a while.
    void endFrame();
    size_t size() const { return entries_.size(); }

private:
    struct FontCloser {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
    // The style's one font, set to `pixelSize`. A font at every size a label or a fit ever asked
    // for would each hold the font's tables and a glyph cache of its own; one font a style, sized
    // as asked, holds them once, and its glyphs are only wanted when a new text is made anyway.
    TTF_Font* font(int pixelSize, bool bold);

    struct Entry {
        GlTexture texture;                // a label too big for the shared texture has its own
        std::optional<AtlasPlace> place;  // or its place in the shared one
        int width = 0, height = 0;
        long lastUsed = 0;
    };
    TextTexture textureOf(const Entry& e) const;
    // Puts a label's coverage in the shared texture; when that is full, it is cleared of every label
    // (those still shown are made again when next asked for).
    std::optional<AtlasPlace> share(int width, int height, const uint8_t* coverage);
    using Key = std::tuple<std::string, int, bool, int, int>;

    std::string regularPath_, boldPath_;
    bool usable_ = false;
    bool ttfStarted_ = false;
    struct Face {
        FontPtr font;
        int pixelSize = 0;
        bool tried = false;
    };
    Face faces_[2];  // regular, bold
    std::map<Key, Entry> entries_;
    struct Fit {
        int pixelSize = 0;
        long lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, bool, int, int>, Fit> fits_;
    bool fits(TTF_Font* f, const std::string& text, int width, int height);
    long frame_ = 0;
    std::function<void()> beforeChange_;
    std::unique_ptr<TextureAtlas> labels_;
};

}  // namespace engine::sdl
