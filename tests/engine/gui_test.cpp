// The immediate-mode GUI driven through whole frames of the runtime: behaviours draw from OnGUI, the
// pointer is fed as a backend feeds it, and the recorded draw list is read back.

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace {

using namespace engine;

// A screen whose OnGUI is whatever the test says.
class Screen : public Behaviour {
public:
    std::function<void(Gui&)> draw;
    void OnGUI() override {
        if (draw)
            draw(gui());
    }
};

// The scaling every reference-layout screen does first: 1920 x 1080 stretched to the screen.
void autoResize(Gui& gui, const Platform& platform) {
    gui.setMatrix(glm::scale(Mat4(1.0f), Vec3(float(platform.screenWidth()) / 1920.0f,
                                              float(platform.screenHeight()) / 1080.0f, 1.0f)));
}

class GuiFrames : public ::testing::Test {
protected:
    // Loads a scene with one screen per draw function, in this order.
    void load(std::vector<std::function<void(Gui&)>> draws) {
        runtime.addScene("Screens", [draws](Scene& scene) {
            for (const auto& d : draws)
                scene.createObject("screen").addComponent<Screen>().draw = d;
        });
        runtime.loadSceneNow(0);
    }
    // One frame with the pointer at `at`, held or not (edges follow from the change).
    void frame(Vec2 at, bool held) {
        runtime.input().beginFrame();
        runtime.input().setPointer(at);
        runtime.input().setPointerButton(held);
        runtime.frame(1.0 / 60.0);
    }
    Gui& gui() { return runtime.gui(); }

    Runtime runtime;
};

// --- buttons ----------------------------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    std::vector<Vec2> heldAt;  // pointer positions of the frames the button is held, press first
    Vec2 releaseAt;
    bool clicks;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case is played with the mouse and with a finger (touches come from the bottom-left), with the
// commands kept and without them.
class GuiButtonClicks : public GuiFrames,
                        public ::testing::WithParamInterface<std::tuple<ClickCase, bool, bool>> {
protected:
    const ClickCase& param() const { return std::get<0>(GetParam()); }
    void input(Vec2 at, bool held, bool first) {
        if (!std::get<1>(GetParam()))
            return frame(at, held);
        runtime.input().beginFrame();
        const TouchPhase phase = !held ? TouchPhase::Ended : first ? TouchPhase::Began : TouchPhase::Moved;
        runtime.input().setTouch(Touch{7, {at.x, 2160 - at.y}, phase});
        runtime.frame(1.0 / 60.0);
    }
};

// The pause button of the HUD on a 3840 x 2160 screen covers pixels 3580..3836 x 40..296.
TEST_P(GuiButtonClicks, ClickNeedsPressAndReleaseInsideUnderTheMatrix) {
    runtime.platform().setScreenSize(3840, 2160);
    gui().setKeepCommands(std::get<2>(GetParam()));
    int clicks = 0;
    int clickFrame = -1;
    int frameNo = 0;
    load({[&](Gui& g) {
        autoResize(g, runtime.platform());
        if (g.Button(Rect{1790, 20, 128, 128}, std::string("pause"))) {
            ++clicks;
            clickFrame = frameNo;
        }
    }});
    frame({0, 0}, false);
    for (size_t i = 0; i < param().heldAt.size(); ++i) {
        ++frameNo;
        input(param().heldAt[i], true, i == 0);
    }
    ++frameNo;
    const int releaseFrame = frameNo;
    input(param().releaseAt, false, false);
    ++frameNo;
    frame(param().releaseAt, false);  // a click is reported in one pass only

    EXPECT_EQ(clicks, param().clicks ? 1 : 0);
    if (param().clicks) {
        EXPECT_EQ(clickFrame, releaseFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuiButtonClicks,
    ::testing::Combine(
        ::testing::Values(
            ClickCase{"InsideInside", {{3700, 150}}, {3700, 150}, true},
            ClickCase{"TopLeftCornerToBottomRightEdge", {{3580, 40}}, {3835.5f, 295.5f}, true},
            ClickCase{"HeldOverSeveralFramesDraggedOutAndBack",
                      {{3700, 150}, {3000, 900}, {3600, 100}},
                      {3650, 200},
                      true},
            ClickCase{"PressOutsideReleaseInside", {{3570, 150}}, {3700, 150}, false},
            ClickCase{"PressInsideDragOutReleaseOutside", {{3700, 150}, {3700, 400}}, {3700, 400}, false},
            ClickCase{"JustPastTheRightEdge", {{3837, 150}}, {3837, 150}, false},
            // Unscaled layout coordinates would hit if the matrix were ignored.
            ClickCase{"LayoutCoordinatesAreNotPixels", {{1800, 30}}, {1800, 30}, false}),
        ::testing::Bool(), ::testing::Bool()),
    [](const auto& info) {
        const char* how = std::get<1>(info.param) ? "ByTouch" : "ByPointer";
        const char* kept = std::get<2>(info.param) ? "" : "NotKept";
        return std::string(std::get<0>(info.param).name) + how + kept;
    });

TEST_F(GuiFrames, ButtonCommandCarriesItsScreenRectangleAndHover) {
    runtime.platform().setScreenSize(3840, 2160);
    load({[&](Gui& g) {
        autoResize(g, runtime.platform());
        g.Button(Rect{1790, 20, 128, 128}, std::string("pause"));
    }});
    frame({3700, 100}, false);
    const auto found = gui().findText("pause");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->screenRect(), (Rect{3580, 40, 256, 256}));
    EXPECT_TRUE(found[0]->hover);
    EXPECT_EQ(found[0]->kind, DrawKind::Button);
}

struct OverlapCase {
    const char* name;
    int firstDepth, secondDepth;
    int expectedWinner;  // 0: the first call, 1: the second
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case is played with the commands kept and without them (a headless session): which button a
// press belongs to must not depend on a list that is not made.
class GuiOverlappingButtons : public GuiFrames,
                              public ::testing::WithParamInterface<std::tuple<OverlapCase, bool>> {};

// One click answers one button: the one drawn on top where the press began.
TEST_P(GuiOverlappingButtons, OnlyTheTopButtonAnswers) {
    // Named, not a structured binding: the lambdas below capture it, which clang 14 does not allow.
    const OverlapCase& overlap = std::get<0>(GetParam());
    const bool keep = std::get<1>(GetParam());
    gui().setKeepCommands(keep);
    int hits[2] = {0, 0};
    load({[&](Gui& g) {
              g.setDepth(overlap.firstDepth);
              if (g.Button(Rect{100, 100, 200, 100}, std::string("first")))
                  ++hits[0];
          },
          [&](Gui& g) {
              g.setDepth(overlap.secondDepth);
              if (g.Button(Rect{150, 120, 200, 100}, std::string("second")))
                  ++hits[1];
          }});
    frame({0, 0}, false);
    frame({200, 150}, true);
    EXPECT_EQ(gui().drawList().size(), keep ? 2u : 0u);
    frame({200, 150}, false);
    EXPECT_EQ(hits[overlap.expectedWinner], 1);
    EXPECT_EQ(hits[1 - overlap.expectedWinner], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuiOverlappingButtons,
    ::testing::Combine(::testing::Values(OverlapCase{"SameDepthLaterCallOnTop", 0, 0, 1},
                                         OverlapCase{"LowerDepthOnTopThoughCalledFirst", -2, 0, 0},
                                         OverlapCase{"HigherDepthBelowThoughCalledLast", 0, 3, 0}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Kept" : "NotKept");
    });

class GuiTaps : public GuiFrames, public ::testing::WithParamInterface<bool> {};

TEST_P(GuiTaps, PressAndReleaseInOneFrameClicksOnce) {
    gui().setKeepCommands(GetParam());
    int clicks = 0;
    load({[&](Gui& g) {
        if (g.Button(Rect{0, 0, 100, 100}, std::string("a")))
            ++clicks;
        if (g.Button(Rect{0, 0, 100, 100}, std::string("b")))
            ++clicks;
    }});
    frame({0, 0}, false);
    runtime.input().beginFrame();
    runtime.input().setPointer({50, 50});
    runtime.input().setPointerButton(true);
    runtime.input().setPointerButton(false);
    runtime.frame(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, GuiTaps, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Kept" : "NotKept"); });

// --- the draw list ----------------------------------------------------------------------------------------

TEST_F(GuiFrames, DrawListIsSortedByDepthThenCallOrder) {
    load({[](Gui& g) {
              g.Label(Rect{0, 0, 10, 10}, "hud-a");  // depth 0
              g.setDepth(-2);
              g.Label(Rect{0, 0, 10, 10}, "screen-a");
              g.setDepth(5);
              g.Label(Rect{0, 0, 10, 10}, "back");
              g.setDepth(0);
              g.Label(Rect{0, 0, 10, 10}, "hud-b");
          },
          [](Gui& g) {
              g.Label(Rect{0, 0, 10, 10}, "hud-c");  // the previous screen's depth does not leak here
              g.setDepth(-2);
              g.Label(Rect{0, 0, 10, 10}, "screen-b");
          }});
    frame({0, 0}, false);
    std::vector<std::string> order;
    for (const auto& c : gui().drawList())
        order.push_back(c.text);
    EXPECT_EQ(order, (std::vector<std::string>{"back", "hud-a", "hud-b", "hud-c", "screen-a", "screen-b"}));
}

TEST_F(GuiFrames, EachScreenStartsFromTheDefaultState) {
    auto skin = std::make_shared<GuiSkin>();
    skin->label.name = "pause-label";
    skin->button.name = "pause-button";
    load({[&](Gui& g) {
              g.setMatrix(glm::scale(Mat4(1.0f), Vec3(2, 2, 1)));
              g.setColor(Color{0.5f, 0.5f, 0.5f, 0.5f});
              g.setDepth(-2);
              g.setSkin(skin);
              g.Label(Rect{0, 0, 10, 10}, "skinned");
              g.Button(Rect{0, 0, 10, 10}, std::string("skinned-button"));
          },
          [](Gui& g) {
              g.Label(Rect{0, 0, 10, 10}, "plain");
          }});
    frame({0, 0}, false);

    const GuiDrawCommand& skinned = *gui().findText("skinned").at(0);
    EXPECT_EQ(skinned.style.name, "pause-label");
    EXPECT_EQ(gui().findText("skinned-button").at(0)->style.name, "pause-button");
    EXPECT_EQ(skinned.tint, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(skinned.screenRect(), (Rect{0, 0, 20, 20}));

    const GuiDrawCommand& plain = *gui().findText("plain").at(0);
    EXPECT_EQ(plain.style.name, Gui::defaultSkin()->label.name);
    EXPECT_EQ(plain.tint, Color::white());
    EXPECT_EQ(plain.depth, 0);
    EXPECT_EQ(plain.screenRect(), (Rect{0, 0, 10, 10}));
}

// The state is put back only once something was set, so each setting alone must count as set: a
// screen that sets just one of them is followed by one that finds the default.
TEST_F(GuiFrames, EachSettingAloneIsPutBackBeforeTheNextScreen) {
    auto skin = std::make_shared<GuiSkin>();
    skin->label.name = "other-label";
    const std::vector<std::pair<const char*, std::function<void(Gui&)>>> settings = {
        {"matrix", [](Gui& g) { g.setMatrix(glm::scale(Mat4(1.0f), Vec3(2, 2, 1))); }},
        {"tint",
         [](Gui& g) {
             g.setColor(Color{0.5f, 0.5f, 0.5f, 0.5f});
         }},
        {"depth", [](Gui& g) { g.setDepth(-2); }},
        {"focus", [](Gui& g) { g.setFocus(true); }},
        {"skin", [&](Gui& g) { g.setSkin(skin); }},
        {"area",
         [](Gui& g) {
             g.BeginArea(Rect{100, 100, 50, 50});
         }},
    };
    std::vector<std::function<void(Gui&)>> screens;
    for (const auto& [name, set] : settings) {
        screens.push_back(set);
        screens.push_back([name = std::string(name)](Gui& g) { g.Button(Rect{0, 0, 10, 10}, name); });
    }
    load(screens);
    frame({0, 0}, false);
    for (const auto& [name, set] : settings) {
        const GuiDrawCommand& after = *gui().findText(name).at(0);
        EXPECT_EQ(after.screenRect(), (Rect{0, 0, 10, 10})) << name;
        EXPECT_EQ(after.tint, Color::white()) << name;
        EXPECT_EQ(after.depth, 0) << name;
        EXPECT_FALSE(after.focused) << name;
        EXPECT_EQ(after.style.name, Gui::defaultSkin()->button.name) << name;
    }
}

// The layered label of the HUD tints its front style between draws: each draw keeps the colour it had.
TEST_F(GuiFrames, CommandsKeepTheStyleAsItWasAtTheDraw) {
    GuiStyle front;
    front.fontSize = 48;
    load({[&](Gui& g) {
        front.normal.textColor = Color{0, 1, 0, 1};
        g.Label(Rect{0, 0, 128, 128}, "green", front);
        front.normal.textColor = Color::white();
        g.Label(Rect{0, 0, 128, 128}, "white", front);
    }});
    frame({0, 0}, false);
    front.fontSize = 10;  // after the pass: the recorded draws are not touched either
    EXPECT_EQ(gui().findText("green").at(0)->style.normal.textColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(gui().findText("white").at(0)->style.normal.textColor, Color::white());
    EXPECT_EQ(gui().findText("green").at(0)->style.fontSize, 48);
}

// --- layout areas -----------------------------------------------------------------------------------------

TEST_F(GuiFrames, AreasOffsetWhatFollowsAndLayoutButtonsStackDown) {
    load({[](Gui& g) {
        g.BeginArea(Rect{0, 450, 1920, 500});
        g.LayoutButton("one");
        g.LayoutButton("two", 100, 10);
        g.Label(Rect{10, 20, 50, 50}, "in-area");
        g.BeginArea(Rect{100, 200, 300, 200});
        g.LayoutButton("nested");
        g.EndArea();
        g.LayoutButton("three");
        g.EndArea();
        g.Label(Rect{10, 20, 50, 50}, "after");
    }});
    frame({0, 0}, false);
    auto rectOf = [&](const char* text) { return gui().findText(text).at(0)->rect; };
    EXPECT_EQ(rectOf("one"), (Rect{0, 450, 1920, 60}));
    EXPECT_EQ(rectOf("two"), (Rect{0, 518, 1920, 100}));
    EXPECT_EQ(rectOf("in-area"), (Rect{10, 470, 50, 50}));
    EXPECT_EQ(rectOf("nested"), (Rect{100, 650, 300, 60}));
    EXPECT_EQ(rectOf("three"), (Rect{0, 628, 1920, 60}));
    EXPECT_EQ(rectOf("after"), (Rect{10, 20, 50, 50}));
}

// The congratulations screen: a full-width layout button in an area, scaled to a 4K screen.
TEST_F(GuiFrames, LayoutButtonInAnAreaClicksUnderTheMatrix) {
    runtime.platform().setScreenSize(3840, 2160);
    int clicks = 0;
    load({[&](Gui& g) {
        autoResize(g, runtime.platform());
        g.setDepth(-2);
        g.BeginArea(Rect{0, 450, 1920, 500});
        if (g.LayoutButton(""))
            ++clicks;
        g.EndArea();
    }});
    const Vec2 inside{200, 950};   // layout (100, 475)
    const Vec2 outside{200, 890};  // layout (100, 445): above the area
    frame({0, 0}, false);
    frame(outside, true);
    frame(outside, false);
    EXPECT_EQ(clicks, 0);
    frame(inside, true);
    frame(inside, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gui().drawList().at(0).screenRect(), (Rect{0, 900, 3840, 120}));
}

TEST_F(GuiFrames, UnbalancedAreasAreLoggedAndDoNotLeakIntoTheNextScreen) {
    ScopedLogCapture log;
    load({[](Gui& g) {
              g.EndArea();
              g.BeginArea(Rect{500, 500, 100, 100});
          },
          [](Gui& g) {
              g.Label(Rect{1, 2, 3, 4}, "next");
          }});
    frame({0, 0}, false);
    EXPECT_TRUE(log.contains("EndArea without BeginArea"));
    EXPECT_TRUE(log.contains("BeginArea without EndArea"));
    EXPECT_EQ(gui().findText("next").at(0)->rect, (Rect{1, 2, 3, 4}));
}

// --- textures ---------------------------------------------------------------------------------------------

TEST(GuiTexture, IdsAreUniqueAndAShortPixelBufferIsPaddedNotOverrun) {
    ScopedLogCapture log;
    const TextureRef a = makeTexture("a", 1, 1, {1, 2, 3, 4});
    const TextureRef b = makeTexture("b", 2, 2, {1, 2, 3});
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(b->pixels().size(), 16u);
    EXPECT_TRUE(log.contains("texture 'b'"));
    EXPECT_FALSE(log.contains("texture 'a'"));
}

// A window uploads a painted picture and lets its pixels go; whatever asks again gets the same picture,
// painted again, and the picture painted ahead is not painted twice.
TEST(GuiTexture, ReleasedPixelsArePaintedAgainOnlyWhenAskedFor) {
    auto paints = std::make_shared<int>(0);
    const TextureRef lazy = makeLazyTexture("lazy", 2, 1, [paints] {
        ++*paints;
        return makeTexture("painting", 2, 1, {10, 20, 30, 40, 50, 60, 70, 80});
    });
    EXPECT_FALSE(lazy->painted());
    lazy->prepare();
    lazy->prepare();
    EXPECT_EQ(*paints, 1);
    const std::vector<uint8_t> first = lazy->pixels();
    EXPECT_EQ(*paints, 1);

    lazy->releasePixels();
    EXPECT_FALSE(lazy->painted());
    lazy->prepare();  // painting ahead does not bring back what a backend let go
    EXPECT_EQ(*paints, 1);
    EXPECT_EQ(lazy->pixels(), first);
    EXPECT_EQ(*paints, 2);

    // Pixels handed in whole cannot be made again, so they stay.
    const TextureRef held = makeTexture("held", 1, 1, {1, 2, 3, 4});
    held->releasePixels();
    EXPECT_TRUE(held->painted());
    EXPECT_EQ(held->pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

// Painting ahead on one thread while the drawing thread asks: one painting, the same pixels for both.
TEST(GuiTexture, APictureAskedForFromTwoThreadsIsPaintedOnce) {
    std::atomic<int> paints = 0;
    const TextureRef lazy = makeLazyTexture("lazy", 64, 64, [&paints] {
        ++paints;
        return makeTexture("painting", 64, 64, std::vector<uint8_t>(64 * 64 * 4, 7));
    });
    std::thread ahead([&] { lazy->prepare(); });
    EXPECT_EQ(lazy->pixels().at(4095), 7);
    ahead.join();
    EXPECT_EQ(paints.load(), 1);
}

}  // namespace
