/*
 * Turns the text of an input script into a list of timed events and feeds them into a running
 * game. Parsing splits the text into lines and words, hands the words after the time to a line
 * parser that fills in one event, and stops at the first bad line. The constructor sorts the
 * events by time, and a cursor then moves forward through them as frames go by. Events act at once
 * on the input, widgets, bound actions or platform, except clicks, which wait in a queue. Each
 * feeding call first releases a held click, then applies events, then may press the next queued
 * one.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

// The words of one line, up to a comment.
std::vector<std::string_view> splitWords(std::string_view line) {
    // The words are views into `line`, so the text behind it has to outlive them. A '#' is looked
    // for only where a word would start: "1 press Go # now" gives three words, while "Go#2" stays
    // one word.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        // Lines are cut at '\n' alone, so '\r' counts as a blank here; otherwise the last word of
        // a line ending in "\r\n" would carry it along and match nothing.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#')
            break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Leaves `value` as it was when the word is refused.
bool parseNumber(std::string_view word, double& value) {
    if (word.empty())
        return false;
    if (word.front() == '+')
        word.remove_prefix(1);
    double parsed = 0;
    // Infinities and NaN stop here because the callers' range checks would not catch a NaN: it is
    // neither below -1 nor above 1.
    if (!engine::parseNumberText(word, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Takes plain decimal digits with an optional minus; std::from_chars accepts no '+' and no leading
// blanks. `value` may already be written when this returns false, as with "12x", so callers should
// drop it then.
bool parseInteger(std::string_view word, int& value) {
    if (word.empty())
        return false;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be used up: "12x" stops at the 'x' and is refused. A number too large
    // for an int comes back as an error code.
    return ec == std::errc() && ptr == end;
}

std::string quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

// Parses the event words (after the time). Returns an empty string on success, else the problem.
class LineParser {
public:
    // Needs at least one word, since parse() reads words_[0] unchecked; InputScript::parse makes
    // sure of it before building one.
    explicit LineParser(std::vector<std::string_view> words) : words_(std::move(words)) {}

    // The parsers below build their event in a local and assign `action` as their last step, so a
    // failed line leaves it untouched.
    std::string parse(InputScript::Action& action) {
        const std::string_view kind = words_[0];
        if (kind == "key")
            return parseKey(action);
        if (kind == "pad")
            return parsePad(action);
        if (kind == "axis")
            return parseAxis(action);
        if (kind == "submit")
            return parseSubmit(action);
        if (kind == "touch")
            return parseTouch(action);
        if (kind == "click")
            return parseClick(action);
        if (kind == "press" || kind == "call")
            return parseName(action, kind == "press");
        if (kind == "pointer")
            return parsePointer(action);
        if (kind == "screen")
            return parseScreen(action);
        if (kind == "insets")
            return parseInsets(action);
        if (kind == "date")
            return parseDate(action);
        if (kind == "frame")
            return parseFrame(action);
        return "unknown event " + quoted(kind) +
               " (expected key, pad, axis, submit, touch, click, press, call, pointer, screen, insets, "
               "date or frame)";
    }

private:
    // `count` includes the event word itself, so "key down Left" is 3. Callers index words_ freely
    // once this returns empty, so it has to come before any such access. When there are too many
    // words, the first extra one is named.
    std::string expectCount(size_t count, std::string_view usage) const {
        if (words_.size() < count)
            return "'" + std::string(words_[0]) + "' needs " + std::string(usage);
        if (words_.size() > count)
            return "unexpected " + quoted(words_[count]) + " after the event";
        return {};
    }

    std::string parseDirection(std::string_view word, bool& down) const {
        if (word == "down") {
            down = true;
            return {};
        }
        if (word == "up") {
            down = false;
            return {};
        }
        return "expected 'down' or 'up', got " + quoted(word);
    }

    std::string parseKey(InputScript::Action& action) {
        if (auto e = expectCount(3, "'down' or 'up' and a key name"); !e.empty())
            return e;
        InputScript::KeyEvent ev{};
        if (auto e = parseDirection(words_[1], ev.down); !e.empty())
            return e;
        // Qualified because the member function of the same name hides the engine's.
        if (!engine::parseKey(words_[2], ev.key))
            return "unknown key " + quoted(words_[2]);
        action = ev;
        return {};
    }

    std::string parsePad(InputScript::Action& action) {
        if (auto e = expectCount(3, "'down' or 'up' and a button number"); !e.empty())
            return e;
        InputScript::PadEvent ev{};
        if (auto e = parseDirection(words_[1], ev.down); !e.empty())
            return e;
        if (!parseInteger(words_[2], ev.button) || ev.button < 0 || ev.button >= kPadButtonCount)
            return "pad button " + quoted(words_[2]) + " is not a number from 0 to " +
                   std::to_string(kPadButtonCount - 1);
        action = ev;
        return {};
    }

    std::string parseAxis(InputScript::Action& action) {
        if (auto e = expectCount(3, "'Horizontal' or 'Vertical' and a value"); !e.empty())
            return e;
        if (words_[1] != "Horizontal" && words_[1] != "Vertical")
            return "unknown axis " + quoted(words_[1]) + " (expected Horizontal or Vertical)";
        double value = 0;
        // The range is checked as a double, before narrowing: 1.00000001 is refused although it
        // would round to 1 as a float.
        if (!parseNumber(words_[2], value) || value < -1 || value > 1)
            return "axis value " + quoted(words_[2]) + " is not a number from -1 to 1";
        action = InputScript::AxisEvent{std::string(words_[1]), float(value)};
        return {};
    }

    std::string parseSubmit(InputScript::Action& action) {
        if (auto e = expectCount(2, "'down' or 'up'"); !e.empty())
            return e;
        InputScript::SubmitEvent ev{};
        if (auto e = parseDirection(words_[1], ev.down); !e.empty())
            return e;
        action = ev;
        return {};
    }

    // Reads words_[at] and words_[at + 1], so the caller's expectCount must have covered both: a
    // touch passes 3 of its 5 words. The numbers are kept as written, with no range check and no
    // change of origin, which differs between touches and the pointer.
    std::string parsePosition(size_t at, Vec2& position) const {
        double x = 0, y = 0;
        if (!parseNumber(words_[at], x))
            return "x " + quoted(words_[at]) + " is not a number";
        if (!parseNumber(words_[at + 1], y))
            return "y " + quoted(words_[at + 1]) + " is not a number";
        position = Vec2(float(x), float(y));
        return {};
    }

    std::string parseTouch(InputScript::Action& action) {
        if (auto e = expectCount(5, "a phase, a finger id, x and y"); !e.empty())
            return e;
        Touch touch;
        const std::string_view phase = words_[1];
        if (phase == "began")
            touch.phase = TouchPhase::Began;
        else if (phase == "moved")
            touch.phase = TouchPhase::Moved;
        else if (phase == "stationary")
            touch.phase = TouchPhase::Stationary;
        else if (phase == "ended")
            touch.phase = TouchPhase::Ended;
        else
            return "unknown touch phase " + quoted(phase) + " (expected began, moved, stationary or ended)";
        if (!parseInteger(words_[2], touch.fingerId) || touch.fingerId < 0)
            return "finger id " + quoted(words_[2]) + " is not a whole number of 0 or more";
        if (auto e = parsePosition(3, touch.position); !e.empty())
            return e;
        action = InputScript::TouchEvent{touch};
        return {};
    }

    std::string parseClick(InputScript::Action& action) {
        if (auto e = expectCount(3, "x and y"); !e.empty())
            return e;
        InputScript::ClickEvent ev{};
        if (auto e = parsePosition(1, ev.position); !e.empty())
            return e;
        action = ev;
        return {};
    }

    // A name is a single word, so one with a blank in it is refused as having an extra word.
    // Whether anything answers to the name is not checked until the event is applied.
    std::string parseName(InputScript::Action& action, bool press) {
        if (auto e = expectCount(2, "a name"); !e.empty())
            return e;
        if (press)
            action = InputScript::PressEvent{std::string(words_[1])};
        else
            action = InputScript::CallEvent{std::string(words_[1])};
        return {};
    }

    std::string parsePointer(InputScript::Action& action) {
        // How many words are right depends on the second one, so its presence is checked by hand
        // before the exact count is.
        if (words_.size() < 2)
            return "'pointer' needs 'move X Y', 'down' or 'up'";
        InputScript::PointerEvent ev{InputScript::PointerEvent::Kind::Move, Vec2(0, 0)};
        if (words_[1] == "move") {
            if (auto e = expectCount(4, "'move', x and y"); !e.empty())
                return e;
            if (auto e = parsePosition(2, ev.position); !e.empty())
                return e;
        } else if (words_[1] == "down" || words_[1] == "up") {
            if (auto e = expectCount(2, "'down' or 'up'"); !e.empty())
                return e;
            ev.kind = words_[1] == "down" ? InputScript::PointerEvent::Kind::Down
                                          : InputScript::PointerEvent::Kind::Up;
        } else {
            return "expected 'move', 'down' or 'up' after 'pointer', got " + quoted(words_[1]);
        }
        action = ev;
        return {};
    }

    std::string parseScreen(InputScript::Action& action) {
        if (auto e = expectCount(2, "a size WIDTHxHEIGHT"); !e.empty())
            return e;
        const std::string_view size = words_[1];
        // Splits at the first 'x': "800x600" gives "800" and "600". "800x600x2" leaves "600x2" for
        // the height, which parseInteger refuses, and "800x" leaves an empty word, refused too.
        const size_t x = size.find('x');
        InputScript::ScreenEvent ev{0, 0};
        // The npos test has to stay first: the substr calls after it are meaningful only when an
        // 'x' was found.
        if (x == std::string_view::npos || !parseInteger(size.substr(0, x), ev.width) ||
            !parseInteger(size.substr(x + 1), ev.height) || ev.width < 1 || ev.height < 1 ||
            ev.width > 16384 || ev.height > 16384)
            return "screen size " + quoted(size) + " is not WIDTHxHEIGHT in pixels (1 to 16384)";
        action = ev;
        return {};
    }

    std::string parseInsets(InputScript::Action& action) {
        if (auto e = expectCount(5, "four sizes in pixels: left, top, right and bottom"); !e.empty())
            return e;
        InputScript::InsetsEvent ev{};
        // In the order the words come in, so edge i is filled from word i + 1.
        int* edges[] = {&ev.insets.left, &ev.insets.top, &ev.insets.right, &ev.insets.bottom};
        for (size_t i = 0; i < 4; ++i) {
            if (!parseInteger(words_[i + 1], *edges[i]) || *edges[i] < 0 || *edges[i] > 16384)
                return "inset " + quoted(words_[i + 1]) + " is not a number of pixels (0 to 16384)";
        }
        action = ev;
        return {};
    }

    std::string parseDate(InputScript::Action& action) {
        if (auto e = expectCount(2, "a date YYYY-MM-DD"); !e.empty())
            return e;
        const std::optional<LocalDate> date = LocalDate::parse(words_[1]);
        if (!date)
            return "date " + quoted(words_[1]) + " is not a day YYYY-MM-DD from 1970 on";
        action = InputScript::DateEvent{*date};
        return {};
    }

    std::string parseFrame(InputScript::Action& action) {
        if (auto e = expectCount(2, "a duration in seconds"); !e.empty())
            return e;
        double seconds = 0;
        // Zero is allowed: a frame may have taken no measurable time.
        if (!parseNumber(words_[1], seconds) || seconds < 0)
            return "frame duration " + quoted(words_[1]) + " is not a number of seconds of 0 or more";
        action = InputScript::FrameEvent{seconds};
        return {};
    }

    // Views into the script's text, valid only while it is parsed; names that outlive the line are
    // copied into strings by the event parsers.
    std::vector<std::string_view> words_;
};

}  // namespace

// Sorting is what lets apply() stop at the first event that is not due yet; out of order, a late
// event would hold back earlier ones written after it.
InputScript::InputScript(std::vector<Event> events) : events_(std::move(events)) {
    // Events of the same moment keep the order they were written in.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

// The events own their strings, so `text` may go once this returns.
std::optional<InputScript> InputScript::parse(std::string_view text, const std::string& sourceName,
                                              std::string& error) {
    std::vector<Event> events;
    int lineNumber = 0;
    size_t pos = 0;
    // The comparison includes the end, so a last line without '\n' and an empty text both work.
    // After "a\n", pos is 2, equal to the size: one more, empty line is read and skipped, and pos
    // becomes 3.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank lines are skipped, so the number matches what an editor shows.
        ++lineNumber;

        std::vector<std::string_view> words = splitWords(line);
        if (words.empty())
            continue;
        auto fail = [&](const std::string& problem) {
            error = sourceName + ":" + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        };
        double time = 0;
        if (!parseNumber(words[0], time))
            return fail("the time " + quoted(words[0]) + " is not a number of seconds");
        if (time < 0)
            return fail("the time " + quoted(words[0]) + " is before the start");
        if (words.size() < 2)
            return fail("an event is missing after the time");
        // With the time gone, the event's kind is word 0, as LineParser expects.
        words.erase(words.begin());

        Event event;
        event.time = time;
        event.line = lineNumber;
        if (std::string problem = LineParser(std::move(words)).parse(event.action); !problem.empty())
            return fail(problem);
        events.push_back(std::move(event));
    }
    // Clears what an earlier failed call may have left in the caller's string.
    error.clear();
    return InputScript(std::move(events));
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> text = Storage::readAll(path, Storage::kReadLimit, &why);
    if (!text) {
        error = path + ": cannot read the input script (" + why + ")";
        return std::nullopt;
    }
    // The path doubles as the source name in front of line numbers in error messages.
    return parse(*text, path, error);
}

// Runs before the frame's events, so a press is never released in the frame that made it.
bool InputScript::releaseClick(Runtime& runtime) {
    if (!clickHeld_)
        return false;
    Input& input = runtime.input();
    const float screenHeight = float(runtime.platform().screenHeight());
    input.setPointerButton(false);
    // Goes by what the press did, not by the platform now, so a touch is ended exactly when one
    // was begun. Clicks count y from the top and touches from the bottom: on a screen 1080 high, y
    // 100 becomes 980.
    if (heldAsTouch_)
        input.setTouch({kClickFinger, Vec2(heldAt_.x, screenHeight - heldAt_.y), TouchPhase::Ended});
    clickHeld_ = false;
    return true;
}

// Presses at most one click a frame, and none in a frame that released one, so the button is seen
// up between two clicks. Two clicks at the same time take four frames: press the first, release
// it, press the second, release it.
void InputScript::pressPendingClick(Runtime& runtime, bool releasedNow) {
    if (clickHeld_ || releasedNow || pendingClicks_.empty())
        return;
    Input& input = runtime.input();
    const float screenHeight = float(runtime.platform().screenHeight());
    heldAt_ = pendingClicks_.front();
    pendingClicks_.erase(pendingClicks_.begin());
    // The pointer moves before the button goes down, so that the press lands at the click's
    // position.
    input.setPointer(heldAt_);
    input.setPointerButton(true);
    // A phone (and the desktop acting as one) sees the mouse as a finger; a television does not.
    heldAsTouch_ = !runtime.platform().isTelevision();
    if (heldAsTouch_)
        input.setTouch({kClickFinger, Vec2(heldAt_.x, screenHeight - heldAt_.y), TouchPhase::Began});
    clickHeld_ = true;
}

void InputScript::apply(Runtime& runtime, double realTime) {
    const bool releasedNow = releaseClick(runtime);
    // A hair of slack, so an event written at 1.0 lands in the frame whose clock reads 1.0 even when
    // the clock is a sum of frame durations.
    constexpr double kSlack = 1e-9;
    // Takes all that is overdue, so after a long frame several events land in one call, in order.
    while (next_ < events_.size() && events_[next_].time <= realTime + kSlack)
        applyOne(runtime, events_[next_++]);
    // Comes after the events so that a click due now can be pressed in this same frame, and so
    // that its touch is worked out with a screen size set just above.
    pressPendingClick(runtime, releasedNow);
}

void InputScript::applyFrame(Runtime& runtime) {
    const bool releasedNow = releaseClick(runtime);
    auto isFrame = [this](size_t i) { return std::holds_alternative<FrameEvent>(events_[i].action); };
    if (next_ < events_.size() && isFrame(next_))
        ++next_;
    while (next_ < events_.size() && !isFrame(next_))
        applyOne(runtime, events_[next_++]);
    pressPendingClick(runtime, releasedNow);
}

// Reads the whole list wherever the cursor stands, so it can be called before or during a replay.
std::vector<InputScript::FrameTiming> InputScript::frameTimings() const {
    std::vector<FrameTiming> frames;
    for (const Event& e : events_)
        if (const auto* frame = std::get_if<FrameEvent>(&e.action))
            frames.push_back({e.time, frame->duration});
    return frames;
}

void InputScript::applyOne(Runtime& runtime, const Event& event) {
    Input& input = runtime.input();
    // The chain has no final else: a kind of event added to Action without a branch here compiles
    // and does nothing.
    std::visit(
        [&](const auto& ev) {
            using T = std::decay_t<decltype(ev)>;
            // Steering inputs start the overlay's latency clock, as the window's do.
            auto steering = [&] {
                // The script is fed before the frame runs, so the input is counted towards the
                // next frame number.
                if (runtime.perf().visible())
                    runtime.perf().inputArrived(PerfMonitor::now(), runtime.time().frameCount() + 1);
            };
            if constexpr (std::is_same_v<T, KeyEvent>) {
                // Only the steering keys going down count; letting go does not start the clock,
                // nor does an axis returning to 0 below.
                if (ev.down &&
                    (ev.key == Key::Left || ev.key == Key::Right || ev.key == Key::A || ev.key == Key::D))
                    steering();
                input.setKey(ev.key, ev.down);
            } else if constexpr (std::is_same_v<T, PadEvent>) {
                input.setPadButton(ev.button, ev.down);
            } else if constexpr (std::is_same_v<T, AxisEvent>) {
                if (ev.axis == "Horizontal" && ev.value != 0)
                    steering();
                input.setAxis(ev.axis, ev.value);
            } else if constexpr (std::is_same_v<T, SubmitEvent>) {
                input.setSubmit(ev.down);
            } else if constexpr (std::is_same_v<T, TouchEvent>) {
                if (ev.touch.phase == TouchPhase::Began)
                    steering();
                input.setTouch(ev.touch);
            } else if constexpr (std::is_same_v<T, ClickEvent>) {
                steering();
                // Only queued here: pressPendingClick sends it to the input once no other click is
                // in the way.
                pendingClicks_.push_back(ev.position);
            } else if constexpr (std::is_same_v<T, PressEvent>) {
                // A press goes straight to the widgets and a call to the actions, past the input's
                // setters, so the observer is told by hand; without this a recorder would miss
                // both.
                if (InputObserver* observer = input.observer())
                    observer->pressed(ev.name);
                runtime.ui().press(ev.name);
            } else if constexpr (std::is_same_v<T, CallEvent>) {
                if (InputObserver* observer = input.observer())
                    observer->called(ev.name);
                // An unbound name is logged with its script line and the run goes on, unlike a
                // malformed line, which stops the script from loading.
                if (!runtime.actions().invoke(ev.name))
                    Log::warning("input script line " + std::to_string(event.line) +
                                 ": nothing is bound to '" + ev.name + "'");
            } else if constexpr (std::is_same_v<T, PointerEvent>) {
                if (ev.kind == PointerEvent::Kind::Move)
                    input.setPointer(ev.position);
                else
                    input.setPointerButton(ev.kind == PointerEvent::Kind::Down);
            } else if constexpr (std::is_same_v<T, ScreenEvent>) {
                runtime.platform().setScreenSize(ev.width, ev.height);
            } else if constexpr (std::is_same_v<T, InsetsEvent>) {
                runtime.platform().setSafeInsets(ev.insets);
            } else if constexpr (std::is_same_v<T, DateEvent>) {
                runtime.platform().setDate(ev.date);
            } else if constexpr (std::is_same_v<T, FrameEvent>) {
                // Only a replay's clock reads these; an ordinary run keeps its own frame rate.
            }
        },
        event.action);
}

}  // namespace engine
