#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// --- components ------------------------------------------------------------------------------------------

void Collider::onAttach() {
    runtime().physics().add(*this);
}
void Collider::onDetach() {
    runtime().physics().remove(*this);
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
    const Vec3 c = Vec3(m * Vec4(center, 1));
    const Vec3 half = size * 0.5f;
    // Half extents of the rotated, scaled box along the world axes.
    Vec3 extent(0);
    for (int axis = 0; axis < 3; ++axis)
        extent[axis] = std::abs(m[0][axis]) * std::abs(half.x) + std::abs(m[1][axis]) * std::abs(half.y) +
                       std::abs(m[2][axis]) * std::abs(half.z);
    min = c - extent;
    max = c + extent;
}

Vec3 SphereCollider::worldCenter() const {
    return gameObject().transformPoint(center);
}

float SphereCollider::worldRadius() const {
    const Vec3 s = glm::abs(gameObject().lossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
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

struct PhysicsWorld::StepBuffers {
    // Each body's object, sorted by object; among bodies on one object the first registered wins.
    std::vector<std::pair<const GameObject*, Rigidbody*>> bodyOf;
    std::vector<Shape> shapes;
    std::vector<size_t> moving;  // indices into shapes of colliders with a body
    std::vector<Pair> now;

    Rigidbody* bodyOn(const GameObject* o) const {
        auto it =
            std::lower_bound(bodyOf.begin(), bodyOf.end(), o,
                             [](const auto& entry, const GameObject* key) { return entry.first < key; });
        return it != bodyOf.end() && it->first == o ? it->second : nullptr;
    }
};

static bool boxesOverlap(Vec3 amin, Vec3 amax, Vec3 bmin, Vec3 bmax) {
    return amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y && bmin.y < amax.y && amin.z < bmax.z &&
           bmin.z < amax.z;
}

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
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
        colliders_.push_back(&collider);
}

void PhysicsWorld::remove(Collider& collider) {
    std::erase(colliders_, &collider);
    // A later collider may be built at the same address; it must not inherit this one's contacts.
    std::erase_if(touching_,
                  [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end())
        bodies_.push_back(&body);
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    std::erase(bodies_, &body);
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

void PhysicsWorld::step(float dt) {
    integrate(dt);

    StepBuffers& buf = *buffers_;

    // Which object carries which body, so each collider finds its body by walking up a few parents.
    buf.bodyOf.clear();
    for (Rigidbody* body : bodies_)
        buf.bodyOf.emplace_back(&body->gameObject(), body);
    std::stable_sort(buf.bodyOf.begin(), buf.bodyOf.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });

    buf.shapes.clear();
    buf.moving.clear();
    for (Collider* c : colliders_) {
        if (!c->enabled() || !c->gameObject().activeInHierarchy())
            continue;
        Shape s = Shape::of(*c);
        for (const GameObject* o = &c->gameObject(); o && !s.body; o = o->parent())
            s.body = buf.bodyOn(o);
        if (s.body)
            buf.moving.push_back(buf.shapes.size());
        buf.shapes.push_back(s);
    }

    // Broad phase: only pairs with a moving side, so hundreds of static colliders cost one test each
    // per moving collider, and static scenery is never tested against itself.
    const std::vector<Shape>& shapes = buf.shapes;
    buf.now.clear();
    struct Begin {
        Ref<Collider> a, b;
        // Objects of the bodies the colliders belonged to when the contact was found (null when the
        // body sits on the collider's own object): a callback may reparent them before they are told.
        Ref<GameObject> aBody, bBody;
    };
    std::vector<Begin> begins;
    for (size_t i : buf.moving) {
        const Shape& a = shapes[i];
        for (size_t j = 0; j < shapes.size(); ++j) {
            if (j == i)
                continue;
            const Shape& b = shapes[j];
            if (b.body && j < i)
                continue;  // that pair was looked at from j's side
            if (b.body == a.body)
                continue;  // parts of one body never touch each other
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
                begins.push_back(std::move(begin));
            }
        }
    }
    // Every pair is met once above, from one side only, so sorting leaves no repeats.
    std::sort(buf.now.begin(), buf.now.end());
    touching_.swap(buf.now);

    // Callbacks may switch colliders off, move, reparent, instantiate or queue destructions; every
    // begin is checked again before it is told, and nothing above is looked at once they run.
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
        dispatch(*a, *b, begin.aBody, trigger);
        a = begin.a.get();
        b = begin.b.get();
        if (a && b)
            dispatch(*b, *a, begin.bBody, trigger);
    }
}

void PhysicsWorld::dispatch(Collider& self, Collider& other, const Ref<GameObject>& bodyObject,
                            bool trigger) {
    const Ref<Collider> selfRef = self.gameObject().componentRef<Collider>(self);
    const Ref<Collider> otherRef = other.gameObject().componentRef<Collider>(other);
    const uint32_t hook = trigger ? kHookOnTriggerEnter : kHookOnCollisionEnter;

    const Ref<GameObject> targets[] = {self.gameObject().ref(), bodyObject};

    for (const Ref<GameObject>& targetRef : targets) {
        GameObject* target = targetRef.get();
        if (!target)
            continue;
        // A copy: a callback may add components to the object it is told about.
        const std::vector<std::shared_ptr<Component>> components = target->components();
        for (const auto& c : components) {
            auto* b = c->asBehaviour();
            if (!b || !(b->hooks() & hook) || !b->started() || !b->isActiveAndEnabled())
                continue;
            Collider* o = otherRef.get();
            if (!o || !selfRef)
                return;
            if (trigger)
                b->OnTriggerEnter(*o);
            else
                b->OnCollisionEnter(Collision{&o->gameObject(), o});
        }
    }
}

}  // namespace engine
