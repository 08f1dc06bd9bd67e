// The running character's contacts with every kind of track object, decided by its Enemies component.

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/common/GameState.h"
#include "game/objects/Enemies.h"
#include "game/run/TrackKinds.h"
#include "tests/game/hud_fixture.h"

namespace {

using namespace hudtest;
using game::PlayerMovement;
using game::Score;

// Puts track objects on top of a character that carries the Enemies component, advances one
// physics step and checks what the contact did to score, energy, life, sound and the object
// itself. Single tests cover the details of some kinds; a table of outcomes then runs each kind
// through one common test, and a last group checks tags met with the wrong sort of collider. The
// fixture turns score, energy and death events into counters, and names its clips and effects so
// that they can be found afterwards.
class Contacts : public GameFixture {
protected:
    engine::GameObject* character = nullptr;
    // Total and difference of each score change, in the order they were reported.
    std::vector<std::pair<int, int>> pointChanges;
    int deaths = 0;
    int energyZero = 0;

    void SetUp() override {
        GameFixture::SetUp();
        load([&](engine::Scene& s) {
            character = &s.createObject("Character");
            character->setTag("Player");
            character->setPosition({0, 0, 10});
            character->addComponent<engine::BoxCollider>().setSize({0.6f, 1, 0.6f});
            character->addComponent<engine::Rigidbody>().isKinematic = true;
            character->addComponent<engine::AudioSource>();
            // The component's clips and prefabs are filled in while the scene loads, before the
            // first step runs it.
            auto& e = character->addComponent<game::Enemies>();
            for (int i = 0; i < 7; ++i) {
                auto clip = std::make_shared<engine::AudioClip>();
                // The name carries the index into Zvuky, so played("z5") tells that the component
                // chose clip 5.
                clip->name = "z" + std::to_string(i);
                e.Zvuky.push_back(clip);
            }
            e.explosion = named("explosion");
            e.effectShield = named("effectShield");
            e.effectKyslik = named("effectKyslik");
        });
        state().score.subscribeOnScoreChanged(
            this, [this](int total, int diff) { pointChanges.emplace_back(total, diff); });
        state().score.subscribeOnEnergyZero(this, [this](int, int) { ++energyZero; });
        state().playerMovement.OnDead.add(this, [this] { ++deaths; });
        steps(1);
    }

    // Empty objects stand in for the effects; the tests need only their name, parent and position.
    static engine::PrefabRef named(const std::string& name) {
        return engine::makePrefab(name, [](engine::GameObject&) {});
    }

    // A track object right where the character is: the next physics step reports the contact.
    engine::GameObject& place(const std::string& tag, bool trigger) {
        engine::GameObject& o = runtime.activeScene()->createObject("track " + tag);
        o.setTag(tag);
        o.setPosition(character->position());
        auto& c = o.addComponent<engine::BoxCollider>();
        c.isTrigger = trigger;
        c.setSize({0.6f, 1, 0.6f});
        return o;
    }

    engine::GameObject* find(const std::string& name) { return runtime.activeScene()->find(name); }
    // Leaves out objects already queued for destruction, which can still be in the scene's list.
    size_t countNamed(const std::string& name) {
        size_t n = 0;
        for (const auto& o : runtime.activeScene()->objects())
            n += o->name() == name && !o->destroyQueued();
        return n;
    }
    size_t played(const std::string& clip) { return runtime.audio().countPlayed(clip); }
    size_t playedTotal() { return runtime.audio().playedCount(); }
};

TEST_F(Contacts, ShieldPickupGivesPointsStartsProtectionAndVanishesEvenWhenDead) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "alive");
        // Both flags are set anew each round, because the first round leaves protect on and would
        // hide a failure in the second.
        state().playerMovement.dead = dead;
        state().playerMovement.protect = false;
        state().score.ScoreMultiplerIndex = 1;  // x2
        const int before = state().score.Points;
        // The first round's effect may still be hanging on the character, so the count is compared
        // with the one before the pickup.
        const size_t effects = countNamed("effectShield");
        engine::GameObject& pickup = place("Protect", true);
        auto ref = pickup.ref();
        steps(1);
        // 10 points times the x2 multiplier.
        EXPECT_EQ(state().score.Points, before + 20);
        EXPECT_TRUE(state().playerMovement.protect);
        // The pickup vanishes at once by scale and collider, but the object itself lives on for
        // about a second: it is there at 0.92 s and gone at 1.12 s.
        EXPECT_EQ(pickup.localScale(), engine::Vec3(0));
        EXPECT_FALSE(pickup.getComponent<engine::Collider>()->enabled());
        EXPECT_EQ(countNamed("effectShield"), effects + 1);
        engine::GameObject* effect = find("effectShield");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->parent(), character);
        EXPECT_NEAR(glm::distance(effect->localPosition(), engine::Vec3(0, 1, 1.5f)), 0, 1e-4);
        seconds(0.9);
        EXPECT_TRUE(ref);
        seconds(0.2);
        EXPECT_FALSE(ref);
    }
    // One play for each round, so the dead character's pickup sounds as well.
    EXPECT_EQ(played("z0"), 2u);
}

