#pragma once

// The retained widget toolkit. A Canvas object is the root of a tree of widgets laid out in 1920 x 1080
// reference units: a widget's place is its object's local position relative to its parent, summed up
// to the canvas, whose origin is the centre of the screen (x to the right, y up). The canvas is
// scaled by one factor, the largest at which all of it fits the screen, and centred.
//
// Taps and clicks on a button (press and release on the same button) deliver the message "OnClick" to
// every component of the button's object that handles it (engine::ClickHandler).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/gui/Gui.h"

namespace engine {

class GameObject;
class Input;
class Runtime;

class Canvas : public Component {
public:
    using KindClass = Canvas;
    static constexpr uint32_t kComponentKind = kKindCanvas;
    Canvas() : Component(kKindCanvas) {}
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;
    // Canvases draw in this order, higher last (on top).
    int sortOrder = 0;

    // The toolkit keeps a list of the canvases, so a frame never searches the scene for them.
    void onAttach() override;
    void onDetach() override;
};

// A filled rectangle, optionally with a picture, tinted by `color`.
class UiImage : public Component {
public:
    using KindClass = UiImage;
    static constexpr uint32_t kComponentKind = kKindUiImage;
    UiImage() : Component(kKindUiImage) {}
    Vec2 size{100, 100};
    Color color = Color::white();
    TextureRef sprite;
};

class UiText : public Component {
public:
    using KindClass = UiText;
    static constexpr uint32_t kComponentKind = kKindUiText;
    UiText() : Component(kKindUiText) {}
    Vec2 size{200, 60};
    std::string text;
    int fontSize = 40;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

class UiButton : public Component {
public:
    using KindClass = UiButton;
    static constexpr uint32_t kComponentKind = kKindUiButton;
    UiButton() : Component(kKindUiButton) {}
    Vec2 size{200, 80};
    Color normalColor = Color::rgb(60, 60, 90);
    Color highlightColor = Color::rgb(255, 200, 60);
    TextureRef sprite;
    bool interactable = true;

    // The hover highlight, switched by navigation code (and shown by the renderer).
    void setHover(bool on) { hover_ = on; }
    bool hover() const { return hover_; }
    // The pointer is over the button (set by the toolkit every frame; not while the keys, a pad
    // or the axes were used after the pointer last moved).
    bool pointerOver() const { return pointerOver_; }
    // Delivers "OnClick" to the button's object, as a tap does (so nothing while not interactable).
    void click();

private:
    friend class Ui;
    bool hover_ = false;
    bool pointerOver_ = false;
};

// Sends `message` to every component of `object` that handles it; only "OnClick" is known.
void sendMessage(GameObject& object, std::string_view message);

// What a backend draws for the widgets: in screen pixels, in drawing order.
struct UiDrawItem {
    enum class Kind { Image, Text, Button } kind = Kind::Image;
    Rect rect;  // pixels, origin top-left
    Color color;
    Color tint = Color::white();  // a button's picture: its normal colour, brighter while highlighted
    TextureRef sprite;
    std::string text;
    int fontSize = 0;  // pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool highlighted = false;  // focused or pointed
    // The selection that a remote, keys or a pad move (the hover highlight); not drawn after a touch
    // until they are used again.
    bool focused = false;
    bool pointed = false;  // under the pointer
    const GameObject* object = nullptr;
};

class Ui {
public:
    explicit Ui(Runtime& runtime);

    // Taps a button by its object's name, as `press NAME` in a script does. Queued and delivered in
    // the next widget phase (the coming frame's); a name that no active button has then is logged.
    void press(std::string name);
    // The widget phase of a frame: hit-tests the pointer and touches, delivers clicks and presses.
    // A click needs the press and the release on the same button, the topmost one under the point;
    // one button gets at most one click a frame, so a mouse that is also reported as a touch counts once.
    void update();
    // The widgets of the active scene as they are now, in drawing order.
    std::vector<UiDrawItem> drawItems() const;
    // Screen rectangle in pixels of a widget of `size` reference units on `object`.
    Rect screenRect(const GameObject& object, Vec2 size) const;
    // The first active button whose object is named `name`, or null.
    UiButton* findButton(std::string_view name) const;
    // The pointer has moved or pressed since a key, a pad button or the axes were last used: the
    // player points. Screens show the focus of their selection only while this is false.
    bool pointerInUse() const { return pointerKnown_; }

private:
    friend class Canvas;
    struct Target {
        UiButton* button;
        Rect rect;  // pixels, origin top-left
    };
    // The buttons that can be hit, in drawing order, with their rectangles.
    std::vector<Target> hitTargets() const;
    // The active outermost canvases of the active scene, in drawing order.
    std::vector<GameObject*> rootCanvases() const;
    static UiButton* hit(const std::vector<Target>& targets, Vec2 screenTopLeft);
    // The widget phase, in order: the pointer's press and release, the followed finger's tap, the
    // hover, the scripted presses; then the clicks they made are delivered.
    struct FrameHits;
    // `keysUsed`: a key or a pad button went down, or the axes were pushed, this frame.
    void followPointer(const Input& in, bool keysUsed, FrameHits& hits);
    void followTouch(const Input& in, float screenHeight, bool keysUsed, FrameHits& hits);
    void updateHover(const Input& in, float screenHeight, FrameHits& hits);
    void takePresses(FrameHits& hits);

    Runtime& runtime_;
    std::vector<Canvas*> canvases_;  // every canvas component alive, in no particular order
    std::vector<std::string> pendingPresses_;
    Ref<GameObject> pressedObject_;       // where the pointer's press began (null: on no button)
    Ref<GameObject> touchPressedObject_;  // likewise for the tracked finger
    int touchFinger_ = -1;                // the finger whose tap is followed, -1 when none
    // The pointer hovers only once it has been seen to move or press: before that its position is
    // a default, not a place the player pointed at. A key or pad button going down, or the axes
    // pushed, set it aside again until it next moves or presses.
    bool pointerKnown_ = false;
    // A finger has come down since the keys, a pad or the axes were last used. The selection's
    // focus frame is for those: a player who taps sees none until they pick up a remote or a pad.
    bool touched_ = false;
    Vec2 lastPointer_{0, 0};
    Vec2 lastAxes_{0, 0};
    std::vector<Ref<UiButton>> pointedAt_;  // the buttons whose pointerOver is set
};

}  // namespace engine
