// Scripted input: the whole script is read before anything runs (a malformed line names its line and
// its problem), then events are fed at the start of the frame whose simulated clock has reached
// their time, through the same loop the command line runs.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Ui.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;

// --- parsing -----------------------------------------------------------------------------------------

struct BadLine {
    const char* text;
    // Counted from 1 over the whole text, blank and comment lines included; it has to match the
    // number in the message's "input.txt:4: " prefix.
    int line;
    const char* problem;  // a part of the message
};

// GoogleTest picks this overload by argument-dependent lookup when it prints a parameter; without
// it a failing row would show as raw bytes.
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << "line " << b.line << " " << b.problem;
}

class ScriptParseError : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseError, NamesTheLineAndTheProblem) {
    const BadLine bad = GetParam();
    std::string error;
    const auto script = InputScript::parse(bad.text, "input.txt", error);
    EXPECT_FALSE(script.has_value());
    // rfind with position 0 can match only at the very start, so this is a starts-with test: a
    // message that has the prefix further on yields npos and fails.
    EXPECT_EQ(error.rfind("input.txt:" + std::to_string(bad.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(bad.problem), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParseError,
    ::testing::Values(
        BadLine{"1 key down Foo", 1, "unknown key 'Foo'"},
        // Blank lines and comments still count as lines.
        BadLine{"# warm up\n\n0.5 key down Left\n0.7 key down foo\n", 4, "unknown key 'foo'"},
        BadLine{"0.5 key sideways Left", 1, "expected 'down' or 'up', got 'sideways'"},
        BadLine{"0.5 key down", 1, "'key' needs"},
        BadLine{"0.5 key down Left Right", 1, "unexpected 'Right'"},
        BadLine{"soon key down Left", 1, "the time 'soon' is not a number"},
        BadLine{"-1 key down Left", 1, "before the start"}, BadLine{"nan key down Left", 1, "not a number"},
        BadLine{"2.5", 1, "an event is missing"}, BadLine{"1 jump", 1, "unknown event 'jump'"},
        BadLine{"1 pad down 16", 1, "pad button '16'"}, BadLine{"1 pad up A", 1, "pad button 'A'"},
        BadLine{"1 axis Diagonal 1", 1, "unknown axis 'Diagonal'"},
        BadLine{"1 axis Horizontal 1.5", 1, "axis value '1.5'"},
        BadLine{"1 axis Vertical", 1, "'axis' needs"}, BadLine{"1 submit pressed", 1, "got 'pressed'"},
        BadLine{"1 touch flying 0 10 10", 1, "unknown touch phase 'flying'"},
        BadLine{"1 touch began -2 10 10", 1, "finger id '-2'"},
        BadLine{"1 touch began 0 10", 1, "'touch' needs"}, BadLine{"1 touch moved 0 ten 10", 1, "x 'ten'"},
        BadLine{"1 click 10 top", 1, "y 'top'"}, BadLine{"1 click 10", 1, "'click' needs"},
        BadLine{"1 press", 1, "'press' needs a name"},
        BadLine{"1 insets 0 90 0", 1, "'insets' needs four sizes"},
        BadLine{"1 insets 0 -4 0 0", 1, "inset '-4' is not a number of pixels"},
        BadLine{"1 date 2027-02-29", 1, "date '2027-02-29' is not a day"},
        BadLine{"1 date 2027-01-04 2027-01-05", 1, "unexpected '2027-01-05'"},
        BadLine{"1 call shareScore now", 1, "unexpected 'now'"},
        // Windows line ends are not part of the words.
        BadLine{"0 key down Left\r\n1 key down Up\r\n2 pad down x\r\n", 3, "pad button 'x'"}),
    testsupport::NameFromPrint());

TEST(ScriptParse, ReadsEveryEventKindInTimeOrder) {
    const char* text =
        "# every kind of event\n"
        "2    key up Left      # a trailing comment\n"
        "0.5  key down Left\n"
        "1    pad down 6\n"
        "1    axis Horizontal -0.25\n"
        "1    submit down\n"
        "\t1.25 touch began 3 100.5 200\n"
        "1.5  click 960 540\n"
        "1.5  press ButtonPlay\n"
        "1.5  call shareScore\n";
    std::string error;
    const auto script = InputScript::parse(text, "demo.txt", error);
    ASSERT_TRUE(script.has_value()) << error;
    const auto& events = script->events();
    ASSERT_EQ(events.size(), 9u);
    // Sorted by time; events of the same time keep the order they were written in.
    std::vector<int> lines;
    for (const auto& e : events)
        lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 2}));