TEST_F(Contacts, OxygenPickupGivesPointAndEnergyAndFliesOffToTheLeft) {
    state().score.Energy = 30;
    engine::GameObject& pickup = place("EnergiaO2", true);
    auto ref = pickup.ref();
    steps(1);
    EXPECT_EQ(state().score.Points, 1);
    EXPECT_EQ(state().score.Energy, 40);
    EXPECT_EQ(countNamed("effectKyslik"), 1u);
    // Either clip may be chosen, so the sum is checked: exactly one sound for one pickup.
    EXPECT_EQ(played("z2") + played("z3"), 1u);
    EXPECT_EQ(pickup.parent(), character);
    // With the collider off, the pickup riding on the character cannot be collected again.
    EXPECT_FALSE(pickup.getComponent<engine::Collider>()->enabled());

    // With the step above this makes 1.9 s, late enough for the flight to be nearly over and just
    // before the object goes at 2 s.
    seconds(1.88);
    ASSERT_TRUE(ref);
    // Rides with the character toward 50 units to its left, at height 3, 20 units further ahead.
    EXPECT_LT(pickup.localPosition().x, -45);
    EXPECT_NEAR(pickup.localPosition().y, 3, 0.2);
    EXPECT_NEAR(pickup.localPosition().z, 1.5f + 20, 1.5);
    seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(Contacts, OxygenPickupMetAfterDeathDoesNothingAndStays) {
    state().playerMovement.dead = true;
    engine::GameObject& pickup = place("EnergiaO2", true);
    auto ref = pickup.ref();
    steps(1);
    // Longer than the 2 s after which a collected pickup is destroyed, so a late removal would
    // show.
    seconds(3);
    EXPECT_TRUE(ref);
    EXPECT_EQ(state().score.Points, 0);
    EXPECT_EQ(state().score.Energy, 30);
    EXPECT_EQ(pickup.parent(), nullptr);
    EXPECT_TRUE(pickup.getComponent<engine::Collider>()->enabled());
    EXPECT_EQ(playedTotal(), 0u);
}

TEST_F(Contacts, OxygenAtNinetyFiveCapsTheEnergyAndTurnsTheOverflowIntoAPoint) {
    state().score.Energy = 95;
    state().score.ScoreMultiplerIndex = 2;  // x3
    place("EnergiaO2", true);
    steps(1);
    EXPECT_EQ(state().score.Energy, 100);
    // 95 + 10 passes the cap of 100 by 5, yet the overflow is worth one point, not five. That
    // point and the pickup's own are each tripled and reported separately: 3, then 6.
    const std::vector<std::pair<int, int>> expected = {{3, 3}, {6, 3}};
    EXPECT_EQ(pointChanges, expected);
}

TEST_F(Contacts, OxygenSoundIsAlwaysClipTwoOrThree) {
    // Enough pickups for both clips to turn up. They are met one step apart, and the sum of 40
    // below shows that each one sounds exactly once.
    for (int i = 0; i < 40; ++i) {
        place("EnergiaO2", true);
        steps(1);
    }
    EXPECT_GT(played("z2"), 0u);
    EXPECT_GT(played("z3"), 0u);
    EXPECT_EQ(played("z2") + played("z3"), 40u);
    EXPECT_EQ(played("z4"), 0u);
}

TEST_F(Contacts, BombAtThreeEnergyEmptiesIt) {
    state().score.Energy = 3;
    place("Bomba", true);
    steps(1);
    // The bomb takes 5, so 3 - 5 has to stop at zero instead of going negative, and the empty
    // event comes once.
    EXPECT_EQ(state().score.Energy, 0);
    EXPECT_EQ(energyZero, 1);
}

TEST_F(Contacts, PillarKillsEvenThroughTheShieldAndOnlyOnce) {
    state().playerMovement.IsBlanaActive = true;
    place("Stlp", false);
    steps(1);
    EXPECT_TRUE(state().playerMovement.dead);
    // A second pillar meets a character already dead; OnDead must not be raised again.
    place("Stlp", false);
    steps(1);
    EXPECT_EQ(deaths, 1);
}

// One row an outcome: what meeting a kind of the kinds table does, with the shield up or down, at
// 30 energy and no multiplier.
struct Outcome {
    const char* name;
    game::track::TrackObject code;
    bool shieldUp;
    // Energy is the change from the starting 30, not the final value; points are the final score,
    // which starts at zero.
    int points, energy;
    double goneAfter;    // seconds until the object is destroyed; below 0 it stays
    bool fliesOff;       // hung on the character
    const char* sounds;  // the clip played, or one of two ("z2|z3"); "" none
    bool dies;
};

// The shield changes the result by kind: a bomb is ignored and stays, an obstacle is knocked away
// for 5 points, and a pillar kills all the same. Every kind except kNone needs at least one row
// here, and a kind the shield affects needs one row for each state.
const Outcome kOutcomes[] = {
    {"Points", game::track::kPoints, false, 2, 0, 2, true, "z5", false},
    {"PointsPair", game::track::kPointsPair, false, 2, 0, 2, true, "z5", false},
    {"Oxygen", game::track::kOxygen, false, 1, 10, 2, true, "z2|z3", false},
    {"Shield", game::track::kShield, false, 10, 0, 1, false, "z0", false},
    {"Bomb", game::track::kBomb, false, 0, -5, 1, false, "z6", false},
    {"BombUnderTheShield", game::track::kBomb, true, 0, 0, -1, false, "", false},
    {"Pillar", game::track::kPillar, false, 0, 0, -1, false, "", true},
    {"PillarThroughTheShield", game::track::kPillar, true, 0, 0, -1, false, "", true},
    {"Obstacle", game::track::kObstacle, false, 0, 0, -1, false, "", true},
    {"ObstacleKnockedAway", game::track::kObstacle, true, 5, 0, 1, true, "z1", false},
    {"Armoured", game::track::kArmoured, false, 0, 0, -1, false, "", true},
    {"ArmouredKnockedAway", game::track::kArmoured, true, 5, 0, 1, true, "z1", false},
    {"Hard", game::track::kHard, false, 0, 0, -1, false, "", true},
    {"HardKnockedAway", game::track::kHard, true, 5, 0, 1, true, "z1", false},
};

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.name;
}

