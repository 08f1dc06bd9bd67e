// The game's own executable in a window (a private X server, software GL): the menu and a level's
// HUD as the screenshots show them, at the reference size and stretched to a wide phone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/e2e/render_support.h"

namespace {

using namespace render_test;

class GameWindowTest : public DisplayTest {
protected:
    // Runs the game with `args` plus a screenshot, and reads the picture.
    Image shoot(const std::string& name, std::vector<std::string> args) {
        const std::string png = dir_ + "/" + name + ".png", log = dir_ + "/" + name + ".out";
        args.insert(args.end(),
                    {"--screenshot", png, "--data-dir", dir_ + "/data", "--log", dir_ + "/" + name + ".log"});
        const RunResult run = runGame(args, display_->name(), log);
        Image image;
        EXPECT_FALSE(run.timedOut) << name;
        EXPECT_EQ(run.exitCode, 0) << name << ": " << slurp(log);
        std::string error;
        EXPECT_TRUE(readPng(png, image, error)) << name << ": " << error << "\n" << slurp(log);
        return image;
    }
    std::string logOf(const std::string& name) const { return slurp(dir_ + "/" + name + ".log"); }
    static std::string slurp(const std::string& path) { return testsupport::readFile(path); }
};

// The bounding box (pixels) of what differs from the background inside a search rectangle.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
Box drawnBox(const Image& image, int x, int y, int w, int h, Rgb background) {
    Box box;
    for (int py = std::max(0, y); py < std::min(image.height, y + h); ++py) {
        for (int px = std::max(0, x); px < std::min(image.width, x + w); ++px) {
            if (image.at(px, py).distance(background) <= 60)
                continue;
            box.x0 = std::min(box.x0, px);
            box.y0 = std::min(box.y0, py);
            box.x1 = std::max(box.x1, px);
            box.y1 = std::max(box.y1, py);
        }
    }
    return box;
}

TEST_F(GameWindowTest, TheMenuIsDrawn) {
    const Image menu = shoot("menu", {"--scene", "Menu", "--seconds", "3"});
    ASSERT_GT(menu.width, 0);
    EXPECT_EQ(menu.width, 1280);
    EXPECT_EQ(menu.height, 720);
    std::set<Rgb> colours;
    for (int y = 0; y < menu.height; y += 4)
        for (int x = 0; x < menu.width; x += 4)
            colours.insert(menu.at(x, y));
    EXPECT_GT(colours.size(), 50u) << "the menu looks blank";
    EXPECT_GT(drawnShare(menu, 0, 0, menu.width, menu.height, dominantColour(menu)), 0.05);
    EXPECT_NE(logOf("menu").find("first frame drawn"), std::string::npos);
    // The run of the window tests on OpenGL ES (TUMBLEBERRY_GL=es) must really get an ES context.
    const char* gl = std::getenv("TUMBLEBERRY_GL");
    const bool es = gl && std::string(gl) == "es";
    EXPECT_EQ(logOf("menu").find(", OpenGL ES 3.") != std::string::npos, es) << logOf("menu");
}

TEST_F(GameWindowTest, TheHudSitsAtItsScaledPlacesAndStretchesInXOnlyOnAWideScreen) {
    struct Hud {
        Image shot;
        Box buttons;
    };
    std::map<std::string, Hud> huds;
    for (const std::string size : {"1920x1080", "2400x1080"}) {
        SCOPED_TRACE(size);
        Hud& hud = huds[size];
        // Loading 2 s, then the HUD shows; the energy gauge, the last to arrive, rests 3.5 s later.
        hud.shot =
            shoot("level-" + size, {"--scene", "Level1", "--autoplay", "--seconds", "8", "--screen", size});
        const Image& shot = hud.shot;
        ASSERT_GT(shot.width, 0);
        const float sx = float(shot.width) / 1920, sy = float(shot.height) / 1080;
        const Rgb background = dominantColour(shot);
        const auto share = [&](float x, float y, float w, float h) {
            return drawnShare(shot, int(x * sx), int(y * sy), int(w * sx), int(h * sy), background);
        };
        EXPECT_GT(share(1790, 20, 128, 128), 0.3) << "pause button";
        EXPECT_GT(share(90, 20, 128, 128), 0.03) << "score label";
        EXPECT_GT(share(5, 110, 450, 128), 0.1) << "energy gauge";
        // The three top-right buttons (mute, menu, pause) found wherever they are drawn.
        hud.buttons =
            drawnBox(shot, int(1500 * sx), 0, shot.width - int(1500 * sx), int(170 * sy), background);
        EXPECT_GT(hud.buttons.width(), int(300 * sx));
    }
    const Box& reference = huds["1920x1080"].buttons;
    const Box& wide = huds["2400x1080"].buttons;
    ASSERT_GT(reference.width(), 0);
    EXPECT_NEAR(double(wide.width()) / reference.width(), 1.25, 0.03);
    EXPECT_NEAR(double(wide.height()) / reference.height(), 1.0, 0.03);
    EXPECT_NEAR(double(wide.x0) / reference.x0, 1.25, 0.03);
}

// The window's clock starts with the first frame, as the runtime's does: the report's real time and
// the log's real column are one clock, and the start-up (window, textures) counts in neither.
TEST_F(GameWindowTest, TheReportAndTheLogReadOneClock) {
    const std::string report = dir_ + "/clock.json", log = dir_ + "/clock.log";
    const RunResult run = runGame({"--scene", "Menu", "--seconds", "1.5", "--data-dir", dir_ + "/data",
                                   "--log", log, "--report", report},
                                  display_->name(), dir_ + "/clock.out");
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << slurp(dir_ + "/clock.out");

    const std::string json = slurp(report);
    const size_t at = json.find("\"real_time\": ");
    ASSERT_NE(at, std::string::npos) << json;
    const double realTime = std::stod(json.substr(at + 13));
    EXPECT_GE(realTime, 1.5);

    std::istringstream lines(slurp(log));
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty())
            last = line;
    ASSERT_FALSE(last.empty());
    EXPECT_NEAR(std::stod(last), realTime, 0.002) << last;
}

}  // namespace
