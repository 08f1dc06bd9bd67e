// The session's own stop conditions, on scenes of the test's making: the game asking to quit, and the
// time limit that ends a headless run nobody told when to stop.

#include <gtest/gtest.h>

#include <memory>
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
        if (time().unscaledTime() >= 1.0 - 1e-9)
            platform().quit();
    }
};

void quitterScenes(engine::Runtime& runtime, const content::ContentOptions&) {
    runtime.addScene("Menu",
                     [](engine::Scene& scene) { scene.createObject("Exit").addComponent<Quitter>(); });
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
    // A session of the quitter scenes run until it stops by itself; null (and a failure) when it
    // cannot open.
    static std::unique_ptr<app::Session> play(const app::Options& o) {
        auto session = std::make_unique<app::Session>(o, quitterScenes);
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

TEST_F(SessionTest, QuitRequestedByTheGameEndsTheRunAsQuit) {
    const auto session = play(options());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->stoppedBy(), "quit");
    EXPECT_EQ(session->outcome(), "quit");
    const std::string report = session->report();
    EXPECT_EQ(clitest::field(report, "frames"), "60");
    EXPECT_EQ(clitest::field(report, "outcome"), "\"quit\"");
}

TEST_F(SessionTest, HeadlessRunWithoutSecondsStopsAtTheTimeLimit) {
    app::Options o = options();
    o.scene = "Idle";
    o.fps = 10;
    const auto session = play(o);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->stoppedBy(), "limit");
    EXPECT_EQ(clitest::field(session->report(), "real_time"), "600");
    EXPECT_EQ(clitest::field(session->report(), "outcome"), "\"running\"");
}

TEST_F(SessionTest, SecondsZeroRunsNoFrame) {
    app::Options o = options();
    o.seconds = 0;
    const auto session = play(o);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->stoppedBy(), "seconds");
    EXPECT_EQ(clitest::field(session->report(), "frames"), "0");
    EXPECT_EQ(clitest::field(session->report(), "scenes_loaded"), "[\"Menu\"]");
}

}  // namespace

namespace {

TEST_F(SessionTest, ASecondSessionInTheSameProcessStartsFromAFreshGameState) {
    // The game's statics outlive scenes by design; a session must not inherit the last one's points,
    // flags or subscribers.
    std::vector<std::string> reports;
    for (const char* data : {"first", "second"}) {
        app::Options o = options();
        o.dataDir = path(data);
        o.scene = "Level1";
        o.sceneGiven = true;
        o.autoplay = true;
        o.until = app::Until::Finish;
        app::Session session(o);
        std::string error;
        std::ostringstream notes;
        ASSERT_TRUE(session.open(error, notes)) << error;
        session.run();
        std::string report = session.report();
        report.erase(report.find("\"data_dir\""));
        reports.push_back(report);
    }
    EXPECT_EQ(clitest::field(reports[0], "outcome"), "\"finished\"");
    EXPECT_EQ(reports[1], reports[0]);
}

}  // namespace
