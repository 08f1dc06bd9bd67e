// Widgets and GUI buttons under the headless backend fed by a script, as a scripted run plays them:
// a `click` is a pointer press that is also a touch, and must still be one tap.

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

class Taps : public Behaviour, public ClickHandler {
public:
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

// A reference-layout screen with one button, scaled to the screen.
class CloseScreen : public Behaviour {
public:
    int clicks = 0;
    void OnGUI() override {
        gui().setMatrix(glm::scale(Mat4(1.0f), Vec3(float(platform().screenWidth()) / 1920.0f,
                                                    float(platform().screenHeight()) / 1080.0f, 1.0f)));
        if (gui().Button(Rect{1320, 880, 550, 150}, std::string("")))
            ++clicks;
    }
};

TEST(UiScripted, ClicksAndPressesReachWidgetsAndGuiButtonsOnce) {
    Runtime runtime;
    Taps* play = nullptr;
    CloseScreen* screen = nullptr;
    runtime.addScene("Menu", [&](Scene& scene) {
        GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& button = scene.createObject("Play", &canvas);
        button.setLocalPosition({-480, 270, 0});  // a quarter in from the top-left
        button.addComponent<UiButton>().size = {300, 100};
        play = &button.addComponent<Taps>();
        screen = &scene.createObject("Rules").addComponent<CloseScreen>();
    });
    HeadlessBackend backend(HeadlessOptions{.fps = 60, .width = 2400, .height = 1080});
    backend.attach(runtime);
    runtime.loadSceneNow(0);

    std::string error;
    // Play is centred on pixel (600, 270); the GUI button covers pixels 1650..2337 x 880..1030.
    auto script = InputScript::parse(
        "0.10 click 600 270\n"
        "0.30 click 2000 950\n"
        "0.50 press Play\n"
        "0.70 click 600 600   # on nothing\n",
        "taps.txt", error);
    ASSERT_TRUE(script) << error;

    double dt = 0;
    for (int i = 0; i < 60 && backend.beginFrame(runtime, dt); ++i) {
        script->apply(runtime, backend.realTime());
        runtime.frame(dt);
        backend.endFrame(runtime);
    }
    EXPECT_TRUE(script->done());
    EXPECT_EQ(play->clicks, 2);
    EXPECT_EQ(screen->clicks, 1);
    backend.finish(runtime);
}

}  // namespace
