#pragma once

// The player's points, the energy of the current run, the progress along the track and the three
// upgrade levels: one holder in the game state (GameState.h) that lives across scenes. Track objects,
// bullets, the energy drain and the shop change points and energy only through AddPoints and AddEnergy; the
// HUD learns of each change through the events.

#include <array>

#include "engine/core/StaticEvent.h"

namespace game {

class Score {
public:
    // (total, different): the new value and the change just applied.
    using Action = engine::StaticEvent<Score, int, int>;

    bool isAddFBBonusScore = false;
    int Points = 0;
    int PointsInLevel = 0;
    int PointsDiferent = 0;
    int Energy = 30;
    int EnergyDiferent = 0;
    int Position = 0;
    int ScoreMultiplerIndex = 0;
    int EnergyMultiplerIndex = 0;
    int EnergyIndex = 0;
    int ShootSpeedIndex = 0;
    static constexpr std::array<int, 3> MultiplerPrice = {5000, 5000, 5000};
    static constexpr std::array<int, 4> Multipler = {1, 2, 3, 4};

    void AddPoints(int count);
    void AddEnergy(int count);
    float ShootSpeed() const;
    // The shot interval of a shooting-speed level (clamped into 0..3), for the shop's texts.
    static float ShootSpeedAt(int level);

    bool UpgradeScoreMultipler();
    bool UpgradeEnergyMultipler();
    bool UpgradeEnergy();
    bool UpgradeShootSpeed();

    // Subscriptions are keyed by their owner, which removes itself when it goes away.
    void subscribeOnScoreChanged(const void* owner, Action::Callback cb) {
        onScoreChanged_.add(owner, std::move(cb));
    }
    void unsubscribeOnScoreChanged(const void* owner) { onScoreChanged_.remove(owner); }
    void subscribeOnEnergyChanged(const void* owner, Action::Callback cb) {
        onEnergyChanged_.add(owner, std::move(cb));
    }
    void unsubscribeOnEnergyChanged(const void* owner) { onEnergyChanged_.remove(owner); }
    void subscribeOnEnergyZero(const void* owner, Action::Callback cb) {
        onEnergyZero_.add(owner, std::move(cb));
    }
    void unsubscribeOnEnergyZero(const void* owner) { onEnergyZero_.remove(owner); }

    // Adds to Points directly (no multiplier, no event), stopping at the ends of the int range.
    int addToPoints(int count);
    // Level fields from a hand-edited save may lie outside 0..3; every table lookup goes through this.
    static int clampLevel(int level);

private:
    bool upgrade(int& level, bool refill);

    static constexpr std::array<float, 4> ShootSpeeds = {0.5f, 0.3f, 0.1f, 0.0f};
    Action onEnergyChanged_;
    Action onEnergyZero_;
    Action onScoreChanged_;
};

}  // namespace game
