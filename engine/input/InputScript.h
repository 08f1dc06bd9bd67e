#pragma once

// Scripted input: a replayable list of timed events, read whole before anything runs so a typo is
// reported up front instead of halfway through a run. One event a line:
//
//   <real seconds since start> <event>
//
//   key down NAME | key up NAME               a key by its engine::keyName ("Left", "Return", ...)
//   pad down N | pad up N                     a game-pad button number
//   axis Horizontal V | axis Vertical V       a raw axis value, -1..1, held until changed
//   submit down | submit up                   the virtual button "Submit"
//   touch began|moved|stationary|ended ID X Y screen pixels, origin bottom-left
//   click X Y                                 pointer press at screen pixels, origin top-left;
//                                             released one frame later. Except on a television,
//                                             the press is also a touch, as a mouse is on a phone
//   press NAME                                tap the first active widget button named NAME
//   call NAME                                 invoke an operation bound by name
//   pointer move X Y | pointer down | pointer up   the mouse alone, origin top-left, no touch
//   screen WxH                                the screen (window) is now this many pixels
//   insets L T R B                            the system's bars and cutouts now cover this many
//                                             pixels at the left, top, right and bottom
//   date YYYY-MM-DD                           the device's local date is now this day
//   frame S                                   a frame of S real seconds begins (records)
//
// A record (--record) is a script whose every frame starts with a `frame` line at the frame's
// clock, followed by what was fed in that frame; replayed, each frame lasts exactly what was
// measured. An ordinary run skips frame lines.
//
// Blank lines are skipped; a '#' that starts a word begins a comment running to the end of the line.
// Events that share a time keep their order in the file; lines need not be sorted by time.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace engine {

class Runtime;

class InputScript {
public:
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct PadEvent {
        int button;
        bool down;
    };
    struct AxisEvent {
        std::string axis;
        float value;
    };
    struct SubmitEvent {
        bool down;
    };
    struct TouchEvent {
        Touch touch;
    };
    struct ClickEvent {
        Vec2 position;  // pixels, origin top-left
    };
    struct PressEvent {
        std::string name;
    };
    struct CallEvent {
        std::string name;
    };
    struct PointerEvent {
        enum class Kind { Move, Down, Up } kind;
        Vec2 position;  // pixels, origin top-left; Move only
    };
    struct ScreenEvent {
        int width, height;
    };
    struct InsetsEvent {
        Insets insets;
    };
    struct DateEvent {
        LocalDate date;
    };
    struct FrameEvent {
        double duration;  // real seconds
    };
    using Action =
        std::variant<KeyEvent, PadEvent, AxisEvent, SubmitEvent, TouchEvent, ClickEvent, PressEvent,
                     CallEvent, PointerEvent, ScreenEvent, InsetsEvent, DateEvent, FrameEvent>;

    // A recorded frame: its clock (real seconds at its start, as the backend reads it) and length.
    struct FrameTiming {
        double time;
        double duration;
    };

    struct Event {
        double time = 0;  // real seconds since start
        int line = 0;     // in the source, for log lines
        Action action;
    };

    // Reads a whole script. On a malformed line: nothing, and `error` names the source, the line and
    // the problem ("input.txt:7: unknown key 'Foo'").
    static std::optional<InputScript> parse(std::string_view text, const std::string& sourceName,
                                            std::string& error);
    // Reads the file at `path`; a missing or unreadable file is an error like a malformed line.
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    // The finger id under which a click is reported as a touch: 0, the mouse's finger in a window
    // too. Scripted touches that overlap clicks take other ids.
    static constexpr int kClickFinger = 0;

    InputScript() = default;
    explicit InputScript(std::vector<Event> events);

    // Feeds every event whose time has come (time <= realTime) to the runtime's input, widgets and
    // actions. Called once per frame after the backend's input and before Runtime::frame.
    void apply(Runtime& runtime, double realTime);
    // For replays: feeds what follows the next frame line up to the one after it, whatever the
    // times say, so two frames on one clock reading still get their own events. Events before the
    // first frame line go with the first frame.
    void applyFrame(Runtime& runtime);
    // The frame lines, in order.
    std::vector<FrameTiming> frameTimings() const;

    const std::vector<Event>& events() const { return events_; }
    // Every event has been applied and no click is waiting for its release.
    bool done() const { return next_ >= events_.size() && !clickHeld_ && pendingClicks_.empty(); }

private:
    void applyOne(Runtime& runtime, const Event& event);
    // The click held since the last frame lets go; true when one did.
    bool releaseClick(Runtime& runtime);
    void pressPendingClick(Runtime& runtime, bool releasedNow);

    std::vector<Event> events_;
    size_t next_ = 0;
    // A click presses in one frame and releases in the next; clicks that come while one is held wait
    // their turn, so every click is seen by the GUI as a whole press and release.
    bool clickHeld_ = false;
    Vec2 heldAt_{0, 0};
    bool heldAsTouch_ = false;
    std::vector<Vec2> pendingClicks_;
};

}  // namespace engine
