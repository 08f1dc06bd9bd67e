#pragma once

// The game without a window: a simulated clock that advances exactly 1/fps a frame, a screen of a
// chosen size, a device profile (phone or television), an audio device that plays nothing but keeps
// what was asked for, and a URL opener that only logs. Nothing here reads the wall clock, so the same
// input and seed give the same run, frame for frame.

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Backend.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"

namespace engine {

struct HeadlessOptions {
    int fps = 60;
    int width = 1920;
    int height = 1080;
    DeviceKind device = DeviceKind::Phone;
    // Keep the widgets of the last rendered frame (tests read them); the GUI keeps its own list.
    bool keepWidgets = true;
    // Keep the GUI's draw commands of each pass (tests read them). Off, the GUI's buttons and labels
    // still answer as they would; only the list of what a window would draw is not made.
    bool keepGuiCommands = true;
    // A replay's clock: when given, frame k starts at recordedFrames[k].time and lasts its duration,
    // whatever the fps, and beginFrame refuses once they are used up, the clock then reading endTime.
    std::vector<InputScript::FrameTiming> recordedFrames{};
    double endTime = 0;
    bool replaying = false;
};

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options = {});
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    void attach(Runtime& runtime) override;
    bool beginFrame(Runtime& runtime, double& realDeltaSeconds) override;
    void endFrame(Runtime& runtime) override;
    void finish(Runtime& runtime) override;
    double realTime() const override;
    bool headless() const override { return true; }

    const HeadlessOptions& options() const { return options_; }
    long frames() const { return frames_; }
    long framesRendered() const { return renderer_.rendered; }
    const RecordingAudioDevice& audioDevice() const { return audio_; }
    // The widgets as the last rendered frame drew them (empty unless keepWidgets).
    const std::vector<UiDrawItem>& lastWidgets() const { return renderer_.widgets; }

private:
    // Draws nothing; counts frames and keeps what a window would have shown of the widgets.
    struct RecordingRenderer final : Renderer {
        void render(Runtime& runtime) override;
        bool keepWidgets = true;
        long rendered = 0;
        std::vector<UiDrawItem> widgets;
    };

    void detach();

    HeadlessOptions options_;
    RecordingAudioDevice audio_;
    RecordingRenderer renderer_;
    Runtime* attached_ = nullptr;  // not owned: the runtime outlives the loop that uses the backend
    long frames_ = 0;
    bool replayOver_ = false;
};

}  // namespace engine
