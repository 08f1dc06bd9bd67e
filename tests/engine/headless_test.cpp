// The headless backend: what it installs in the runtime, its simulated clock, what it keeps of the
// frames it "renders", and that a run with the same script and seed repeats exactly.

#include <gtest/gtest.h>

#include <ostream>

#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;

// Plays whole frames in the order the backend expects: beginFrame supplies the frame's duration in
// dt, the script feeds its input, the runtime runs the frame, and endFrame closes it. The script
// goes before runtime.frame so that behaviours see an input change in the same frame. Without a
// script the runtime gets no input from here.
void runFrames(Runtime& runtime, HeadlessBackend& backend, int frames, InputScript* script = nullptr) {
    for (int i = 0; i < frames; ++i) {
        double dt = 0;
        // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
        // calling test carries on with the failure recorded.
        ASSERT_TRUE(backend.beginFrame(runtime, dt));
        if (script)
            script->apply(runtime, backend.realTime());
        runtime.frame(dt);
        backend.endFrame(runtime);
    }
}

TEST(HeadlessBackend, InstallsScreenDeviceAudioAndAUrlOpenerThatOnlyLogs) {
    Runtime runtime;
    HeadlessOptions options;
    options.width = 800;
    options.height = 480;
    options.device = DeviceKind::Television;
    HeadlessBackend backend(options);
    backend.attach(runtime);
    EXPECT_TRUE(backend.headless());
    EXPECT_EQ(runtime.platform().screenWidth(), 800);
    EXPECT_EQ(runtime.platform().screenHeight(), 480);
    EXPECT_TRUE(runtime.platform().isTelevision());

    // The capture lasts until the end of the test, so the URL must turn up in the log through this
    // call.
    ScopedLogCapture log;
    runtime.platform().openURL("https://example.org/feed?x=1");
    EXPECT_TRUE(log.contains("https://example.org/feed?x=1"));

    AudioClip clip{"ping", 22050, std::vector<int16_t>(10), nullptr};
    runtime.audio().play(clip);
    EXPECT_EQ(backend.audioDevice().played(), (std::vector<std::string>{"ping"}));
    // Once finished, the runtime no longer reaches the backend's device.
    backend.finish(runtime);
    runtime.audio().play(clip);
    // The device still has one clip while the history has two: the runtime records the second play
    // even though no backend device receives it.
    EXPECT_EQ(backend.audioDevice().played().size(), 1u);
    EXPECT_EQ(runtime.audio().history().size(), 2u);
}

TEST(HeadlessBackend, DefaultsToAPhoneOfTheReferenceSize) {
    Runtime runtime;
    HeadlessBackend backend;
    backend.attach(runtime);
    EXPECT_EQ(runtime.platform().screenWidth(), 1920);
    EXPECT_EQ(runtime.platform().screenHeight(), 1080);
    EXPECT_EQ(runtime.platform().device(), DeviceKind::Phone);
}

struct ClockCase {
    int fps;
    int frames;
    // Seconds after all the frames, frames / fps: 600 / 60 = 10.0.
    double realTime;
    long fixedSteps;  // 0.02 s steps in that much time
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.fps << " fps " << c.frames << " frames";
}

class HeadlessClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HeadlessClock, AdvancesOneFrameDurationPerFrame) {
    const ClockCase c = GetParam();
    Runtime runtime;
    runtime.addScene("Empty", [](Scene& scene) { scene.createObject("Nothing"); });
    HeadlessOptions options;
    options.fps = c.fps;
    HeadlessBackend backend(options);
    backend.attach(runtime);
    runtime.loadSceneNow(0);
    runFrames(runtime, backend, c.frames);
    // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so the backend's clock may not
    // gather rounding error over 600 frames. The runtime's own time gets a looser 1e-9.
    EXPECT_DOUBLE_EQ(backend.realTime(), c.realTime);
    EXPECT_NEAR(runtime.time().unscaledTime(), c.realTime, 1e-9);
    EXPECT_EQ(runtime.time().frameCount(), c.frames);
    EXPECT_EQ(backend.framesRendered(), c.frames);
    // One step either way is accepted, since rounding can put a step that falls on the final
    // boundary on either side: 499 to 501 pass for 500.
    EXPECT_NEAR(double(runtime.time().fixedStepCount()), double(c.fixedSteps), 1.0);
}

