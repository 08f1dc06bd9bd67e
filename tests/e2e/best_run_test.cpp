// The best run of a level, kept and shown again: a finish keeps its points, time and path; the next
// play rolls its ghost beside the berry step for step and plays out to the same report; the level
// select shows the bests after a restart; the setting hides the ghost; and bests or ghost files that
// do not load are moved aside and never stop a level.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Session.h"
#include "cli_support.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"
#include "game/progress/GhostPath.h"
#include "game/progress/Settings.h"
#include "game/run/BestRun.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

class BestRunTest : public ::testing::Test {
protected:
    testsupport::TempDir temp{"tb-best"};

    fs::path data(const std::string& name) const {
        fs::create_directories(temp.path() / name);
        return temp.path() / name;
    }

    static app::Options levelTwo(const fs::path& dataDir) {
        app::Options o;
        o.headless = true;
        o.scene = "Level2";
        o.sceneGiven = true;
        o.autoplay = true;
        o.until = app::Until::Finish;
        o.dataDir = dataDir.string();
        return o;
    }

    // What the ghost did in a played level: whether it was there, and whether it stood where the
    // berry was at every fixed step (the built-in player runs the same path every time).
    struct Watched {
        std::string report;
        bool ghostShown = false;
        bool ghostBesideTheBerry = true;
        bool newBest = false;
    };
    static Watched play(const fs::path& dataDir) {
        app::Session session(levelTwo(dataDir));
        std::string error;
        std::ostringstream notes;
        EXPECT_TRUE(session.open(error, notes)) << error;
        Watched w;
        while (session.step()) {
            engine::Scene* scene = session.runtime().activeScene();
            engine::GameObject* ghost = scene->find("Ghost");
            engine::GameObject* keeper = scene->find("BestRun");
            const game::BestRun* best = keeper ? keeper->getComponent<game::BestRun>() : nullptr;
            if (!ghost || !best || best->path().empty())
                continue;
            w.ghostShown = true;
            // Where the berry was at the step just run, in this run and so in the best one.
            const float gap = std::fabs(ghost->position().x - float(best->path().back()) / 100.0f);
            w.ghostBesideTheBerry = w.ghostBesideTheBerry && gap < 0.006f;
        }
        if (engine::GameObject* label = session.runtime().activeScene()->find("NewBest"))
            w.newBest = label->activeInHierarchy();
        session.close();
        w.report = session.report();
        return w;
    }

    // The level select's text under a level's number after a start of the game on `dataDir`.
    struct Shown {
        std::string points, time;
    };
    Shown levelSelect(const fs::path& dataDir, int level) {
        writeFile(temp.path() / "levels.txt", "0.5 press LevelsButton\n");
        app::Options o;
        o.headless = true;
        o.inputPath = (temp.path() / "levels.txt").string();
        o.seconds = 1.0;
        o.dataDir = dataDir.string();
        app::Session session(o);
        std::string error;
        std::ostringstream notes;
        EXPECT_TRUE(session.open(error, notes)) << error;
        session.run();
        Shown shown{"<none>", "<none>"};
        const auto text = [&](const char* child) {
            engine::GameObject* button =
                session.runtime().activeScene()->find("LevelButton" + std::to_string(level));
            engine::GameObject* o = button ? button->findChild(child) : nullptr;
            engine::UiText* label = o ? o->getComponent<engine::UiText>() : nullptr;
            return label ? label->text : std::string("<none>");
        };
        shown.points = text("BestPoints");
        shown.time = text("BestTime");
        session.close();
        return shown;
    }

    static std::string withoutDataDir(const std::string& report) {
        const size_t at = report.find("\"data_dir\"");
        return report.substr(0, at);
    }
};