    // std::get by type throws when the variant holds another kind, so each of these lookups also
    // checks which kind of event stands at that index.
    const auto& axis = std::get<InputScript::AxisEvent>(events[2].action);
    EXPECT_EQ(axis.axis, "Horizontal");
    EXPECT_FLOAT_EQ(axis.value, -0.25f);
    const auto& touch = std::get<InputScript::TouchEvent>(events[4].action).touch;
    EXPECT_EQ(touch.fingerId, 3);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.position.x, 100.5f);
    EXPECT_EQ(std::get<InputScript::PressEvent>(events[6].action).name, "ButtonPlay");
    const auto& up = std::get<InputScript::KeyEvent>(events[8].action);
    EXPECT_EQ(up.key, Key::Left);
    EXPECT_FALSE(up.down);
}

TEST(ScriptParse, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/dir/input.txt", error).has_value());
    EXPECT_NE(error.find("/nonexistent/dir/input.txt"), std::string::npos) << error;
}

// --- applying --------------------------------------------------------------------------------------

// Writes what the runtime's input shows each frame as "<frame> <what>".
class InputRecorder : public Behaviour {
public:
    // Borrowed from the fixture and used without a null check: the scene builder has to set it
    // before the first Update.
    std::vector<std::string>* out = nullptr;
    // The order of the checks below is the order of the lines within one frame, and the expected
    // lists depend on it: "30 down Left" comes before "30 axis -1.00" because keys are looked at
    // first and the axis last.
    void Update() override {
        const Input& in = input();
        const std::string f = std::to_string(time().frameCount()) + " ";
        for (Key k : in.keysDownThisFrame())
            out->push_back(f + "down " + std::string(keyName(k)));
        // Only Left is watched for release, so letting go of Return leaves no "up" line of its
        // own.
        if (in.getKeyUp(Key::Left))
            out->push_back(f + "up Left");
        if (in.getPadButtonDown(6))
            out->push_back(f + "pad 6");
        if (in.getButtonDown("Submit"))
            out->push_back(f + "submit down");
        if (in.getButtonUp("Submit"))
            out->push_back(f + "submit up");
        if (in.pointerPressed())
            out->push_back(f + "pointer pressed");
        if (in.pointerReleased())
            out->push_back(f + "pointer released");
        // Moved and resting fingers are skipped; otherwise a held finger would add a line every
        // frame.
        for (const Touch& t : in.touches())
            if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended)
                out->push_back(f + "touch " + std::to_string(t.fingerId) +
                               (t.phase == TouchPhase::Began ? " began " : " ended ") +
                               std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)));
        // Written only on a change, against the value of the frame before. to_string gives six
        // decimals and the cut keeps five characters: 0.5 becomes "0.500" and -1 becomes "-1.00".
        const float h = in.getAxisRaw("Horizontal");
        if (h != lastAxis_)
            out->push_back(f + "axis " + std::to_string(h).substr(0, 5));
        lastAxis_ = h;
    }

private:
    // Starting from 0 means an axis at rest writes nothing in the first frame.
    float lastAxis_ = 0;
};

class Clicked : public Behaviour, public ClickHandler {
public:
    std::vector<std::string>* out = nullptr;
    void OnClick() override {
        out->push_back(std::to_string(time().frameCount()) + " OnClick " + gameObject().name());
    }
};

class ScriptApply : public ::testing::Test {
protected:
    Runtime runtime;
    std::vector<std::string> seen;

