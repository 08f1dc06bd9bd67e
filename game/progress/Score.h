#pragma once

// The player's points, the energy of the current run, the progress along the track and the three
// upgrade levels: one process-wide holder that lives across scenes. Track objects, bullets, the
// energy drain and the shop change points and energy only through AddPoints and AddEnergy; the HUD
// learns of each change through the events.

#include <array>

#include "engine/core/StaticEvent.h"

namespace game {

class Score {
public:
    // (total, different): the new value and the change just applied.
    using Action = engine::StaticEvent<Score, int, int>;

    static inline bool isAddFBBonusScore = false;
    static inline int Points = 0;
    static inline int PointsInLevel = 0;
    static inline int PointsDiferent = 0;
    static inline int Energy = 30;
    static inline int EnergyDiferent = 0;
    static inline int Position = 0;
    static inline int ScoreMultiplerIndex = 0;
    static inline int EnergyMultiplerIndex = 0;
    static inline int EnergyIndex = 0;
    static inline int ShootSpeedIndex = 0;
    static inline std::array<int, 3> MultiplerPrice = {5000, 5000, 5000};
    static inline std::array<int, 4> Multipler = {1, 2, 3, 4};

    static void AddPoints(int count);
    static void AddEnergy(int count);
    static float ShootSpeed();

    static bool UpgradeScoreMultipler();
    static bool UpgradeEnergyMultipler();
    static bool UpgradeEnergy();
    static bool UpgradeShootSpeed();

    // Subscriptions are keyed by their owner, which removes itself when it goes away.
    static void subscribeOnScoreChanged(const void* owner, Action::Callback cb) {
        onScoreChanged_.add(owner, std::move(cb));
    }
    static void unsubscribeOnScoreChanged(const void* owner) { onScoreChanged_.remove(owner); }
    static void subscribeOnEnergyChanged(const void* owner, Action::Callback cb) {
        onEnergyChanged_.add(owner, std::move(cb));
    }
    static void unsubscribeOnEnergyChanged(const void* owner) { onEnergyChanged_.remove(owner); }
    static void subscribeOnEnergyZero(const void* owner, Action::Callback cb) {
        onEnergyZero_.add(owner, std::move(cb));
    }
    static void unsubscribeOnEnergyZero(const void* owner) { onEnergyZero_.remove(owner); }

    // Adds to Points directly (no multiplier, no event), stopping at the ends of the int range.
    static int addToPoints(int count);
    // Level fields from a hand-edited save may lie outside 0..3; every table lookup goes through this.
    static int clampLevel(int level);
    // Back to the values of a fresh process (tests).
    static void resetForTests();

private:
    static bool upgrade(int& level, bool refill);

    static inline std::array<float, 4> ShootSpeeds = {0.5f, 0.3f, 0.1f, 0.0f};
    static inline Action onEnergyChanged_;
    static inline Action onEnergyZero_;
    static inline Action onScoreChanged_;
};

}  // namespace game
