#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

// --- components ------------------------------------------------------------------------------------------

void Collider::onAttach() {
    const bool registered = world_ != nullptr;
    runtime().physics().add(*this);
    if (!registered && world_) {
        ++gameObject().colliders_;
        if (enabled_)
            GameObject::countCollidersUp(&gameObject(), 1);
    }
}
void Collider::onDetach() {
    const bool registered = world_ != nullptr;
    runtime().physics().remove(*this);
    if (registered && !world_) {
        --gameObject().colliders_;
        if (enabled_)
            GameObject::countCollidersUp(&gameObject(), -1);
    }
}

void Collider::setEnabled(bool enabled) {
    if (world_ && enabled != enabled_) {
        GameObject::countCollidersUp(&gameObject(), enabled ? 1 : -1);
        world_->switched(*this, enabled);
        if (enabled)
            world_->placeUnknown(*this);
    }
    enabled_ = enabled;
    changed();
}

void Collider::note() {
    noted_ = true;
    world_->noteChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* body = o->getComponent<Rigidbody>())
            return body;
    return nullptr;
}

void Rigidbody::onAttach() {
    runtime().physics().addBody(*this);
}
void Rigidbody::onDetach() {
    runtime().physics().removeBody(*this);
}

void BoxCollider::worldBounds(Vec3& min, Vec3& max) const {
    const Mat4 m = gameObject().localToWorldMatrix();
    const Vec3 c = Vec3(m * Vec4(center(), 1));
    const Vec3 half = size_ * 0.5f;
    // Half extents of the rotated, scaled box along the world axes.
    Vec3 extent(0);
    for (int axis = 0; axis < 3; ++axis)
        extent[axis] = std::abs(m[0][axis]) * std::abs(half.x) + std::abs(m[1][axis]) * std::abs(half.y) +
                       std::abs(m[2][axis]) * std::abs(half.z);
    min = c - extent;
    max = c + extent;
}

Vec3 SphereCollider::worldCenter() const {
    return gameObject().transformPoint(center());
}

float SphereCollider::worldRadius() const {
    const Vec3 s = glm::abs(gameObject().lossyScale());
    return std::abs(radius_) * std::max({s.x, s.y, s.z});
}

bool SphereCollider::worldSphere(Vec3& c, float& r) const {
    c = worldCenter();
    r = worldRadius();
    return true;
}

void SphereCollider::worldBounds(Vec3& min, Vec3& max) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    min = c - Vec3(r);
    max = c + Vec3(r);
}

float BoxCollider::reach() const {
    return glm::length(center()) + glm::length(size_ * 0.5f);
}

float SphereCollider::reach() const {
    return glm::length(center()) + std::abs(radius_);
}

const std::string& Collision::tag() const {
    static const std::string none;
    return gameObject ? gameObject->tag() : none;
}

// --- overlap tests ---------------------------------------------------------------------------------------

namespace {

struct Shape {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    bool sphere = false;
    Vec3 min{0}, max{0};
    Vec3 center{0};
    float radius = 0;

    static Shape of(const Collider& c) {
        Shape s;
        s.collider = const_cast<Collider*>(&c);
        s.sphere = c.worldSphere(s.center, s.radius);
        if (s.sphere) {
            s.min = s.center - Vec3(s.radius);
            s.max = s.center + Vec3(s.radius);
        } else {
            c.worldBounds(s.min, s.max);
        }
        return s;
    }
    // Shrunk to a point (an object scaled to 0): it has nothing left to touch with.
    bool empty() const { return sphere ? !(radius > 0) : min == max; }
};

}  // namespace

// Along the track first: most of what a body is tested against lies ahead of it or behind.
static bool boxesOverlap(Vec3 amin, Vec3 amax, Vec3 bmin, Vec3 bmax) {
    return amin.z < bmax.z && bmin.z < amax.z && amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y &&
           bmin.y < amax.y;
}

struct PhysicsWorld::Begin {
    Ref<Collider> a, b;
    // Objects of the bodies the colliders belonged to when the contact was found (null when the
    // body sits on the collider's own object): a callback may reparent them before they are told.
    Ref<GameObject> aBody, bBody;
};

struct PhysicsWorld::Subtree {
    const GameObject* object = nullptr;
    // The switched-on colliders a walk down the object meets, in that order, and whether each sits
    // on the object itself; they hold while no count of colliders below the object has changed since
    // they were found, so none below it has come, gone, been switched or been hung elsewhere.
    std::vector<std::pair<Collider*, bool>> colliders;
    bool holds = false;
    uint64_t used = 0;  // the last step it moved in
};

