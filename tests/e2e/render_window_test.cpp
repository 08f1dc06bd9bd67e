// The window backend driven directly, on a small scene of the test's own, in a private X server.

#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/GlDriverPreload.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Renderables.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "tests/e2e/render_support.h"

namespace {

using namespace render_test;

// Gives an opaque 4 by 4 texture in which every pixel has the same colour, so a point taken from
// inside its drawn area can be compared with that colour exactly.
engine::TextureRef solidTexture(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    // The count has to match the size passed to makeTexture: 4 x 4 = 16 pixels of four bytes each,
    // 64 bytes in all.
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {r, g, b, 255});
    return engine::makeTexture("solid", 4, 4, std::move(rgba));
}

// Draws through the GUI with a half-size matrix: a texture and a label.
class ProbeGui : public engine::Behaviour {
public:
    // Made once with the component and drawn again each frame, rather than built anew in every
    // OnGUI call.
    engine::TextureRef orange = solidTexture(255, 140, 0);
    void OnGUI() override {
        // The matrix applies to positions, sizes and text alike. The texture at (40, 40), 200 by
        // 100, lands on (20, 20) to (120, 70); the label's corner (40, 500) lands on (20, 250),
        // and its 48 pixel font comes out 24 pixels tall. The screenshot test samples at these
        // halved places.
        gui().setMatrix(glm::scale(engine::Mat4(1), engine::Vec3(0.5f, 0.5f, 1)));
        gui().DrawTexture({40, 40, 200, 100}, orange);
        engine::GuiStyle style;
        style.fontSize = 48;
        style.normal.textColor = engine::Color::white();
        gui().Label({40, 500, 600, 100}, "Probe label", style);
    }
};

// Creates an object with one coloured primitive. The position is local, so under a parent it is
// also subject to the parent's scale. The object is returned by reference so that a caller can
// chain the one change that hides it, such as setActive(false).
engine::GameObject& addMesh(engine::Scene& scene, const char* name, engine::PrimitiveShape shape,
                            engine::Vec3 at, engine::Color color, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = scene.createObject(name, parent);
    o.setLocalPosition(at);
    auto& mesh = o.addComponent<engine::MeshRenderer>();
    mesh.shape = shape;
    mesh.color = color;
    return o;
}

// Scene builder handed to addScene by several tests. Its positions, colours and names are repeated
// as expected values in those tests, so a change here has to be carried over there.
void buildProbeScene(engine::Scene& scene) {
    engine::GameObject& camera = scene.createObject("Camera");
    camera.setLocalPosition({0, 1.5f, -6});
    camera.setLocalEulerAngles({10, 0, 0});
    auto& cam = camera.addComponent<engine::Camera>();
    // Pixels on which nothing is drawn are recognised by exactly this colour, (10, 10, 10), both
    // in the probe screenshot and in the corners of the full screen one.
    cam.background = engine::Color::rgb(10, 10, 10);
    scene.createObject("Light").addComponent<engine::Light>();

    // +x is to the right on screen: red on the left, blue on the right.
    addMesh(scene, "Red", engine::PrimitiveShape::Box, {-2, 0.5f, 0}, engine::Color::rgb(230, 20, 20));
    addMesh(scene, "Blue", engine::PrimitiveShape::Sphere, {2, 0.5f, 0}, engine::Color::rgb(20, 40, 230));
    // Things in the middle that must not be drawn.
    addMesh(scene, "ZeroScale", engine::PrimitiveShape::Box, {0, 0.5f, 0}, engine::Color::rgb(20, 230, 20))
        .setLocalScale({0, 0, 0});
    addMesh(scene, "Inactive", engine::PrimitiveShape::Cylinder, {0, 0.5f, 0},
            engine::Color::rgb(230, 230, 20))
        .setActive(false);
    // The zero is on one axis of the parent only, while the child keeps its own scale. The child
    // is flattened just through its parent, so looking at its local scale alone would not be
    // enough to leave it out.
    engine::GameObject& hiddenParent = scene.createObject("HiddenParent");
    hiddenParent.setLocalScale({0, 1, 1});
    addMesh(scene, "UnderZeroScale", engine::PrimitiveShape::Cone, {0, 0.5f, 0},
            engine::Color::rgb(20, 230, 230), &hiddenParent);
    // Here the object stays active and only its renderer is switched off, a separate case from the
    // inactive cylinder above.
    addMesh(scene, "Invisible", engine::PrimitiveShape::Ring, {0, 0.5f, 0}, engine::Color::rgb(230, 20, 230))
        .getComponent<engine::MeshRenderer>()
        ->visible = false;

    scene.createObject("Gui").addComponent<ProbeGui>();
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& image = scene.createObject("Image", &canvas);
    // This position is in canvas units, not window pixels. The test therefore asks the runtime's
    // ui() for the resulting screen rectangle instead of working it out by hand.
    image.setLocalPosition({-700, -400, 0});
    auto& ui = image.addComponent<engine::UiImage>();
    ui.size = {200, 100};
    ui.color = engine::Color::rgb(200, 0, 200);
}

