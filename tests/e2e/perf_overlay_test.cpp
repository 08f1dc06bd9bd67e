// The performance overlay in the game: F3 and --perf show it, a scripted key press changes the lane
// in the frame it arrives in, and in the window the overlay is drawn over the HUD, on a television too.

#include <gtest/gtest.h>

#include <sstream>

#include "app/Session.h"
#include "engine/core/Runtime.h"
#include "tests/e2e/cli_support.h"
#include "tests/e2e/render_support.h"

namespace {

using namespace render_test;

class PerfSession : public clitest::CliTest {
protected:
    std::unique_ptr<app::Session> play(const std::string& script, bool perf) {
        clitest::writeFile(path("input.txt"), script);
        app::Options o;
        o.headless = true;
        o.dataDir = dataDir();
        o.scene = "Level1";
        o.inputPath = path("input.txt");
        o.seconds = 9;
        o.perf = perf;
        auto session = std::make_unique<app::Session>(o);
        std::string error;
        std::ostringstream notes;
        if (!session->open(error, notes)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        session->run();
        return session;
    }
};

TEST_F(PerfSession, F3TogglesItAndAKeyPressMovesTheLaneInItsOwnFrame) {
    // The run starts after the two-second banner and the countdown, 8 s in.
    const std::string steer = "8.5 key down Right\n8.6 key up Right\n";
    const auto once = play("1 key down F3\n1.1 key up F3\n" + steer, false);
    ASSERT_TRUE(once);
    EXPECT_TRUE(once->runtime().perf().visible());
    EXPECT_EQ(once->runtime().perf().lastLatency().frames, 0);

    const auto twice = play("1 key down F3\n1.1 key up F3\n2 key down F3\n2.1 key up F3\n", true);
    ASSERT_TRUE(twice);
    EXPECT_TRUE(twice->runtime().perf().visible()) << "--perf, then F3 twice";
}

using PerfWindowTest = DisplayTest;

TEST_F(PerfWindowTest, TheOverlayIsDrawnAboveTheHudOnATelevision) {
    auto shoot = [&](const std::string& name, bool perf) {
        std::vector<std::string> args{"--tv",
                                      "--scene",
                                      "Level1",
                                      "--seconds",
                                      "3",
                                      "--data-dir",
                                      dir_ + "/data",
                                      "--screenshot",
                                      dir_ + "/" + name + ".png"};
        if (perf)
            args.push_back("--perf");
        const RunResult run = runGame(args, display_->name(), dir_ + "/" + name + ".log");
        EXPECT_EQ(run.exitCode, 0) << testsupport::readFile(dir_ + "/" + name + ".log");
        Image image;
        std::string error;
        EXPECT_TRUE(readPng(dir_ + "/" + name + ".png", image, error)) << error;
        return image;
    };
    const Image plain = shoot("plain", false), overlay = shoot("overlay", true);
    ASSERT_GT(overlay.width, 0);
    ASSERT_GT(plain.width, 0);
    // The top-left corner, where the HUD has its points and level name.
    int darkened = 0, white = 0, total = 0;
    for (int y = overlay.height / 60; y < overlay.height / 5; y += 2)
        for (int x = overlay.width / 100; x < overlay.width / 5; x += 2) {
            ++total;
            const Rgb over = overlay.at(x, y), under = plain.at(x, y);
            darkened += over.r + over.g + over.b < (under.r + under.g + under.b) / 2 + 10;
            white += over.r > 200 && over.g > 200 && over.b > 200;
        }
    EXPECT_GT(darkened, total / 2) << "the overlay's box is missing";
    EXPECT_GT(white, total / 100) << "the overlay's text is missing";
}

}  // namespace
