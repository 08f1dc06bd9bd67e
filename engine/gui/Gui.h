#pragma once

// The immediate-mode GUI. Behaviours draw from OnGUI through this object: a global matrix that maps
// layout units to screen pixels, a draw depth (lower depth draws on top), a tint colour and a skin.
// Each pass records a draw list; backends render it and tests read it. Buttons report a click when a
// press that began inside them is released inside them; pointer positions are mapped back through the
// inverse of the matrix that was current when the button was drawn.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Touch;

struct Texture;
using TextureRef = std::shared_ptr<const Texture>;

// A picture: RGBA pixels generated in code. Backends upload it once per id. A picture made with a
// painter is painted the first time its pixels are asked for, so a run that draws nothing (headless)
// paints nothing, and a window paints only what it shows, when it first shows it. Once a backend
// holds a picture's pixels of its own (uploaded to the GPU), it lets the painted copy go; a later ask
// paints it again.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    uint64_t id = 0;  // unique per texture, assigned by makeTexture

    // width x height x 4 bytes, rows from the top. Safe from any thread: a second caller waits while
    // the first paints. The reference holds until releasePixels, which only the thread that draws
    // calls.
    const std::vector<uint8_t>& pixels() const;
    bool painted() const { return painted_.load(std::memory_order_acquire); }
    // Paints ahead, off the drawing thread, a picture that has never been painted; one that was
    // painted and let go is left for its next ask.
    void prepare() const;
    // Lets go of the painted pixels of a picture that can paint them again; one made from pixels
    // keeps them, as nothing could make them again.
    void releasePixels() const;
    bool canRepaint() const { return bool(painter_); }

private:
    friend TextureRef makeTexture(std::string, int, int, std::vector<uint8_t>);
    friend TextureRef makeLazyTexture(std::string, int, int, std::function<TextureRef()>);
    void paint() const;
    void paintLocked() const;

    mutable std::vector<uint8_t> rgba_;
    std::function<TextureRef()> painter_;
    mutable TextureRef painting_;  // what the painter made
    mutable std::mutex paintMutex_;
    mutable std::atomic<bool> painted_{false};
    mutable bool everPainted_ = false;  // guarded by paintMutex_
};
TextureRef makeTexture(std::string name, int width, int height, std::vector<uint8_t> rgba);
// A picture of the given size whose pixels come from `paint` (a picture of that size) when first
// asked for; a painter that makes another size is logged, and the picture is left transparent.
TextureRef makeLazyTexture(std::string name, int width, int height, std::function<TextureRef()> paint);

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GuiStyleState {
    Color textColor = Color::white();
    TextureRef background;
};

struct GuiStyle {
    std::string name;
    int fontSize = 20;  // layout units; the matrix scales it
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    // A thin ring of this colour around the letters, for text over a busy scene; none while clear.
    Color outline{0, 0, 0, 0};
    GuiStyleState normal;
    GuiStyleState hover;
    GuiStyleState active;
};
using GuiStyleRef = std::shared_ptr<GuiStyle>;

struct GuiSkin {
    std::string name;
    GuiStyle label;
    GuiStyle button;
    GuiStyle box;
};
using GuiSkinRef = std::shared_ptr<const GuiSkin>;

enum class DrawKind { Texture, Label, Button, Box };

// One recorded draw. `rect` is in layout units; `matrix` maps them to pixels (screen origin top-left).
struct GuiDrawCommand {
    DrawKind kind = DrawKind::Label;
    Rect rect;
    Mat4 matrix{1.0f};
    int depth = 0;
    Color tint = Color::white();
    std::string text;
    TextureRef texture;
    GuiStyle style;  // the style as it was at the draw (text colour, font size, alignment)
    bool hover = false;
    bool focused = false;  // carries the focus mark of a remote's, keys' or pad's selection
    long order = 0;        // call order within the pass
    // The rectangle in screen pixels (axis-aligned under a scale/translate matrix).
    Rect screenRect() const;
    // Pixels per layout unit for text: the smaller of the matrix's two scales, so that letters keep
    // their shape however the layout is stretched, and fit where they fitted.
    float textScale() const;
    // Where a button or a box shows its face: its rectangle's own shape at the smaller of the
    // matrix's two scales, inside screenRect(), placed there by the style's alignment (a button laid
    // against a screen edge stays against it). The whole of screenRect() still takes the clicks.
    Rect faceRect() const;
};

