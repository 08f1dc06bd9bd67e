/*
 * Holds the rules for earning and spending points and energy. Gains pass through a multiplier
 * chosen by an upgrade level, losses do not, and each change raises an event with the new value
 * and the difference. Purchases go through `upgrade`, which pays by way of `AddPoints`, so the
 * listeners hear of them too.
 */
#include "game/progress/Score.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

namespace {
// Points come from a file a person can edit: at the edge of the int range they stop rather than
// wrap round to a debt.
int saturatingAdd(int a, int b) {
    // Added in 64 bits, so the sum itself cannot overflow before it is clamped.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int Score::addToPoints(int count) {
    return Points = saturatingAdd(Points, count);
}

// The three prices make the range 0..3, which fits the four entries of `Multipler` and
// `ShootSpeeds`; the tables must keep that relation.
int Score::clampLevel(int level) {
    return std::clamp(level, 0, int(MultiplerPrice.size()));
}

void Score::AddPoints(int count) {
    // Spending leaves `PointsInLevel` alone. A gain of 10 at multiplier level 2 counts as 30 in
    // both totals.
    if (count < 0) {
        PointsDiferent = count;
    } else {
        PointsDiferent = count * Multipler[size_t(clampLevel(ScoreMultiplerIndex))];
        PointsInLevel += PointsDiferent;
    }
    addToPoints(PointsDiferent);
    onScoreChanged_.raise(Points, PointsDiferent);
}

void Score::AddEnergy(int count) {
    if (count > 0)
        count *= Multipler[size_t(clampLevel(EnergyMultiplerIndex))];
    EnergyDiferent = count;
    Energy += EnergyDiferent;
    // Exactly 100 is not an overflow. The point goes through the score multiplier like any other
    // gain.
    if (Energy > 100) {
        // The overflow becomes a single point, however large it was.
        AddPoints(1);
        Energy = 100;
        EnergyDiferent = 0;
    }
    // Raised on every call that ends at zero, not just the first, and before the energy change
    // event.
    if (Energy <= 0) {
        Energy = 0;
        onEnergyZero_.raise(0, 0);
    }
    onEnergyChanged_.raise(Energy, EnergyDiferent);
}

float Score::ShootSpeed() const {
    return ShootSpeedAt(ShootSpeedIndex);
}

float Score::ShootSpeedAt(int level) {
    return ShootSpeeds[size_t(clampLevel(level))];
}

bool Score::upgrade(int& level, bool refill) {
    if (level >= int(MultiplerPrice.size()))
        return false;
    const int price = MultiplerPrice[size_t(std::max(level, 0))];
    // The balance must exceed the price: 5000 is refused, 5001 leaves 1.
    if (Points <= price)
        return false;
    // Listeners run here while `level` still has its old value.
    AddPoints(-price);
    if (refill)
        AddEnergy(20);
    ++level;
    return true;
}

bool Score::UpgradeScoreMultipler() {
    return upgrade(ScoreMultiplerIndex, false);
}
bool Score::UpgradeEnergyMultipler() {
    return upgrade(EnergyMultiplerIndex, false);
}
bool Score::UpgradeEnergy() {
    return upgrade(EnergyIndex, true);
}
bool Score::UpgradeShootSpeed() {
    return upgrade(ShootSpeedIndex, false);
}

}  // namespace game
