#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

// Where a widget's object stands, in reference units from the canvas centre (y up), and the product
// of the scales of its object and the panels above it.
struct Placement {
    Vec2 center{0, 0};
    Vec2 scale{1, 1};
};

Placement childPlacement(const Placement& parent, const GameObject& child) {
    const Vec3 p = child.localPosition();
    const Vec3 s = child.localScale();
    return {parent.center + parent.scale * Vec2(p.x, p.y), parent.scale * Vec2(s.x, s.y)};
}

// The outermost canvas at or above `object`: canvases nested in a canvas lay out as panels.
const GameObject* outermostCanvas(const GameObject& object) {
    const GameObject* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->getComponent<Canvas>())
            found = o;
    return found;
}

struct ScreenMapping {
    Rect safe;     // pixels: the screen less the system's insets and a television's overscan
    float sx, sy;  // pixels per reference unit

    // One factor for both axes, the largest at which the whole reference canvas fits the safe area,
    // so a phone held upright or a 4:3 screen shows the menus in their proportions, centred, instead
    // of squeezed, and a television shows all of them.
    explicit ScreenMapping(const Platform& platform)
        : safe(platform.safeArea()),
          sx(std::min(safe.width / Canvas::kReferenceWidth, safe.height / Canvas::kReferenceHeight)),
          sy(sx) {}

    Rect rect(const Placement& at, Vec2 size) const {
        const float w = std::abs(size.x * at.scale.x) * sx;
        const float h = std::abs(size.y * at.scale.y) * sy;
        const float cx = safe.x + safe.width / 2 + at.center.x * sx;
        const float cy = safe.y + safe.height / 2 - at.center.y * sy;  // reference y runs up, pixels down
        return {cx - w / 2, cy - h / 2, w, h};
    }
};

// Walks the widget trees under `roots` (canvases in drawing order): in each, parents before
// children, siblings in order.
template <class Visit>
void walkWidgets(const std::vector<GameObject*>& roots, Visit&& visit) {
    struct Frame {
        GameObject* object;
        Placement placement;
    };
    for (GameObject* root : roots) {
        std::vector<Frame> stack{{root, Placement{}}};
        while (!stack.empty()) {
            const Frame f = stack.back();
            stack.pop_back();
            visit(*f.object, f.placement);
            const auto& children = f.object->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if ((*it)->activeSelf())
                    stack.push_back({*it, childPlacement(f.placement, **it)});
        }
    }
}

Vec2 touchToTopLeft(const Touch& t, float screenHeight) {
    return {t.position.x, screenHeight - t.position.y};
}

}  // namespace

// --- messages --------------------------------------------------------------------------------------------

void sendMessage(GameObject& object, std::string_view message) {
    if (message != "OnClick") {
        Log::warning("message '" + std::string(message) + "' to '" + object.name() + "' has no handler kind");
        return;
    }
    // A copy: a handler may add or remove components of its own object.
    const auto components = object.components();
    for (const auto& c : components)
        if (auto* handler = dynamic_cast<ClickHandler*>(c.get()))
            handler->OnClick();
}

void UiButton::click() {
    if (!interactable)
        return;
    sendMessage(gameObject(), "OnClick");
}

// --- the toolkit -----------------------------------------------------------------------------------------

void Canvas::onAttach() {
    runtime().ui().canvases_.push_back(this);
}
void Canvas::onDetach() {
    std::erase(runtime().ui().canvases_, this);
}

Ui::Ui(Runtime& runtime) : runtime_(runtime) {}

std::vector<GameObject*> Ui::rootCanvases() const {
    std::vector<GameObject*> roots;
    const Scene* scene = runtime_.activeScene();
    if (!scene)
        return roots;
    for (Canvas* canvas : canvases_) {
        GameObject& o = canvas->gameObject();
        if (&o.scene() == scene && outermostCanvas(o) == &o && o.activeInHierarchy())
            roots.push_back(&o);
    }
    // Creation order among equal sort orders, and an object with two canvases counts once.
    std::sort(roots.begin(), roots.end(),
              [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); });
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    std::stable_sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) {
        return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
    });
    return roots;
}

void Ui::press(std::string name) {
    pendingPresses_.push_back(std::move(name));
}

Rect Ui::screenRect(const GameObject& object, Vec2 size) const {
    const GameObject* canvas = outermostCanvas(object);
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o && o != canvas; o = o->parent())
        chain.push_back(o);
    Placement at;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        at = childPlacement(at, **it);
    return ScreenMapping(runtime_.platform()).rect(at, size);
}

