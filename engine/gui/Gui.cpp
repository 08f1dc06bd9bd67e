#include "engine/gui/Gui.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// The canvas a layout button stacks down when no area is open.
constexpr Rect kReferenceCanvas{0, 0, 1920, 1080};

TextureRef solidTexture(std::string name, Color c) {
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return makeTexture(std::move(name), 1, 1, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
}

Vec2 applyInverse(const Mat4& matrix, Vec2 screen) {
    const Vec4 p = glm::inverse(matrix) * Vec4(screen.x, screen.y, 0, 1);
    return {p.x, p.y};
}

Vec2 applyMatrix(const Mat4& matrix, Vec2 screen) {
    const Vec4 p = matrix * Vec4(screen.x, screen.y, 0, 1);
    return {p.x, p.y};
}

}  // namespace

namespace {

// Ids only need to differ between textures of one process; backends key their uploads on them.
uint64_t nextTextureId() {
    static std::atomic<uint64_t> nextId{1};
    return nextId.fetch_add(1);
}

// A backend would read past pixels short of the size; pad with transparency instead.
void fitPixels(const std::string& name, int width, int height, std::vector<uint8_t>& rgba) {
    const size_t expected = size_t(width) * size_t(height) * 4;
    if (rgba.size() == expected)
        return;
    Log::error("texture '" + name + "': " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width) + "x" + std::to_string(height) + " pixels, expected " +
               std::to_string(expected));
    rgba.resize(expected, 0);
}

}  // namespace

TextureRef makeTexture(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    fitPixels(name, width, height, rgba);
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    texture->rgba_ = std::move(rgba);
    texture->painted_ = true;
    texture->id = nextTextureId();
    return texture;
}

TextureRef makeLazyTexture(std::string name, int width, int height, std::function<TextureRef()> paint) {
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = std::max(width, 0);
    texture->height = std::max(height, 0);
    texture->painter_ = std::move(paint);
    texture->id = nextTextureId();
    return texture;
}

const std::vector<uint8_t>& Texture::pixels() const {
    if (!painted())
        paint();
    return painting_ ? painting_->pixels() : rgba_;
}

void Texture::prepare() const {
    const std::lock_guard lock(paintMutex_);
    if (everPainted_ || painted())
        return;
    // Painting under the lock: whoever asks meanwhile waits for this painting instead of making a
    // second one.
    paintLocked();
}

void Texture::releasePixels() const {
    const std::lock_guard lock(paintMutex_);
    if (!painter_ || !painted())
        return;
    painted_.store(false, std::memory_order_release);
    painting_.reset();
    rgba_ = {};
}

void Texture::paint() const {
    const std::lock_guard lock(paintMutex_);
    if (!painted())
        paintLocked();
}

void Texture::paintLocked() const {
    TextureRef made = painter_ ? painter_() : nullptr;
    if (made && made->width == width && made->height == height) {
        painting_ = std::move(made);  // kept whole, so its pixels are never copied
    } else {
        Log::error("texture '" + name + "': painted at " +
                   (made ? std::to_string(made->width) + "x" + std::to_string(made->height) : "nothing") +
                   ", made for " + std::to_string(width) + "x" + std::to_string(height));
        rgba_.clear();
        fitPixels(name, width, height, rgba_);
    }
    everPainted_ = true;
    painted_.store(true, std::memory_order_release);
}

Rect GuiDrawCommand::screenRect() const {
    const Vec4 a = matrix * Vec4(rect.x, rect.y, 0, 1);
    const Vec4 b = matrix * Vec4(rect.x + rect.width, rect.y + rect.height, 0, 1);
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top};
}

float GuiDrawCommand::textScale() const {
    return std::min(std::abs(matrix[0][0]), std::abs(matrix[1][1]));
}