    // Has to come before run(), which uses the backend made here. The device kind decides whether
    // a scripted click also shows up as a touch.
    void load(DeviceKind device = DeviceKind::Phone) {
        HeadlessOptions o;
        o.device = device;
        backend = std::make_unique<HeadlessBackend>(o);
        backend->attach(runtime);
        runtime.addScene("Probe", [this](Scene& scene) {
            scene.createObject("Recorder").addComponent<InputRecorder>().out = &seen;
            GameObject& canvas = scene.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& button = scene.createObject("ButtonPlay", &canvas);
            button.addComponent<UiButton>();
            button.addComponent<Clicked>().out = &seen;
        });
        runtime.loadSceneNow(0);
    }

    // The app's loop, frame for frame.
    void run(InputScript& script, int frames) {
        // The order matters: beginFrame moves the clock and gives dt, apply feeds what is due by
        // that clock, and only then does frame() run the Updates that see it. Applying after
        // frame() would show every event one frame late. The script keeps its place between calls,
        // so a test can run some frames, check, and run on.
        for (int i = 0; i < frames; ++i) {
            double dt = 0;
            // A failure here returns from run() only; the calling test still goes on to its own
            // checks.
            ASSERT_TRUE(backend->beginFrame(runtime, dt));
            script.apply(runtime, backend->realTime());
            runtime.frame(dt);
            backend->endFrame(runtime);
        }
    }

    InputScript parse(const char* text) {
        std::string error;
        auto script = InputScript::parse(text, "t", error);
        EXPECT_TRUE(script.has_value()) << error;
        // After a parse failure the test gets an empty script, so it carries on with the failure
        // recorded and no empty optional is dereferenced.
        return script ? std::move(*script) : InputScript();
    }

    // Declared last and so destroyed first, while the runtime it was attached to still exists.
    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(ScriptApply, EventsLandInTheFrameWhoseClockReachesTheirTime) {
    load();
    // At 60 fps, frame k ends its clock at k / 60: 0.5 s is frame 30, 1 s frame 60, time 0 frame 1.
    InputScript script = parse(
        "0 key down Return\n"
        "0.1 key up Return\n"
        "0.5 key down Left\n"
        "0.51 key up Left\n"
        "1 pad down 6\n"
        "1.5 submit down\n"
        "1.6 submit up\n");
    run(script, 120);
    // 0.51 s falls between frame 30 (0.5 s) and frame 31 (0.517 s), so it lands in 31. Return also
    // works the Submit button, which gives "1 submit down" and "6 submit up", and Left drives
    // Horizontal to -1.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 down Return", "1 submit down", "6 submit up", "30 down Left",
                                              "30 axis -1.00", "31 up Left", "31 axis 0.000", "60 pad 6",
                                              "90 submit down", "96 submit up"}));
    EXPECT_TRUE(script.done());
}

TEST_F(ScriptApply, AxisHoldsUntilChangedAndWinsOverKeys) {
    load();
    // The scripted 0 in the last line lets go of the axis and does not pin it: a pinned 0 would
    // show as "18 axis 0.000", not as the -1 of the key still held.
    InputScript script = parse(
        "0.1 axis Horizontal 0.5\n"
        "0.2 key down Left\n"
        "0.3 axis Horizontal 0\n");
    run(script, 30);
    // 0.5 from frame 6 on, through the key press; back to 0 the key's -1 shows.
    EXPECT_EQ(seen, (std::vector<std::string>{"6 axis 0.500", "12 down Left", "18 axis -1.00"}));
}