class Gui {
public:
    // --- global state (reset at the start of every pass) -----------------------------------------------
    const Mat4& matrix() const { return matrix_; }
    void setMatrix(const Mat4& m) {
        matrix_ = m;
        stateSet_ = true;
    }
    int depth() const { return depth_; }
    void setDepth(int depth) {
        depth_ = depth;
        stateSet_ = true;
    }
    Color color() const { return color_; }
    void setColor(Color c) {
        color_ = c;
        stateSet_ = true;
    }
    const GuiSkinRef& skin() const { return skin_; }
    // Buttons drawn while this is set carry the focus mark: the one a remote, keys or a pad would
    // click. Off again with the rest of the state.
    bool focus() const { return focus_; }
    void setFocus(bool on) {
        focus_ = on;
        stateSet_ = true;
    }
    // A null skin means the default one. Most screens set the same skin every pass: the shared
    // pointer is copied only when the skin changes.
    void setSkin(const GuiSkinRef& skin) {
        const GuiSkinRef& wanted = skin ? skin : defaultSkin_;
        if (skin_ != wanted) {
            skin_ = wanted;
            stateSet_ = true;
        }
    }
    // Plain white text, grey buttons and boxes: what draws when a screen sets no skin.
    static const GuiSkinRef& defaultSkin();

    // Whether this pass lays out for nothing: it keeps no commands (nothing draws them) and no press
    // begins or is released in it (no button can be pressed or clicked). An element may then leave
    // out its layout and its draws, whose only effect would be the call order, which nothing reads
    // in such a pass; what else it does every pass (timers, what it keeps of the input) it still
    // does. Most frames of a headless run are such passes.
    bool inertPass() const {
        return !keepCommands_ && !pointerPressed_ && !(pointerReleased_ && pressActive_);
    }

    // --- drawing ------------------------------------------------------------------------------------------
    // Inline, so a pass that keeps no commands costs its callers no more than the call order.
    void Label(const Rect& rect, const std::string& text) { Label(rect, text, skin_->label); }
    void Label(const Rect& rect, const std::string& text, const GuiStyle& style) {
        if (keepCommands_)
            recordLabel(rect, text, style);
        else
            ++order_;
    }
    void DrawTexture(const Rect& rect, const TextureRef& texture) {
        if (keepCommands_)
            recordTexture(rect, texture);
        else
            ++order_;
    }
    void Box(const Rect& rect, const std::string& text = {});
    // Image and text buttons: true in the pass where a click completes. A press belongs to the button
    // drawn on top at the press point (lowest depth, then the latest call), so overlapping buttons
    // never both answer one click; buttons are told apart from pass to pass by their call order.
    bool Button(const Rect& rect, const TextureRef& image) {
        return !idleButton() && buttonCommand(rect, nullptr, image, skin_->button);
    }
    bool Button(const Rect& rect, const TextureRef& image, const GuiStyle& style) {
        return !idleButton() && buttonCommand(rect, nullptr, image, style);
    }
    bool Button(const Rect& rect, const std::string& text) {
        return !idleButton() && buttonCommand(rect, &text, nullptr, skin_->button);
    }
    bool Button(const Rect& rect, const std::string& text, const GuiStyle& style) {
        return !idleButton() && buttonCommand(rect, &text, nullptr, style);
    }

    // Layout areas: BeginArea offsets what follows by the area's origin (nested areas by their
    // parent's); LayoutButton stacks buttons of `height` down the area, full width, `spacing` apart.
    // Outside any area the layout uses the 1920 x 1080 reference canvas.
    void BeginArea(const Rect& area);
    void EndArea();
    bool LayoutButton(const std::string& text, float height = 60, float spacing = 8);
    bool LayoutButton(const std::string& text, const GuiStyle& style, float height = 60, float spacing = 8);

    // Maps a screen pixel position (origin top-left) into the current layout units: through the
    // inverse of the current matrix, relative to the current area's origin.
    Vec2 screenToLayout(Vec2 screen) const;

