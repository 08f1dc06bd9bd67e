#include "engine/input/InputRecorder.h"

#include <charconv>

#include "engine/core/NumberText.h"

namespace engine {

namespace {

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        // A script has no word for a cancelled touch; for the game both end it.
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            return "ended";
    }
    // Reached when the phase matches none of the cases above.
    return "ended";
}

}  // namespace

InputRecorder::~InputRecorder() {
    // The Input holds a bare pointer to this recorder, so it has to be cleared here. An Input
    // still attached must be alive at this point.
    detach();
}

void InputRecorder::attach(Input& input) {
    detach();
    input_ = &input;
    input.setObserver(this);
}

void InputRecorder::detach() {
    // If another observer has taken over the input since, it stays in place.
    if (input_ && input_->observer() == this)
        input_->setObserver(nullptr);
    input_ = nullptr;
}

std::string InputRecorder::number(double value) {
    return shortestText(value);
}

std::string InputRecorder::number(float value) {
    return shortestText(value);
}

void InputRecorder::startScreen(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void InputRecorder::frame(double realTime, double duration, int screenWidth, int screenHeight,
                          const Insets& insets) {
    const std::string time = number(realTime);
    std::string text = time + " frame " + number(duration) + "\n";
    if (screenWidth != screenWidth_ || screenHeight != screenHeight_)
        text += time + " screen " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "\n";
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    // The insets move the HUD's buttons, and so where a tap lands: a replay must see them change
    // when the session did.
    if (insets != insets_)
        text += time + " insets " + std::to_string(insets.left) + " " + std::to_string(insets.top) + " " +
                std::to_string(insets.right) + " " + std::to_string(insets.bottom) + "\n";
    insets_ = insets;
    // The events were fed before the frame's clock was known; they take its time.
    size_t from = 0;
    while (from < pending_.size()) {
        const size_t end = pending_.find('\n', from);
        text += time;
        text += ' ';
        text.append(pending_, from, end + 1 - from);
        from = end + 1;
    }
    pending_.clear();
    ++frames_;
    frameTime_ = time;
    sink_(text);
}

void InputRecorder::dateRead(const LocalDate& date) {
    if (date == date_)
        return;
    date_ = date;
    // Read while a frame runs: after that frame's events, which a replay feeds before the frame, so
    // the replayed read finds the date already set. Before the first frame it goes with the first.
    if (frames_ == 0)
        add("date " + date.text());
    else
        sink_(frameTime_ + " date " + date.text() + "\n");
}

void InputRecorder::add(const std::string& event) {
    pending_ += event;
    pending_ += '\n';
}

void InputRecorder::keyChanged(Key key, bool down) {
    add(std::string("key ") + (down ? "down " : "up ") + std::string(keyName(key)));
}

void InputRecorder::padButtonChanged(int button, bool down) {
    add(std::string("pad ") + (down ? "down " : "up ") + std::to_string(button));
}

void InputRecorder::axisSet(std::string_view axis, float value) {
    add("axis " + std::string(axis) + " " + number(value));
}

void InputRecorder::submitSet(bool down) {
    add(std::string("submit ") + (down ? "down" : "up"));
}

void InputRecorder::touchSet(const Touch& touch) {
    add(std::string("touch ") + phaseName(touch.phase) + " " + std::to_string(touch.fingerId) + " " +
        number(touch.position.x) + " " + number(touch.position.y));
}

void InputRecorder::pointerMoved(Vec2 position) {
    add("pointer move " + number(position.x) + " " + number(position.y));
}

void InputRecorder::pointerButtonChanged(bool down) {
    add(std::string("pointer ") + (down ? "down" : "up"));
}

void InputRecorder::pressed(std::string_view name) {
    add("press " + std::string(name));
}

void InputRecorder::called(std::string_view name) {
    add("call " + std::string(name));
}

}  // namespace engine