// Guards the table below the kinds: a kind added to kTrackKinds without a row here fails by name
// instead of going untested.
TEST(ContactOutcomes, EveryKindOfTheTableHasItsOutcomes) {
    for (const game::track::TrackKind& kind : game::track::kTrackKinds) {
        if (kind.code == game::track::kNone)
            continue;
        bool found = false;
        for (const Outcome& o : kOutcomes)
            found = found || o.code == kind.code;
        EXPECT_TRUE(found) << kind.templateName << " has no row in kOutcomes";
    }
}

// The rules card is made from the numbers the contacts use, so it cannot promise what the game does not.
TEST(ContactOutcomes, TheRulesCardSaysWhatTheContactsDo) {
    using namespace game::track;
    // The texts are written out in full, so changing a number in the kinds table, such as oxygen's
    // 10 energy, fails here until the expected line is changed too.
    const std::pair<TrackObject, const char*> lines[] = {
        {kPointsPair, "BERRIES  +2"},      {kPoints, "COINS  +2"},
        {kOxygen, "OXYGEN  +10 ENERGY"},   {kShield, "SHIELD  10 SECONDS"},
        {kBomb, "BOMB  -5 ENERGY"},        {kObstacle, "THORNS  SHOOT THEM"},
        {kPillar, "PILLAR  ALWAYS AVOID"}, {kArmoured, "ARMOUR  SHOOT IT ONCE YOU BUY FASTER FIRE"},
        {kHard, "STONE  DODGE IT"},
    };
    for (const auto& [code, line] : lines)
        EXPECT_EQ(cardLine(kindOf(code)), line);
}