struct PhysicsWorld::StepBuffers {
    // Each body's object, sorted by object; among bodies on one object the first registered wins.
    std::vector<std::pair<const GameObject*, Rigidbody*>> bodyOf;
    uint64_t bodyOfVersion = ~uint64_t(0);  // the bodies' version it was made for
    std::vector<size_t> moving;             // indices into entries_ of colliders with a body
    // The colliders with a body, taking part or not, in registration order. Made again when a body
    // comes or goes; kept up as colliders come and go and objects change parents in between.
    std::vector<size_t> withBody;
    // Those of them switched on, the only ones a step looks at: the pickups taken fly off beside
    // the character, switched off, until they go.
    std::vector<size_t> withBodyOn;
    bool withBodyHas(size_t j) const { return std::binary_search(withBody.begin(), withBody.end(), j); }
    void withBodyAdd(size_t j, bool on) {
        withBody.insert(std::lower_bound(withBody.begin(), withBody.end(), j), j);
        if (on)
            switchWithBody(j, true);
    }
    void withBodyErase(size_t j) {
        withBody.erase(std::lower_bound(withBody.begin(), withBody.end(), j));
        switchWithBody(j, false);
    }
    // One of them was switched.
    void switchWithBody(size_t j, bool on) {
        const auto at = std::lower_bound(withBodyOn.begin(), withBodyOn.end(), j);
        const bool was = at != withBodyOn.end() && *at == j;
        if (on && !was)
            withBodyOn.insert(at, j);
        else if (!on && was)
            withBodyOn.erase(at);
    }
    std::vector<Pair> now;
    // The broad phase: the colliders that take part in pairs (switched on, and not the first moving
    // one, whose pairs are all looked at from its own side), sorted by where their loose boxes start
    // along the track, with the furthest any of the first k reaches. Kept while no loose box, no
    // switch and no collider changes, which is most steps: the track's colliders stand still.
    // A collider that comes or goes, or is noted as changed, is put in or taken out where it belongs
    // rather than the whole list made again: cells of the track come and go every second or so.
    std::vector<uint8_t> listed;    // per entry: in the broad phase
    size_t listedFor = ~size_t(0);  // the first moving collider it was made without
    std::vector<size_t> order;      // entry indices by the start of their loose box along z
    std::vector<float> starts;      // their loose boxes' starts along z, in that order
    std::vector<float> ends;        // and their ends
    std::vector<float> reach;       // the furthest end along z of the first k + 1 of them
    size_t reachFrom = ~size_t(0);  // the first place in `reach` that no longer holds
    uint64_t orderVersion = 0;      // moves on whenever a place in `order` changes
    std::vector<size_t> near;       // the colliders a moving one's box meets, in registration order
    std::vector<Begin> begins;      // the contacts that begin this step, told once it is over

    void unlist(size_t j) {
        const size_t at = size_t(std::find(order.begin(), order.end(), j) - order.begin());
        order.erase(order.begin() + ptrdiff_t(at));
        starts.erase(starts.begin() + ptrdiff_t(at));
        ends.erase(ends.begin() + ptrdiff_t(at));
        reachFrom = std::min(reachFrom, at);
        ++orderVersion;
    }
    // Loose boxes are never NaN (refreshLoose makes an unbounded one instead), so they sort.
    void list(size_t j, float start, float end) {
        const size_t at = size_t(std::upper_bound(starts.begin(), starts.end(), start) - starts.begin());
        order.insert(order.begin() + ptrdiff_t(at), j);
        starts.insert(starts.begin() + ptrdiff_t(at), start);
        ends.insert(ends.begin() + ptrdiff_t(at), end);
        reachFrom = std::min(reachFrom, at);
        ++orderVersion;
    }
    void settleReach() {
        reach.resize(order.size());
        for (size_t k = reachFrom; k < reach.size(); ++k)
            reach[k] = k == 0 ? ends[k] : std::max(reach[k - 1], ends[k]);
        reachFrom = ~size_t(0);
    }
    // Takes out what `to` (a new place for each entry, or none for one that left) drops, and moves
    // the rest to their new places, keeping their order. Returns the first place that changed (the
    // size when none did).
    std::vector<size_t> to;
    size_t compact(std::vector<size_t>& indices, std::vector<float>* alongStarts,
                   std::vector<float>* alongEnds) {
        size_t kept = 0, firstDropped = indices.size();
        for (size_t k = 0; k < indices.size(); ++k) {
            const size_t j = to[indices[k]];
            if (j == ~size_t(0)) {
                firstDropped = std::min(firstDropped, kept);
                continue;
            }
            indices[kept] = j;
            if (alongStarts) {
                (*alongStarts)[kept] = (*alongStarts)[k];
                (*alongEnds)[kept] = (*alongEnds)[k];
            }
            ++kept;
        }
        indices.resize(kept);
        if (alongStarts) {
            alongStarts->resize(kept);
            alongEnds->resize(kept);
        }
        return firstDropped;
    }

    // The character's root and model move every step, and walking their parts and components again
    // each time cost more than the rest of their moves: a few of the objects moved lately have what
    // hangs below them kept, once they moved twice, the one moved longest ago making room.
    std::vector<Subtree> subtrees;
    uint64_t steps = 0;

    // One bit per object with a body, of 64 picked by its address: the objects up every collider's
    // parents are looked at whenever the hierarchy changes, and nearly all of them carry no body.
    uint64_t bodyBits = 0;
    static uint64_t bitOf(const GameObject* o) {
        return uint64_t(1) << ((uint64_t(reinterpret_cast<uintptr_t>(o)) * 0x9E3779B97F4A7C15ull) >> 58);
    }
    Rigidbody* bodyOnFew(const GameObject* o) const { return (bodyBits & bitOf(o)) ? bodyOn(o) : nullptr; }
    Rigidbody* bodyOn(const GameObject* o) const {
        auto it =
            std::lower_bound(bodyOf.begin(), bodyOf.end(), o,
                             [](const auto& entry, const GameObject* key) { return entry.first < key; });
        return it != bodyOf.end() && it->first == o ? it->second : nullptr;
    }
};

// What the world keeps of a collider from step to step. A track holds dozens of colliders that never
// move, or only turn, while one or two bodies run past them: their bounds are worked out again only
// when their placement or shape changes, and a turning one's exact bounds only when a body comes
// near enough to need them.
struct PhysicsWorld::Entry {
    explicit Entry(Collider& c)
        : collider(&c),
          object(&c.gameObject()),
          box(c.shape_ == Collider::ShapeKind::Box ? static_cast<const BoxCollider*>(&c) : nullptr),
          sphere(c.shape_ == Collider::ShapeKind::Sphere ? static_cast<const SphereCollider*>(&c) : nullptr) {
    }
    Collider* collider;
    const GameObject* object;
    // The shape's own kind, so its size is read without a virtual call: every collider's is compared
    // every step.
    const BoxCollider* box;
    const SphereCollider* sphere;

