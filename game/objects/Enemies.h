#pragma once

// What the running character's contacts with track objects do. Lives on the character, next to the
// audio source that plays the contact sounds. What each kind of object does is a row of the kinds
// table (game/run/TrackKinds.h); an object is known by its tag.

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace game {

namespace track {
struct Contact;
}

class Enemies : public engine::Behaviour {
public:
    // Where each sound sits in `Zvuky`; 4 is a spare the rules never play.
    enum SoundIndex : size_t {
        kSoundShield = 0,   // a shield taken
        kSoundKnocked = 1,  // an obstacle knocked away by the shield
        kSoundOxygen1 = 2,  // oxygen: one of these two, at random
        kSoundOxygen2 = 3,
        kSoundSpare = 4,
        kSoundPoints = 5,
        kSoundBomb = 6,
        kSoundCount = 7,
    };
    std::vector<engine::AudioClipRef> Zvuky;
    // The points sound at each later step of a streak of berries (scene; may be empty): a berry taken
    // within kStreakGap of the one before plays the next step, and after a gap the streak starts again
    // from the plain points sound. Past the last step the top three take turns.
    std::vector<engine::AudioClipRef> pointsStreak;
    static constexpr double kStreakGap = 1.0;  // seconds of game time: a berry missed or two
    engine::PrefabRef explosion;
    engine::PrefabRef effectShield;
    engine::PrefabRef effectKyslik;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Shows an effect on the character, 1 up and 1.5 ahead of it; the effect ends itself.
    void initEffect(const engine::PrefabRef& effect);

    // Lift, forward step and target height of a fly-off.
    struct FlyOff {
        float h;
        float f;
        float y;
    };
    static constexpr FlyOff kPickupFlyOff{0.5f, 1.5f, 3.0f};
    static constexpr FlyOff kObstacleFlyOff{0.3f, 0.5f, 5.0f};
    // Hangs `object` on the character and sends it off to the character's left over 2 s.
    void flyOff(engine::GameObject& object, const FlyOff& params);

    // How many berries the current streak holds before the next one (0: the next starts a streak).
    int streak() const { return streak_; }

private:
    // Carries out a contact of the kinds table with `object`; `touched` is the collider of a trigger.
    void contact(const track::Contact& contact, engine::GameObject& object, engine::Collider* touched);
    void playClip(size_t index);
    void playPointsSound();
    int streak_ = 0;
    double lastBerryAt_ = -1;
    void spawnExplosion(const engine::GameObject& at);
};

}  // namespace game
