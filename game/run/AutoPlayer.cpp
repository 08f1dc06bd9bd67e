#include "game/run/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

}  // namespace

AutoPlayer::SegmentView& AutoPlayer::viewOf(const std::shared_ptr<RunScript::Cell>& cell) {
    for (SegmentView& view : segments_)
        if (!view.cell.owner_before(cell) && !cell.owner_before(view.cell))
            return view;
    SegmentView& view = segments_.emplace_back();
    view.cell = cell;
    view.address = cell.get();
    for (const auto& ref : cell->m_mines) {
        const engine::GameObject* o = ref.get();
        if (!o)
            continue;
        const engine::Vec3 at = o->position();
        view.objects.push_back({ref, at, seen(o->tag())});
        view.nearZ = std::min(view.nearZ, at.z);
        view.farZ = std::max(view.farZ, at.z);
    }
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
    // Read in place and compared as they come: this runs every frame of a run.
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
        ++laneLayout_;
    }
}

inline int AutoPlayer::laneOf(float x) const {
    int best = 0;
    for (int i = 1; i < int(laneX_.size()); ++i)
        if (std::fabs(x - laneX_[size_t(i)]) < std::fabs(x - laneX_[size_t(best)]))
            best = i;
    return best;
}

void AutoPlayer::lookAhead(const RunScript& rs, const Look& look) {
    lanes_.assign(laneX_.size(), Lane{});
    const long feed = ++feeds_;
    // The segments come in the order of the last look ahead: each is looked for first where the one
    // before it was found.
    size_t next = 0;
    for (const std::shared_ptr<RunScript::Cell>* cell = &rs.playerCell; *cell; cell = &(*cell)->NextCell) {
        SegmentView* found = next < segments_.size() ? &segments_[next] : nullptr;
        if (!found || found->address != cell->get() || found->cell.expired())
            found = &viewOf(*cell);
        SegmentView& view = *found;
        next = size_t(found - segments_.data()) + 1;
        view.seenInFeed = feed;
        // Every object of the segment lies between these, so none would pass the test below.
        if (view.farZ - look.playerZ < -0.7f || view.nearZ - look.playerZ > look.horizon)
            continue;
        for (Sighting& sighting : view.objects) {
            // Where it stood is at hand; whether it is still there only matters within reach.
            const float dz = sighting.at.z - look.playerZ;
            if (dz < -0.7f || dz > look.horizon)
                continue;
            const engine::GameObject* o = sighting.object.get();
            if (!o || !live(*o))
                continue;
            if (sighting.laneLayout != laneLayout_) {
                sighting.lane = laneOf(sighting.at.x);
                sighting.laneLayout = laneLayout_;
            }
            weigh(lanes_[size_t(sighting.lane)], sighting.kind, dz, look);
        }
    }
    // Segments left behind (or of a level played before) are let go.
    std::erase_if(segments_, [feed](const SegmentView& view) { return view.seenInFeed != feed; });
}

inline void AutoPlayer::weigh(Lane& lane, Seen tag, float dz, const Look& look) {
    const float weight = 1.0f / (1.0f + std::max(0.0f, dz) * 0.15f);
    if (tag == Seen::Pillar) {
        lane.danger = std::min(lane.danger, dz);
    } else if (tag == Seen::Obstacle || tag == Seen::Armoured || tag == Seen::Hard) {
        // The shield has to last until the obstacle is reached.
        const bool shielded =
            look.shieldUp && look.shieldEnds - look.now > std::max(0.0f, dz) / look.runSpeed + 0.3;
        if (shielded) {
            lane.value += 1.5f * weight;  // knocked away for points
        } else if (tag == Seen::Obstacle || (tag == Seen::Armoured && look.shootsArmoured)) {
            lane.shootable = std::min(lane.shootable, dz);
            if (dz < kTooCloseToShoot)
                lane.danger = std::min(lane.danger, dz);
        } else {
            lane.danger = std::min(lane.danger, dz);
        }
    } else if (tag == Seen::Bomb) {
        if (look.shieldUp)
            return;
        if (look.lowEnergy)
            lane.danger = std::min(lane.danger, dz);
        else
            lane.value -= 3 * weight;
    } else if (tag == Seen::Oxygen) {
        lane.value += (look.lowEnergy ? 8.0f : look.energy < 30 ? 3.0f : 0.5f) * weight;
    } else if (tag == Seen::Shield) {
        lane.value += 3 * weight;
    } else if (tag == Seen::Points) {
        lane.value += 2 * weight;
    }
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
