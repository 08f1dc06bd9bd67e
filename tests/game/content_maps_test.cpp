// The shipped level maps: each one reads, names the level and cell of any broken entry, leaves a way
// through every row and carries oxygen often enough to be finished. The built-in player's run over
// every level is in tests/e2e/levels_autoplay_test.cpp; these checks say precisely what is wrong.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/run/LevelMap.h"
#include "game/run/RunScript.h"
#include "tests/support/Files.h"

namespace {

using game::LevelMap;

struct ParsedLevel {
    int level = 0;
    std::vector<LevelMap::CellFields> cells;
};

ParsedLevel parse(int level) {
    ParsedLevel out{level, {}};
    for (const std::string& entry :
         LevelMap::splitCells(content::loadMapText(content::ContentOptions{}, level))) {
        LevelMap::CellFields f{};
        if (LevelMap::parseCell(entry, content::kTerrainCount, content::kTrackObjectCount, f).empty())
            out.cells.push_back(f);
    }
    return out;
}

// What cannot be run through: pillars and the obstacles (a bullet may miss, or bounce).
bool blocks(int kind) {
    return kind == content::kPillar || kind == content::kObstacle || kind == content::kArmoured ||
           kind == content::kHard;
}

class ShippedMap : public ::testing::TestWithParam<int> {};

TEST_P(ShippedMap, EveryCellIsWellFormed) {
    const int level = GetParam();
    const std::string text = content::loadMapText(content::ContentOptions{}, level);
    ASSERT_FALSE(text.empty()) << "assets/levels/level" << level << ".txt is missing or empty";
    EXPECT_EQ(LevelMap::validate(text, level, content::kTerrainCount, content::kTrackObjectCount), "");
    // The start segment is never drawn from the map: it is the track builder's own.
    for (const std::string& entry : LevelMap::splitCells(text)) {
        LevelMap::CellFields f{};
        if (LevelMap::parseCell(entry, content::kTerrainCount, content::kTrackObjectCount, f).empty()) {
            EXPECT_NE(f[0], content::kStartSegment)
                << "Level" << level << ": a start segment in mid-track: " << entry;
        }
    }
}

TEST_P(ShippedMap, EveryRowLeavesALaneFree) {
    const ParsedLevel map = parse(GetParam());
    for (size_t c = 0; c < map.cells.size(); ++c)
        for (int r = 0; r < 3; ++r) {
            const int* row = &map.cells[c][size_t(1 + 3 * r)];
            EXPECT_FALSE(blocks(row[0]) && blocks(row[1]) && blocks(row[2]))
                << "Level" << map.level << ", cell " << c + 1 << ", row " << r << " is a wall";
        }
}

// Energy starts at 11 and drains one a second; a cell takes 2 s to run and oxygen gives 10. From the
// start and between any two oxygen pickups there must be less running than a tank lasts.
TEST_P(ShippedMap, OxygenComesBeforeTheTankRunsDry) {
    const ParsedLevel map = parse(GetParam());
    constexpr double kSecondsPerRow = 2.0 / 3.0;
    constexpr double kFirstTank = 11, kRefill = 10;
    double lastRefill = -2.1;  // the start segment (from 0.1 of its length) is run before the first row
    double tank = kFirstTank;
    int rowIndex = 0;
    for (size_t c = 0; c < map.cells.size(); ++c)
        for (int r = 0; r < 3; ++r, ++rowIndex) {
            const double t = rowIndex * kSecondsPerRow;
            bool oxygen = false;
            for (int l = 0; l < 3; ++l)
                oxygen |= map.cells[c][size_t(1 + 3 * r + l)] == content::kOxygen;
            if (!oxygen)
                continue;
            EXPECT_LT(t - lastRefill, tank)
                << "Level" << map.level << ": no oxygen for " << t - lastRefill << " s before cell " << c + 1;
            lastRefill = t;
            tank = kRefill;
        }
    const double end = rowIndex * kSecondsPerRow;
    EXPECT_LT(end - lastRefill, tank) << "Level" << map.level << ": the last stretch has no oxygen";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedMap, ::testing::Range(1, content::kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

TEST(ShippedMaps, RiseFromAGentleStartToLongHardLevels) {
    const ParsedLevel first = parse(1), last = parse(content::kLevelCount);
    EXPECT_LE(first.cells.size(), 25u);
    EXPECT_GE(last.cells.size(), 60u);
    auto hazardsPerCell = [](const ParsedLevel& m) {
        int n = 0;
        for (const auto& f : m.cells)
            for (int i = 1; i < LevelMap::kFieldCount; ++i)
                n += blocks(f[size_t(i)]) || f[size_t(i)] == content::kBomb;
        return double(n) / double(m.cells.size());
    };
    EXPECT_LT(hazardsPerCell(first) * 2, hazardsPerCell(last));
}

// The curve climbs in steps a player can take: a few more killers per cell than the level before at
// most, and one new kind of track object at a time to learn.
TEST(ShippedMaps, EachLevelIsAStepUpNotALeap) {
    std::set<int> known;
    double previous = 0;
    for (int level = 1; level <= content::kLevelCount; ++level) {
        const ParsedLevel map = parse(level);
        int killers = 0;
        std::set<int> kinds;
        for (const auto& f : map.cells)
            for (int i = 1; i < LevelMap::kFieldCount; ++i) {
                killers += blocks(f[size_t(i)]);
                if (f[size_t(i)] > 0)
                    kinds.insert(f[size_t(i)]);
            }
        const double perCell = double(killers) / double(map.cells.size());
        int fresh = 0;
        for (int k : kinds)
            fresh += !known.contains(k);
        known.merge(kinds);
        if (level > 1) {
            EXPECT_LE(perCell - previous, 0.2)
                << "Level" << level << " leaps to " << perCell << " killers per cell from " << previous;
            EXPECT_LE(fresh, 1) << "Level" << level << " brings " << fresh << " new kinds at once";
        }
        previous = perCell;
    }
}

TEST(ShippedMaps, UseEveryKindOfTrackObject) {
    std::set<int> seen;
    for (int level = 1; level <= content::kLevelCount; ++level)
        for (const auto& f : parse(level).cells)
            for (int i = 1; i < LevelMap::kFieldCount; ++i)
                seen.insert(f[size_t(i)]);
    for (int kind = 1; kind < content::kTrackObjectCount; ++kind)
        EXPECT_TRUE(seen.contains(kind))
            << "no map places track object " << kind << " (" << content::kindOf(kind).tag << ")";
}

TEST(MapText, OverrideWinsAndAMissingFileReadsAsEmpty) {
    content::ContentOptions options;
    options.mapOverrides[3] = "1,0,0,0,0,5,0,0,0,0-";
    EXPECT_EQ(content::loadMapText(options, 3), "1,0,0,0,0,5,0,0,0,0-");
    EXPECT_NE(content::loadMapText(options, 4), "");  // the others still come from the files

    const auto empty = std::filesystem::temp_directory_path() / "tb-content-no-maps";
    std::filesystem::create_directories(empty);
    options.assetsDir = empty.string();
    engine::ScopedLogCapture log;
    EXPECT_EQ(content::loadMapText(options, 4), "");
    EXPECT_TRUE(log.contains("level4.txt")) << "a missing map is logged with its path";
    std::filesystem::remove_all(empty);
}

// Each map is read once, when a scene of its level first starts, and every level scene, also every
// reload of one, shares that one copy instead of holding all fifteen maps of its own.
TEST(MapText, ReadOnceAndSharedByEveryLevelScene) {
    testsupport::TempDir assets("tb-content-maps");
    std::filesystem::create_directories(assets / "levels");
    testsupport::writeFile(assets / "levels" / "level2.txt", "1,0,0,0,0,0,0,0,0,0-2,0,0,0,0,0,0,0,0,0-");
    content::ContentOptions options;
    options.assetsDir = assets.string();
    options.mapOverrides[3] = "1,0,0,0,0,5,0,0,0,0-";
    engine::Runtime runtime;
    engine::ScopedLogCapture log;  // the other levels have no file here
    content::registerScenes(runtime, options);

    const auto track = [&] { return runtime.activeScene()->find("Track")->getComponent<game::RunScript>(); };
    runtime.loadSceneNow(2);
    runtime.frame(0.02);
    testsupport::writeFile(assets / "levels" / "level2.txt", "changed after the level was played");
    const game::MapTexts first = track()->map;
    EXPECT_EQ(first[2], "1,0,0,0,0,0,0,0,0,0-2,0,0,0,0,0,0,0,0,0-");
    EXPECT_EQ(first[3], "1,0,0,0,0,5,0,0,0,0-");
    runtime.loadSceneNow(3);
    EXPECT_TRUE(track()->map.sharesWith(first));
    runtime.loadSceneNow(2);
    EXPECT_TRUE(track()->map.sharesWith(first));
    runtime.frame(0.02);
    EXPECT_EQ(track()->cellCount, 2) << "a reload plays the text read at the level's first load";
}

}  // namespace