    // --- the pass (runtime and backends) --------------------------------------------------------------
    // Matrix, depth, tint and skin go back to identity, 0, white and the default skin before each
    // behaviour's OnGUI, so one element's settings never leak into another's. In line: it runs before
    // every screen's OnGUI, and in a pass that draws nothing most screens set nothing, so the state
    // is put back only when something was set (or an area opened) since it last was.
    void resetState() {
        if (stateSet_)
            putStateBack();
    }
    void beginPass(Vec2 pointer, bool pointerHeld, bool pointerPressed, bool pointerReleased);
    // The touches of the coming pass (positions from the bottom-left, as Input keeps them). While the
    // mouse is idle, the first finger down acts as the pointer, so buttons answer taps on a phone.
    // The widget toolkit hands them over in its phase of every frame, before the pass.
    void followTouches(const std::vector<Touch>& touches, float screenHeight);
    // Sorts the pass's commands for drawing: higher depth first, call order within equal depth.
    void endPass();
    const std::vector<GuiDrawCommand>& drawList() const { return drawList_; }
    // Whether passes keep their commands (on by default). What draws or reads them needs them; a run
    // that only plays (headless) turns them off, and every widget still answers exactly as it would
    // (clicks, hover, focus), without copying its text, style and picture into a list nobody reads.
    void setKeepCommands(bool keep);
    bool keepsCommands() const { return keepCommands_; }
    // Commands of the last pass whose text is `text` (tests).
    std::vector<const GuiDrawCommand*> findText(const std::string& text) const;
    // The pointer of this pass, for backends that show hover.
    Vec2 pointer() const { return pointer_; }

private:
    // `rect` is in absolute layout units (the area offset applied).
    bool buttonLogic(const Rect& rect, bool& hover);
    // The new command, or null while commands are not kept; the call order advances either way, so
    // buttons are told apart the same.
    GuiDrawCommand* record(DrawKind kind, const Rect& rect);
    void recordLabel(const Rect& rect, const std::string& text, const GuiStyle& style);
    void recordTexture(const Rect& rect, const TextureRef& texture);
    // A button in a pass that keeps no commands, while no press begins and none is released: it
    // can neither be drawn nor clicked, so it only takes its id and its place in the call order, as
    // buttonCommand would. True when that is all; most frames of a game session are such frames.
    bool idleButton() {
        if (!inertPass())
            return false;
        ++buttonCount_;
        ++order_;
        return true;
    }
    // `text` may be null: an image button.
    bool buttonCommand(const Rect& rect, const std::string* text, const TextureRef& image,
                       const GuiStyle& style);
    Rect currentArea() const;
    Rect offset(const Rect& rect) const;
    void putStateBack() {
        matrix_ = Mat4(1.0f);
        depth_ = 0;
        color_ = Color::white();
        focus_ = false;
        if (skin_ != defaultSkin_)
            skin_ = defaultSkin_;
        closeOpenAreas();
        stateSet_ = false;
    }
    // Every screen's state is reset, and hardly any leaves an area open.
    void closeOpenAreas() {
        if (!areas_.empty())
            closeOpenAreasLeftOpen();
    }
    void closeOpenAreasLeftOpen();

    // The buttons of a pass in which a press began, to find the one the press belongs to.
    struct PressCandidate {
        int id;
        Rect rect;
        Mat4 matrix;
        int depth;
        long order;
    };
    std::vector<PressCandidate> pressCandidates_;
    int buttonCount_ = 0;     // buttons drawn so far in this pass: each one's id
    int claimedButton_ = -1;  // the button the held press belongs to
    bool tapTaken_ = false;   // a press and release in one pass has made its click
    // The finger that acts as the pointer, and what it did in the coming pass.
    int touchFinger_ = -1;
    Vec2 touchPosition_{0, 0};  // pixels, origin top-left
    bool touchHeld_ = false, touchPressed_ = false, touchReleased_ = false;
    bool warnedOpenArea_ = false;

    // Every button maps the pointer back through the matrix, and most set the same one each pass.
    const Mat4& inverseMatrix() const;
    // The pass's pointer in the current layout units (no area offset), mapped again only when the
    // matrix differs from the one it was last mapped through.
    Vec2 layoutPointer() const;

    Mat4 matrix_{1.0f};
    mutable Mat4 invertedFrom_{1.0f};  // the matrix inverse_ was made from
    mutable Mat4 inverse_{1.0f};
    mutable Mat4 pointerMappedUnder_{1.0f};
    mutable Vec2 pointerMapped_{0, 0};
    mutable bool pointerMappedValid_ = false;  // for this pass's pointer
    int depth_ = 0;
    Color color_ = Color::white();
    bool focus_ = false;
    GuiSkinRef defaultSkin_ = defaultSkin();
    GuiSkinRef skin_ = defaultSkin_;
    bool stateSet_ = false;  // matrix, depth, tint, focus or skin set, or an area opened, since the reset
    bool keepCommands_ = true;
    std::vector<GuiDrawCommand> drawList_;
    std::vector<GuiDrawCommand> sorted_;  // the sort's second buffer, kept so passes reuse it
    std::vector<uint32_t> sortOrder_;
    long order_ = 0;
    std::vector<Rect> areas_;
    std::vector<float> areaCursor_;
    Vec2 pointer_{0, 0};
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    Vec2 pressPosition_{-1e9f, -1e9f};  // where the press that is held began, in screen pixels
    bool pressActive_ = false;
};

}  // namespace engine