TEST_F(BestRunTest, GhostOfTheBestRunRollsBesideTheNextPlayAndChangesNoReport) {
    const fs::path first = data("first");
    const Watched one = play(first);
    EXPECT_FALSE(one.ghostShown);
    EXPECT_TRUE(one.newBest);
    const std::string points = clitest::field(one.report, "points_in_level");
    EXPECT_EQ(readFile(first / "bests.jv").substr(0, 2 + points.size() + 1), "2 " + points + " ");
    std::string why;
    const std::optional<game::GhostPath> ghost = game::GhostPath::parse(readFile(first / "ghost2.jv"), why);
    ASSERT_TRUE(ghost) << why;
    EXPECT_EQ(ghost->level, 2);
    EXPECT_EQ(std::to_string(ghost->points), points);
    EXPECT_GT(ghost->across.size(), 3000u);

    // A fresh player's saves, but for the bests and the ghost of that run.
    const fs::path second = data("second");
    fs::copy_file(first / "bests.jv", second / "bests.jv");
    fs::copy_file(first / "ghost2.jv", second / "ghost2.jv");
    const Watched two = play(second);
    EXPECT_TRUE(two.ghostShown);
    EXPECT_TRUE(two.ghostBesideTheBerry);
    EXPECT_FALSE(two.newBest);  // as many points as the best, not more
    EXPECT_EQ(withoutDataDir(two.report), withoutDataDir(one.report));
    EXPECT_EQ(readFile(second / "ghost2.jv"), readFile(first / "ghost2.jv"));

    // Switched off, it stays away.
    const fs::path third = data("third");
    fs::copy_file(first / "ghost2.jv", third / "ghost2.jv");
    writeFile(third / game::kSettingsFile, "ghosts off\n");
    const Watched three = play(third);
    EXPECT_FALSE(three.ghostShown);
    EXPECT_EQ(withoutDataDir(three.report), withoutDataDir(one.report));
}

TEST_F(BestRunTest, GhostFilesThatDoNotLoadAreMovedAsideAndNeverStopALevel) {
    const std::string broken[] = {
        "", "tumbleberry ghost 1\nlevel 2\nmap zz\n", "not a ghost at all",
        "tumbleberry ghost 1\nlevel 2\nmap 0000000000000000\npoints 5\nsteps 3\npath "
        "0*2 7 9\n"};
    int n = 0;
    for (const std::string& text : broken) {
        const fs::path dir = data("broken" + std::to_string(n++));
        writeFile(dir / "ghost2.jv", text);
        const Watched w = play(dir);
        EXPECT_FALSE(w.ghostShown) << text;
        EXPECT_EQ(clitest::field(w.report, "outcome"), "\"finished\"") << text;
        EXPECT_EQ(readFile(dir / "ghost2.jv.unreadable-1"), text);
        // The finish was the first best, and its ghost takes the name.
        std::string why;
        EXPECT_TRUE(game::GhostPath::parse(readFile(dir / "ghost2.jv"), why)) << why;
    }
}

TEST_F(BestRunTest, BestsAreKeptAcrossARestartAndADamagedFileIsMovedAside) {
    const fs::path dir = data("saves");
    const Watched run = play(dir);
    const std::string points = clitest::field(run.report, "points_in_level");
    const Shown two = levelSelect(dir, 2);
    EXPECT_EQ(two.points, points);
    EXPECT_EQ(two.time, "1:04");  // 31.88 segments at two seconds each
    const Shown one = levelSelect(dir, 1);
    EXPECT_EQ(one.points, "");  // never finished: nothing under its number
    EXPECT_EQ(one.time, "");

    const std::string damaged = "2 702 68.40\n3 lots 1\n";
    writeFile(dir / "bests.jv", damaged);
    const Shown after = levelSelect(dir, 2);
    EXPECT_EQ(after.points, "");
    EXPECT_EQ(readFile(dir / "bests.jv.unreadable-1"), damaged);
    // The bests start afresh: the next finish is the level's first best.
    const Watched again = play(dir);
    EXPECT_TRUE(again.newBest);
    EXPECT_EQ(readFile(dir / "bests.jv").substr(0, 2), "2 ");
}

}  // namespace