    Vec3 dimensions() const {
        if (box)
            return box->size();
        if (sphere)
            return Vec3(sphere->radius(), 0, 0);
        return collider->dimensions();
    }

    // Where in the broad phase the run of boxes its box met began and ended in the last step it
    // moved, and the broad phase's version then.
    size_t runFirst = 0, runLast = 0;
    uint64_t runVersion = ~uint64_t(0);

    // The body the collider belongs to (on its object or an ancestor), or null.
    Rigidbody* body = nullptr;
    bool bodyKnown = false;
    uint64_t bodyHierarchy = 0, bodyBodies = 0;

    // A box that holds the collider however its object turns, with room for rounding: what lies
    // outside it cannot touch the collider. Its object, or one above it, moved since it was made.
    bool looseKnown = false;
    bool placeMoved = false;
    Vec3 looseCenter{0}, looseDimensions{0};
    Vec3 looseMin{0}, looseMax{0};

    // The exact bounds of the collider as it stands; dropped when its object moves or turns.
    bool shapeKnown = false;
    Vec3 shapeCenter{0}, shapeDimensions{0};
    Shape shape;

    // Its body now, found up its parents.
    void findBody(const StepBuffers& buf, uint64_t bodiesVersion) {
        body = nullptr;
        for (const GameObject* o = object; o && !body; o = o->parent())
            body = buf.bodyOnFew(o);
        bodyKnown = true;
        bodyHierarchy = object->scene().hierarchyVersion();
        bodyBodies = bodiesVersion;
    }
    Rigidbody* bodyIn(const StepBuffers& buf, uint64_t bodiesVersion) {
        const uint64_t hierarchy = collider->gameObject().scene().hierarchyVersion();
        if (!bodyKnown || bodyHierarchy != hierarchy || bodyBodies != bodiesVersion) {
            body = nullptr;
            for (const GameObject* o = &collider->gameObject(); o && !body; o = o->parent())
                body = buf.bodyOnFew(o);
            bodyKnown = true;
            bodyHierarchy = hierarchy;
            bodyBodies = bodiesVersion;
        }
        return body;
    }

    // Compared bit for bit, which is cheaper: bits that differ while the values are equal (a zero of
    // the other sign) only cost a needless refresh.
    bool looseHolds() const {
        if (!looseKnown || placeMoved || !sameBits(collider->center(), looseCenter))
            return false;
        return box ? sameBits(box->size(), looseDimensions) : dimensions() == looseDimensions;
    }
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    void refreshLoose() {
        looseBoxNow(looseMin, looseMax);
        looseKnown = true;
        placeMoved = false;
        looseCenter = collider->center();
        looseDimensions = dimensions();
    }
    void looseBoxNow(Vec3& min, Vec3& max) const {
        const GameObject& o = *object;
        const Vec3 p = o.position();
        // No world scale along the parents stretches further than the product of their largest.
        float scale = 1;
        for (const GameObject* g = &o; g; g = g->parent()) {
            const Vec3 s = glm::abs(g->localScale());
            scale *= std::max(s.x, std::max(s.y, s.z));
            if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z))
                scale = std::numeric_limits<float>::infinity();
        }
        const float r = collider->reach() * scale;
        const float room =
            r + 1e-4f * (1 + r + std::max(std::abs(p.x), std::max(std::abs(p.y), std::abs(p.z))));
        if (std::isfinite(room) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
            min = p - Vec3(room);
            max = p + Vec3(room);
        } else {
            // Nothing to go by: every pair with it is worked out exactly.
            min = Vec3(-std::numeric_limits<float>::infinity());
            max = Vec3(std::numeric_limits<float>::infinity());
        }
    }

    // The exact bounds of a moving collider, whose placement changes nearly every step. A box on an
    // unturned, unscaled object under unturned, unscaled parents (the runner) has a world matrix that
    // only shifts: its ones and zeros leave every finite number as it is, so the bounds the matrix
    // would give are the box's centre plus the parents' positions, give or take its half size, added
    // up here in the order the matrices would add them, without making the matrices. Such bounds are
    // made every step, so they are not kept.
    const Shape& exactMoving() {
        Vec3 shift;
        if (box && shiftOf(*object, shift)) {
            // Finite only when the shift is too.
            const Vec3 c = box->center() + shift;
            const Vec3 half = glm::abs(box->size() * 0.5f);
            if (finite(c) && finite(half)) {
                shapeKnown = false;
                shape.collider = collider;
                shape.sphere = false;
                shape.min = c - half;
                shape.max = c + half;
                shape.body = body;
                return shape;
            }
        }
        return exact();
    }
    static bool finite(const Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    // Its own rotation and scale are exactly none, bit for bit (a turned or scaled object's matrix
    // does more than shift). Read as whole words: asked of every level above the runner every step.
    static bool unturnedUnscaled(const GameObject& o) {
        return sameWords(o.localRotation(), identityRotation()) && sameWords(o.localScale(), Vec3(1));
    }
    // sameBits, as whole words: the compiler makes the words of a constant in line.
    static bool sameWords(const Quat& a, const Quat& b) {
        uint64_t x[2], y[2];
        std::memcpy(x, &a, sizeof(x));
        std::memcpy(y, &b, sizeof(y));
        return x[0] == y[0] && x[1] == y[1];
    }
    static bool sameWords(const Vec3& a, const Vec3& b) {
        uint64_t x, y;
        uint32_t xz, yz;
        std::memcpy(&x, &a, sizeof(x));
        std::memcpy(&y, &b, sizeof(y));
        std::memcpy(&xz, &a.z, sizeof(xz));
        std::memcpy(&yz, &b.z, sizeof(yz));
        return x == y && xz == yz;
    }
    // The world position of an object whose matrix, and its parents', is a translation alone; false
    // when one of them is turned or scaled. A position no finite number holds leaves none in the
    // sum, for the caller to see.
    static bool shiftOf(const GameObject& o, Vec3& shift) {
        // Looked at from the object up, stopping at the first that does more than shift, and added
        // up from the top down: the order the matrices would add them in.
        constexpr int kDeep = 8;
        const GameObject* chain[kDeep];
        int n = 0;
        for (const GameObject* g = &o; g; g = g->parent()) {
            if (n == kDeep)
                return shiftOfDeep(o, shift);
            if (!unturnedUnscaled(*g))
                return false;
            chain[n++] = g;
        }
        shift = chain[n - 1]->localPosition();
        for (int k = n - 2; k >= 0; --k)
            shift = chain[k]->localPosition() + shift;
        return true;
    }
    // The same through any number of parents.
    static bool shiftOfDeep(const GameObject& o, Vec3& shift) {
        const Vec3 p = o.localPosition();
        if (!unturnedUnscaled(o) || !finite(p))
            return false;
        if (const GameObject* parent = o.parent()) {
            if (!shiftOfDeep(*parent, shift))
                return false;
            shift = p + shift;
        } else {
            shift = p;
        }
        return true;
    }

    bool shapeHolds() const {
        return shapeKnown && collider->center() == shapeCenter && dimensions() == shapeDimensions;
    }

    // Whether `a` misses a box wherever it has turned about the vertical, for a box centred on an
    // object that only turns so, under unturned, unscaled parents: its bounds then reach across no
    // further than the radius of its footprint, and up and down by its half height, with room for
    // rounding. A spinning pickup's turns are only counted until its rotation is read, so its exact
    // bounds are left until they can decide a contact.
    bool uprightMisses(const Shape& a) const {
        if (!box || box->center() != Vec3(0) || !object->turnsAboutVerticalOnly())
            return false;
        for (const GameObject* p = object->parent(); p; p = p->parent())
            if (!unturnedUnscaled(*p))
                return false;
        const Vec3 half = glm::abs(box->size() * 0.5f) * glm::abs(object->localScale());
        const float across = std::sqrt(half.x * half.x + half.z * half.z);
        const Vec3 p = object->position();
        const float room =
            1e-4f * (1 + across + half.y + std::max(std::abs(p.x), std::max(std::abs(p.y), std::abs(p.z))));
        const Vec3 reach(across + room, half.y + room, across + room);
        if (!finite(reach) || !finite(p))
            return false;
        return !boxesOverlap(a.min, a.max, p - reach, p + reach);
    }

    const Shape& exact() {
        if (!shapeHolds()) {
            shape = Shape::of(*collider);
            shapeKnown = true;
            shapeCenter = collider->center();
            shapeDimensions = dimensions();
        }
        shape.body = body;
        return shape;
    }
};

