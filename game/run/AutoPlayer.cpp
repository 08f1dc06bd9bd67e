#include "game/run/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"
#include "game/run/TrackKinds.h"

namespace game {

namespace {

enum Release { kNone = 0, kAxis = 1, kSubmit = 2 };

// How much what helps counts at that distance ahead: the nearer, the more.
[[gnu::always_inline]] inline float weightAt(float dz) {
    return 1.0f / (1.0f + std::max(0.0f, dz) * 0.15f);
}

// How far ahead the player looks, in seconds of running, and how close a shot still helps.
constexpr float kLookAheadSeconds = 1.6f;
constexpr float kShootRange = 8.0f;
constexpr float kTooCloseToShoot = 2.5f;
constexpr int kLowEnergy = 6;

AutoPlayer::Seen seen(std::string_view tag) {
    const track::TrackKind* kind = track::kindOfTag(tag);
    return kind ? kind->seen : AutoPlayer::Seen::Other;
}

bool live(const engine::GameObject& o) {
    if (o.destroyQueued() || !o.activeInHierarchy())
        return false;
    // A collected pickup flies off with its collider switched off: it no longer counts.
    bool anyCollider = false;
    for (const auto& component : o.components()) {
        if (const auto* c = engine::Component::as<const engine::Collider>(component.get())) {
            if (c->enabled())
                return true;
            anyCollider = true;
        }
    }
    return !anyCollider;
}

// Compared bit for bit: what was read from the same bits reads the same again.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
bool sameOwner(const std::weak_ptr<T>& a, const std::shared_ptr<T>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

// live(), with what it asks of the components found when the object was first seen.
inline bool AutoPlayer::Sighting::counts(const engine::GameObject& o) const {
    if (o.destroyQueued() || !o.activeInHierarchy())
        return false;
    if (colliders == Colliders::One)
        return collider->enabled();
    return colliders == Colliders::None || live(o);
}

AutoPlayer::SegmentView& AutoPlayer::viewAt(size_t at, const std::shared_ptr<RunScript::Cell>& cell) {
    // The views before `at` are those of the segments before this one.
    for (size_t i = at; i < segments_.size(); ++i) {
        if (sameOwner(segments_[i].cell, cell)) {
            std::swap(segments_[i], segments_[at]);
            return segments_[at];
        }
    }
    SegmentView& view = *segments_.emplace(segments_.begin() + std::ptrdiff_t(at));
    view.cell = cell;
    for (const auto& ref : cell->m_mines) {
        const engine::GameObject* o = ref.get();
        if (!o)
            continue;
        Sighting& sighting = view.objects.emplace_back();
        sighting.object = ref;
        sighting.raw = o;
        sighting.at = o->position();
        sighting.kind = seen(o->tag());
        sighting.lane = laneOf(sighting.at.x);
        for (const auto& component : o->components()) {
            if (const auto* c = engine::Component::as<const engine::Collider>(component.get())) {
                const bool first = sighting.colliders == Sighting::Colliders::None;
                sighting.colliders = first ? Sighting::Colliders::One : Sighting::Colliders::Several;
                sighting.collider = c;
            }
        }
        view.nearZ = std::min(view.nearZ, sighting.at.z);
        view.farZ = std::max(view.farZ, sighting.at.z);
    }
    // A place that is not a number passes every test of reach, so it holds the window open: once
    // one is met, the furthest and the nearest are not numbers either (std::max and std::min keep
    // their first argument when one is not).
    float furthest = -std::numeric_limits<float>::infinity();
    for (Sighting& sighting : view.objects)
        sighting.reach = furthest =
            std::isnan(sighting.at.z) ? sighting.at.z : std::max(furthest, sighting.at.z);
    float nearest = std::numeric_limits<float>::infinity();
    for (auto it = view.objects.rbegin(); it != view.objects.rend(); ++it)
        it->rest = nearest = std::isnan(it->at.z) ? it->at.z : std::min(nearest, it->at.z);
    return view;
}

void AutoPlayer::feed(engine::Runtime& runtime) {
    engine::Input& in = runtime.input();
    if (releasePending(in))
        return;
    const GameState& state = GameState::of(runtime);
    PlayerMovement* pm = state.playerMovement.instance.get();
    if (!pm || !pm->allowButton || pm->pause || pm->isFinish || state.playerMovement.dead)
        return;
    RunScript* rs = pm->runScript.get();
    if (!rs || !rs->player || !rs->playerCell || pm->PlayerPath.empty())
        return;
    readLanes(*pm);
    Look look;
    look.runSpeed = rs->cellSpacing * rs->playerRunSpeed;
    look.horizon = look.runSpeed * kLookAheadSeconds;
    look.playerZ = rs->player->position().z;
    look.now = runtime.time().time();
    look.energy = state.score.Energy;
    look.lowEnergy = state.score.Energy <= kLowEnergy;
    look.shootsArmoured = state.score.ShootSpeedIndex >= 1;
    look.shieldUp = state.playerMovement.IsBlanaActive;
    look.shieldEnds = state.playerMovement.endProtect;
    lookAhead(*rs, look);
    if constexpr (engine::kValidateEveryStep)
        validate(*pm, *rs, look);
    choose(in, pm->currentPathIndex);
}

bool AutoPlayer::releasePending(engine::Input& in) {
    // Every press is released in the next frame, so the following press is a fresh one.
    if (pendingRelease_ == kAxis)
        in.setAxis(engine::Axis::Horizontal, 0);
    else if (pendingRelease_ == kSubmit)
        in.setSubmit(false);
    else
        return false;
    pendingRelease_ = kNone;
    return true;
}

void AutoPlayer::readLanes(const PlayerMovement& pm) {
    if (lanesStand(pm))
        return;
    const size_t count = pm.PlayerPath.size();
    laneX_.resize(count);
    bool moved = count != laneLayoutX_.size();
    for (size_t i = 0; i < count; ++i) {
        const engine::GameObject* anchor = pm.PlayerPath[i].get();
        laneX_[i] = anchor ? anchor->position().x : 0.0f;
        moved = moved || laneX_[i] != laneLayoutX_[i];
    }
    if (moved) {
        laneLayoutX_ = laneX_;
        for (SegmentView& view : segments_)
            for (Sighting& sighting : view.objects)
                sighting.lane = laneOf(sighting.at.x);
    }
    rememberLanes(pm);
}

// The lanes are children of the character, which the run carries along the track every step: that
// drops what they keep of their world place (reading it again costs the character's matrix), but an x
// comes only from the lane's place in its parent, that parent's x, turn and scale, and the x and
// scale of what is above it, as long as nothing above it is turned. None of those changes as the
// character runs, so the lanes are read again only when one of them did.
bool AutoPlayer::lanesStand(const PlayerMovement& pm) const {
    const size_t count = laneAnchors_.size();
    if (laneAncestors_.empty() || pm.PlayerPath.size() != count)
        return false;
    const engine::Ref<engine::GameObject>* path = pm.PlayerPath.data();
    const LaneAnchor* kept = laneAnchors_.data();
    const engine::GameObject* parent = laneAncestors_.front().raw;
    for (size_t i = 0; i < count; ++i) {
        const engine::GameObject* anchor = path[i].get();
        // Kept only when every lane had an object, so the same one is there.
        if (anchor != kept[i].raw || anchor->parent() != parent ||
            !sameBits(anchor->localPosition(), kept[i].local))
            return false;
    }
    for (const LaneAncestor& a : laneAncestors_) {
        const engine::GameObject& o = *a.raw;
        const engine::Vec3 at = o.localPosition();
        // Its other coordinates come into an x only multiplied by zeros, which leave a finite one
        // nothing (and make an infinite one not a number).
        const bool finite = std::isfinite(at.y) && std::isfinite(at.z);
        if (o.parent() != a.above || !sameBits(at.x, a.x) || !finite ||
            !sameBits(o.localRotation(), a.rotation) || !sameBits(o.localScale(), a.scale))
            return false;
    }
    return true;
}

void AutoPlayer::rememberLanes(const PlayerMovement& pm) {
    laneAnchors_.resize(pm.PlayerPath.size());
    laneAncestors_.clear();
    engine::GameObject* parent = nullptr;
    for (size_t i = 0; i < laneAnchors_.size(); ++i) {
        LaneAnchor& kept = laneAnchors_[i];
        kept.object = pm.PlayerPath[i];
        kept.raw = kept.object.get();
        if (!kept.raw || (i > 0 && kept.raw->parent() != parent))
            return;
        parent = kept.raw->parent();
        kept.local = kept.raw->localPosition();
    }
    for (engine::GameObject* o = parent; o; o = o->parent()) {
        // A turn above the lanes' parent would bring the parent's other coordinates into x.
        if (o != parent && o->localRotation() != engine::identityRotation()) {
            laneAncestors_.clear();
            return;
        }
        laneAncestors_.push_back(
            {o->ref(), o, o->parent(), o->localPosition().x, o->localRotation(), o->localScale()});
    }
}

inline int AutoPlayer::laneOf(float x) const {
    int best = 0;
    for (int i = 1; i < int(laneX_.size()); ++i)
        if (std::fabs(x - laneX_[size_t(i)]) < std::fabs(x - laneX_[size_t(best)]))
            best = i;
    return best;
}

void AutoPlayer::lookAhead(const RunScript& rs, const Look look) {
    lanes_.assign(laneX_.size(), Lane{});
    Lane* const lanes = lanes_.data();
    // The windows only move on as the character runs forward; anywhere else they start again.
    if (!(look.playerZ >= windowsZ_))
        for (SegmentView& view : segments_)
            view.first = 0;
    windowsZ_ = look.playerZ;
    // The views stand in the order of the segments from the character's on, as the last look ahead
    // left them: one that is not where it was (the character moved on, a segment was added, another
    // level began) is put there.
    size_t at = 0;
    for (const std::shared_ptr<RunScript::Cell>* cell = &rs.playerCell; *cell;
         cell = &(*cell)->NextCell, ++at) {
        const bool kept = at < segments_.size() && sameOwner(segments_[at].cell, *cell);
        SegmentView& view = kept ? segments_[at] : viewAt(at, *cell);
        // Every object of the segment lies between these, so none would pass the test below.
        if (view.farZ - look.playerZ < -0.7f || view.nearZ - look.playerZ > look.horizon)
            continue;
        const size_t count = view.objects.size();
        const Sighting* const objects = view.objects.data();
        while (view.first < count && objects[view.first].reach - look.playerZ < -0.7f)
            ++view.first;
        while (view.last < count && !(objects[view.last].rest - look.playerZ > look.horizon))
            ++view.last;
        for (const Sighting* sighting = objects + view.first; sighting != objects + view.last; ++sighting) {
            // Where it stood is at hand; whether it is still there only matters within reach.
            const float dz = sighting->at.z - look.playerZ;
            if (dz < -0.7f || dz > look.horizon)
                continue;
            if (!sighting->object || !sighting->counts(*sighting->raw))
                continue;
            Lane& lane = lanes[sighting->lane];
            // The commonest by far, weighed as weigh() does without asking what else it might be.
            if (sighting->kind == Seen::Points)
                lane.value += 2 * weightAt(dz);
            else
                weigh(lane, sighting->kind, dz, look);
        }
    }
    // Segments left behind (or of a level played before) are let go.
    if (at < segments_.size())
        segments_.erase(segments_.begin() + std::ptrdiff_t(at), segments_.end());
}

inline void AutoPlayer::weigh(Lane& lane, Seen tag, float dz, const Look& look) {
    const float weight = weightAt(dz);
    switch (tag) {
        case Seen::Pillar:
            lane.danger = std::min(lane.danger, dz);
            return;
        case Seen::Obstacle:
        case Seen::Armoured:
        case Seen::Hard:
            // The shield has to last until the obstacle is reached.
            if (look.shieldUp && look.shieldEnds - look.now > std::max(0.0f, dz) / look.runSpeed + 0.3) {
                lane.value += 1.5f * weight;  // knocked away for points
            } else if (tag == Seen::Obstacle || (tag == Seen::Armoured && look.shootsArmoured)) {
                lane.shootable = std::min(lane.shootable, dz);
                if (dz < kTooCloseToShoot)
                    lane.danger = std::min(lane.danger, dz);
            } else {
                lane.danger = std::min(lane.danger, dz);
            }
            return;
        case Seen::Bomb:
            if (look.shieldUp)
                return;
            if (look.lowEnergy)
                lane.danger = std::min(lane.danger, dz);
            else
                lane.value -= 3 * weight;
            return;
        case Seen::Oxygen:
            lane.value += (look.lowEnergy ? 8.0f : look.energy < 30 ? 3.0f : 0.5f) * weight;
            return;
        case Seen::Shield:
            lane.value += 3 * weight;
            return;
        case Seen::Points:
            lane.value += 2 * weight;
            return;
        case Seen::Other:
            return;
    }
}

void AutoPlayer::validate(const PlayerMovement& pm, const RunScript& rs, const Look& look) const {
    // The look ahead as it would be with nothing kept: every lane and every object read anew.
    std::vector<float> laneX;
    for (const auto& anchor : pm.PlayerPath)
        laneX.push_back(anchor.get() ? anchor.get()->position().x : 0.0f);
    if (!TB_CHECK(laneX == laneX_, "the built-in player's kept lanes are not where the lanes are"))
        return;
    std::vector<Lane> lanes(laneX.size());
    for (const RunScript::Cell* cell = rs.playerCell.get(); cell; cell = cell->NextCell.get()) {
        for (const auto& ref : cell->m_mines) {
            const engine::GameObject* o = ref.get();
            if (!o || !live(*o))
                continue;
            const engine::Vec3 at = o->position();
            const float dz = at.z - look.playerZ;
            if (dz < -0.7f || dz > look.horizon)
                continue;
            weigh(lanes[size_t(laneOf(at.x))], seen(o->tag()), dz, look);
        }
    }
    const bool same = lanes.size() == lanes_.size() &&
                      std::memcmp(lanes.data(), lanes_.data(), lanes.size() * sizeof(Lane)) == 0;
    TB_CHECK(same, "the built-in player's look ahead is not what it sees anew");
}

void AutoPlayer::choose(engine::Input& in, int current) {
    const int laneCount = int(lanes_.size());
    const auto safe = [&](int l) {
        return l >= 0 && l < laneCount && !std::isfinite(lanes_[size_t(l)].danger);
    };
    const Lane& here = lanes_[size_t(current)];
    const bool threatened = std::isfinite(here.danger);
    if (!threatened && here.shootable < kShootRange) {
        in.setSubmit(true);
        pendingRelease_ = kSubmit;
        return;
    }
    // Dodge first, then go for what helps; one lane at a time, and only into a lane that is clear.
    int best = 0;
    float bestScore = threatened ? -std::numeric_limits<float>::infinity() : here.value + 0.5f;
    for (int direction : {-1, +1}) {
        const int l = current + direction;
        if (!safe(l))
            continue;
        float score = lanes_[size_t(l)].value;
        // Further lanes beyond a clear neighbour count a little: the middle keeps options open.
        if (safe(l + direction))
            score += 0.25f * lanes_[size_t(l + direction)].value;
        if (score > bestScore) {
            bestScore = score;
            best = direction;
        }
    }
    if (best != 0) {
        in.setAxis(engine::Axis::Horizontal, float(best));
        pendingRelease_ = kAxis;
        return;
    }
    if (threatened && here.shootable < kShootRange) {
        // Nowhere to go: a shot is the last chance.
        in.setSubmit(true);
        pendingRelease_ = kSubmit;
    }
}

}  // namespace game
