#include "engine/backend/sdl/TextCache.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {
// A label not drawn for this many frames loses its texture.
constexpr long kKeepFrames = 90;
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 512;
// The shared texture's most rows: a screen's labels with room to spare, half a megabyte at most.
constexpr int kLabelRows = 512;
}  // namespace

TextTexture TextCache::textureOf(const Entry& e) const {
    if (!e.place)
        return {e.texture.get(), e.width, e.height};
    const float w = float(TextureAtlas::kWidth), h = float(labels_->height());
    return {labels_->texture(),
            e.width,
            e.height,
            float(e.place->x) / w,
            float(e.place->y) / h,
            float(e.place->x + e.place->width) / w,
            float(e.place->y + e.place->height) / h};
}

std::optional<AtlasPlace> TextCache::share(int width, int height, const uint8_t* coverage) {
    if (!labels_->takes(width, height))
        return std::nullopt;
    auto changing = [this] {
        if (beforeChange_)
            beforeChange_();
    };
    if (labels_->wouldGrow(width, height))
        changing();
    if (auto place = labels_->place(width, height, coverage))
        return place;
    // Full of labels, most of them long gone: start over.
    changing();
    std::erase_if(entries_, [](const auto& kv) { return kv.second.place.has_value(); });
    labels_->clear();
    return labels_->place(width, height, coverage);
}

TextCache::TextCache(std::string regularPath, std::string boldPath, std::function<void()> beforeChange)
    : regularPath_(std::move(regularPath)),
      boldPath_(std::move(boldPath)),
      beforeChange_(std::move(beforeChange)),
      labels_(std::make_unique<TextureAtlas>(TextureAtlas::Kind::Coverage, kLabelRows)) {
    if (TTF_Init() != 0) {
        Log::error(std::string("text is left out: the font library did not start: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    usable_ = font(20, false) != nullptr;
    if (!usable_)
        Log::error("text is left out: cannot open the font " + regularPath_ + ": " + TTF_GetError());
}

TextCache::~TextCache() {
    entries_.clear();
    for (Face& face : faces_)
        face.font.reset();
    if (ttfStarted_)
        TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    Face& face = faces_[bold ? 1 : 0];
    if (!face.tried) {
        face.tried = true;
        face.font.reset(TTF_OpenFont(bold ? boldPath_.c_str() : regularPath_.c_str(), pixelSize));
        if (!face.font && bold)
            face.font.reset(TTF_OpenFont(regularPath_.c_str(), pixelSize));  // plain rather than nothing
        face.pixelSize = pixelSize;
    }
    if (!face.font)
        return nullptr;
    if (face.pixelSize != pixelSize) {
        if (TTF_SetFontSize(face.font.get(), pixelSize) != 0)
            return nullptr;
        face.pixelSize = pixelSize;
    }
    return face.font.get();
}

TextTexture TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int column) {
    if (!usable_ || text.empty())
        return {};
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    wrapWidth = std::max(0, wrapWidth);
    Key key{text, pixelSize, bold, wrapWidth, column};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return textureOf(it->second);
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f)
        return {};
    const bool multiline = text.find('\n') != std::string::npos;
    int singleWidth = 0;
    const bool tooWide =
        wrapWidth > 0 && TTF_SizeUTF8(f, text.c_str(), &singleWidth, nullptr) == 0 && singleWidth > wrapWidth;
    // Shaded on black rather than blended: the surface is one byte a pixel, each the glyphs'
    // coverage, the very bytes a blended text has in its alpha, where a blended one is four bytes a
    // pixel and had to be converted to a known byte order on top: a large label (the countdown's
    // "GO!") made eight times the memory it needs, if only for a moment.
    const SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
    SDL_Surface* drawn = nullptr;
    if (multiline || tooWide) {
        TTF_SetFontWrappedAlign(f, column == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                   : column == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_LEFT);
        // A wrap length of 0 breaks at the text's own newlines only.
        drawn = TTF_RenderUTF8_Shaded_Wrapped(f, text.c_str(), white, black, Uint32(tooWide ? wrapWidth : 0));
    } else {
        drawn = TTF_RenderUTF8_Shaded(f, text.c_str(), white, black);
    }
    if (!drawn)
        return {};
    if (drawn->format->BytesPerPixel != 1) {
        SDL_FreeSurface(drawn);
        return {};
    }

    Entry entry;
    entry.width = drawn->w;
    entry.height = drawn->h;
    entry.lastUsed = frame_;
    // Text is drawn white and tinted, so its coverage is all there is to keep.
    std::vector<uint8_t> coverage(size_t(drawn->w) * size_t(drawn->h));
    for (int y = 0; y < drawn->h; ++y)
        std::memcpy(&coverage[size_t(y) * size_t(drawn->w)],
                    static_cast<const uint8_t*>(drawn->pixels) + size_t(y) * size_t(drawn->pitch),
                    size_t(drawn->w));
    SDL_FreeSurface(drawn);
    entry.place = share(entry.width, entry.height, coverage.data());
    if (!entry.place) {
        entry.texture = makeTexture();
        glBindTexture(GL_TEXTURE_2D, entry.texture.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, entry.width, entry.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     coverage.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const TextTexture result = textureOf(entry);
    entries_.emplace(std::move(key), std::move(entry));
    return result;
}

bool TextCache::fits(TTF_Font* f, const std::string& text, int width, int height) {
    // Greedy word wrap, as the wrapped renderer does, counting lines.
    const int space = [&] {
        int w = 0;
        TTF_SizeUTF8(f, " ", &w, nullptr);
        return w;
    }();
    int lines = 1, lineWidth = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string word = text.substr(at, end - at);
        int w = 0;
        if (!word.empty() && TTF_SizeUTF8(f, word.c_str(), &w, nullptr) != 0)
            return true;
        if (w > width)
            return false;
        if (lineWidth > 0 && lineWidth + space + w > width) {
            ++lines;
            lineWidth = w;
        } else {
            lineWidth += (lineWidth > 0 ? space : 0) + w;
        }
        if (end < text.size() && text[end] == '\n') {
            ++lines;
            lineWidth = 0;
        }
        at = end + 1;
    }
    return lines * TTF_FontLineSkip(f) <= height || lines == 1;
}

int TextCache::fit(const std::string& text, int pixelSize, bool bold, int width, int height) {
    if (!usable_ || text.empty() || width <= 0)
        return pixelSize;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const auto key = std::make_tuple(text, pixelSize, bold, width, height);
    if (auto it = fits_.find(key); it != fits_.end()) {
        it->second.lastUsed = frame_;
        return it->second.pixelSize;
    }
    int size = pixelSize;
    for (; size > kMinPixelSize; size = std::max(kMinPixelSize, size * 9 / 10)) {
        TTF_Font* f = font(size, bold);
        if (!f || fits(f, text, width, height))
            break;
    }
    fits_[key] = {size, frame_};
    return size;
}

void TextCache::endFrame() {
    ++frame_;
    std::erase_if(fits_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
    std::erase_if(entries_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace engine::sdl