static bool sphereBox(Vec3 c, float r, Vec3 bmin, Vec3 bmax) {
    const Vec3 nearest = glm::clamp(c, bmin, bmax);
    const Vec3 d = c - nearest;
    return glm::dot(d, d) < r * r;
}

static bool shapesOverlap(const Shape& a, const Shape& b) {
    if (a.empty() || b.empty())
        return false;
    if (!boxesOverlap(a.min, a.max, b.min, b.max))
        return false;
    if (a.sphere && b.sphere) {
        const Vec3 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) < r * r;
    }
    if (a.sphere)
        return sphereBox(a.center, a.radius, b.min, b.max);
    if (b.sphere)
        return sphereBox(b.center, b.radius, a.min, a.max);
    return true;
}

// --- world -----------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime&) : buffers_(std::make_unique<StepBuffers>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& collider) {
    if (collider.world_ != this) {
        collider.slot_ = entries_.size();
        entries_.push_back(std::make_unique<Entry>(collider));
        buffers_->listed.push_back(0);
        if (withBodyBodies_ == bodiesVersion_) {
            Entry& e = *entries_.back();
            e.findBody(*buffers_, bodiesVersion_);
            if (e.body) {
                buffers_->withBody.push_back(collider.slot_);
                if (collider.enabled_)
                    buffers_->withBodyOn.push_back(collider.slot_);
            }
        }
        collider.world_ = this;
        collider.noted_ = false;
        // Listed by the next step, as any collider noted as changed.
        collider.note();
        ++entriesVersion_;
    }
}