class WindowBackendTest : public DisplayTest {
protected:
    // The backend runs in this process, so the display and drivers go into its environment.
    static void SetUpTestSuite() {
        // The base set-up has to come first because it provides display_. Without a display the
        // environment is left as it was.
        DisplayTest::SetUpTestSuite();
        if (!display_)
            return;
        // These must be set before a test opens a backend, since SDL and the GL library read them
        // while starting. The last argument, 1, replaces a value inherited from the shell, so the
        // tests do not end up on the desktop's own display.
        setenv("DISPLAY", display_->name().c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    std::unique_ptr<engine::Backend> open(engine::sdl::WindowOptions options) {
        std::string error;
        auto backend = engine::sdl::createWindowBackend(options, error);
        EXPECT_TRUE(backend) << error;
        return backend;
    }
    // A 640x360 window called `title` and a renderer on its context that draws to all of it. The
    // renderer goes before the window does.
    struct Drawing {
        std::unique_ptr<engine::Backend> backend;
        std::unique_ptr<engine::sdl::GlRenderer> renderer;
    };
    Drawing drawIn(std::string title) {
        Drawing drawing{open({640, 360, false, "", std::move(title)}), nullptr};
        if (!drawing.backend)
            return drawing;
        std::string error;
        drawing.renderer = engine::sdl::GlRenderer::create(error);
        EXPECT_TRUE(drawing.renderer) << error;
        if (drawing.renderer)
            drawing.renderer->setViewport(640, 360);
        return drawing;
    }
    static void frames(engine::Backend& backend, engine::Runtime& runtime, int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 0;
            ASSERT_TRUE(backend.beginFrame(runtime, dt));
            runtime.frame(dt);
            backend.endFrame(runtime);
        }
    }
};

// Compares channels by ratio, so a shaded side of the red box still counts while other colours
// drop out. Plain red (230, 20, 20) passes as 230 > 60. The orange texture (255, 140, 0) fails as
// 255 < 420, and the widget (200, 0, 200) fails on blue.
bool reddish(Rgb c) {
    return c.r > 90 && c.r > 3 * c.g && c.r > 3 * c.b;
}
// The factor is 2 here because the sphere's own colour has more green in it: (20, 40, 230) passes
// as 230 > 80, while the magenta widget fails as 200 < 400.
bool bluish(Rgb c) {
    return c.b > 90 && c.b > 2 * c.r && c.b > 2 * c.g;
}

TEST_F(WindowBackendTest, DrawsTheSceneGuiAndWidgetsIntoTheScreenshot) {
    // Capturing starts before the backend is opened and lasts to the end of the test, so messages
    // from any stage of the run can be checked at the bottom.
    engine::ScopedLogCapture log;
    engine::sdl::WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.screenshotPath = dir_ + "/probe.png";
    auto backend = open(options);
    ASSERT_TRUE(backend);
    {
        // The inner block makes the runtime go away while the backend it was attached to is still
        // alive.
        engine::Runtime runtime;
        runtime.addScene("Probe", buildProbeScene);
        backend->attach(runtime);
        EXPECT_EQ(runtime.platform().screenWidth(), 640);
        EXPECT_EQ(runtime.platform().screenHeight(), 360);
        runtime.loadSceneNow(0);
        frames(*backend, runtime, 5);
        // The PNG is read back only after finish, when the backend has been told that the run is
        // over.
        backend->finish(runtime);
        // The size passed here repeats ui.size from buildProbeScene; if the two differ, the centre
        // sampled below moves.
        const engine::Rect uiRect =
            runtime.ui().screenRect(*runtime.activeScene()->find("Image"), {200, 100});

        Image shot;
        std::string error;
        ASSERT_TRUE(readPng(options.screenshotPath, shot, error)) << error;
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 360);

        // Counts red and blue separately for each half of the picture, which tells a mirrored
        // scene from a right one. "other" covers columns 261 to 379, around the centre at 320,
        // where the hidden objects were placed; a pixel counts there when it is more than 60 away
        // from the background.
        int redLeft = 0, redRight = 0, blueLeft = 0, blueRight = 0, other = 0;
        // Starting at row 90 passes over the GUI texture, whose lower edge is at row 70.
        for (int y = 90; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const Rgb c = shot.at(x, y);
                const bool left = x < shot.width / 2;
                if (reddish(c))
                    ++(left ? redLeft : redRight);
                if (bluish(c))
                    ++(left ? blueLeft : blueRight);
                // Green, yellow, cyan or magenta in the middle would be an object that should be hidden.
                if (x > 260 && x < 380 && c.distance({10, 10, 10}) > 60)
                    ++other;
            }
        }
        // The lower bounds only ask for a shape of reasonable size, so small changes in shading or
        // edges do not matter. The zeros are strict: a single red pixel on the right or blue one
        // on the left fails.
        EXPECT_GT(redLeft, 300);
        EXPECT_EQ(redRight, 0);
        EXPECT_GT(blueRight, 300);
        EXPECT_EQ(blueLeft, 0);
        EXPECT_EQ(other, 0) << "an inactive, invisible or zero-scale object was drawn";

