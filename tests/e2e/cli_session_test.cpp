// The session's own stop conditions, on scenes of the test's making: the game asking to quit, and the
// time limit that ends a headless run nobody told when to stop.

#include <gtest/gtest.h>

#include <sstream>

#include "app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

#include "cli_support.h"

namespace {

// Quits the game after a second of real time, as the menu's exit does after its fade.
class Quitter : public engine::Behaviour {
public:
    void Update() override {
        if (time().unscaledTime() >= 1.0 - 1e-9) platform().quit();
    }
};

void quitterScenes(engine::Runtime& runtime, const content::ContentOptions&) {
    runtime.addScene("Menu", [](engine::Scene& scene) { scene.createObject("Exit").addComponent<Quitter>(); });
    runtime.addScene("Idle", [](engine::Scene& scene) { scene.createObject("Nothing"); });
}

class SessionTest : public clitest::CliTest {
protected:
    app::Options options() const {
        app::Options o;
        o.headless = true;
        o.dataDir = dataDir();
        return o;
    }
};

TEST_F(SessionTest, QuitRequestedByTheGameEndsTheRunAsQuit) {
    app::Session session(options(), quitterScenes);
    std::string error;
    std::ostringstream notes;
    ASSERT_TRUE(session.open(error, notes)) << error;
    session.run();
    EXPECT_EQ(session.stoppedBy(), "quit");
    EXPECT_EQ(session.outcome(), "quit");
    const std::string report = session.report();
    EXPECT_EQ(clitest::field(report, "frames"), "60");
    EXPECT_EQ(clitest::field(report, "outcome"), "\"quit\"");
}

TEST_F(SessionTest, HeadlessRunWithoutSecondsStopsAtTheTimeLimit) {
    app::Options o = options();
    o.scene = "Idle";
    o.fps = 10;
    app::Session session(o, quitterScenes);
    std::string error;
    std::ostringstream notes;
    ASSERT_TRUE(session.open(error, notes)) << error;
    session.run();
    EXPECT_EQ(session.stoppedBy(), "limit");
    EXPECT_EQ(clitest::field(session.report(), "real_time"), "600");
    EXPECT_EQ(clitest::field(session.report(), "outcome"), "\"running\"");
}

TEST_F(SessionTest, SecondsZeroRunsNoFrame) {
    app::Options o = options();
    o.seconds = 0;
    app::Session session(o, quitterScenes);
    std::string error;
    std::ostringstream notes;
    ASSERT_TRUE(session.open(error, notes)) << error;
    session.run();
    EXPECT_EQ(session.stoppedBy(), "seconds");
    EXPECT_EQ(clitest::field(session.report(), "frames"), "0");
    EXPECT_EQ(clitest::field(session.report(), "scenes_loaded"), "[\"Menu\"]");
}

}  // namespace
