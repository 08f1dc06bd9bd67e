// The pause, menu and mute buttons: which click raises which event, and none of it on a television.

#include <string>
#include <vector>

#include "game/common/GameState.h"
#include "tests/game/hud_fixture.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace hudtest;
using game::GuiPauseButton;

// Drives the pause, menu and mute buttons with simulated pointer input and checks which events
// come out. The fixture sets the device and screen size, loads a scene holding one button element,
// then hooks a recorder onto each of the three click events in the shared GUI state. A test clicks
// and compares the recorded names, or inspects what the last pass drew. The start helper has to
// run first, since it fills in the element pointer and turns the display on.
class PauseButtons : public GameFixture {
protected:
    // Names in the order the events fired. Comparing the whole vector also catches an event raised
    // twice or by the wrong button.
    std::vector<std::string> raised;
    GuiPauseButton* buttons = nullptr;
    engine::GuiSkinRef skin = std::make_shared<engine::GuiSkin>(engine::GuiSkin{"hudSkin", {}, {}, {}});

    void start(engine::DeviceKind device = engine::DeviceKind::Phone, int width = 1920, int height = 1080) {
        runtime.platform().setDevice(device);
        runtime.platform().setScreenSize(width, height);
        load([&](engine::Scene& s) {
            buttons = &addElement<GuiPauseButton>(s);
            buttons->Pause = texture("pause");
            buttons->Menu = texture("menu");
            buttons->Mute = texture("mute");
            buttons->mySkin = skin;
        });
        state().guiPauseButton.OnClickedPause.add(this, [this] { raised.push_back("pause"); });
        state().guiPauseButton.OnClickedMenu.add(this, [this] { raised.push_back("menu"); });
        state().guiPauseButton.OnClickedMute.add(this, [this] { raised.push_back("mute"); });
        state().guiPauseButton.IsShowing = true;
        steps(1);
    }
};

struct ClickCase {
    engine::Vec2 at;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClickCase. The first case prints as "at 1850 80 raises pause", one that expects no event as "at
// 960 540 nothing".
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << "at " << c.at.x << " " << c.at.y << (c.expected.empty() ? " nothing" : " raises");
    for (const std::string& e : c.expected)
        *os << " " << e;
}

class PauseButtonClicks : public PauseButtons, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PauseButtonClicks, EachButtonRaisesOnlyItsOwnEvent) {
    start();
    click(GetParam().at);
    EXPECT_EQ(raised, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PauseButtonClicks,
                         ::testing::Values(ClickCase{{1850, 80}, {"pause"}}, ClickCase{{1720, 80}, {"menu"}},
                                           ClickCase{{1590, 80}, {"mute"}},
                                           ClickCase{{1789, 80},
                                                     {}},  // the 2-unit gap between pause and menu
                                           ClickCase{{960, 540}, {}}),
                         testsupport::NameFromPrint());

TEST_F(PauseButtons, WhileTheSoundIsOffTheMuteButtonShowsMuteOffWhenItHasOne) {
    start();
    const engine::TextureRef off = texture("mute off");
    // MuteOff has not been assigned yet, so silence alone must leave the picture as it is; once it
    // is assigned, the swap shows at the next step.
    runtime.audio().setListenerVolume(0);
    steps(1);
    EXPECT_EQ(drawsOf(buttons->Mute).size(), 1u) << "without MuteOff the button keeps its picture";
    buttons->MuteOff = off;
    steps(1);
    EXPECT_TRUE(drawsOf(buttons->Mute).empty());
    ASSERT_EQ(drawsOf(off).size(), 1u);
    EXPECT_EQ(drawsOf(off)[0]->screenRect(), GuiPauseButton::kMuteRect);
    click({1590, 80});
    EXPECT_EQ(raised, std::vector<std::string>{"mute"}) << "the muted picture is the same button";
    runtime.audio().setListenerVolume(100);
    steps(1);
    EXPECT_EQ(drawsOf(buttons->Mute).size(), 1u);
    EXPECT_TRUE(drawsOf(off).empty());
}

TEST_F(PauseButtons, PressReleasedOutsideTheButtonRaisesNothing) {
    start();
    // The pointer goes down on pause, is dragged off while held and comes up at 1000, 600: a press
    // that began on the button is not enough.
    pointerFrame({1850, 80}, true);
    pointerFrame({1000, 600}, true);
    pointerFrame({1000, 600}, false);
    EXPECT_TRUE(raised.empty());
}

TEST_F(PauseButtons, OnA4kScreenThePauseButtonCoversItsScaledPixels) {
    start(engine::DeviceKind::Phone, 3840, 2160);
    const auto draws = drawsOf(buttons->Pause);
    ASSERT_EQ(draws.size(), 1u);
    // The scale is 3840 / 1920 = 2, so the layout's rectangle is 1790, 20, 128, 128. Its far edges
    // lie at 3580 + 256 = 3836 and 40 + 256 = 296, and the click at 3835, 295 tests the last pixel
    // inside them.
    EXPECT_EQ(draws[0]->screenRect(), (engine::Rect{3580, 40, 256, 256}));
    click({3835, 295});
    EXPECT_EQ(raised, std::vector<std::string>{"pause"});
}

TEST_F(PauseButtons, OnATelevisionNothingIsDrawnAndNoClickIsHeard) {
    start(engine::DeviceKind::Television);
    EXPECT_TRUE(buttons->isAndroidTV);
    EXPECT_TRUE(runtime.gui().drawList().empty());
    click({1850, 80});
    EXPECT_TRUE(raised.empty());
}

TEST_F(PauseButtons, HiddenButtonsDrawNothingButTheSkinIsStillSet) {
    start();
    state().guiPauseButton.IsShowing = false;
    // The GUI state is reset before each element's pass, so read the skin inside the same pass.
    std::string seen;
    // A local class cannot use the test's local variables, so the name goes out through a pointer.
    // OnGUI writes through it unchecked, so it has to be set before the next step.
    struct SkinnedButtons : GuiPauseButton {
        std::string* seen = nullptr;
        void OnGUI() override {
            GuiPauseButton::OnGUI();
            *seen = gui().skin()->name;
        }
    };
    auto& spy = runtime.activeScene()->createObject("spy").addComponent<SkinnedButtons>();
    spy.mySkin = skin;
    spy.seen = &seen;
    steps(2);
    EXPECT_EQ(seen, "hudSkin");
    EXPECT_TRUE(runtime.gui().drawList().empty());
    click({1850, 80});
    EXPECT_TRUE(raised.empty());
}

}  // namespace