std::vector<UiDrawItem> Ui::drawItems() const {
    std::vector<UiDrawItem> items;
    const ScreenMapping screen(runtime_.platform());
    walkWidgets(rootCanvases(), [&](const GameObject& object, const Placement& at) {
        for (const auto& c : object.components()) {
            if (auto* image = Component::as<const UiImage>(c.get())) {
                UiDrawItem& item = items.emplace_back();
                item.kind = UiDrawItem::Kind::Image;
                item.rect = screen.rect(at, image->size);
                item.color = image->color;
                item.sprite = image->sprite;
                item.object = &object;
            } else if (auto* text = Component::as<const UiText>(c.get())) {
                UiDrawItem& item = items.emplace_back();
                item.kind = UiDrawItem::Kind::Text;
                item.rect = screen.rect(at, text->size);
                item.color = text->color;
                item.text = text->text;
                // Text keeps its shape on a stretched screen: it follows the height only.
                item.fontSize = int(std::lround(float(text->fontSize) * std::abs(at.scale.y) * screen.sy));
                item.alignment = text->alignment;
                item.bold = text->bold;
                item.object = &object;
            } else if (auto* button = Component::as<const UiButton>(c.get())) {
                UiDrawItem& item = items.emplace_back();
                item.kind = UiDrawItem::Kind::Button;
                item.rect = screen.rect(at, button->size);
                item.focused = button->hover_ && !touched_;
                item.pointed = button->pointerOver_ && button->interactable;
                item.highlighted = item.focused || item.pointed;
                item.color = item.highlighted ? button->highlightColor : button->normalColor;
                item.tint = button->normalColor;
                item.sprite = button->sprite;
                item.object = &object;
            }
        }
    });
    return items;
}

std::vector<Ui::Target> Ui::hitTargets() const {
    std::vector<Target> targets;
    const ScreenMapping screen(runtime_.platform());
    walkWidgets(rootCanvases(), [&](const GameObject& object, const Placement& at) {
        // Straight from the components: a list of each widget's buttons, every frame, is an allocation
        // per widget.
        for (const auto& c : object.components())
            if (auto* b = Component::as<UiButton>(c.get()))
                targets.push_back({b, screen.rect(at, b->size)});
    });
    return targets;
}

UiButton* Ui::hit(const std::vector<Target>& targets, Vec2 screenTopLeft) {
    // The last drawn is on top.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->rect.contains(screenTopLeft))
            return it->button;
    return nullptr;
}

UiButton* Ui::findButton(std::string_view name) const {
    const Scene* scene = runtime_.activeScene();
    if (!scene)
        return nullptr;
    for (const auto& o : scene->objects())
        if (o->name() == name && o->activeInHierarchy())
            if (auto* b = o->getComponent<UiButton>())
                return b;
    return nullptr;
}

// What one widget phase finds: the hit list, made at the first test (a frame with no pointer over
// the screen and no finger on it needs none), and the clicks, delivered last. Nothing runs between
// the hit tests, so one list serves them all.
struct Ui::FrameHits {
    const Ui& ui;
    std::optional<std::vector<Target>> targets;
    std::vector<Ref<GameObject>> clicks;

    UiButton* at(Vec2 where) {
        if (!targets)
            targets = ui.hitTargets();
        return Ui::hit(*targets, where);
    }
    // A press that began on `pressed` and ends at `where` clicks it if it is still the button there.
    void releasedOn(const Ref<GameObject>& pressed, Vec2 where) {
        GameObject* target = pressed.get();
        if (!target)
            return;
        UiButton* b = at(where);
        if (!b || &b->gameObject() != target || !b->interactable)
            return;
        // One click per button per frame: a mouse reported both as pointer and as touch counts once.
        for (const auto& c : clicks)
            if (c.get() == target)
                return;
        clicks.push_back(pressed);
    }
};

namespace {

Ref<GameObject> objectOf(UiButton* b) {
    return b ? b->gameObject().ref() : Ref<GameObject>();
}

}  // namespace

