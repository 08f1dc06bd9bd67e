// Score's operations: the multipliers and when they apply, the energy cap that turns into a point,
// the floor that raises OnEnergyZero, the order of the events, and the shop's purchase rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/Score.h"

namespace {

using game::Score;

// Every raise of the three events, in order: "score 17 15", "zero 0 0", "energy 0 -5".
class ScoreEvents : public ::testing::Test {
protected:
    Score score;
    // Each entry is the event's name, the new total and the change, so one comparison checks the
    // values and the order together.
    std::vector<std::string> raised;

    void SetUp() override { fresh(); }

    // A fresh game's Score, listened to from the start.
    void fresh() {
        // Tests that loop over a table call this again for each row, and it must leave one handler
        // per event, or the exact lists they compare would hold doubles.
        score = Score{};
        raised.clear();
        auto record = [this](const char* name) {
            // The handler outlives this function, so it takes the fixture pointer and the name by
            // value; the name is a string literal and stays valid.
            return [this, name](int total, int different) {
                raised.push_back(std::string(name) + " " + std::to_string(total) + " " +
                                 std::to_string(different));
            };
        };
        score.subscribeOnScoreChanged(this, record("score"));
        score.subscribeOnEnergyZero(this, record("zero"));
        score.subscribeOnEnergyChanged(this, record("energy"));
    }
};

TEST_F(ScoreEvents, PointsAreMultipliedOnlyWhenNotNegative) {
    struct Row {
        int points, multiplierLevel, count;
        int expectedPoints, expectedInLevel;
        std::string event;
    };
    // The factor is the level plus one: at level 2, 5 points become 15, and 2 + 15 = 17. Adding 0
    // still raises the event. At the int limit the total stands still, yet the level's count and
    // the event both report the 2 points earned.
    const Row rows[] = {
        {2, 2, 5, 17, 15, "score 17 15"},
        {0, 3, 0, 0, 0, "score 0 0"},
        {50, 3, -100, -50, 0, "score -50 -100"},  // a cost is never multiplied and may go below 0
        // A hand-edited save at the top of the range: the points stop there instead of wrapping.
        {2147483647, 1, 1, 2147483647, 2, "score 2147483647 2"},
    };
    for (const Row& row : rows) {
        raised.clear();
        // The fields are plain values and setting them raises nothing, so the single event
        // expected below comes from AddPoints. All three are set for each row, as the Score is
        // shared between rows.
        score.Points = row.points;
        score.PointsInLevel = 0;
        score.ScoreMultiplerIndex = row.multiplierLevel;
        score.AddPoints(row.count);
        EXPECT_EQ(score.Points, row.expectedPoints) << row.count;
        EXPECT_EQ(score.PointsInLevel, row.expectedInLevel) << row.count;
        EXPECT_EQ(raised, std::vector<std::string>{row.event}) << row.count;
    }
}

TEST_F(ScoreEvents, EnergyIsCappedIntoOnePointAndFlooredIntoOnEnergyZero) {
    struct Row {
        const char* name;
        int energy, energyLevel, scoreLevel, count;
        int expectedEnergy, expectedDifferent, expectedPoints;
        std::vector<std::string> events;
    };
    // Gains are multiplied like points: 10 at level 1 is 20, and 30 + 20 = 50. Above 100 the
    // reported change is 0 and one base point is earned however large the excess: 90 + 200 still
    // gives 1, and score level 1 makes it 2. Below 0 the energy stops at 0 but the change stays
    // -5, and the zero event comes before the energy event.
    const Row rows[] = {
        {"multiplied gain", 30, 1, 0, 10, 50, 20, 0, {"energy 50 20"}},
        {"overflow is one multiplied point, raised first",
         95,
         0,
         1,
         10,
         100,
         0,
         2,
         {"score 2 2", "energy 100 0"}},
        {"any overflow, one point", 90, 3, 0, 50, 100, 0, 1, {"score 1 1", "energy 100 0"}},
        {"floor keeps the requested change", 2, 0, 0, -5, 0, -5, 0, {"zero 0 0", "energy 0 -5"}},
        {"zero at zero raises again", 0, 0, 0, 0, 0, 0, 0, {"zero 0 0", "energy 0 0"}},
        {"a loss is never multiplied", 11, 3, 0, -1, 10, -1, 0, {"energy 10 -1"}},
    };
    for (const Row& row : rows) {
        // Points and PointsInLevel are expected to count from 0, so each row needs a new Score.
        fresh();
        score.Energy = row.energy;
        score.EnergyMultiplerIndex = row.energyLevel;
        score.ScoreMultiplerIndex = row.scoreLevel;
        score.AddEnergy(row.count);
        EXPECT_EQ(score.Energy, row.expectedEnergy) << row.name;
        EXPECT_EQ(score.EnergyDiferent, row.expectedDifferent) << row.name;
        EXPECT_EQ(score.Points, row.expectedPoints) << row.name;
        EXPECT_EQ(score.PointsInLevel, row.expectedPoints)
            << row.name << ": the overflow point counts into the level";
        EXPECT_EQ(raised, row.events) << row.name;
    }
}

TEST_F(ScoreEvents, UpgradesNeedMoreThanThePriceAndStopAfterThree) {
    using Upgrade = bool (Score::*)();
    struct Row {
        const char* name;
        Upgrade buy;
        // Points into the fixture's score. It stays valid through fresh(), which assigns to that
        // object and does not replace it.
        int* level;
    };
    const Row rows[] = {
        {"score multiplier", &Score::UpgradeScoreMultipler, &score.ScoreMultiplerIndex},
        {"energy multiplier", &Score::UpgradeEnergyMultipler, &score.EnergyMultiplerIndex},
        {"fire rate", &Score::UpgradeShootSpeed, &score.ShootSpeedIndex},
        {"energy refill", &Score::UpgradeEnergy, &score.EnergyIndex},
    };
    for (const Row& row : rows) {
        fresh();
        // An overflow would add a point and upset the exact totals checked below.
        score.Energy = 10;  // three refills stay below the cap
        score.Points = 5000;
        EXPECT_FALSE((score.*row.buy)()) << row.name << ": 5000 does not buy";
        EXPECT_EQ(*row.level, 0) << row.name;
        EXPECT_TRUE(raised.empty()) << row.name;

        score.Points = 5001;
        score.PointsInLevel = 7;
        EXPECT_TRUE((score.*row.buy)()) << row.name;
        EXPECT_EQ(*row.level, 1) << row.name;
        EXPECT_EQ(score.Points, 1) << row.name;
        EXPECT_EQ(score.PointsInLevel, 7) << row.name << ": paying is no loss in the level";
        ASSERT_FALSE(raised.empty()) << row.name;
        // Only the first event is compared, because the energy refill raises an energy event after
        // the payment.
        EXPECT_EQ(raised[0], "score 1 -5000") << row.name;

        score.Points = 1000000;
        // The && runs the two purchases in order and skips the second if the first fails. They
        // take the level from 1 to 3, so the refused fourth must cost nothing and leave 990000
        // points.
        EXPECT_TRUE((score.*row.buy)() && (score.*row.buy)()) << row.name;
        EXPECT_FALSE((score.*row.buy)()) << row.name << ": the fourth purchase";
        EXPECT_EQ(*row.level, 3) << row.name;
        EXPECT_EQ(score.Points, 1000000 - 2 * 5000) << row.name;
    }
    // The last row called fresh() and bought only refills, so the index is 0 here and the value is
    // that of a game without upgrades.
    EXPECT_FLOAT_EQ(score.ShootSpeed(), 0.5f);
    score.ShootSpeedIndex = 3;
    EXPECT_FLOAT_EQ(score.ShootSpeed(), 0.0f);
}

TEST_F(ScoreEvents, EnergyRefillCapsAndConvertsTheOverflowAfterPaying) {
    score.Points = 6000;
    score.Energy = 90;
    score.EnergyMultiplerIndex = 1;
    score.ScoreMultiplerIndex = 2;
    // Payment comes first, 6000 - 5000 = 1000, and then the refill goes over 100. The overflow
    // point is multiplied by 3 at score level 2, which gives 1003. Crediting the point before
    // paying would change the totals in the events.
    ASSERT_TRUE(score.UpgradeEnergy());
    EXPECT_EQ(score.Energy, 100);
    EXPECT_EQ(score.Points, 6000 - 5000 + 3);
    EXPECT_EQ(raised, (std::vector<std::string>{"score 1000 -5000", "score 1003 3", "energy 100 0"}));
}

}  // namespace