        // The GUI matrix halves everything: the texture fills (20, 20)-(120, 70) and no more.
        EXPECT_EQ(shot.at(70, 45), (Rgb{255, 140, 0}));
        EXPECT_EQ(shot.at(22, 22), (Rgb{255, 140, 0}));
        // Without the matrix the texture would cover (40, 40) to (240, 140), and this point would
        // be orange.
        EXPECT_EQ(shot.at(150, 90), (Rgb{10, 10, 10}));
        EXPECT_GT(drawnShare(shot, 20, 250, 140, 40, {10, 10, 10}), 0.05) << "the label is missing";
        // Text placed at the halved position but still 48 pixels tall would run on into this box,
        // to the right of where the half-size label ends.
        EXPECT_EQ(drawnShare(shot, 170, 245, 200, 35, {10, 10, 10}), 0) << "the label is not at half size";

        // The widget is sampled at its centre, away from its edges, and is expected in its exact
        // colour because no light shades it.
        const Rgb widget = shot.at(int(uiRect.x + uiRect.width / 2), int(uiRect.y + uiRect.height / 2));
        EXPECT_EQ(widget, (Rgb{200, 0, 200}));
    }
    EXPECT_TRUE(log.contains("first frame drawn"));
    EXPECT_TRUE(log.contains("screenshot written"));
}

TEST_F(WindowBackendTest, ASphereHasTheTrianglesItsSizeOnTheScreenNeeds) {
    const Drawing drawing = drawIn("detail");
    ASSERT_TRUE(drawing.renderer);
    const auto& renderer = drawing.renderer;
    // A unit sphere's radius covers 156 / distance pixels at this height and field of view.
    const struct {
        float distance;
        int triangles;
    } rows[] = {{2, 624}, {5, 288}, {20, 120}, {30, 48}, {200, 48}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.distance);
        engine::Runtime runtime;
        runtime.addScene("Sphere", [&](engine::Scene& scene) {
            scene.createObject("Camera").addComponent<engine::Camera>().farPlane = 500;
            addMesh(scene, "Ball", engine::PrimitiveShape::Sphere, {0, 0, row.distance},
                    engine::Color::white());
        });
        runtime.loadSceneNow(0);
        renderer->render(runtime);
        EXPECT_EQ(renderer->stats().meshesDrawn, 1);
        EXPECT_EQ(renderer->stats().trianglesDrawn, row.triangles);
    }
}

