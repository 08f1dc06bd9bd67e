#pragma once

// Writes down what is fed to an Input, frame by frame, as script lines (InputScript's format), so
// that feeding the lines back with each frame's measured duration plays the same session again.
//
//   recorder.attach(runtime.input());
//   each frame, once the backend, scripts and the built-in player have fed the input:
//   recorder.frame(realTime, realDelta, screenWidth, screenHeight);   // before Runtime::frame
//   platform.setDateWatch(...recorder.dateRead...);                    // the dates the game reads
//
// Every number is written in the shortest form that reads back as the same value, so a replay's
// clock and positions are the recorded ones to the last bit.

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace engine {

class InputRecorder final : public InputObserver {
public:
    // Receives the text, a whole line or several at a time.
    using Sink = std::function<void(std::string_view)>;

    explicit InputRecorder(Sink sink) : sink_(std::move(sink)) {}
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Watches `input` until detach() or the recorder goes.
    void attach(Input& input);
    void detach();

    // The screen as the record's header gives it, before the first frame.
    void startScreen(int width, int height);
    // Writes the frame line, the screen and the system's insets if they changed since the last frame
    // (or the start, which has none), then what was fed since the last call.
    void frame(double realTime, double duration, int screenWidth, int screenHeight,
               const Insets& insets = {});
    long frames() const { return frames_; }
    // The device's date as the record's header gives it, before the first frame.
    void startDate(const LocalDate& date) { date_ = date; }
    // A date the game read (the platform's date watch): written in the frame that read it when it
    // is not the last one written, so that a replay reads the same day at the same moment. The
    // game reads it seldom (the daily level), never every frame.
    void dateRead(const LocalDate& date);

    // Shortest text that reads back as the same number.
    static std::string number(double value);
    static std::string number(float value);

    void keyChanged(Key key, bool down) override;
    void padButtonChanged(int button, bool down) override;
    void axisSet(std::string_view axis, float value) override;
    void submitSet(bool down) override;
    void touchSet(const Touch& touch) override;
    void pointerMoved(Vec2 position) override;
    void pointerButtonChanged(bool down) override;
    void pressed(std::string_view name) override;
    void called(std::string_view name) override;

private:
    void add(const std::string& event);

    Sink sink_;
    Input* input_ = nullptr;  // not owned
    std::string pending_;     // events of the coming frame, one "EVENT\n" each
    long frames_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    Insets insets_;
    LocalDate date_;
    std::string frameTime_;  // the clock of the frame under way, as its line wrote it
};

}  // namespace engine
