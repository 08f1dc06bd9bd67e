#pragma once

// Every kind of track object, one row a kind (a type object): the code the level maps write, the tag
// its object carries, the template that builds it, how high it stands, what a contact with the
// character does, what the bullets do to it, how the built-in player sees it and the rules card's
// line, made from the very numbers the contact uses. Everything that needs a fact of a kind reads it
// here; a new kind is a row here and its look in content/Templates.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/hud/GuiEnergyEmpty.h"
#include "game/objects/Enemies.h"
#include "game/run/PlayerMovement.h"
#include "game/run/Track.h"

namespace game::track {

// What the built-in player makes of a track object.
enum class Seen : uint8_t { Other, Pillar, Obstacle, Armoured, Hard, Bomb, Oxygen, Shield, Points };

// What a bullet that meets it does.
enum class ByBullet : uint8_t {
    PassesThrough,
    Destroyed,                // for its points
    DestroyedWithFasterFire,  // for its points once the fire rate is bought; bounces off before
    BouncesOff,
};

// Whom a contact leaves alone.
enum class Guard : uint8_t {
    Always,
    WhileAlive,     // nothing happens once the character is dead
    WithoutShield,  // nothing happens while the shield is up
};

// How the object leaves the track after the contact.
enum class Leaves : uint8_t {
    Stays,
    Vanishes,             // shrunk to nothing at once
    VanishesUntouchable,  // the same, and the collider it touched switched off
    FliesOff,             // hung on the character, it drifts off to its left (Enemies::kPickupFlyOff)
    IsKnockedAway,        // the same, higher and shorter (Enemies::kObstacleFlyOff)
};

// The effect shown on the character.
enum class CharacterEffect : uint8_t { None, Shield, Oxygen };

inline constexpr float kShieldSeconds = 10;
inline constexpr size_t kNoSound = ~size_t(0);

// What a contact with the character does, in this order: the guard, the death of a solid, the
// points, the energy, the shield, the way it leaves, the character's effect, its destruction, the
// sound, the buzz, the explosion.
struct Contact {
    bool solid = false;  // met as a collision (pillars and obstacles), not as a trigger
    Guard guard = Guard::Always;
    // A solid kills, with this message, unless the shield is up and `shieldKnocksAway`.
    bool kills = false;
    GuiEnergyEmpty::text cause = GuiEnergyEmpty::energyEmpty;
    bool shieldKnocksAway = false;
    int points = 0;  // through Score's AddPoints, so multiplied
    int energy = 0;  // through Score's AddEnergy: a gain multiplied, a loss not
    float shieldSeconds = 0;
    Leaves leaves = Leaves::Stays;
    CharacterEffect effect = CharacterEffect::None;
    float destroyAfter = -1;   // seconds of game time; below 0: not destroyed
    size_t sound = kNoSound;   // index into Enemies' Zvuky
    bool soundOrNext = false;  // that sound or the next one, at random
    int buzzMilliseconds = 0;
    bool shakesCamera = false;  // the buzz comes with the camera's shake
    bool explodes = false;
};

struct TrackKind {
    TrackObject code;
    const char* tag;
    const char* templateName;
    float height;      // over the ground's top
    bool placedTwice;  // a second one kPairSpacing behind the first
    Contact contact;
    ByBullet byBullet;
    Seen seen;
    // The rules card: the kind's word, and what to do about a solid.
    const char* cardName;
    const char* cardAdvice;
};

inline constexpr Contact kPointsContact{
    .points = 2, .leaves = Leaves::FliesOff, .destroyAfter = 2, .sound = Enemies::kSoundPoints};

inline constexpr Contact kObstacleContact{.solid = true,
                                          .kills = true,
                                          .cause = GuiEnergyEmpty::hitObstacle,
                                          .shieldKnocksAway = true,
                                          .points = 5,
                                          .leaves = Leaves::IsKnockedAway,
                                          .destroyAfter = 1,
                                          .sound = Enemies::kSoundKnocked,
                                          .explodes = true};

// Row N holds the kind whose map code is N; row 0 is the empty cell.
inline constexpr std::array<TrackKind, kTrackObjectCount> kTrackKinds = {{
    {kNone, "", "Nothing", kObjectHeight, false, {}, ByBullet::PassesThrough, Seen::Other, "", ""},
    {kPoints, kTagPoints, "points", kObjectHeight, false, kPointsContact, ByBullet::PassesThrough,
     Seen::Points, "COINS", ""},
    {kOxygen,
     kTagOxygen,
     "EnergiaO2",
     kObjectHeight,
     false,
     {.guard = Guard::WhileAlive,
      .points = 1,
      .energy = 10,
      .leaves = Leaves::FliesOff,
      .effect = CharacterEffect::Oxygen,
      .destroyAfter = 2,
      .sound = Enemies::kSoundOxygen1,
      .soundOrNext = true},
     ByBullet::PassesThrough,
     Seen::Oxygen,
     "OXYGEN",
     ""},
    {kShield,
     kTagShield,
     "Protect",
     kObjectHeight,
     false,
     {.points = 10,
      .shieldSeconds = kShieldSeconds,
      .leaves = Leaves::VanishesUntouchable,
      .effect = CharacterEffect::Shield,
      .destroyAfter = 1,
      .sound = Enemies::kSoundShield,
      .buzzMilliseconds = PlayerMovement::kBuzzShield},
     ByBullet::PassesThrough,
     Seen::Shield,
     "SHIELD",
     ""},
    {kBomb,
     kTagBomb,
     "Bomba",
     kObjectHeight,
     false,
     {.guard = Guard::WithoutShield,
      .energy = -5,
      .leaves = Leaves::Vanishes,
      .destroyAfter = 1,
      .sound = Enemies::kSoundBomb,
      .buzzMilliseconds = PlayerMovement::kBuzzBomb,
      .shakesCamera = true,
      .explodes = true},
     ByBullet::PassesThrough,
     Seen::Bomb,
     "BOMB",
     ""},
    {kObstacle, kTagObstacle, "Enemies", kObjectHeight, false, kObstacleContact, ByBullet::Destroyed,
     Seen::Obstacle, "THORNS", "SHOOT THEM"},
    {kPillar,
     kTagPillar,
     "Stlp",
     kPillarHeight,
     false,
     {.solid = true, .kills = true, .cause = GuiEnergyEmpty::hitPillar},
     ByBullet::PassesThrough,
     Seen::Pillar,
     "PILLAR",
     "ALWAYS AVOID"},
    {kPointsPair, kTagPoints, "points pair", kObjectHeight, true, kPointsContact, ByBullet::PassesThrough,
     Seen::Points, "BERRIES", ""},
    {kArmoured, kTagArmoured, "Enemies2", kObjectHeight, false, kObstacleContact,
     ByBullet::DestroyedWithFasterFire, Seen::Armoured, "ARMOUR", "SHOOT IT ONCE YOU BUY FASTER FIRE"},
    {kHard, kTagHard, "Enemies3", kObjectHeight, false, kObstacleContact, ByBullet::BouncesOff, Seen::Hard,
     "STONE", "DODGE IT"},
}};

constexpr bool rowsFollowTheirCodes() {
    for (size_t i = 0; i < kTrackKinds.size(); ++i)
        if (size_t(kTrackKinds[i].code) != i)
            return false;
    return true;
}
static_assert(rowsFollowTheirCodes(), "row N of kTrackKinds must hold map code N");

// The kind of a map code; the empty cell's row for a code out of range.
constexpr const TrackKind& kindOf(int code) {
    return code > 0 && code < int(kTrackKinds.size()) ? kTrackKinds[size_t(code)] : kTrackKinds[0];
}

// The first kind whose objects carry `tag`; none for a tag no track object carries.
constexpr const TrackKind* kindOfTag(std::string_view tag) {
    if (tag.empty())
        return nullptr;
    for (const TrackKind& kind : kTrackKinds)
        if (tag == kind.tag)
            return &kind;
    return nullptr;
}

// The kind's line on the rules card, from the numbers its contact uses: "OXYGEN  +10 ENERGY".
inline std::string cardLine(const TrackKind& kind) {
    const Contact& c = kind.contact;
    std::string what;
    if (c.solid)
        what = kind.cardAdvice;
    else if (c.energy != 0)
        what = (c.energy > 0 ? "+" : "") + std::to_string(c.energy) + " ENERGY";
    else if (c.shieldSeconds > 0)
        what = std::to_string(int(c.shieldSeconds)) + " SECONDS";
    else
        what = "+" + std::to_string(c.points);
    return std::string(kind.cardName) + "  " + what;
}

}  // namespace game::track
