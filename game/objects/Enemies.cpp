/*
 * Carries out what happens when the character touches something on the track. The two physics
 * callbacks look the tag up in the table of track kinds and share the work by its solid flag; a
 * deadly collision goes to PlayerMovement::Dead, other known touches to contact(). contact() works
 * through the table entry, from guard and score to effect, sound and explosion, so behaviour is
 * mostly changed in the table. Score, shield and death are shared through GameState, while the
 * berry streak is kept here.
 */
#include "game/objects/Enemies.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameState.h"
#include "game/common/PlayClip.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "game/run/TrackKinds.h"

namespace game {

namespace {
void switchOffColliders(engine::GameObject& object) {
    for (engine::Collider* c : object.getComponents<engine::Collider>())
        c->setEnabled(false);
}
}  // namespace

void Enemies::OnTriggerEnter(engine::Collider& other) {
    // A tag without a kind is ignored. Solid kinds are left to OnCollisionEnter, so the two
    // callbacks never handle the same kind.
    const track::TrackKind* kind = track::kindOfTag(other.gameObject().tag());
    if (kind && !kind->contact.solid)
        contact(kind->contact, other.gameObject(), &other);
}

void Enemies::OnCollisionEnter(const engine::Collision& collision) {
    const std::string& tag = collision.tag();
    engine::Log::info("Collision with " + tag);
    const track::TrackKind* kind = track::kindOfTag(tag);
    if (!kind || !kind->contact.solid)
        return;
    const track::Contact& c = kind->contact;
    // One that the shield knocks away is nothing without its object to knock.
    if (c.shieldKnocksAway && !collision.gameObject)
        return;
    PlayerMovementState& player = GameState::of(*this).playerMovement;
    // The shield saves the character only from kinds it can knock away; other killing kinds kill
    // through it. Death returns before contact(), so the fatal hit brings no points or effects.
    if (c.kills && !(c.shieldKnocksAway && player.IsBlanaActive)) {
        PlayerMovement::Dead(runtime(), c.cause);
        return;
    }
    // No collider is passed on, so a solid kind set to VanishesUntouchable would only be shrunk.
    if (collision.gameObject)
        contact(c, *collision.gameObject, nullptr);
}

void Enemies::contact(const track::Contact& c, engine::GameObject& object, engine::Collider* touched) {
    GameState& state = GameState::of(*this);
    // A guard that applies drops the whole contact, before any points, energy or sound.
    if ((c.guard == track::Guard::WhileAlive && state.playerMovement.dead) ||
        (c.guard == track::Guard::WithoutShield && state.playerMovement.IsBlanaActive))
        return;
    if (c.points != 0)
        state.score.AddPoints(c.points);
    if (c.energy != 0)
        state.score.AddEnergy(c.energy);
    // shieldSeconds only decides whether Protect is called; the length is not passed on from here.
    if (c.shieldSeconds > 0)
        PlayerMovement::Protect(runtime());
    switch (c.leaves) {
        case track::Leaves::Stays:
            break;
        case track::Leaves::VanishesUntouchable:
            // The pickup must vanish at once; it is removed for good a moment later.
            if (touched)
                touched->setEnabled(false);
            [[fallthrough]];
        case track::Leaves::Vanishes:
            object.setLocalScale({0, 0, 0});
            break;
        case track::Leaves::FliesOff:
            flyOff(object, kPickupFlyOff);
            break;
        case track::Leaves::IsKnockedAway:
            flyOff(object, kObstacleFlyOff);
            break;
    }
    if (c.effect == track::CharacterEffect::Shield)
        initEffect(effectShield);
    else if (c.effect == track::CharacterEffect::Oxygen)
        initEffect(effectKyslik);
    // Zero is a real delay here; a negative value means the object is not destroyed by this
    // contact.
    if (c.destroyAfter >= 0)
        destroy(object, c.destroyAfter);
    if (c.sound == kSoundPoints)
        playPointsSound();  // a berry's blip climbs along a streak
    else if (c.sound != track::kNoSound)
        playClip(c.soundOrNext ? size_t(runtime().randomRange(int(c.sound), int(c.sound) + 2)) : c.sound);
    if (c.buzzMilliseconds > 0 && !c.shakesCamera) {
        platform().vibrate(c.buzzMilliseconds);
    } else if (c.buzzMilliseconds > 0) {
        // A jolt is the live controller's: the buzz with its camera's shake.
        if (PlayerMovement* live = state.playerMovement.instance.get())
            live->jolt(c.buzzMilliseconds);
    }
    if (c.explodes)
        spawnExplosion(object);
}

void Enemies::initEffect(const engine::PrefabRef& effect) {
    if (!effect)
        return;
    engine::GameObject& character = gameObject();
    engine::GameObject& shown =
        runtime().instantiate(*effect, character.position(), engine::identityRotation());
    // Parented before the shift, so the offset is measured in the character's own space and the
    // effect travels with it.
    shown.setParent(&character, true);
    shown.setLocalPosition(shown.localPosition() + engine::Vec3(0, 1, 1.5f));
}

void Enemies::flyOff(engine::GameObject& object, const FlyOff& params) {
    // The colliders go off first, so that the object raises no further contacts while it drifts
    // along with the character.
    switchOffColliders(object);
    object.setParent(&gameObject(), true);
    // Read after the parenting, so it is relative to the character. From (1, 0, 2) with h = 1 and
    // f = 3 the object jumps to (1, 1, 5), then glides to x = -50, y = params.y and z = 2 + 3 + 20
    // = 25.
    const engine::Vec3 p = object.localPosition();
    object.setLocalPosition({p.x, p.y + params.h, p.z + params.f});
    engine::MoveOptions move;
    move.duration = 2;
    move.ease = engine::Ease::EaseInOutSine;
    move.local = true;
    // Hung on the character, the object keeps pace with it while it drifts off to the left.
    tweens().move(object, {-50, params.y, p.z + params.f + 20}, move);
}

void Enemies::playClip(size_t index) {
    PlayClip(gameObject(), Zvuky, index, "Enemies");
}

void Enemies::playPointsSound() {
    const double now = time().time();
    // A negative time means no berry yet. The gap runs from the previous berry, not from the start
    // of the streak, so a streak can go on without limit.
    if (lastBerryAt_ < 0 || now - lastBerryAt_ > kStreakGap)
        streak_ = 0;
    lastBerryAt_ = now;
    const int step = streak_++;
    const int steps = int(pointsStreak.size());
    // The first berry of a streak plays the plain points clip, as does each berry when there are
    // no streak clips.
    if (step == 0 || steps == 0)
        return playClip(kSoundPoints);
    // Steps 1..steps are the streak's clips; a long streak keeps turning over its top three.
    const int top = std::min(3, steps);
    // With five clips, steps 1 to 5 play indices 0 to 4, steps 6 to 8 play 2, 3 and 4, and step 9
    // starts at 2 again. Capping top at the number of clips keeps the index from going negative
    // when there are fewer than three.
    const int index = step <= steps ? step - 1 : steps - top + (step - steps - 1) % top;
    PlayClip(gameObject(), pointsStreak, size_t(index), "Enemies");
}

// The explosion appears at the object's position but takes the character's rotation.
void Enemies::spawnExplosion(const engine::GameObject& at) {
    if (explosion)
        runtime().instantiate(*explosion, at.position(), gameObject().rotation());
}

}  // namespace game
