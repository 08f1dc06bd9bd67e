/*
 * Each accepted beginFrame() moves the clock on by one frame, and realTime() works the time out
 * from the frame count, or from the recorded timings in a replay. attach() lends the runtime this
 * object's audio device and renderer, and detach(), reached from finish(), the destructor or
 * another attach(), takes them back.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"

namespace engine {

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(options) {
    // Both beginFrame() and realTime() divide by it.
    options_.fps = std::max(1, options_.fps);
    renderer_.keepWidgets = options_.keepWidgets;
}

HeadlessBackend::~HeadlessBackend() {
    detach();
}

void HeadlessBackend::attach(Runtime& runtime) {
    detach();
    attached_ = &runtime;
    Platform& platform = runtime.platform();
    platform.setScreenSize(options_.width, options_.height);
    platform.setDevice(options_.device);
    platform.setUrlOpener(std::make_unique<LoggingUrlOpener>());
    platform.setVibrator(std::make_unique<LoggingVibrator>());
    runtime.audio().setDevice(&audio_);
    runtime.audio().keepHistory(true);
    runtime.setRenderer(&renderer_);
    runtime.gui().setKeepCommands(options_.keepGuiCommands);
}

void HeadlessBackend::detach() {
    // Makes a second call harmless, such as the destructor's after finish().
    if (!attached_)
        return;
    // The runtime keeps plain pointers to our device and renderer; take them back before we go.
    attached_->audio().setDevice(nullptr);
    attached_->setRenderer(nullptr);
    // Whatever attaches next may draw the commands.
    attached_->gui().setKeepCommands(true);
    attached_ = nullptr;
}

bool HeadlessBackend::beginFrame(Runtime& runtime, double& realDeltaSeconds) {
    if (options_.replaying) {
        // frames_ is both the count and the index of the next recorded frame; a refusal leaves it
        // where it is.
        if (size_t(frames_) >= options_.recordedFrames.size()) {
            replayOver_ = true;
            return false;
        }
        realDeltaSeconds = options_.recordedFrames[size_t(frames_)].duration;
        ++frames_;
        runtime.input().beginFrame();
        return true;
    }
    ++frames_;
    realDeltaSeconds = 1.0 / options_.fps;
    runtime.input().beginFrame();
    return true;
}

void HeadlessBackend::endFrame(Runtime&) {}

void HeadlessBackend::finish(Runtime&) {
    detach();
}

// Counted in whole frames rather than summed, so the clock never drifts from frames / fps.
double HeadlessBackend::realTime() const {
    if (options_.replaying) {
        if (replayOver_)
            return options_.endTime;
        // beginFrame() has already counted the running frame, hence the minus one: with frames_ at
        // 3 the clock reads the start of entry 2.
        return frames_ > 0 ? options_.recordedFrames[size_t(frames_ - 1)].time : 0;
    }
    // 90 frames at 60 fps read 1.5 seconds.
    return double(frames_) / options_.fps;
}

void HeadlessBackend::RecordingRenderer::render(Runtime& runtime) {
    ++rendered;
    if (keepWidgets)
        widgets = runtime.ui().drawItems();
}

}  // namespace engine
