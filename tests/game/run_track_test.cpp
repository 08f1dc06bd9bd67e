// The track builder inside a whole level scene: the map format, the segment table as the character
// advances, the placement of track objects and the decoration, and malformed entries.

#include <cmath>
#include <filesystem>
#include <string>

#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/LevelMap.h"
#include "run_fixture.h"

namespace {

using game::LevelMap;
using game::RunScript;
using runtest::cell;
using runtest::emptyMap;

class TrackTest : public runtest::RunFixture {
protected:
    // Index of the character's segment in the live list, -1 when absent.
    int currentIndex() const {
        for (size_t i = 0; i < track->cells.size(); ++i)
            if (track->cells[i] == track->playerCell)
                return int(i);
        return -1;
    }
    float frontZ() const { return track->cells.front()->CellPosition.z; }
    float backZ() const { return track->cells.back()->CellPosition.z; }
    // Runs the timer without the countdown: the track's own start handler.
    void run() { track->GuiStartCounter_OnStart(); }
};

TEST_F(TrackTest, ThirtyCellMapSetsUpFiveSegments) {
    loadMap(emptyMap(30));
    frame();  // Start runs before the first step
    EXPECT_EQ(track->cellCount, 30);
    EXPECT_FLOAT_EQ(track->oneStep, 3.0f);
    ASSERT_EQ(track->cells.size(), 5u);
    EXPECT_EQ(track->indexCell, 4);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(track->cells[i]->CellPosition.z, 11.9f * float(i), 1e-4) << i;
    EXPECT_EQ(track->playerCell, track->cells.front());
    EXPECT_FALSE(track->allowRun);
    // Standing at timer 0.1 of the start segment, 0.7 up.
    EXPECT_NEAR(track->player->position().z, 0.1f * 11.9f - 5.95f, 1e-4);
    EXPECT_NEAR(track->player->position().y, 0.7f, 1e-5);
    EXPECT_TRUE(log.contains("level 1"));
}

TEST_F(TrackTest, OneStepIsWholePercentPerCell) {
    struct Row {
        int cells;
        float oneStep;
    };
    for (Row row : {Row{7, 14.0f}, Row{30, 3.0f}, Row{101, 0.0f}, Row{1, 100.0f}}) {
        loadMap(emptyMap(row.cells));
        frame();
        EXPECT_FLOAT_EQ(track->oneStep, row.oneStep) << row.cells << " cells";
    }
}

TEST_F(TrackTest, SegmentsAreAppendedAndDestroyedAsTheCharacterAdvances) {
    loadMap(emptyMap(30));
    frame();
    run();
    // On the start segment nothing changes.
    ASSERT_TRUE(until([&] { return currentIndex() == 1; }));
    EXPECT_EQ(track->cells.size(), 5u);
    const auto startModel = track->cells.front()->CellModel;
    // Past the middle of map cell 0: the start segment goes, nothing is appended.
    ASSERT_TRUE(until([&] { return track->playerTimer > 0.5f; }));
    frame();  // the destruction lands at the end of the frame
    EXPECT_EQ(track->cells.size(), 4u);
    EXPECT_NEAR(frontZ(), 11.9f, 1e-4);
    EXPECT_FALSE(startModel);
    EXPECT_EQ(track->indexCell, 4);
    // Past the middle of map cell 1: map cell 4 is appended and map cell 0 destroyed.
    ASSERT_TRUE(until([&] { return track->playerPosition > 2.5f; }));
    EXPECT_EQ(track->indexCell, 5);
    EXPECT_EQ(track->cells.size(), 4u);
    EXPECT_NEAR(frontZ(), 2 * 11.9f, 1e-4);
    EXPECT_NEAR(backZ(), 5 * 11.9f, 1e-3);
    // From then on: the current segment and three ahead, one appended per segment advanced.
    ASSERT_TRUE(until([&] { return track->playerPosition > 6.6f; }));
    EXPECT_EQ(track->indexCell, 9);
    EXPECT_EQ(track->cells.size(), 4u);
    EXPECT_EQ(currentIndex(), 0);
    EXPECT_EQ(state().score.Position, 6 * 3);
}

TEST_F(TrackTest, SegmentTakesTwoSecondsAndTheTimerStandsStillUntilRunning) {
    loadMap(emptyMap(30));
    frames(50);
    EXPECT_FLOAT_EQ(track->playerTimer, 0.1f);
    const double t0 = gameTime();
    run();
    ASSERT_TRUE(until([&] { return track->playerPath >= 1; }));
    // 0.9 of a segment at 0.5 segments per second.
    EXPECT_NEAR(gameTime() - t0, 1.8, 0.03);
    track->PlayerMovement_OnDead();
    const float z = track->player->position().z;
    frames(20);
    EXPECT_FLOAT_EQ(track->player->position().z, z);
}

TEST_F(TrackTest, ShortMapIsUsedUpAtSetUpAndTheCharacterStopsPastTheEnd) {
    loadMap(emptyMap(3));
    pm->runScript = nullptr;  // no finish: let the character run off the end
    frame();
    EXPECT_EQ(track->cells.size(), 4u);
    EXPECT_EQ(track->indexCell, 3);
    EXPECT_FALSE(track->CreateNextCell(*track->cells.back(), 0));
    run();
    ASSERT_TRUE(until([&] { return !track->playerCell; }, 1000));
    const float z = track->player->position().z;
    const float position = track->playerPosition;
    frames(30);
    EXPECT_FLOAT_EQ(track->player->position().z, z);
    EXPECT_FLOAT_EQ(track->playerPosition, position);
    EXPECT_EQ(state().score.Position, 4 * 33);
}

TEST_F(TrackTest, GridPlacesEachKindAtItsPlace) {
    // Row by row: points, oxygen, shield / bomb, obstacle, pillar / pair, armoured, hard.
    loadMap(cell({1, 2, 3, 4, 5, 6, 7, 8, 9}, 2) + "-" + cell({0, 0, 0, 0, 0, 0, 0, 0, 0}, 3));
    frame();
    ASSERT_EQ(track->cells.size(), 3u);
    const RunScript::Cell& c = *track->cells[1];
    const float z = 11.9f;
    ASSERT_EQ(c.m_mines.size(), 10u);
    struct Expect {
        const char* tag;
        float x, y, z;
    };
    const Expect expected[] = {
        {"points", -1, 0.67f, z - 4},  {"EnergiaO2", 0, 0.67f, z - 4}, {"Protect", 1, 0.67f, z - 4},
        {"Bomba", -1, 0.67f, z},       {"Enemies", 0, 0.67f, z},       {"Stlp", 1, 1.0f, z},
        {"points", -1, 0.67f, z + 4},  {"points", -1, 0.67f, z + 2},   {"Enemies2", 0, 0.67f, z + 4},
        {"Enemies3", 1, 0.67f, z + 4},
    };
    for (size_t i = 0; i < 10; ++i) {
        const engine::GameObject* o = c.m_mines[i].get();
        ASSERT_TRUE(o) << i;
        EXPECT_EQ(o->tag(), expected[i].tag) << i;
        EXPECT_NEAR(o->position().x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(o->position().y, expected[i].y, 1e-4) << i;
        EXPECT_NEAR(o->position().z, expected[i].z, 1e-4) << i;
        EXPECT_NEAR(o->forward().z, -1, 1e-4) << "faces the oncoming character";
        EXPECT_EQ(o->parent(), &track->gameObject());
    }
    EXPECT_TRUE(track->cells[1]->CellModel->isStatic());
    EXPECT_EQ(track->cells[1]->CellModel->name(), "ground2");
    EXPECT_EQ(track->cells[2]->CellModel->name(), "ground3");
    EXPECT_TRUE(track->cells[2]->m_mines.empty());
}

TEST_F(TrackTest, EveryEighthMapCellCarriesTheDecoration) {
    loadMap(emptyMap(17));
    track->maxCells = 20;  // before Start: build the whole map at once
    frame();
    ASSERT_EQ(track->cells.size(), 18u);
    for (size_t i = 1; i < track->cells.size(); ++i) {
        const RunScript::Cell& c = *track->cells[i];
        const bool expected = i % 8 == 0;  // map cells 8 and 16, counting from 1
        ASSERT_EQ(c.m_deco.size(), expected ? 1u : 0u) << "map cell " << i;
        if (!expected)
            continue;
        const engine::GameObject& d = *c.m_deco[0];
        EXPECT_NEAR(d.position().x, 3, 1e-4);
        EXPECT_NEAR(d.position().y, 2, 1e-4);
        EXPECT_NEAR(d.position().z, c.CellPosition.z, 1e-3);
        const engine::Vec3 expectedForward = engine::quatFromEuler({-30, 100, 0}) * engine::Vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(d.forward() - expectedForward), 0, 1e-4);
    }
}

TEST_F(TrackTest, WindowsLineEndsReadLikeLineFeeds) {
    const std::string lf =
        cell({0, 0, 0, 0, 5, 0, 0, 0, 0}) + "-\n" + cell({7, 0, 0, 0, 0, 0, 0, 0, 6}) + "-\n";
    std::string crlf;
    for (char ch : lf)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(LevelMap::splitCells(crlf).size(), LevelMap::splitCells(lf).size());
    EXPECT_EQ(LevelMap::validate(crlf, 1), "");

    loadMap(crlf);
    frame();
    EXPECT_EQ(track->cellCount, 2);
    ASSERT_EQ(track->cells.size(), 3u);
    EXPECT_EQ(track->cells[1]->m_mines.size(), 1u);
    EXPECT_EQ(track->cells[2]->m_mines.size(), 3u);
}

TEST_F(TrackTest, MalformedEntryIsLoggedAndSkipped) {
    loadMap(cell() + "-1,x,0,0,0,0,0,0,0,0-1,0,0-" + cell({0, 0, 0, 0, 1, 0, 0, 0, 0}, 2) + "-9," +
            cell().substr(2) + "-" + cell());
    frame();
    EXPECT_TRUE(log.contains("level 1, cell 2: field 1 is not a number")) << "with level and cell";
    EXPECT_TRUE(log.contains("level 1, cell 3: 3 fields instead of 10"));
    EXPECT_TRUE(log.contains("level 1, cell 5: terrain index 9 is outside 0..3"));
    // The track goes on with the good entries, without a half-built segment.
    ASSERT_EQ(track->cells.size(), 4u);
    EXPECT_EQ(track->cells[2]->CellModel->name(), "ground2");
    EXPECT_EQ(track->cells[2]->m_mines.size(), 1u);
    EXPECT_NEAR(track->cells[3]->CellPosition.z, 3 * 11.9f, 1e-3);
    EXPECT_EQ(track->indexCell, 6);
    // The finish waits for the segments that stand, not for the entries written.
    EXPECT_EQ(track->cellCount, 3);
    startRunning();
    ASSERT_TRUE(until([&] { return pm->isFinish; }, 1000)) << "the level can still be finished";
    EXPECT_GE(track->playerPosition, 3.98f);
}

TEST(LevelMapTest, ValidateNamesLevelCellAndProblem) {
    const std::string good = cell();
    struct Row {
        std::string text;
        std::string expected;
    };
    const Row rows[] = {
        {good + "-" + good, ""},
        {"", "level 3: the map has no cells"},
        {" \r\n-\n- ", "level 3: the map has no cells"},
        {good + "-" + good + "- 1 , 0,0,0,0,0,0,0,0,0 \r\n", ""},
        {good + "-1,0,0,0,a,0,0,0,0,0", "level 3, cell 2: field 4 is not a number"},
        {"1,0,0,0,0,0,0,0,0", "level 3, cell 1: 9 fields instead of 10"},
        // Fields after the tenth are passed over, whatever they hold.
        {"1,0,0,0,0,0,0,0,0,0,0-1,0,0,0,0,0,0,0,0,0,x,7", ""},
        {"4,0,0,0,0,0,0,0,0,0", "level 3, cell 1: terrain index 4 is outside 0..3"},
        {"1,0,0,0,0,0,0,0,0,10", "level 3, cell 1: field 9: track object index 10 is outside 0..9"},
        {"1,0,0,0,0,0,0,0,0,99999999999", "level 3, cell 1: field 9 is not a number"},
        // A "-" ends the cell, so a negative number falls apart into two short cells.
        {"1,0,0,0,0,0,0,0,0,-1", "level 3, cell 1: 9 fields instead of 10"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LevelMap::validate(row.text, 3), row.expected) << row.text;
}

TEST(LevelMapTest, LevelNumberFromSceneName) {
    struct Row {
        const char* name;
        bool ok;
        int number;
    };
    for (Row row : {Row{"Level3", true, 3}, Row{"Level15", true, 15}, Row{"LevelLevel2", true, 2},
                    Row{"Menu", false, 0}, Row{"Level", false, 0}, Row{"Level3b", false, 0}}) {
        int n = 0;
        EXPECT_EQ(LevelMap::levelNumberOf(row.name, n), row.ok) << row.name;
        if (row.ok) {
            EXPECT_EQ(n, row.number) << row.name;
        }
    }
}

// The shipped maps are content: every one must read without a single skipped cell.
TEST(LevelMapTest, ShippedMapsAreWellFormed) {
    const std::filesystem::path dir = std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels";
    int checked = 0;
    for (int level = 1; level <= 15; ++level) {
        const auto path = dir / ("level" + std::to_string(level) + ".txt");
        if (!std::filesystem::exists(path))
            continue;
        const std::string text = testsupport::readFile(path);
        EXPECT_EQ(LevelMap::validate(text, level), "");
        EXPECT_FALSE(LevelMap::splitCells(text).empty()) << path;
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no level maps under " << dir;
}

}  // namespace