void PhysicsWorld::remove(Collider& collider) {
    if (collider.world_ == this) {
        // Its record stays, marked as left, until enough have left to take them all out at once:
        // closing up the records renumbers every collider after the first that left, and cells of
        // the track go from the front every second or so. Meanwhile nothing refers to it but its
        // place in the registration order.
        const size_t j = collider.slot_;
        entries_[j]->collider = nullptr;
        ++left_;
        StepBuffers& buf = *buffers_;
        if (buf.listed[j]) {
            buf.unlist(j);
            buf.listed[j] = 0;
        }
        if (buf.withBodyHas(j))
            buf.withBodyErase(j);
        // A scene let go of unhangs its objects before they go, with no count kept: what was kept
        // below an object may hold a collider that leaves without a walk up through it.
        for (Subtree& tree : buf.subtrees)
            if (tree.holds)
                for (const auto& kept : tree.colliders)
                    if (kept.first == &collider)
                        tree.holds = false;
        if (collider.noted_)
            std::erase(changed_, &collider);
        collider.world_ = nullptr;
        collider.noted_ = false;
        ++entriesVersion_;
    }
    // A later collider may be built at the same address; it must not inherit this one's contacts.
    std::erase_if(touching_,
                  [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
}

void PhysicsWorld::takeOutLeft() {
    StepBuffers& buf = *buffers_;
    const size_t n = entries_.size();
    buf.to.resize(n);
    size_t kept = 0;
    for (size_t j = 0; j < n; ++j) {
        if (!entries_[j]->collider) {
            buf.to[j] = ~size_t(0);
            continue;
        }
        buf.to[j] = kept;
        if (kept != j) {
            entries_[kept] = std::move(entries_[j]);
            buf.listed[kept] = buf.listed[j];
        }
        entries_[kept]->collider->slot_ = kept;
        ++kept;
    }
    entries_.resize(kept);
    buf.listed.resize(kept);
    buf.reachFrom = std::min(buf.reachFrom, buf.compact(buf.order, &buf.starts, &buf.ends));
    ++buf.orderVersion;
    buf.compact(buf.withBody, nullptr, nullptr);
    buf.compact(buf.withBodyOn, nullptr, nullptr);
    if (buf.listedFor != ~size_t(0))
        buf.listedFor = buf.to[buf.listedFor];
    left_ = 0;
}

void PhysicsWorld::parentsChanged(const GameObject& o) {
    // Most of a template's objects are parts to be seen, with no collider.
    if (o.colliders_ > 0) {
        StepBuffers& buf = *buffers_;
        for (const auto& c : o.components()) {
            if (!c->isKind(kKindCollider))
                continue;
            const auto& collider = static_cast<const Collider&>(*c);
            if (collider.world_ != this)
                continue;
            const size_t j = collider.slot_;
            Entry& e = *entries_[j];
            const bool was = buf.withBodyHas(j);
            e.findBody(buf, bodiesVersion_);
            if (e.body && !was)
                buf.withBodyAdd(j, collider.enabled_);
            else if (!e.body && was)
                buf.withBodyErase(j);
        }
    }
    for (const GameObject* child : o.children())
        parentsChanged(*child);
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) {
        bodies_.push_back(&body);
        ++bodiesVersion_;
    }
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (std::erase(bodies_, &body) > 0)
        ++bodiesVersion_;
}

bool PhysicsWorld::overlaps(const Collider& a, const Collider& b) const {
    return shapesOverlap(Shape::of(a), Shape::of(b));
}

void PhysicsWorld::integrate(float dt) {
    for (Rigidbody* body : bodies_) {
        if (body->isKinematic)
            continue;
        GameObject& o = body->gameObject();
        if (!o.activeInHierarchy())
            continue;
        if (body->velocity != Vec3(0))
            o.setPosition(o.position() + body->velocity * dt);
    }
}

void PhysicsWorld::switched(const Collider& collider, bool on) {
    StepBuffers& buf = *buffers_;
    buf.switchWithBody(collider.slot_, on && buf.withBodyHas(collider.slot_));
}

void PhysicsWorld::placeUnknown(const Collider& collider) {
    Entry& e = *entries_[collider.slot_];
    e.placeMoved = true;
    e.shapeKnown = false;
}

void PhysicsWorld::unlistMoved(GameObject& object) {
    std::erase(moved_, &object);
}

void PhysicsWorld::takeMoved() {
    StepBuffers& buf = *buffers_;
    const uint64_t step = ++buf.steps;
    for (GameObject* o : moved_) {
        const bool placed = (o->moved_ & GameObject::kMovedPlace) != 0;
        o->moved_ = 0;
        Subtree* tree = nullptr;
        for (Subtree& t : buf.subtrees)
            if (t.object == o) {
                tree = &t;
                break;
            }
        if (!tree) {
            // Seen once: walked, and remembered in case it moves again.
            constexpr size_t kKept = 4;
            if (buf.subtrees.size() < kKept)
                tree = &buf.subtrees.emplace_back();
            else
                tree = &*std::min_element(buf.subtrees.begin(), buf.subtrees.end(),
                                          [](const Subtree& a, const Subtree& b) { return a.used < b.used; });
            tree->object = o;
            tree->holds = false;
            tree->used = step;
            markMoved(*o, placed);
            continue;
        }
        tree->used = step;
        if (!tree->holds) {
            tree->colliders.clear();
            collectSubtree(*this, *o, true, tree->colliders);
            tree->holds = true;
        }
        // As markMoved would mark them, in the same order.
        for (const auto& [collider, own] : tree->colliders) {
            Entry& e = *entries_[collider->slot_];
            e.shapeKnown = false;
            if (placed || !own) {
                e.placeMoved = true;
                // The first moving collider is in no broad phase to be moved in: should another
                // be first from this step on, the broad phase is made again with every collider.
                if (collider->slot_ != buf.listedFor)
                    collider->changed();
            }
        }
    }
    moved_.clear();
}

void PhysicsWorld::collidersPlaced(const GameObject& from) {
    // Whatever changes which colliders hang below an object changes its count of them, and every
    // such count is changed by a walk up from where they hang (but for a scene let go of: see
    // remove). An object made later at the address of one kept is found there too before it can
    // have any, and so before it can move with any.
    std::vector<Subtree>& trees = buffers_->subtrees;
    for (const GameObject* o = &from; o; o = o->parent())
        for (Subtree& tree : trees)
            if (tree.object == o)
                tree.holds = false;
}

void PhysicsWorld::collectSubtree(const PhysicsWorld& world, const GameObject& o, bool top,
                                  std::vector<std::pair<Collider*, bool>>& out) {
    // The walk markMoved makes.
    uint32_t own = 0;
    if (o.colliders_ > 0) {
        for (const auto& c : o.components()) {
            if (!c->isKind(kKindCollider))
                continue;
            auto& collider = static_cast<Collider&>(*c);
            if (collider.world_ != &world || !collider.enabled_)
                continue;
            ++own;
            out.emplace_back(&collider, top);
        }
    }
    if (o.collidersBelow_ == own)
        return;
    for (const GameObject* child : o.children())
        if (child->collidersBelow_ > 0)
            collectSubtree(world, *child, false, out);
}

void PhysicsWorld::markMoved(const GameObject& o, bool placed) {
    uint32_t own = 0;  // the switched-on colliders of the object itself, of those counted below it
    if (o.colliders_ > 0) {
        for (const auto& c : o.components()) {
            if (!c->isKind(kKindCollider))
                continue;
            auto& collider = static_cast<Collider&>(*c);
            if (collider.world_ != this || !collider.enabled_)
                continue;
            ++own;
            Entry& e = *entries_[collider.slot_];
            e.shapeKnown = false;
            // A turn leaves its own loose box where it was: it holds the collider however it turns.
            if (placed) {
                e.placeMoved = true;
                collider.changed();
            }
        }
    }
    // Whatever moved or turned, what hangs below it has moved. A track object's parts carry none of
    // its colliders: when its own are all it counts, its children are not walked.
    if (o.collidersBelow_ == own)
        return;
    for (const GameObject* child : o.children())
        if (child->collidersBelow_ > 0)
            markMoved(*child, true);
}

void PhysicsWorld::step(float dt) {
    // Every record that left is passed over by the walks of all of them (a body coming or going,
    // a new first moving collider): they are taken out once they are as many as those still there.
    if (left_ > 0 && left_ * 2 >= entries_.size())
        takeOutLeft();
    takeMoved();
    integrate(dt);
    findMoving();
    StepBuffers& buf = *buffers_;
    buf.now.clear();
    buf.begins.clear();
    if (!buf.moving.empty())
        updateBroadPhase();
    for (size_t i : buf.moving)
        findContactsOf(i);
    // Every pair is met once, from one side only, so sorting leaves no repeats.
    std::sort(buf.now.begin(), buf.now.end());
    touching_.swap(buf.now);
    tellBegins();
}

static bool takesPart(const Collider& c) {
    return c.enabled() && c.gameObject().activeInHierarchy();
}

void PhysicsWorld::findMoving() {
    StepBuffers& buf = *buffers_;
    // Which object carries which body, so each collider finds its body by walking up a few parents.
    if (buf.bodyOfVersion != bodiesVersion_) {
        buf.bodyOf.clear();
        for (Rigidbody* body : bodies_)
            buf.bodyOf.emplace_back(&body->gameObject(), body);
        std::stable_sort(buf.bodyOf.begin(), buf.bodyOf.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        buf.bodyBits = 0;
        for (const auto& entry : buf.bodyOf)
            buf.bodyBits |= StepBuffers::bitOf(entry.first);
        buf.bodyOfVersion = bodiesVersion_;
    }
    // The moving side of every pair: the colliders with a body, in registration order.
    if (withBodyBodies_ != bodiesVersion_) {
        buf.withBody.clear();
        buf.withBodyOn.clear();
        for (size_t k = 0; k < entries_.size(); ++k) {
            Entry& e = *entries_[k];
            if (!e.collider)
                continue;
            e.findBody(buf, bodiesVersion_);
            if (e.body) {
                buf.withBody.push_back(k);
                if (e.collider->enabled_)
                    buf.withBodyOn.push_back(k);
            }
        }
        withBodyBodies_ = bodiesVersion_;
    }
    buf.moving.clear();
    for (size_t k : buf.withBodyOn)
        if (takesPart(*entries_[k]->collider))
            buf.moving.push_back(k);
}

// Only pairs with a moving side, so static scenery is never tested against itself, and only with
// the colliders whose loose boxes lie along the track where the moving one is. The rest are looked
// at again only when they tell the world they changed (or the colliders or the first moving one
// do), so a step over a settled track touches none of them.
void PhysicsWorld::updateBroadPhase() {
    StepBuffers& buf = *buffers_;
    // A pair of two colliders with bodies is looked at from the first one's side, so the box of
    // the first collider that moves is never looked at.
    const size_t lone = buf.moving.front();
    const bool everyOne = buf.listedFor != lone;
    buf.listedFor = lone;
    if (everyOne) {
        std::fill(buf.listed.begin(), buf.listed.end(), uint8_t(0));
        buf.order.clear();
        ++buf.orderVersion;
        buf.starts.clear();
        buf.ends.clear();
        buf.reachFrom = 0;
        for (size_t j = 0; j < entries_.size(); ++j)
            if (entries_[j]->collider)
                revisit(j, lone);
    } else {
        // Only what was noted as changed: each one noted is still registered (a collider that
        // leaves is struck off), and its place among them is its slot.
        for (Collider* c : changed_)
            revisit(c->slot_, lone);
    }
    changed_.clear();
    if (buf.reachFrom != ~size_t(0))
        buf.settleReach();
}

inline void PhysicsWorld::revisit(size_t j, size_t lone) {
    StepBuffers& buf = *buffers_;
    Entry& e = *entries_[j];
    e.collider->noted_ = false;
    // Switched off (a pickup flying away once taken): out of every pair, wherever it is.
    const bool listed = e.collider->enabled() && j != lone;
    const bool was = buf.listed[j] != 0;
    bool moved = false;
    if (listed && !e.looseHolds()) {
        e.refreshLoose();
        moved = true;
    }
    if (was && (moved || !listed))
        buf.unlist(j);
    if (listed && (moved || !was))
        buf.list(j, e.looseMin.z, e.looseMax.z);
    buf.listed[j] = listed;
}

inline void PhysicsWorld::findNear(size_t i, const Vec3& min, const Vec3& max) {
    StepBuffers& buf = *buffers_;
    // Every box that starts before this one ends, from the first whose run reaches past where this
    // one starts: nothing outside the run can meet it along the track (and a NaN meets nothing).
    // While the broad phase stands, the run is looked for from where it was the step before: a moving
    // collider goes a little way along the track in a step. Either way it ends where a binary search
    // would.
    Entry& moving = *entries_[i];
    const std::vector<float>& starts = buf.starts;
    const std::vector<float>& reach = buf.reach;
    size_t last, first;
    if (moving.runVersion == buf.orderVersion) {
        last = moving.runLast;
        while (last < starts.size() && starts[last] < max.z)
            ++last;
        while (last > 0 && !(starts[last - 1] < max.z))
            --last;
        first = moving.runFirst;
        while (first < reach.size() && !(min.z < reach[first]))
            ++first;
        while (first > 0 && min.z < reach[first - 1])
            --first;
    } else {
        last = size_t(std::lower_bound(starts.begin(), starts.end(), max.z) - starts.begin());
        first =
            size_t(std::partition_point(reach.begin(), reach.end(), [&](float r) { return !(min.z < r); }) -
                   reach.begin());
    }
    moving.runFirst = first;
    moving.runLast = last;
    moving.runVersion = buf.orderVersion;
    buf.near.clear();
    for (size_t k = first; k < last; ++k) {
        const size_t j = buf.order[k];
        const Entry& e = *entries_[j];
        if (j != i && boxesOverlap(min, max, e.looseMin, e.looseMax))
            buf.near.push_back(j);
    }
    std::sort(buf.near.begin(), buf.near.end());
}

inline void PhysicsWorld::findContactsOf(size_t i) {
    StepBuffers& buf = *buffers_;
    const Shape a = entries_[i]->exactMoving();
    findNear(i, a.min, a.max);
    for (size_t j : buf.near) {
        Entry& eb = *entries_[j];
        if (!takesPart(*eb.collider))
            continue;
        Rigidbody* bBody = eb.bodyIn(buf, bodiesVersion_);
        if (bBody && j < i)
            continue;  // that pair was looked at from j's side
        if (bBody == a.body)
            continue;  // parts of one body never touch each other
        if (!eb.shapeHolds() && eb.uprightMisses(a))
            continue;
        const Shape& b = eb.exact();
        if (!shapesOverlap(a, b))
            continue;
        const Pair key = std::minmax<const Collider*>(a.collider, b.collider);
        buf.now.push_back(key);
        if (!std::binary_search(touching_.begin(), touching_.end(), key)) {
            GameObject& ao = a.collider->gameObject();
            GameObject& bo = b.collider->gameObject();
            Begin begin{
                ao.componentRef<Collider>(*a.collider), bo.componentRef<Collider>(*b.collider), {}, {}};
            if (&a.body->gameObject() != &ao)
                begin.aBody = a.body->gameObject().ref();
            if (b.body && &b.body->gameObject() != &bo)
                begin.bBody = b.body->gameObject().ref();
            buf.begins.push_back(std::move(begin));
        }
    }
}

// Callbacks may switch colliders off, move, reparent, instantiate or queue destructions; every
// begin is checked again before it is told, and nothing the step found is looked at once they run.
void PhysicsWorld::tellBegins() {
    std::vector<Begin>& begins = buffers_->begins;
    for (const Begin& begin : begins) {
        Collider* a = begin.a.get();
        Collider* b = begin.b.get();
        if (!a || !b)
            continue;
        // Switched off (or deactivated) by an earlier callback of this step: no further contacts.
        if (!a->enabled() || !b->enabled())
            continue;
        if (!a->gameObject().activeInHierarchy() || !b->gameObject().activeInHierarchy())
            continue;
        const bool trigger = a->isTrigger || b->isTrigger;
        dispatch(*a, begin.a, begin.b, begin.aBody, trigger);
        a = begin.a.get();
        b = begin.b.get();
        if (a && b)
            dispatch(*b, begin.b, begin.a, begin.bBody, trigger);
    }
    begins.clear();
}

// --- validation ----------------------------------------------------------------------------------------

namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Listed as moved, or under an object that is: what the world keeps of it waits for the next step.
bool movedSinceStep(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->movedSinceStep())
            return true;
    return false;
}

}  // namespace