// Joins the fixture with a table row as parameter. Each row runs as a test of its own with a new
// fixture, so no score, sound or death carries over.
class ContactTable : public Contacts, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ContactTable, MeetingTheKindGivesItsPointsEnergySoundAndEnd) {
    const Outcome& o = GetParam();
    const game::track::TrackKind& kind = game::track::kindOf(o.code);
    state().playerMovement.IsBlanaActive = o.shieldUp;
    // The kinds table says whether a contact is solid, while place() asks whether it is a trigger,
    // hence the negation.
    engine::GameObject& object = place(kind.tag, !kind.contact.solid);
    auto ref = object.ref();
    steps(1);
    EXPECT_EQ(state().score.Points, o.points);
    EXPECT_EQ(state().score.Energy, 30 + o.energy);
    EXPECT_EQ(state().playerMovement.dead, o.dies);
    EXPECT_EQ(deaths, o.dies ? 1 : 0);
    // Flying objects are hung on the character, so the parent tells them from those that stay on
    // the track.
    EXPECT_EQ(object.parent() == character, o.fliesOff);
    const std::string sounds = o.sounds;
    // "z2|z3" is split at the bar and the plays of both halves are added; a name without a bar is
    // counted as it is.
    const size_t bar = sounds.find('|');
    size_t heard = 0;
    if (!sounds.empty())
        heard = bar == std::string::npos ? played(sounds)
                                         : played(sounds.substr(0, bar)) + played(sounds.substr(bar + 1));
    EXPECT_EQ(heard, sounds.empty() ? 0u : 1u);
    EXPECT_EQ(playedTotal(), heard) << "no other sound";
    if (o.goneAfter < 0) {
        // Outlasts the longest removal delay in the table, 2 s.
        seconds(3);
        EXPECT_TRUE(ref) << "the object stays";
    } else {
        // Brackets the removal from both sides. For a delay of 2 the object must exist at 0.02 +
        // 1.9 = 1.92 s and be gone at 2.12 s.
        seconds(o.goneAfter - 0.1);
        EXPECT_TRUE(ref);
        seconds(0.2);
        EXPECT_FALSE(ref) << "the object is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContactTable, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                             // GoogleTest accepts only letters and digits in these names and needs
                             // them unique, so a row's name must have no spaces and must not
                             // repeat.
                             return std::string(info.param.name);
                         });

// A tag paired with a collider of the sort its contact is not meant for, such as a pillar as a
// trigger or a bomb as a solid.
struct WrongKind {
    const char* tag;
    bool trigger;
};

void PrintTo(const WrongKind& k, std::ostream* os) {
    *os << k.tag << (k.trigger ? " as a trigger" : " as a solid");
}

class WrongKindOfContact : public Contacts, public ::testing::WithParamInterface<WrongKind> {};

TEST_P(WrongKindOfContact, DoesNothing) {
    // Capturing starts before the object is placed, so the message logged during the contact step
    // is caught.
    engine::ScopedLogCapture log;
    engine::GameObject& o = place(GetParam().tag, GetParam().trigger);
    auto ref = o.ref();
    steps(1);
    // Past the 2 s removal delay, so an object wrongly taken as collected would be gone by now.
    seconds(2.5);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(state().playerMovement.dead);
    EXPECT_EQ(state().score.Points, 0);
    EXPECT_EQ(state().score.Energy, 30);
    EXPECT_EQ(playedTotal(), 0u);
    // A collision is still logged with the other object's tag.
    if (!GetParam().trigger) {
        EXPECT_TRUE(log.contains(GetParam().tag));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WrongKindOfContact,
                         ::testing::Values(WrongKind{"Stlp", true}, WrongKind{"Enemies", true},
                                           WrongKind{"Enemies3", true}, WrongKind{"points", false},
                                           WrongKind{"Protect", false}, WrongKind{"Bomba", false},
                                           WrongKind{"Untagged", false}),
                         [](const ::testing::TestParamInfo<WrongKind>& info) {
                             // The suffix keeps names unique even if one tag is listed both ways,
                             // and adds only letters, as test names require.
                             return std::string(info.param.tag) +
                                    (info.param.trigger ? "AsATrigger" : "AsASolid");
                         });

}  // namespace
