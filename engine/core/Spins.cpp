#include "engine/core/Spins.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Bit for bit: a frame time of -0 makes other turns than one of +0.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

uint32_t Spins::add(GameObject& object, TurnOfFrame turnOf, bool fromNextFrame) {
    records_.push_back({&object, turnOf, turnOf(frameSeconds_), frames_ + (fromNextFrame ? 1 : 0), false});
    // What was read of it before it spun holds until the first frame it turns in.
    markRead(records_.back());
    return uint32_t(records_.size() - 1);
}

void Spins::remove(uint32_t slot) {
    if (records_[slot].read)
        std::erase(read_, records_[slot].object);
    if (slot + 1 != records_.size()) {
        records_[slot] = records_.back();
        records_[slot].object->spinSlot_ = slot;
    }
    records_.pop_back();
}

void Spins::markRead(Record& r) {
    if (!r.read) {
        r.read = true;
        read_.push_back(r.object);
    }
}

void Spins::advance(float frameSeconds) {
    if (!sameBits(frameSeconds, frameSeconds_)) {
        // The frames counted so far turned by the old frame's turn.
        for (Record& r : records_) {
            r.object->foldSpin();
            r.turn = r.turnOf(frameSeconds);
        }
        frameSeconds_ = frameSeconds;
    }
    // This frame's turn: what was worked out from the rotation before it no longer holds.
    for (GameObject* o : read_) {
        records_[o->spinSlot_].read = false;
        o->rotationChanged();
    }
    read_.clear();
    ++frames_;
}

uint64_t Spins::takeFrames(uint32_t slot, Quat& turn) {
    Record& r = records_[slot];
    markRead(r);
    turn = r.turn;
    if (frames_ <= r.from)
        return 0;
    const uint64_t n = frames_ - r.from;
    r.from = frames_;
    return n;
}

void Spins::dropFrames(uint32_t slot) {
    Record& r = records_[slot];
    r.from = std::max(r.from, frames_);
}

bool Spins::validate() const {
    bool ok = true;
    const auto fail = [&](const std::string& what) {
        Log::error("spins: " + what);
        ok = false;
    };
    size_t marked = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (r.object->spinSlot_ != i)
            fail("the object of slot " + std::to_string(i) + " names another slot");
        if (r.from > frames_ + 1)
            fail("slot " + std::to_string(i) + " counts from a frame still to come");
        const Quat turn = r.turnOf(frameSeconds_);
        if (std::memcmp(&turn, &r.turn, sizeof turn) != 0)
            fail("slot " + std::to_string(i) + " keeps the turn of another frame time");
        marked += r.read ? 1 : 0;
    }
    // Each object listed as read spins and is marked so; as many are listed as marked, so none is
    // listed twice.
    for (const GameObject* o : read_)
        if (o->spinSlot_ >= records_.size() || records_[o->spinSlot_].object != o ||
            !records_[o->spinSlot_].read)
            fail("an object listed as read does not spin or is not marked");
    if (marked != read_.size())
        fail("the objects listed as read are not those marked");
    return ok;
}

}  // namespace engine