// Pictures share one texture that grows as they come: a screen of them is one draw call whatever
// their number, a label among them one more and the pictures after it a third, and each keeps its
// own pixels through every growth.
TEST_F(WindowBackendTest, PicturesShareATextureThatGrowsAndARunOfThemIsOneCall) {
    const Drawing drawing = drawIn("atlas");
    ASSERT_TRUE(drawing.renderer);
    const auto& renderer = drawing.renderer;

    // Narrow and tall: 48 of them fill two rows of the texture, which grows twice on the way. Drawn
    // wider than they are, so filtering at their sides reaches past them.
    constexpr int kCount = 48;
    auto colorOf = [](int i) {
        return Rgb{uint8_t(60 + i * 4), uint8_t(250 - i * 5), uint8_t(i % 2 ? 40 : 200)};
    };
    std::vector<engine::TextureRef> pictures;
    for (int i = 0; i < kCount; ++i) {
        const Rgb c = colorOf(i);
        std::vector<uint8_t> rgba;
        for (int p = 0; p < 20 * 150; ++p)
            rgba.insert(rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(255)});
        pictures.push_back(engine::makeTexture("picture " + std::to_string(i), 20, 150, std::move(rgba)));
    }
    class Grid : public engine::Behaviour {
    public:
        std::vector<engine::TextureRef>* pictures = nullptr;
        void OnGUI() override {
            for (size_t i = 0; i < pictures->size(); ++i) {
                gui().DrawTexture({float(i % 12) * 50 + 10, float(i / 12) * 50 + 10, 40, 40}, (*pictures)[i]);
                if (i == 20) {
                    engine::GuiStyle style;
                    style.fontSize = 24;
                    gui().Label({10, 260, 400, 40}, "Between the pictures", style);
                }
            }
        }
    };
    engine::Runtime runtime;
    runtime.addScene("Atlas", [&](engine::Scene& scene) {
        scene.createObject("Grid").addComponent<Grid>().pictures = &pictures;
    });
    runtime.loadSceneNow(0);
    for (int frame = 0; frame < 2; ++frame) {  // the first places every picture, growing the texture
        runtime.frame(1.0 / 60);
        renderer->render(runtime);
    }
    EXPECT_EQ(renderer->stats().drawCalls, 3);

    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readPixels(rgb, w, h));
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    for (int i = 0; i < kCount; ++i) {
        const int x = (i % 12) * 50 + 10, y = (i / 12) * 50 + 10;
        // Corners too: filtering at a picture's edge must not reach its neighbour in the texture.
        for (const auto& [px, py] : {std::pair{x + 20, y + 20}, {x, y}, {x + 39, y + 39}})
            EXPECT_EQ(at(px, py), colorOf(i)) << "picture " << i << " at " << px << "," << py;
    }
    int lit = 0;
    for (int y = 260; y < 300; ++y)
        for (int x = 10; x < 410; ++x)
            lit += at(x, y).distance({20, 12, 24}) > 100;
    EXPECT_GT(lit, 200) << "the label is missing";
}

