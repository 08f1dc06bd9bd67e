#pragma once

// The immediate-mode screens are laid out once, on a 1920 x 1080 reference canvas, and stretched to
// whatever screen the game runs on. Also here: the few things every HUD element does the same way
// (the reference size record, the layered label, the start-delay countdown and the slide-in).

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/gui/Gui.h"

namespace engine {
class Behaviour;
class Runtime;
}  // namespace engine

namespace game {

// The reference resolution an element lays itself out for.
struct Resolution {
    int width = 0;
    int height = 0;
};

inline constexpr int kReferenceWidth = 1920;
inline constexpr int kReferenceHeight = 1080;

// Sets the GUI matrix to scale (screen width / screenWidth, screen height / screenHeight, 1), in single
// precision, from the screen size at the time of the call. Both scales are independent: the layout is
// stretched to fill the screen rather than letter-boxed, so rectangles, and the buttons' hit areas,
// are where the layout says on every screen shape. The screen here is its safe area: the screen less
// the system's insets and, on a television, the overscan margin (the whole screen on most phones).
void AutoResize(engine::Runtime& runtime, int screenWidth, int screenHeight);

// Points of the reference canvas that an element hangs from.
namespace anchor {
inline constexpr engine::Vec2 kTopLeft{0, 0};
inline constexpr engine::Vec2 kTop{960, 0};
inline constexpr engine::Vec2 kTopRight{1920, 0};
inline constexpr engine::Vec2 kCentre{960, 540};
inline constexpr engine::Vec2 kBottom{960, 1080};
inline constexpr engine::Vec2 kBottomLeft{0, 1080};
inline constexpr engine::Vec2 kBottomRight{1920, 1080};
}  // namespace anchor

// The GUI matrix for drawing that keeps its proportions: one scale in both directions, the smaller of
// AutoResize's two, about `anchor`, which stays where AutoResize puts it. An element drawn under it
// keeps its shape and its parts keep their places to one another (a gauge in its frame, a marker on
// its bar), and one that hangs from a corner or an edge stays against it. On a screen of the
// reference shape it is AutoResize's matrix exactly. It sets the whole matrix, so an element that
// draws only under it needs no AutoResize first (the HUD asks for it every frame).
void KeepProportions(engine::Runtime& runtime, engine::Vec2 anchor);

// Where the front layer of a layered label goes: 2 units left of and 10 units above the back layer.
inline engine::Rect LayerShift(const engine::Rect& r) {
    return {r.x - 2, r.y - 10, r.width, r.height};
}

// Draws `text` with `styleZ0` at `back`, then with `styleZ1` at `front` on top of it. A missing style
// falls back to the skin's label style, so a half-configured scene still shows its text. In line, as
// the labels are: a pass that keeps no commands only counts them.
inline void LayeredLabel(engine::Gui& gui, const engine::Rect& back, const engine::Rect& front,
                         const std::string& text, const engine::GuiStyleRef& styleZ0,
                         const engine::GuiStyleRef& styleZ1) {
    if (styleZ0)
        gui.Label(back, text, *styleZ0);
    else
        gui.Label(back, text);
    if (styleZ1)
        gui.Label(front, text, *styleZ1);
    else
        gui.Label(front, text);
}

// One fixed step of an element's start delay: counts `timeleft` down by `stepSeconds` while `run` is 0
// and answers true exactly once, in the first step at which `timeleft` is strictly below 0 (setting
// `run` to 1). Later calls never answer true again.
bool StartDelayElapsed(float& timeleft, int& run, float stepSeconds);

// A slide-in: a rectangle tween owned by `owner` (so stopping the owner's tweens stops it, and no
// other element's) with the back ease-in-out curve, on the game clock, handing every intermediate
// rectangle to the element's slide callback. Slides take a second; the countdown's numbers are quicker.
inline constexpr float kSlideSeconds = 1.0f;
void StartSlide(engine::Behaviour& owner, const engine::Rect& from, const engine::Rect& to,
                std::function<void(const engine::Rect&)> moveLabel, float seconds = kSlideSeconds);

}  // namespace game