void Ui::update() {
    if (!runtime_.activeScene()) {
        pendingPresses_.clear();
        pressedObject_.reset();
        touchPressedObject_.reset();
        touchFinger_ = -1;
        return;
    }
    const Input& in = runtime_.input();
    const float screenHeight = float(runtime_.platform().screenHeight());
    runtime_.gui().followTouches(in.touches(), screenHeight);
    // Most frames of a game session: no pointer that moves or clicks, no finger, nothing pressed by a
    // script and nothing lit. Everything below would leave all as it is but the axes it keeps.
    if (!in.pointerPressed() && !in.pointerReleased() && !pointerKnown_ && !touched_ &&
        in.pointerPosition() == lastPointer_ && in.touches().empty() && touchFinger_ < 0 &&
        pendingPresses_.empty() && pointedAt_.empty()) {
        lastAxes_ = {in.getAxisRaw(Axis::Horizontal), in.getAxisRaw(Axis::Vertical)};
        return;
    }
    const Vec2 axes{in.getAxisRaw(Axis::Horizontal), in.getAxisRaw(Axis::Vertical)};
    const bool keysUsed = in.anyKeyDown() || in.anyPadButtonDown() || (axes != Vec2(0) && axes != lastAxes_);
    lastAxes_ = axes;
    FrameHits hits{*this, {}, {}};
    followPointer(in, keysUsed, hits);
    followTouch(in, screenHeight, keysUsed, hits);
    updateHover(in, screenHeight, hits);
    takePresses(hits);
    for (const auto& ref : hits.clicks) {
        // An earlier click of this frame may have closed the panel this button is on.
        GameObject* o = ref.get();
        if (o && o->activeInHierarchy())
            sendMessage(*o, "OnClick");
    }
}

void Ui::followPointer(const Input& in, bool keysUsed, FrameHits& hits) {
    const Vec2 pointer = in.pointerPosition();
    if (in.pointerPressed() || pointer != lastPointer_)
        pointerKnown_ = true;
    // A key, a pad button or a push of the axes puts the pointer aside until it moves again: a
    // pointer left resting on a button must not keep that button lit while the keys work the screen.
    else if (keysUsed)
        pointerKnown_ = false;
    lastPointer_ = pointer;
    if (in.pointerPressed())
        pressedObject_ = objectOf(hits.at(pointer));
    if (in.pointerReleased()) {
        hits.releasedOn(pressedObject_, pointer);
        pressedObject_.reset();
    }
}

void Ui::followTouch(const Input& in, float screenHeight, bool keysUsed, FrameHits& hits) {
    bool began = false;
    for (const Touch& t : in.touches())
        began = began || t.phase == TouchPhase::Began;
    if (began)
        touched_ = true;
    else if (keysUsed)
        touched_ = false;
    // One finger's tap is followed at a time, the first to come down.
    const Touch* tracked = nullptr;
    if (touchFinger_ >= 0) {
        for (const Touch& t : in.touches())
            if (t.fingerId == touchFinger_)
                tracked = &t;
        if (!tracked) {
            touchFinger_ = -1;
            touchPressedObject_.reset();
        }
    }
    if (!tracked) {
        for (const Touch& t : in.touches()) {
            if (t.phase != TouchPhase::Began)
                continue;
            tracked = &t;
            touchFinger_ = t.fingerId;
            touchPressedObject_ = objectOf(hits.at(touchToTopLeft(t, screenHeight)));
            break;
        }
    }
    if (tracked && (tracked->phase == TouchPhase::Ended || tracked->phase == TouchPhase::Canceled)) {
        if (tracked->phase == TouchPhase::Ended)
            hits.releasedOn(touchPressedObject_, touchToTopLeft(*tracked, screenHeight));
        touchFinger_ = -1;
        touchPressedObject_.reset();
    }
}

void Ui::updateHover(const Input& in, float screenHeight, FrameHits& hits) {
    // What the pointer and the fingers on the glass are over.
    for (const Ref<UiButton>& b : pointedAt_)
        if (b)
            b->pointerOver_ = false;
    pointedAt_.clear();
    auto pointAt = [this](UiButton* b) {
        if (!b)
            return;
        b->pointerOver_ = true;
        pointedAt_.push_back(b->gameObject().componentRef(*b));
    };
    if (pointerKnown_)
        pointAt(hits.at(in.pointerPosition()));
    for (const Touch& t : in.touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            pointAt(hits.at(touchToTopLeft(t, screenHeight)));
}

void Ui::takePresses(FrameHits& hits) {
    // One queued while these are delivered waits for the next frame.
    std::vector<std::string> presses;
    presses.swap(pendingPresses_);
    for (const std::string& name : presses) {
        UiButton* b = findButton(name);
        if (!b) {
            Log::warning("press: no active button named '" + name + "'");
        } else if (!b->interactable) {
            Log::warning("press: button '" + name + "' is not interactable");
        } else {
            hits.clicks.push_back(objectOf(b));
        }
    }
}

}  // namespace engine
