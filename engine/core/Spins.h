#pragma once

// The spinning objects of one scene. A spin is data, not a call: an object turns in place by a turn
// worked out from the frame time, once a frame, and its rotation is the one it started from turned
// once for every frame counted since, worked out when something reads it (GameObject::startSpin).
// Nothing is called per frame for a spin: the runtime counts the frame (advance), and a track's
// dozens of pickups cost nothing until a contact, the camera or a renderer looks at one.
//
// What was read of a spinning object (its rotation, its matrices, its children's) holds for the
// frame it was read in. A read marks the object, and the next count drops what its marked objects
// keep, as a turn made then would have; an object nothing read keeps nothing to drop.
//
// Spins count frames of one length: when the frame time changes, every spin first counts what it
// has at the old turn and takes the new one, so its rotation is still made one turn at a time.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The turn a spin makes in a frame of that many seconds.
using TurnOfFrame = Quat (*)(float frameSeconds);

class Spins {
public:
    static constexpr uint32_t kNone = ~uint32_t(0);

    // Frames counted so far: one a frame, at the end of its update phase.
    uint64_t frames() const { return frames_; }
    size_t count() const { return records_.size(); }

    // A spin of `object` from the next frame counted, or from the one after when `fromNextFrame`
    // (begun during the update phase, whose Updates have gone by). Returns its slot.
    uint32_t add(GameObject& object, TurnOfFrame turnOf, bool fromNextFrame);
    void remove(uint32_t slot);
    // The frame's turn; the frame time changes: each spin counts what it has first.
    void advance(float frameSeconds);

    // What a spinning object has not counted yet, from `slot`: the frames since it was last read
    // and its turn. Marks it as read (its kept matrices hold until the next frame counted).
    uint64_t takeFrames(uint32_t slot, Quat& turn);
    // The rotation is set anew: the frames counted so far are no longer turns of it.
    void dropFrames(uint32_t slot);
    const Quat& turnOf(uint32_t slot) const { return records_[slot].turn; }
    // The frames counted and not taken yet, read without taking them.
    uint64_t framesWaiting(uint32_t slot) const {
        const Record& r = records_[slot];
        return frames_ > r.from ? frames_ - r.from : 0;
    }

    // Recomputes every slot, mark and count from the records and compares; false, with a log
    // line, when one is off.
    bool validate() const;

private:
    struct Record {
        GameObject* object;
        TurnOfFrame turnOf;
        Quat turn;
        uint64_t from;  // the first frame not counted into the object's rotation yet
        bool read;      // read since the last frame counted: in `read_`
    };
    void markRead(Record& r);

    std::vector<Record> records_;
    std::vector<GameObject*> read_;
    uint64_t frames_ = 0;
    float frameSeconds_ = 0;
};

}  // namespace engine
