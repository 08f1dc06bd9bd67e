// The retained widgets driven through whole frames: a canvas with panels and buttons, taps fed as a
// backend feeds them (pointer from the top-left, touches from the bottom-left), scripted presses.

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

// Counts the OnClick messages its object receives.
class ClickCounter : public Behaviour, public ClickHandler {
public:
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

// A behaviour that does not handle the message: it must be left alone.
class Bystander : public Behaviour {};

// What the fixture's scene holds, found again after the load.
struct Widgets {
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;  // at (100, 50), scale 2
    GameObject* play = nullptr;   // on the panel at (30, -20), 40 x 20: centred on reference (160, 10)
    GameObject* quit = nullptr;   // on the canvas at (-600, -300), 200 x 80
    GameObject* label = nullptr;  // child of `play`, with a text
};

class UiFrames : public ::testing::Test {
protected:
    void load() {
        runtime.addScene("Menu", [this](Scene& scene) {
            GameObject& canvas = scene.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& panel = scene.createObject("Panel", &canvas);
            panel.setLocalPosition({100, 50, 0});
            panel.setLocalScale({2, 2, 1});
            panel.addComponent<UiImage>().size = {400, 300};
            GameObject& play = scene.createObject("Play", &panel);
            play.setLocalPosition({30, -20, 0});
            play.addComponent<UiButton>().size = {40, 20};
            play.addComponent<ClickCounter>();
            play.addComponent<Bystander>();
            play.addComponent<ClickCounter>();
            GameObject& label = scene.createObject("Label", &play);
            UiText& text = label.addComponent<UiText>();
            text.text = "Play";
            text.fontSize = 20;
            label.addComponent<ClickCounter>();  // a child's handler is not the button's
            GameObject& quit = scene.createObject("Quit", &canvas);
            quit.setLocalPosition({-600, -300, 0});
            quit.addComponent<UiButton>().size = {200, 80};
            quit.addComponent<ClickCounter>();
            w = {&canvas, &panel, &play, &quit, &label};
        });
        runtime.loadSceneNow(0);
        idle();
    }

    void idle() {
        runtime.input().beginFrame();
        runtime.frame(1.0 / 60.0);
    }
    void pointer(Vec2 at, bool held) {
        runtime.input().beginFrame();
        runtime.input().setPointer(at);
        runtime.input().setPointerButton(held);
        runtime.frame(1.0 / 60.0);
    }
    // Pixels with the origin at the bottom-left, as touches come.
    void touch(Vec2 at, TouchPhase phase, int finger = 3) {
        runtime.input().beginFrame();
        runtime.input().setTouch(Touch{finger, at, phase});
        runtime.frame(1.0 / 60.0);
    }
    void click(Vec2 at) {
        pointer(at, true);
        pointer(at, false);
    }

    // Taps seen by the object: what its first handler counted.
    static int clicksOn(const GameObject& o) { return o.getComponent<ClickCounter>()->clicks; }
    static std::vector<int> countersOn(const GameObject& o) {
        std::vector<int> out;
        for (const ClickCounter* c : o.getComponents<ClickCounter>())
            out.push_back(c->clicks);
        return out;
    }