// Fixed steps are time / 0.02, so 10.0 s gives 500 and 3.0 s gives 150. The 2 fps case is bound by
// the cap instead: 4 frames x 10 steps = 40, not the 100 that 2.0 s would hold.
INSTANTIATE_TEST_SUITE_P(Rates, HeadlessClock,
                         ::testing::Values(ClockCase{60, 600, 10.0, 500}, ClockCase{30, 90, 3.0, 150},
                                           ClockCase{50, 1, 0.02, 1},
                                           // A slow rate: the runtime clamps each frame and caps its
                                           // steps at 10; the simulated clock itself never drifts.
                                           ClockCase{2, 4, 2.0, 40}),
                         testsupport::NameFromPrint());

TEST(HeadlessBackend, KeepsTheWidgetsOfTheLastRenderedFrame) {
    Runtime runtime;
    runtime.addScene("Widgets", [](Scene& scene) {
        GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& label = scene.createObject("Title", &canvas);
        label.addComponent<UiText>().text = "Tumbleberry";
    });
    HeadlessBackend backend;
    backend.attach(runtime);
    runtime.loadSceneNow(0);
    runFrames(runtime, backend, 2);
    // Two frames were rendered and one widget is held, so the list is replaced each frame rather
    // than added to. The bare canvas has no entry of its own.
    ASSERT_EQ(backend.lastWidgets().size(), 1u);
    EXPECT_EQ(backend.lastWidgets()[0].text, "Tumbleberry");
}

// A session that only plays lists no GUI commands; whatever is attached after it draws them again.
TEST(HeadlessBackend, GuiCommandsAreLeftOutOnlyWhileAttachedWithoutThem) {
    Runtime runtime;
    HeadlessOptions options;
    options.keepGuiCommands = false;
    HeadlessBackend backend(options);
    backend.attach(runtime);
    EXPECT_FALSE(runtime.gui().keepsCommands());
    backend.finish(runtime);
    EXPECT_TRUE(runtime.gui().keepsCommands());
}

// Moves by the scripted axis and a random jitter each fixed step, and writes down where it is.
class Wanderer : public Behaviour {
public:
    // Not owned. It must be set before the first fixed step and outlive the object, because
    // OnDestroy writes to it too.
    std::ostringstream* trace = nullptr;
    void FixedUpdate() override {
        Runtime& rt = gameObject().runtime();
        // With the axis at 1 and a random value of 0.7, a step moves x by 0.1 + 0.002 = 0.102.
        x += input().getAxisRaw("Horizontal") * 0.1f + (rt.randomValue() - 0.5f) * 0.01f;
        // A second draw from the generator in every step, so the trace depends on the order of the
        // draws as well as on their values.
        if (rt.randomRange(0, 100) == 7)
            *trace << "jump@" << time().fixedStepCount() << ' ';
        // Written on every step while the key is held, so the trace also shows at which steps the
        // press began and ended.
        if (input().getKey(Key::Space))
            *trace << "space@" << time().fixedStepCount() << ' ';
    }
    void OnDestroy() override { *trace << "x=" << x; }
    float x = 0;
};

// Plays one complete session in a fresh runtime and returns its trace. The inner block destroys
// the runtime before the trace is read, so what OnDestroy writes during teardown is included; the
// stream sits outside the block because the behaviour keeps a pointer to it.
std::string wander(unsigned seed) {
    std::ostringstream trace;
    {
        Runtime runtime(RuntimeOptions{10, seed});
        runtime.addScene(
            "Field", [&](Scene& scene) { scene.createObject("W").addComponent<Wanderer>().trace = &trace; });
        HeadlessBackend backend;
        backend.attach(runtime);
        std::string error;
        // Each script line starts with its time in seconds, which runFrames measures against the
        // backend's simulated clock, so the speed of the machine does not shift the input.
        auto script = InputScript::parse(
            "0.5 axis Horizontal 1\n1 axis Horizontal -0.5\n1.2 key down Space\n"
            "1.3 key up Space\n2 axis Horizontal 0\n",
            "wander.txt", error);
        EXPECT_TRUE(script.has_value()) << error;
        runtime.loadSceneNow(0);
        runFrames(runtime, backend, 180, &*script);
    }
    return trace.str();
}

TEST(HeadlessBackend, SameScriptAndSeedGiveTheSameRun) {
    const std::string first = wander(42);
    EXPECT_EQ(first, wander(42));
    // A different seed must change the trace; otherwise the equality above would also hold for a
    // trace that ignored the random numbers.
    EXPECT_NE(first, wander(43));
}

}  // namespace