// A picture with transparent margins is drawn on the pixels alone that its painted part reaches,
// and those come out as they would with no margin to cut: the same picture with a faint texel in
// each corner, which keeps the whole of it, gives the same pixels away from the corners. Drawn at
// an uneven scale and off the pixel grid, so the filter's fringe around the painted part shows.
TEST_F(WindowBackendTest, APictureIsDrawnAsItsPaintedPartWithTheSameFringe) {
    const Drawing drawing = drawIn("painted");
    ASSERT_TRUE(drawing.renderer);
    const auto& renderer = drawing.renderer;

    constexpr int kWidth = 40, kHeight = 20;
    auto picture = [&](bool faintCorners) {
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4, 0);
        auto set = [&](int x, int y, std::array<uint8_t, 4> c) {
            std::copy(c.begin(), c.end(), rgba.begin() + (long(y) * kWidth + x) * 4);
        };
        for (int y = 5; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                set(x, y, {230, uint8_t(10 + x), 20, uint8_t(120 + y * 12)});
        if (faintCorners)
            for (const auto& [x, y] :
                 {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
                set(x, y, {255, 255, 255, 1});
        return engine::makeTexture(faintCorners ? "whole" : "margins", kWidth, kHeight, std::move(rgba));
    };
    class Pair : public engine::Behaviour {
    public:
        engine::TextureRef cut, whole;
        void OnGUI() override {
            gui().DrawTexture({20.4f, 30.3f, 132, 66}, cut);
            gui().DrawTexture({320.4f, 30.3f, 132, 66}, whole);
        }
    };
    engine::Runtime runtime;
    runtime.addScene("Painted", [&](engine::Scene& scene) {
        Pair& pair = scene.createObject("Pair").addComponent<Pair>();
        pair.cut = picture(false);
        pair.whole = picture(true);
    });
    runtime.loadSceneNow(0);
    runtime.frame(1.0 / 60);
    renderer->render(runtime);

    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readPixels(rgb, w, h));
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    EXPECT_TRUE(reddish(at(20 + 50, 30 + 25))) << "the painted part is missing";
    int differing = 0, checked = 0;
    for (int y = 20; y < 110; ++y) {
        for (int x = 10; x < 165; ++x) {
            const bool nearCorner = (x < 30 || x > 145) && (y < 40 || y > 90);
            if (nearCorner)
                continue;
            ++checked;
            differing += at(x, y) != at(x + 300, y);
        }
    }
    EXPECT_EQ(differing, 0) << "of " << checked << " pixels";
}

// Labels share one texture too, and a score counting up fills it with numbers shown once: when it
// is full it starts over, and a label shown all along is drawn the same before and after.
TEST_F(WindowBackendTest, LabelsShareATextureThatStartsOverWhenFullAndStillDrawTheirText) {
    const Drawing drawing = drawIn("labels");
    ASSERT_TRUE(drawing.renderer);
    const auto& renderer = drawing.renderer;

    class Counting : public engine::Behaviour {
    public:
        int number = 0;
        void OnGUI() override {
            engine::GuiStyle style;
            style.fontSize = 40;
            gui().Label({10, 10, 620, 60}, "Level name stays", style);
            style.fontSize = 120;
            gui().Label({10, 120, 620, 200}, std::to_string(100000 + number * 7), style);
        }
    };
    engine::Runtime runtime;
    Counting* counting = nullptr;
    runtime.addScene("Labels", [&](engine::Scene& scene) {
        counting = &scene.createObject("Counting").addComponent<Counting>();
    });
    runtime.loadSceneNow(0);
    auto shot = [&] {
        runtime.frame(1.0 / 60);
        renderer->render(runtime);
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readPixels(rgb, w, h));
        return rgb;
    };
    auto band = [](const std::vector<uint8_t>& rgb, int y0, int y1) {
        return std::vector<uint8_t>(rgb.begin() + long(y0) * 640 * 3, rgb.begin() + long(y1) * 640 * 3);
    };
    shot();  // the first frame grows the texture for its labels
    const std::vector<uint8_t> first = shot();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    // Two hundred numbers, each a new label about 130 pixels tall: far more than the texture holds.
    for (counting->number = 1; counting->number <= 200; ++counting->number)
        shot();
    counting->number = 0;
    const std::vector<uint8_t> last = shot();
    EXPECT_EQ(band(last, 0, 80), band(first, 0, 80)) << "the label shown all along changed";
    EXPECT_EQ(band(last, 110, 330), band(first, 110, 330)) << "the number shown again is not the same";
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

// The cache keeps one font a style and sizes it as each label asks: labels and fits asked for in
// any order of sizes, styles and wrapping come out as a cache that only ever made that one does.
TEST_F(WindowBackendTest, LabelsAskedForAtSizesInAnyOrderComeOutAsEachAlone) {
    // The backend is not called again; it is kept open because the caches below create textures.
    auto backend = open({320, 200, false, "", "label sizes"});
    ASSERT_TRUE(backend);
    struct Ask {
        const char* text;
        int pixelSize;
        bool bold;
        int wrapWidth;
    };
    // The order jumps between large and small, bold and regular, wrapped and not, so a size or
    // style left over from the previous request would show. "12345" and "12346" differ in one
    // digit only, and "GO!" comes back at another size and weight.
    const Ask asks[] = {{"GO!", 320, true, 0},
                        {"12345", 72, false, 0},
                        {"3", 320, true, 0},
                        {"Paused", 120, false, 0},
                        {"12346", 72, false, 0},
                        {"two words here", 48, false, 120},
                        {"Energy is out!", 80, true, 200},
                        {"GO!", 20, false, 0}};
    // This cache lives through the whole test and gathers state from every request. The one it is
    // compared with is made afresh for each request and has no earlier size to carry over.
    engine::sdl::TextCache mixed(TB_FONT_PATH, TB_FONT_BOLD_PATH);
    ASSERT_TRUE(mixed.usable());
    for (int round = 0; round < 2; ++round) {  // the second round after the entries are dropped
        for (const Ask& a : asks) {
            SCOPED_TRACE(std::string(a.text) + " at " + std::to_string(a.pixelSize));
            engine::sdl::TextCache alone(TB_FONT_PATH, TB_FONT_BOLD_PATH);
            const engine::sdl::TextTexture expected = alone.get(a.text, a.pixelSize, a.bold, a.wrapWidth, 1);
            const engine::sdl::TextTexture got = mixed.get(a.text, a.pixelSize, a.bold, a.wrapWidth, 1);
            // Both textures must exist before their sizes are compared; the comparison is of
            // width, height and fitted size, not of pixels.
            ASSERT_TRUE(expected.texture && got.texture);
            EXPECT_EQ(got.width, expected.width);
            EXPECT_EQ(got.height, expected.height);
            EXPECT_EQ(mixed.fit(a.text, a.pixelSize, a.bold, 150, 400),
                      alone.fit(a.text, a.pixelSize, a.bold, 150, 400));
        }
        // A hundred frames without a request are enough for every entry to be dropped, which the
        // size check confirms. The second round then has to make all of them again in the same
        // cache.
        for (int frame = 0; frame < 100; ++frame)
            mixed.endFrame();
        EXPECT_EQ(mixed.size(), 0u);
    }
}

TEST_F(WindowBackendTest, AScreenshotThatCannotBeWrittenIsReportedAndNothingBreaks) {
    engine::ScopedLogCapture log;
    engine::sdl::WindowOptions options;
    options.width = 320;
    options.height = 200;
    // The folders in this path do not exist, so the file cannot be created. The run is still
    // expected to get through its frames and finish, leaving a log message and no file.
    options.screenshotPath = dir_ + "/no/such/folder/shot.png";
    auto backend = open(options);
    ASSERT_TRUE(backend);
    engine::Runtime runtime;
    runtime.addScene("Probe", buildProbeScene);
    backend->attach(runtime);
    runtime.loadSceneNow(0);
    frames(*backend, runtime, 2);
    backend->finish(runtime);
    EXPECT_TRUE(log.contains("screenshot not written"));
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

// Takes the event by value because SDL wants a pointer it may write through. SDL returns 1 when
// the event was queued, 0 when it was filtered out and a negative value on error, so only 1 will
// do.
void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Everything not set here is zero. That includes the scancode, so the key can be told only from
// its sym. The state is derived from the type to keep the two from contradicting each other.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Fills the button member of the event union, so it suits only the button down and up types.
// Coordinates count from the window's top left corner.
SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The test's X server runs no window manager, so nothing carries out the desktop's full screen: F11
// must still give the game the whole display, drawn edge to edge rather than into its old corner.
TEST_F(WindowBackendTest, FullScreenWithoutAWindowManagerCoversTheDisplay) {
    engine::sdl::WindowOptions options;
    options.width = 400;
    options.height = 300;
    options.screenshotPath = dir_ + "/full.png";
    auto backend = open(options);
    ASSERT_TRUE(backend);
    // Read after the backend is open, since SDL can report display bounds only once its video part
    // has started.
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    {
        engine::Runtime runtime;
        runtime.addScene("Probe", buildProbeScene);
        backend->attach(runtime);
        runtime.loadSceneNow(0);
        frames(*backend, runtime, 2);
        push(keyEvent(SDL_KEYDOWN, SDLK_F11));
        push(keyEvent(SDL_KEYUP, SDLK_F11));
        // The new size arrives through the X server some frames after the key, so the loop waits
        // for it, for at most 60 frames. If it does not come, the checks below fail instead of the
        // test hanging.
        for (int i = 0; i < 60 && runtime.platform().screenWidth() != display.w; ++i)
            frames(*backend, runtime, 1);
        // A few more frames at the new size, so that the screenshot does not show one from the
        // middle of the change.
        frames(*backend, runtime, 3);
        EXPECT_EQ(runtime.platform().screenWidth(), display.w);
        EXPECT_EQ(runtime.platform().screenHeight(), display.h);
        backend->finish(runtime);
    }
    Image shot;
    std::string error;
    ASSERT_TRUE(readPng(options.screenshotPath, shot, error)) << error;
    // The picture must have the display's size too; a screenshot still at 400 by 300 would stop
    // here, before the corners are sampled.
    ASSERT_EQ(shot.width, display.w);
    ASSERT_EQ(shot.height, display.h);
    // Every corner is the camera's background: none lies outside what the window really draws.
    for (const auto& [x, y] :
         {std::pair{2, 2}, {display.w - 3, 2}, {2, display.h - 3}, {display.w - 3, display.h - 3}})
        EXPECT_EQ(shot.at(x, y), (Rgb{10, 10, 10})) << "at " << x << "," << y;
}

TEST_F(WindowBackendTest, APressAndReleaseWithinOneFrameAreSeenInTwoFrames) {
    struct Row {
        bool tv;
        bool touches;
    };
    // The same input is played twice, each time with a new backend and runtime. On the phone the
    // mouse also acts as a finger; with the television option it must produce no touches.
    for (const Row row : {Row{false, true}, Row{true, false}}) {
        SCOPED_TRACE(row.tv ? "television" : "phone");
        engine::sdl::WindowOptions options;
        options.width = 400;
        options.height = 300;
        options.tv = row.tv;
        auto backend = open(options);
        ASSERT_TRUE(backend);
        engine::Runtime runtime;
        backend->attach(runtime);
        EXPECT_EQ(runtime.platform().isTelevision(), row.tv);
        engine::Input& input = runtime.input();
        double dt = 0;
        // One frame passes before anything is pushed, so the events below belong to the next one.
        ASSERT_TRUE(backend->beginFrame(runtime, dt));

        // Both presses and both releases are queued before a single beginFrame, as with a very
        // quick tap. Handled all at once, the key would already be up when the game first looked.
        push(keyEvent(SDL_KEYDOWN, SDLK_RETURN));
        push(mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 50));
        push(keyEvent(SDL_KEYUP, SDLK_RETURN));
        push(mouseEvent(SDL_MOUSEBUTTONUP, 100, 50));
        ASSERT_TRUE(backend->beginFrame(runtime, dt));
        EXPECT_TRUE(input.getKeyDown(engine::Key::Return));
        EXPECT_TRUE(input.getKey(engine::Key::Return));
        EXPECT_TRUE(input.pointerPressed());
        // The release was queued already but is held back for the next frame.
        EXPECT_FALSE(input.pointerReleased());
        EXPECT_EQ(input.pointerPosition(), engine::Vec2(100, 50));
        ASSERT_EQ(input.touchCount(), row.touches ? 1 : 0);
        if (row.touches) {
            EXPECT_EQ(input.touches()[0].fingerId, 0);
            EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Began);
            // The pointer counts from the top and touches from the bottom: in a window 300 high, y
            // = 50 becomes 300 - 50 = 250.
            EXPECT_EQ(input.touches()[0].position, engine::Vec2(100, 250)) << "touches count from the bottom";
        }

        // Nothing new was pushed; this frame delivers the releases kept from the last one. The
        // touch is still listed, now as ended, and is gone only in the frame after.
        ASSERT_TRUE(backend->beginFrame(runtime, dt));
        EXPECT_TRUE(input.getKeyUp(engine::Key::Return));
        EXPECT_FALSE(input.getKey(engine::Key::Return));
        EXPECT_TRUE(input.pointerReleased());
        ASSERT_EQ(input.touchCount(), row.touches ? 1 : 0);
        if (row.touches) {
            EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Ended);
        }

        ASSERT_TRUE(backend->beginFrame(runtime, dt));
        EXPECT_EQ(input.touchCount(), 0);
        backend->finish(runtime);
    }
}