TEST_F(ScriptApply, ClickPressesThenReleasesAndQueuesTheNextOne) {
    load();
    // Two clicks at the same moment are two whole clicks, not one press fed twice.
    InputScript script = parse("0.05 click 100 80\n0.05 click 300 80\n");
    run(script, 8);
    // 0.05 s is frame 3. Each click takes two frames, a press and a release, so the second one
    // waits until frame 5. Clicks count y down from the top and touches count it up from the
    // bottom: 80 becomes 1000 on a screen 1080 high.
    EXPECT_EQ(seen, (std::vector<std::string>{"3 pointer pressed", "3 touch 0 began 100,1000",
                                              "4 pointer released", "4 touch 0 ended 100,1000",
                                              "5 pointer pressed", "5 touch 0 began 300,1000",
                                              "6 pointer released", "6 touch 0 ended 300,1000"}));
    EXPECT_TRUE(script.done());
}

TEST_F(ScriptApply, ClickIsNoTouchOnATelevision) {
    load(DeviceKind::Television);
    InputScript script = parse("0 click 100 80\n");
    run(script, 3);
    // The same press and release pair as on a phone, but without touch lines, since the recorder
    // would have written them.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 pointer pressed", "2 pointer released"}));
}

TEST_F(ScriptApply, TouchesKeepTheirFingerUntilTheyEnd) {
    load();
    InputScript script = parse(
        "0 touch began 2 100 500\n"
        "0.05 touch ended 2 110 500\n");
    run(script, 5);
    // The end carries its own position, 110 and not the 100 it began at. The finger is still
    // listed in the frame it ends and is gone by the fifth.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 touch 2 began 100,500", "3 touch 2 ended 110,500"}));
    EXPECT_EQ(runtime.input().touchCount(), 0);
}

// Fingers that never lift, each with an id of its own: followed up to a device's count, the rest
// ignored, so frames stay as cheap as the first and the fingers held still answer.
TEST_F(ScriptApply, LiveTouchesAreBoundedAsOnADevice) {
    load();
    std::string text;
    for (int id = 1; id <= 500; ++id)
        text += "0 touch began " + std::to_string(id) + " 10 10\n";
    text += "0.05 touch moved 3 40 40\n0.05 touch ended 4 40 40\n0.1 touch began 900 50 50\n";
    InputScript script = parse(text.c_str());
    // Looks the finger up in the current list; it is asked again after each run because the list
    // changes from frame to frame.
    const auto finger = [&](int id) -> const Touch* {
        for (const Touch& t : runtime.input().touches())
            if (t.fingerId == id)
                return &t;
        return nullptr;
    };
    // Stops at frame 2, before the events at 0.05 s (frame 3), so the count is checked with
    // nothing but the 500 begun touches.
    run(script, 2);
    EXPECT_EQ(runtime.input().touchCount(), int(Input::kMaxTouches));
    // Places go to the first to come, counting from id 1, so the eleventh finger already finds
    // none free.
    EXPECT_EQ(finger(11), nullptr);
    // Covers frames 3 to 10: finger 3 moves and finger 4 ends in frame 3, then finger 900 begins
    // in frame 6 and takes the free place, which brings the count back to the limit.
    run(script, 8);
    ASSERT_NE(finger(3), nullptr);
    EXPECT_EQ(finger(3)->position, Vec2(40, 40));
    EXPECT_EQ(finger(4), nullptr);
    EXPECT_NE(finger(900), nullptr) << "the ended finger's place went to a new one";
    EXPECT_EQ(runtime.input().touchCount(), int(Input::kMaxTouches));
}

TEST_F(ScriptApply, PressTapsAButtonAndCallInvokesABoundAction) {
    load();
    int shares = 0;
    runtime.actions().bind("shareScore", this, [&] { ++shares; });
    // Has to be in place before the script runs, to catch the message about the unbound name in
    // frame 18.
    ScopedLogCapture log;
    InputScript script = parse("0.1 press ButtonPlay\n0.2 call shareScore\n0.3 call nothingHere\n");
    run(script, 30);
    // The only line is the click itself: a press by name reaches the button's handler without
    // pointer or touch input, which the recorder would have written down too.
    EXPECT_EQ(seen, (std::vector<std::string>{"6 OnClick ButtonPlay"}));
    EXPECT_EQ(shares, 1);
    EXPECT_TRUE(log.contains("nothing is bound to 'nothingHere'"));
}

}  // namespace