Rect GuiDrawCommand::faceRect() const {
    const Rect r = screenRect();
    const float s = textScale();
    const float w = std::min(r.width, rect.width * s), h = std::min(r.height, rect.height * s);
    const int column = int(style.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(style.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const float x = r.x + (r.width - w) * 0.5f * float(column);
    const float y = r.y + (r.height - h) * 0.5f * float(row);
    return {x, y, w, h};
}

const GuiSkinRef& Gui::defaultSkin() {
    static const GuiSkinRef skin = [] {
        auto s = std::make_shared<GuiSkin>();
        s->name = "default";
        s->label.name = "label";
        s->label.wordWrap = true;
        s->button.name = "button";
        s->button.alignment = TextAnchor::MiddleCenter;
        s->button.normal.background = solidTexture("gui-button", Color::rgb(70, 70, 80, 0.9f));
        s->button.hover.background = solidTexture("gui-button-hover", Color::rgb(100, 100, 115, 0.95f));
        s->button.active.background = solidTexture("gui-button-active", Color::rgb(50, 50, 60, 1.0f));
        s->button.hover.textColor = Color::white();
        s->button.active.textColor = Color::rgb(220, 220, 220);
        s->box.name = "box";
        s->box.alignment = TextAnchor::UpperCenter;
        s->box.normal.background = solidTexture("gui-box", Color::rgb(30, 30, 35, 0.8f));
        return GuiSkinRef(std::move(s));
    }();
    return skin;
}

// --- state -----------------------------------------------------------------------------------------------

const Mat4& Gui::inverseMatrix() const {
    // Compared bit for bit, so the kept inverse is exactly the one the matrix would give.
    if (std::memcmp(&invertedFrom_, &matrix_, sizeof(Mat4)) != 0) {
        inverse_ = glm::inverse(matrix_);
        invertedFrom_ = matrix_;
    }
    return inverse_;
}

Vec2 Gui::layoutPointer() const {
    if (!pointerMappedValid_ || std::memcmp(&pointerMappedUnder_, &matrix_, sizeof(Mat4)) != 0) {
        pointerMapped_ = applyMatrix(inverseMatrix(), pointer_);
        pointerMappedUnder_ = matrix_;
        pointerMappedValid_ = true;
    }
    return pointerMapped_;
}

void Gui::closeOpenAreasLeftOpen() {
    if (!warnedOpenArea_) {
        // Once per GUI: a screen that forgets EndArea would otherwise fill the log every frame.
        Log::warning("GUI: BeginArea without EndArea; the area was closed");
        warnedOpenArea_ = true;
    }
    areas_.clear();
    areaCursor_.clear();
}

Rect Gui::currentArea() const {
    return areas_.empty() ? kReferenceCanvas : areas_.back();
}

Rect Gui::offset(const Rect& rect) const {
    if (areas_.empty())
        return rect;
    return {rect.x + areas_.back().x, rect.y + areas_.back().y, rect.width, rect.height};
}

Vec2 Gui::screenToLayout(Vec2 screen) const {
    Vec2 p = applyMatrix(inverseMatrix(), screen);
    if (!areas_.empty())
        p -= Vec2(areas_.back().x, areas_.back().y);
    return p;
}

// --- drawing ---------------------------------------------------------------------------------------------

void Gui::setKeepCommands(bool keep) {
    keepCommands_ = keep;
    if (!keep) {
        drawList_ = {};
        sorted_ = {};
        sortOrder_ = {};
    }
}

GuiDrawCommand* Gui::record(DrawKind kind, const Rect& rect) {
    const long order = order_++;
    if (!keepCommands_)
        return nullptr;
    GuiDrawCommand& c = drawList_.emplace_back();
    c.kind = kind;
    c.rect = rect;
    c.matrix = matrix_;
    c.depth = depth_;
    c.tint = color_;
    c.order = order;
    return &c;
}

void Gui::recordLabel(const Rect& rect, const std::string& text, const GuiStyle& style) {
    if (GuiDrawCommand* c = record(DrawKind::Label, offset(rect))) {
        c->text = text;
        c->style = style;
    }
}

void Gui::recordTexture(const Rect& rect, const TextureRef& texture) {
    if (GuiDrawCommand* c = record(DrawKind::Texture, offset(rect)))
        c->texture = texture;
}

void Gui::Box(const Rect& rect, const std::string& text) {
    if (GuiDrawCommand* c = record(DrawKind::Box, offset(rect))) {
        c->text = text;
        c->style = skin_->box;
    }
}

bool Gui::buttonCommand(const Rect& rect, const std::string* text, const TextureRef& image,
                        const GuiStyle& style) {
    const Rect absolute = offset(rect);
    bool hover = false;
    const bool clicked = buttonLogic(absolute, hover);
    if (GuiDrawCommand* c = record(DrawKind::Button, absolute)) {
        if (text)
            c->text = *text;
        c->texture = image;
        c->style = style;
        c->hover = hover;
        c->focused = focus_;
    }
    return clicked;
}

bool Gui::buttonLogic(const Rect& rect, bool& hover) {
    const int id = buttonCount_++;
    if (pointerPressed_)
        pressCandidates_.push_back({id, rect, matrix_, depth_, order_});
    const bool deciding = pointerReleased_ && pressActive_;
    // Hover shows in the command, and decides a click only at a release: a pass that keeps no
    // commands maps the pointer only then.
    if (keepCommands_ || deciding)
        hover = rect.contains(layoutPointer());
    if (!deciding)
        return false;
    if (pointerPressed_) {
        // Pressed and released within one pass: nothing is known yet about which button lies on top,
        // so the first one under the point takes the click.
        if (tapTaken_ || !hover)
            return false;
        tapTaken_ = true;
        return true;
    }
    return id == claimedButton_ && hover;
}

// --- layout ----------------------------------------------------------------------------------------------

void Gui::BeginArea(const Rect& area) {
    stateSet_ = true;
    areas_.push_back(offset(area));
    areaCursor_.push_back(0);
}

void Gui::EndArea() {
    if (areas_.empty()) {
        Log::warning("GUI: EndArea without BeginArea");
        return;
    }
    areas_.pop_back();
    areaCursor_.pop_back();
}

bool Gui::LayoutButton(const std::string& text, float height, float spacing) {
    return LayoutButton(text, skin_->button, height, spacing);
}

bool Gui::LayoutButton(const std::string& text, const GuiStyle& style, float height, float spacing) {
    const Rect area = currentArea();
    float cursor = 0;
    if (!areaCursor_.empty()) {
        cursor = areaCursor_.back();
        areaCursor_.back() += height + spacing;
    }
    // Relative to the area, which Button offsets again.
    return Button(Rect{0, cursor, area.width, height}, text, style);
}

// --- the pass --------------------------------------------------------------------------------------------

void Gui::followTouches(const std::vector<Touch>& touches, float screenHeight) {
    touchPressed_ = touchReleased_ = false;
    const Touch* followed = nullptr;
    for (const Touch& t : touches)
        if (t.fingerId == touchFinger_)
            followed = &t;
    if (!followed) {
        // A finger that vanished without ending (cancelled by the system) takes its press with it.
        touchHeld_ = false;
        touchFinger_ = -1;
        for (const Touch& t : touches) {
            if (t.phase != TouchPhase::Began)
                continue;
            followed = &t;
            touchFinger_ = t.fingerId;
            touchPressed_ = true;
            break;
        }
    }
    if (!followed)
        return;
    touchPosition_ = {followed->position.x, screenHeight - followed->position.y};
    switch (followed->phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            touchHeld_ = true;
            break;
        case TouchPhase::Ended:
            touchHeld_ = false;
            touchReleased_ = true;
            touchFinger_ = -1;
            break;
        case TouchPhase::Canceled:
            // Released nowhere: no button may take it.
            touchHeld_ = false;
            touchReleased_ = true;
            touchPosition_ = {-1e9f, -1e9f};
            touchFinger_ = -1;
            break;
    }
}

void Gui::beginPass(Vec2 pointer, bool pointerHeld, bool pointerPressed, bool pointerReleased) {
    const bool mouseIdle = !pointerHeld && !pointerPressed && !pointerReleased;
    if (mouseIdle && (touchHeld_ || touchPressed_ || touchReleased_)) {
        pointer = touchPosition_;
        pointerHeld = touchHeld_;
        pointerPressed = touchPressed_;
        pointerReleased = touchReleased_;
    }
    // The edges belong to this pass only, whether or not the toolkit reports the next frame's.
    touchPressed_ = touchReleased_ = false;
    drawList_.clear();
    pressCandidates_.clear();
    order_ = 0;
    buttonCount_ = 0;
    tapTaken_ = false;
    pointer_ = pointer;
    pointerMappedValid_ = false;
    pointerHeld_ = pointerHeld;
    pointerPressed_ = pointerPressed;
    pointerReleased_ = pointerReleased;
    if (pointerPressed) {
        pressPosition_ = pointer;
        pressActive_ = true;
        claimedButton_ = -1;
    } else if (!pointerHeld && !pointerReleased) {
        // The release was never seen (focus lost): the press is over.
        pressActive_ = false;
        claimedButton_ = -1;
    }
    resetState();
}

void Gui::endPass() {
    closeOpenAreas();
    if (pointerPressed_ && !pointerReleased_) {
        // The press belongs to the button drawn on top where it began.
        const PressCandidate* top = nullptr;
        for (const PressCandidate& c : pressCandidates_) {
            if (!c.rect.contains(applyInverse(c.matrix, pressPosition_)))
                continue;
            if (!top || c.depth < top->depth || (c.depth == top->depth && c.order > top->order))
                top = &c;
        }
        claimedButton_ = top ? top->id : -1;
    }
    if (pointerReleased_) {
        pressActive_ = false;
        claimedButton_ = -1;
    }
    pressCandidates_.clear();
    // Painter's order: higher depth first, so lower depth ends up on top; call order within a depth.
    // Commands are heavy (text, style, texture), so the order is found on indices and each command
    // moves once; a pass drawn in order already moves none.
    const auto deeper = [](const GuiDrawCommand& a, const GuiDrawCommand& b) { return a.depth > b.depth; };
    if (std::is_sorted(drawList_.begin(), drawList_.end(), deeper))
        return;
    sortOrder_.resize(drawList_.size());
    for (size_t i = 0; i < sortOrder_.size(); ++i)
        sortOrder_[i] = uint32_t(i);
    std::stable_sort(sortOrder_.begin(), sortOrder_.end(),
                     [this](uint32_t a, uint32_t b) { return drawList_[a].depth > drawList_[b].depth; });
    sorted_.clear();
    sorted_.reserve(drawList_.size());
    for (uint32_t i : sortOrder_)
        sorted_.push_back(std::move(drawList_[i]));
    drawList_.swap(sorted_);
}

std::vector<const GuiDrawCommand*> Gui::findText(const std::string& text) const {
    std::vector<const GuiDrawCommand*> out;
    for (const GuiDrawCommand& c : drawList_)
        if (c.text == text)
            out.push_back(&c);
    return out;
}

}  // namespace engine