TEST_F(WindowBackendTest, GamePadsArePluggedInReadThroughTheDeadZoneAndLetGoWhenPulled) {
    auto backend = open({400, 300, false, "", "pads"});
    ASSERT_TRUE(backend);
    engine::Runtime runtime;
    backend->attach(runtime);
    // Pads start once the first frame is on the screen.
    backend->endFrame(runtime);
    engine::Input& input = runtime.input();
    double dt = 0;

    // Adds a pad in software with the full set of controller axes and buttons and no hats. A
    // negative result means that SDL offers no virtual pads here, which skips the test rather than
    // failing it.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0)
        GTEST_SKIP() << "no virtual game pads here: " << SDL_GetError();
    // The test opens the device for itself, because SDL sets virtual axes and buttons through a
    // joystick handle.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_TRUE(stick) << SDL_GetError();
    const auto frame = [&] { ASSERT_TRUE(backend->beginFrame(runtime, dt)); };
    // Gives the backend a frame in which to notice the new device.
    frame();
    if (!SDL_IsGameController(device)) {
        // SDL's devices belong to the whole process, so the pad is removed before skipping and
        // does not turn up in later tests.
        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(device);
        GTEST_SKIP() << "the virtual pad has no controller mapping";
    }

    // 3000 of 32767 is about 0.09 of the way, and must read as exactly 0 rather than as a small
    // drift.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    frame();
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's vertical axis grows downwards, so up is negative there but +1 for the game. The range
    // is also uneven: 32768 / 32767 would be slightly over 1, and the check asks for 1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    frame();
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 1);
    // The stick is centred first, so the -1 read below can come only from the directional pad.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_BACK, 1);
    frame();
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), -1);
    EXPECT_TRUE(input.getPadButtonDown(0));
    // The game's button numbers are not SDL's: the back button is 6 here, while its SDL constant
    // is 4.
    EXPECT_TRUE(input.getPadButtonDown(6));

    // The pad is pulled while its buttons and direction are still held. No release is sent by the
    // test, so the input has to drop them because the device is gone.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    frame();
    EXPECT_FALSE(input.getPadButton(0));
    EXPECT_FALSE(input.getPadButton(6));
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 0);
    backend->finish(runtime);
}

