// The balance report's shop arithmetic: a step needs more points than its price, and a bought score
// step multiplies what every later level earns.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/Balance.h"

namespace {

std::vector<app::LevelBalance> levelsEarning(const std::vector<double>& points) {
    std::vector<app::LevelBalance> levels;
    for (size_t i = 0; i < points.size(); ++i) {
        app::LevelBalance l;
        l.level = int(i) + 1;
        l.runs = l.finished = 1;
        l.points = points[i];
        levels.push_back(l);
    }
    return levels;
}

TEST(BalanceReport, StepsAreBoughtWithMoreThanThePriceAndTheScoreStepMultipliesLaterLevels) {
    // 5000 after Level2 buys nothing; Level3's one point does. Level4's 2500 is 5000 with the score
    // step (plus the point left over: the second step), 2501 without it.
    const auto levels = levelsEarning({2500, 2500, 1, 2500, 0});
    const std::vector<int> kept = app::purchaseLevels(levels, false);
    const std::vector<int> multiplied = app::purchaseLevels(levels, true);
    ASSERT_EQ(kept.size(), 9u);
    EXPECT_EQ(kept, (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(multiplied, (std::vector<int>{3, 4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BalanceReport, SaysSoWhenALevelWasNotFinished) {
    auto levels = levelsEarning({100, 200});
    std::ostringstream ok;
    EXPECT_TRUE(app::writeBalanceReport(levels, 1, ok));
    EXPECT_NE(ok.str().find("All 2 levels once: 300 points"), std::string::npos) << ok.str();
    levels[1].finished = 0;
    std::ostringstream short_;
    EXPECT_FALSE(app::writeBalanceReport(levels, 1, short_));
    EXPECT_NE(short_.str().find("Not every run reached the end"), std::string::npos) << short_.str();
}

}  // namespace
