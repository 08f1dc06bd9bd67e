#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {
    // A level holds about four hundred objects at once: room for them from the start, rather than
    // the list moved to a larger place eight times over while the first segments are built.
    objects_.reserve(512);
}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string_view name, GameObject* parent) {
    objects_.push_back(
        std::allocate_shared<GameObject>(PoolAllocator<GameObject>(runtime_->blocks()), *this, name));
    GameObject& obj = *objects_.back();
    obj.serial_ = nextSerial_++;
    if (parent)
        obj.hangUnderAsNew(*parent);
    return obj;
}

const std::string& Scene::tagText(std::string_view tag) {
    if (tag == untagged_)
        return untagged_;
    for (const auto& text : tags_)
        if (std::string_view(*text) == tag)  // the lengths first: the tags differ in length mostly
            return *text;
    tags_.push_back(std::make_unique<const std::string>(tag));
    return *tags_.back();
}

GameObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && o->name() == name && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && o->tag() == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->parent())
            out.push_back(o.get());
    return out;
}

size_t Scene::slotOf(const GameObject& object) const {
    // A binary search by serial over the objects still there: a gap left by one already gone is
    // passed over to the next object after it.
    const uint64_t serial = object.serial();
    size_t lo = 0, hi = objects_.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        size_t at = mid;
        while (at < hi && !objects_[at])
            ++at;
        if (at == hi)
            hi = mid;
        else if (objects_[at]->serial() < serial)
            lo = at + 1;
        else
            hi = mid;
    }
    while (lo < objects_.size() && !objects_[lo])
        ++lo;
    return lo < objects_.size() && objects_[lo].get() == &object ? lo : objects_.size();
}

size_t Scene::slotBefore(const GameObject& object, size_t from) const {
    // A few dozen slots back from `from` at most, and no further than an object made before it.
    constexpr size_t kReach = 64;
    const uint64_t serial = object.serial();
    const size_t stop = from > kReach ? from - kReach : 0;
    for (size_t at = std::min(from, objects_.size()); at > stop;) {
        const GameObject* o = objects_[--at].get();
        if (o == &object)
            return at;
        if (o && o->serial() < serial)
            break;
    }
    return objects_.size();
}

void Scene::remove(const std::vector<GameObject*>& gone) {
    // A level drops objects every segment: find each by its serial rather than by a scan and let
    // them go in the order given. Their slots are left empty until the list is next read or added
    // to (closeGaps), rather than the list being shifted for every subtree.
    // A subtree was made together, so its objects mostly sit side by side: each is looked for first
    // next to the one before it.
    std::vector<size_t>& found = spareFound_;
    found.clear();
    const size_t n = objects_.size();
    size_t last = n;
    for (GameObject* object : gone) {
        size_t at;
        if (last > 0 && last < n && objects_[last - 1].get() == object)
            at = last - 1;
        else if (last + 1 < n && objects_[last + 1].get() == object)
            at = last + 1;
        else if (last == n && (at = slotBefore(*object, removedAt_)) < n)
            ;
        else
            at = slotOf(*object);
        if (at < n) {
            found.push_back(at);
            last = at;
        }
    }
    // A segment of the track goes as subtrees one after another, each made before the one that went
    // just before it: the next is looked for there first.
    if (!found.empty())
        removedAt_ = found.front();
    // A destructor that reads the list must not move the slots still to be emptied.
    removing_ = true;
    for (size_t i : found) {
        ++gapCount_;
        objects_[i].reset();
    }
    removing_ = false;
}

void Scene::closeGaps() const {
    if (gapCount_ == 0 || removing_)
        return;
    // Each object after the first gap is swapped down into the first empty slot, so the objects keep
    // their order and the empty slots gather at the end: a swap of two pointers, where moving one
    // shared pointer over another also tests and clears what it leaves behind.
    auto empty = std::find(objects_.begin(), objects_.end(), nullptr);
    for (auto it = empty; it != objects_.end(); ++it)
        if (*it)
            (empty++)->swap(*it);
    objects_.erase(empty, objects_.end());
    gapCount_ = 0;
    removedAt_ = 0;
}

}  // namespace engine