    Runtime runtime;
    Widgets w;
    // On a 1920 x 1080 screen: Play covers pixels 1080..1160 x 510..550, Quit 260..460 x 800..880.
    const Vec2 playPixel{1120, 530};
    const Vec2 quitPixel{360, 840};
};

TEST_F(UiFrames, ATapDeliversOnClickToEveryHandlerOfTheButtonsObject) {
    load();
    click(playPixel);
    EXPECT_EQ(countersOn(*w.play), (std::vector<int>{1, 1}));
    EXPECT_EQ(clicksOn(*w.label), 0);
    EXPECT_EQ(clicksOn(*w.quit), 0);

    // A touch at the same place, given from the bottom-left.
    touch({playPixel.x, 1080 - playPixel.y}, TouchPhase::Began);
    touch({playPixel.x, 1080 - playPixel.y}, TouchPhase::Ended);
    EXPECT_EQ(countersOn(*w.play), (std::vector<int>{2, 2}));
    // The same touch read from the top-left would land on Quit's row instead.
    touch({quitPixel.x, 1080 - quitPixel.y}, TouchPhase::Began);
    touch({quitPixel.x, 1080 - quitPixel.y}, TouchPhase::Ended);
    EXPECT_EQ(clicksOn(*w.quit), 1);
    EXPECT_EQ(countersOn(*w.play), (std::vector<int>{2, 2}));
}

struct GestureCase {
    const char* name;
    bool useTouch;
    Vec2 pressAt, releaseAt;  // top-left pixels
    int playClicks, quitClicks;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << c.name;
}

class UiGestures : public UiFrames, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(UiGestures, PressAndReleaseMustBeOnTheSameButton) {
    load();
    const GestureCase& c = GetParam();
    if (c.useTouch) {
        touch({c.pressAt.x, 1080 - c.pressAt.y}, TouchPhase::Began);
        touch({c.releaseAt.x, 1080 - c.releaseAt.y}, TouchPhase::Moved);
        touch({c.releaseAt.x, 1080 - c.releaseAt.y}, TouchPhase::Ended);
    } else {
        pointer(c.pressAt, true);
        pointer(c.releaseAt, true);
        pointer(c.releaseAt, false);
    }
    idle();
    EXPECT_EQ(clicksOn(*w.play), c.playClicks);
    EXPECT_EQ(clicksOn(*w.quit), c.quitClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiGestures,
    ::testing::Values(GestureCase{"PointerOnOne", false, {1120, 530}, {1150, 545}, 1, 0},
                      GestureCase{"PointerOffThenOn", false, {1000, 530}, {1120, 530}, 0, 0},
                      GestureCase{"PointerOnThenOff", false, {1120, 530}, {1000, 530}, 0, 0},
                      GestureCase{"PointerFromOneToAnother", false, {1120, 530}, {360, 840}, 0, 0},
                      GestureCase{"TouchOnOne", true, {360, 840}, {300, 810}, 0, 1},
                      GestureCase{"TouchOffThenOn", true, {600, 840}, {360, 840}, 0, 0},
                      GestureCase{"TouchFromOneToAnother", true, {360, 840}, {1120, 530}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A mouse that the platform also reports as a touch is one tap, not two.
TEST_F(UiFrames, PointerAndTouchOnTheSameButtonInOneFrameClickOnce) {
    load();
    runtime.input().beginFrame();
    runtime.input().setPointer(playPixel);
    runtime.input().setPointerButton(true);
    runtime.input().setTouch(Touch{0, {playPixel.x, 1080 - playPixel.y}, TouchPhase::Began});
    runtime.frame(1.0 / 60.0);
    runtime.input().beginFrame();
    runtime.input().setPointerButton(false);
    runtime.input().setTouch(Touch{0, {playPixel.x, 1080 - playPixel.y}, TouchPhase::Ended});
    runtime.frame(1.0 / 60.0);
    EXPECT_EQ(countersOn(*w.play), (std::vector<int>{1, 1}));
}

TEST_F(UiFrames, InactivePanelsAreNeitherHitNorDrawn) {
    load();
    w.panel->setActive(false);
    click(playPixel);
    EXPECT_EQ(clicksOn(*w.play), 0);
    for (const UiDrawItem& item : runtime.ui().drawItems()) {
        EXPECT_NE(item.object, w.play);
        EXPECT_NE(item.object, w.label);
    }
    w.panel->setActive(true);
    click(playPixel);
    EXPECT_EQ(clicksOn(*w.play), 1);
}

TEST_F(UiFrames, NotInteractableButtonsTakeNoTap) {
    load();
    w.quit->getComponent<UiButton>()->interactable = false;
    click(quitPixel);
    runtime.ui().press("Quit");
    idle();
    EXPECT_EQ(clicksOn(*w.quit), 0);
}

// The later sibling is drawn over the earlier one and takes the tap.
TEST_F(UiFrames, OverlappingButtonsTheTopOneTakesTheTap) {
    load();
    Prefab cover{"Cover", [](GameObject& o) {
                     o.addComponent<UiButton>().size = {300, 300};
                     o.addComponent<ClickCounter>();
                 }};
    GameObject& over = runtime.addChild(*w.canvas, cover);
    over.setLocalPosition({160, 10, 0});
    click(playPixel);
    EXPECT_EQ(clicksOn(over), 1);
    EXPECT_EQ(clicksOn(*w.play), 0);
}

TEST_F(UiFrames, PressByNameTapsTheFirstActiveButtonOfThatName) {
    ScopedLogCapture log;
    load();
    runtime.ui().press("Play");
    EXPECT_EQ(clicksOn(*w.play), 0);  // queued until the widget phase
    idle();
    EXPECT_EQ(countersOn(*w.play), (std::vector<int>{1, 1}));

    // The first "Play" in creation order is now on an inactive panel: the active one answers.
    Prefab another{"Play", [](GameObject& o) {
                       o.addComponent<UiButton>();
                       o.addComponent<ClickCounter>();
                   }};
    GameObject& second = runtime.addChild(*w.canvas, another);
    w.panel->setActive(false);
    runtime.ui().press("Play");
    runtime.ui().press("Label");  // an object of that name, but no button on it
    runtime.ui().press("Nothing");
    idle();
    EXPECT_EQ(clicksOn(second), 1);
    EXPECT_EQ(countersOn(*w.play), (std::vector<int>{1, 1}));
    EXPECT_TRUE(log.contains("no active button named 'Label'"));
    EXPECT_TRUE(log.contains("no active button named 'Nothing'"));
}

// --- placement --------------------------------------------------------------------------------------------

struct ScreenCase {
    const char* name;
    int width, height;
    Rect play, quit;
    int labelFontPixels;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class UiPlacement : public UiFrames, public ::testing::WithParamInterface<ScreenCase> {};

// Play sits at reference (100 + 2*30, 50 + 2*(-20)) = (160, 10) from the centre, 80 x 40 after the
// panel's scale; the canvas is scaled by one factor to fit the screen, and centred.
TEST_P(UiPlacement, WidgetsAddUpTheirPanelsAndFitTheScreen) {
    const ScreenCase& c = GetParam();
    runtime.platform().setScreenSize(c.width, c.height);
    load();
    EXPECT_EQ(runtime.ui().screenRect(*w.play, {40, 20}), c.play);

    const auto items = runtime.ui().drawItems();
    auto itemOf = [&](const GameObject* o) {
        for (const UiDrawItem& i : items)
            if (i.object == o)
                return i;
        ADD_FAILURE() << "no item for " << o->name();
        return UiDrawItem{};
    };
    EXPECT_EQ(itemOf(w.play).rect, c.play);
    EXPECT_EQ(itemOf(w.quit).rect, c.quit);
    EXPECT_EQ(itemOf(w.label).fontSize, c.labelFontPixels);

    // Taps land by the same placement: the centre of Play in pixels.
    click({c.play.x + c.play.width / 2, c.play.y + c.play.height / 2});
    EXPECT_EQ(clicksOn(*w.play), 1);
    click({c.play.x - 1, c.play.y + c.play.height / 2});
    EXPECT_EQ(clicksOn(*w.play), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiPlacement,
    ::testing::Values(ScreenCase{"Reference", 1920, 1080, {1080, 510, 80, 40}, {260, 800, 200, 80}, 40},
                      // One factor for both axes, the canvas centred: wide screens keep their height,
                      // a phone held upright its width.
                      ScreenCase{
                          "WideKeepsTheHeight", 2400, 1080, {1320, 510, 80, 40}, {500, 800, 200, 80}, 40},
                      ScreenCase{"UprightPhoneKeepsTheWidth",
                                 1080,
                                 2340,
                                 {607.5f, 1153.125f, 45, 22.5f},
                                 {146.25f, 1316.25f, 112.5f, 45},
                                 23},
                      ScreenCase{"Double", 3840, 2160, {2160, 1020, 160, 80}, {520, 1600, 400, 160}, 80}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFrames, DrawItemsFollowTheHierarchyAndCanvasOrder) {
    runtime.addScene("Layers", [](Scene& scene) {
        GameObject& top = scene.createObject("TopCanvas");
        top.addComponent<Canvas>().sortOrder = 1;
        scene.createObject("Over", &top).addComponent<UiImage>();
        GameObject& base = scene.createObject("BaseCanvas");
        base.addComponent<Canvas>();
        GameObject& panel = scene.createObject("Panel", &base);
        panel.addComponent<UiImage>();
        GameObject& a = scene.createObject("A", &panel);
        a.addComponent<UiButton>().setHover(true);
        scene.createObject("A-label", &a).addComponent<UiText>();
        scene.createObject("B", &panel).addComponent<UiButton>();
        scene.createObject("Loose").addComponent<UiImage>();  // under no canvas: not drawn
    });
    runtime.loadSceneNow(0);
    idle();
    std::vector<std::string> names;
    const auto items = runtime.ui().drawItems();
    for (const UiDrawItem& i : items)
        names.push_back(i.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "A", "A-label", "B", "Over"}));
    const UiButton defaults;
    EXPECT_TRUE(items[1].highlighted);
    EXPECT_EQ(items[1].color, defaults.highlightColor);
    EXPECT_FALSE(items[3].highlighted);
    EXPECT_EQ(items[3].color, defaults.normalColor);
}

// The toolkit keeps its own list of canvases: what it draws must still follow the objects' creation
// order among equal sort orders, however late a canvas was added, and forget a canvas destroyed.
TEST_F(UiFrames, CanvasesAddedLateOrDestroyedKeepTheDrawingOrder) {
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    runtime.addScene("Late", [&](Scene& scene) {
        first = &scene.createObject("First");
        scene.createObject("In first", first).addComponent<UiImage>();
        second = &scene.createObject("Second");
        second->addComponent<Canvas>();
        scene.createObject("In second", second).addComponent<UiImage>();
        GameObject& nested = scene.createObject("Nested", second);
        nested.addComponent<Canvas>().sortOrder = -5;  // inside a canvas: a panel, not a layer
        scene.createObject("In nested", &nested).addComponent<UiImage>();
    });
    runtime.loadSceneNow(0);
    first->addComponent<Canvas>();  // added after Second's, on the older object
    first->addComponent<Canvas>();  // a second canvas on one object draws it once
    idle();
    auto names = [this] {
        std::vector<std::string> out;
        for (const UiDrawItem& i : runtime.ui().drawItems())
            out.push_back(i.object->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"In first", "In second", "In nested"}));

    runtime.destroy(*first);
    idle();
    EXPECT_EQ(names(), (std::vector<std::string>{"In second", "In nested"}));
}

TEST_F(UiFrames, PointerOverFollowsThePointerOnceItHasMoved) {
    load();
    auto* play = w.play->getComponent<UiButton>();
    auto* quit = w.quit->getComponent<UiButton>();
    EXPECT_FALSE(play->pointerOver());
    pointer(playPixel, false);
    EXPECT_TRUE(play->pointerOver());
    EXPECT_FALSE(quit->pointerOver());
    pointer(quitPixel, false);
    EXPECT_FALSE(play->pointerOver());
    EXPECT_TRUE(quit->pointerOver());
}

// A finger other than the one followed for taps still lights the button it rests on; when the touches
// are dropped at once (the input forgets what it held), the button goes dark with them.
TEST_F(UiFrames, AButtonLitByARestingFingerGoesDarkWhenTheTouchesAreDropped) {
    load();
    auto* play = w.play->getComponent<UiButton>();
    const Vec2 onPlay{playPixel.x, 1080 - playPixel.y};
    touch({10, 10}, TouchPhase::Began, 1);  // followed for taps, on nothing
    touch(onPlay, TouchPhase::Began, 2);
    ASSERT_TRUE(play->pointerOver());
    touch({10, 10}, TouchPhase::Ended, 1);  // the followed finger lifts; the other rests
    idle();
    ASSERT_TRUE(play->pointerOver());
    runtime.input().clearTouches();
    idle();
    EXPECT_FALSE(play->pointerOver());
}

TEST_F(UiFrames, KeysPadAndAxesSetARestingPointerAsideUntilItMoves) {
    struct Case {
        const char* what;
        std::function<void(Input&)> use;
    };
    const Case cases[] = {
        {"key", [](Input& in) { in.setKey(Key::Right, true); }},
        {"pad button", [](Input& in) { in.setPadButton(0, true); }},
        {"axis push", [](Input& in) { in.setAxis("Vertical", -1); }},
    };
    load();
    auto* play = w.play->getComponent<UiButton>();
    Vec2 at = playPixel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at.x += 1;  // a move, so the pointer counts again
        pointer(at, false);
        ASSERT_TRUE(play->pointerOver());
        runtime.input().beginFrame();
        c.use(runtime.input());
        runtime.frame(1.0 / 60.0);
        EXPECT_FALSE(play->pointerOver());
        // Held on, and then let go: still aside, as the pointer has not moved.
        idle();
        runtime.input().reset();
        idle();
        EXPECT_FALSE(play->pointerOver());
    }
    pointer(at, true);  // a press counts as the pointer in use, even where it rests
    EXPECT_TRUE(play->pointerOver());
}

TEST_F(UiFrames, ClickOfTheButtonComponentIsATap) {
    ScopedLogCapture log;
    load();
    w.quit->getComponent<UiButton>()->click();
    EXPECT_EQ(clicksOn(*w.quit), 1);
    sendMessage(*w.quit, "OnHover");
    EXPECT_EQ(clicksOn(*w.quit), 1);
    EXPECT_TRUE(log.contains("OnHover"));
}

}  // namespace