bool PhysicsWorld::validate(std::string& problem) const {
    std::string what;
    if (validateRecords(what) && validateBroadPhase(what) && validateKept(what))
        return true;
    problem = "physics: " + what;
    return false;
}

bool PhysicsWorld::validateRecords(std::string& problem) const {
    const auto fail = [&](std::string what) {
        problem = std::move(what);
        return false;
    };
    const StepBuffers& buf = *buffers_;
    size_t left = 0;
    for (size_t j = 0; j < entries_.size(); ++j) {
        const Collider* c = entries_[j]->collider;
        if (!c) {
            if (buf.listed[j] || buf.withBodyHas(j))
                return fail("collider " + std::to_string(j) + " left but is still listed");
            ++left;
            continue;
        }
        if (c->world_ != this || c->slot_ != j)
            return fail("collider " + std::to_string(j) + " names another slot or world");
    }
    if (left != left_)
        return fail("the count of colliders that left is off");

    // The kept subtrees that hold: the colliders a walk down their objects meets now. Nothing below
    // one came, went, switched or was hung elsewhere since it was found, and none of its colliders
    // left, so they are all still there, below its object, which is there too when it holds any.
    for (const Subtree& tree : buf.subtrees) {
        if (!tree.holds || tree.colliders.empty())
            continue;
        std::vector<std::pair<Collider*, bool>> now;
        collectSubtree(*this, *tree.object, true, now);
        if (now != tree.colliders)
            return fail("the colliders kept below '" + tree.object->name() + "' are not those there");
    }

    // The moved list: each object once, each marked.
    for (size_t k = 0; k < moved_.size(); ++k)
        if (!moved_[k]->movedSinceStep() || std::find(moved_.begin(), moved_.begin() + ptrdiff_t(k),
                                                      moved_[k]) != moved_.begin() + ptrdiff_t(k))
            return fail("an object is in the moved list unmarked or twice");

    // The colliders with a body, found again from the bodies up every collider's parents.
    if (withBodyBodies_ == bodiesVersion_) {
        std::vector<size_t> withBody;
        for (size_t j = 0; j < entries_.size(); ++j) {
            const Collider* c = entries_[j]->collider;
            if (!c)
                continue;
            bool found = false;
            for (const GameObject* o = &c->gameObject(); o && !found; o = o->parent())
                for (const Rigidbody* body : bodies_)
                    found = found || &body->gameObject() == o;
            if (found)
                withBody.push_back(j);
        }
        std::vector<size_t> kept, on;
        for (size_t j : buf.withBody)
            if (const Collider* c = entries_[j]->collider) {
                kept.push_back(j);
                if (c->enabled())
                    on.push_back(j);
            }
        if (kept != withBody)
            return fail("the colliders with a body are not those up whose parents a body sits");
        if (on != buf.withBodyOn)
            return fail("the colliders with a body switched on are not those that are");
    }
    return true;
}