// The driver loaded ahead is the one the GL library looks for: its folders in the same order, and
// the file really in this process afterwards.
TEST(GlDriverPreload, LoadsTheDriverWhereTheGlLibraryLooksFirst) {
    using engine::sdl::glDriverCandidates;
    using Paths = std::vector<std::string>;
    // With no list given, only the default folder is searched.
    EXPECT_EQ(glDriverCandidates(nullptr, "/sys/dri"), Paths{"/sys/dri/swrast_dri.so"});
    // The list is split at colons and its order kept, with the default folder last. The empty
    // parts, between "::" and after the final colon, give no candidate; an empty default adds none
    // either, as the next check shows.
    EXPECT_EQ(glDriverCandidates("/a::/b:", "/sys/dri"),
              (Paths{"/a/swrast_dri.so", "/b/swrast_dri.so", "/sys/dri/swrast_dri.so"}));
    EXPECT_EQ(glDriverCandidates("", ""), Paths{});

    const std::string file = engine::sdl::glDriverFile();
    if (file.empty())
        GTEST_SKIP() << "no GL driver file to load ahead on this machine";
    // Loading runs apart from the caller, so it is joined before the result is looked at.
    engine::sdl::preloadGlDriver(file).join();
    // RTLD_NOLOAD makes dlopen return a handle only for a library that is already loaded. The
    // check therefore cannot load the driver itself and pass by accident.
    EXPECT_NE(::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << file;
}

}  // namespace