bool PhysicsWorld::validateBroadPhase(std::string& problem) const {
    const auto fail = [&](std::string what) {
        problem = std::move(what);
        return false;
    };
    const StepBuffers& buf = *buffers_;

    // The broad phase: the listed entries, sorted by where their loose boxes start, with the reach
    // of each run of them.
    if (buf.order.size() != buf.starts.size() || buf.order.size() != buf.ends.size())
        return fail("the broad phase's lists differ in length");
    size_t listed = 0;
    for (size_t j = 0; j < buf.listed.size(); ++j)
        listed += buf.listed[j] ? 1 : 0;
    if (listed != buf.order.size())
        return fail("the broad phase holds other entries than those marked as listed");
    for (size_t k = 0; k < buf.order.size(); ++k) {
        const size_t j = buf.order[k];
        if (j >= entries_.size() || !buf.listed[j])
            return fail("the broad phase holds an entry not marked as listed");
        const Entry& e = *entries_[j];
        if (!sameBits(buf.starts[k], e.looseMin.z) || !sameBits(buf.ends[k], e.looseMax.z))
            return fail("the broad phase's bounds are not its entries'");
        if (k > 0 && buf.starts[k] < buf.starts[k - 1])
            return fail("the broad phase is out of order");
        if (buf.reachFrom == ~size_t(0) && k < buf.reach.size()) {
            const float reach = k == 0 ? buf.ends[0] : std::max(buf.reach[k - 1], buf.ends[k]);
            if (!sameBits(reach, buf.reach[k]))
                return fail("the broad phase's reach is not the furthest end before it");
        }
        // Unless it changed since the step, its loose box is the one its placement makes now.
        const Collider* c = e.collider;
        if (!c || c->noted_ || movedSinceStep(*e.object) || e.placeMoved)
            continue;
        Vec3 min, max;
        e.looseBoxNow(min, max);
        if (!sameBits(min, e.looseMin) || !sameBits(max, e.looseMax))
            return fail("the loose box of '" + e.object->name() + "' is not the one its placement makes");
    }
    if (buf.listedFor != ~size_t(0)) {
        for (size_t j = 0; j < entries_.size(); ++j) {
            const Collider* c = entries_[j]->collider;
            if (!c || c->noted_)
                continue;
            if ((buf.listed[j] != 0) != (c->enabled() && j != buf.listedFor))
                return fail("collider " + std::to_string(j) + " is listed or left out wrongly");
        }
    }
    return true;
}

bool PhysicsWorld::validateKept(std::string& problem) const {
    const auto fail = [&](std::string what) {
        problem = std::move(what);
        return false;
    };

    // The exact shapes kept, unless their objects moved since. A switched-off collider's are not
    // followed: they are dropped when it is switched on again.
    for (const auto& entry : entries_) {
        const Entry& e = *entry;
        if (!e.collider || !e.collider->enabled() || !e.shapeKnown || e.collider->noted_ ||
            movedSinceStep(*e.object))
            continue;
        const Shape now = Shape::of(*e.collider);
        if (!sameBits(now.min, e.shape.min) || !sameBits(now.max, e.shape.max) ||
            !sameBits(now.center, e.shape.center) || !sameBits(now.radius, e.shape.radius))
            return fail("the kept shape of '" + e.object->name() + "' is not the one it has");
    }

    // The pairs touching: sorted, once each, between colliders still there.
    for (size_t k = 0; k < touching_.size(); ++k) {
        const Pair& p = touching_[k];
        if (k > 0 && !(touching_[k - 1] < p))
            return fail("the touching pairs are out of order or repeated");
        for (const Collider* c : {p.first, p.second})
            if (c->world_ != this)
                return fail("a touching pair holds a collider that left");
    }
    return true;
}

void PhysicsWorld::dispatch(Collider& self, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                            const Ref<GameObject>& bodyObject, bool trigger) {
    const uint32_t hook = trigger ? kHookOnTriggerEnter : kHookOnCollisionEnter;
    GameObject& own = self.gameObject();
    for (int t = 0; t < 2; ++t) {
        // Nothing is destroyed before the frame ends, but a callback may still take the object away
        // (a scene let go of): then the collider is gone too, and nothing more is told.
        GameObject* target = t == 0 ? &own : bodyObject.get();
        if (!target)
            continue;
        // Told in the order they were attached; those a callback attaches meanwhile are not told of
        // this contact.
        const size_t count = target->components().size();
        for (size_t k = 0; k < count; ++k) {
            if (!selfRef || (t == 1 && !bodyObject))
                return;
            auto* b = target->components()[k]->asBehaviour();
            if (!b || !(b->hooks() & hook) || !b->started() || !b->isActiveAndEnabled())
                continue;
            Collider* o = otherRef.get();
            if (!o)
                return;
            if (trigger)
                b->OnTriggerEnter(*o);
            else
                b->OnCollisionEnter(Collision{&o->gameObject(), o});
        }
    }
}

}  // namespace engine
