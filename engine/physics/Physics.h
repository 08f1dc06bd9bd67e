#pragma once

// Colliders, rigid bodies and contact-begin detection. Each fixed step the world moves the rigid bodies
// that are not kinematic by their velocity, then finds the pairs of enabled colliders that overlap now
// and did not overlap in the previous step, and reports each such contact once to the behaviours of
// both objects: OnTriggerEnter when either collider is a trigger, OnCollisionEnter otherwise. A
// contact is only looked for where at least one of the two objects has a rigid body. Overlap is
// tested on world-space bounding boxes (spheres as spheres), which fits the game's upright objects.
// A collider with no volume (its object scaled to 0) touches nothing. The callbacks go to the
// behaviours of the collider's object, and also to those of its rigid body's object when the body
// sits on an ancestor, so a character whose collider is on a child still hears its contacts.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody;
class Runtime;

class Collider : public Component {
public:
    using KindClass = Collider;
    static constexpr uint32_t kComponentKind = kKindCollider;
    Collider() : Component(kKindCollider) {}
    bool isTrigger = false;

    // Written through setters, so the world revisits only the colliders that changed since its last
    // step instead of comparing every one of them every step.
    const Vec3& center() const { return center_; }
    void setCenter(Vec3 center) {
        center_ = center;
        changed();
    }

    bool enabled() const { return enabled_; }
    // A switched-off collider causes no contacts, and the world does not follow its moves (a taken
    // pickup flies off beside the character for two seconds): switched on again, its bounds are
    // worked out anew.
    void setEnabled(bool enabled);
    Rigidbody* attachedRigidbody() const;

    // World-space bounds.
    virtual void worldBounds(Vec3& min, Vec3& max) const = 0;
    // Spheres are tested as spheres: true with the world centre and radius for a sphere.
    virtual bool worldSphere(Vec3& /*center*/, float& /*radius*/) const { return false; }
    // How far from its object's pivot the collider reaches, however the object turns, with its size
    // as set (before any scale).
    virtual float reach() const = 0;
    // What the shape is made of beside the transform (the size or the radius); the world keeps its
    // bounds until this, the centre or the transform changes. A shape of its own calls changed()
    // whenever this does.
    virtual Vec3 dimensions() const = 0;

    void onAttach() override;
    void onDetach() override;

protected:
    // Which of the world's own shapes it is, known without a cast when it registers.
    enum class ShapeKind : uint8_t { Other, Box, Sphere };
    ShapeKind shape_ = ShapeKind::Other;

    // Its shape, switch or placement may have changed: the world looks at it again next step.
    void changed() {
        if (world_ && !noted_)
            note();
    }

private:
    friend class PhysicsWorld;
    friend class GameObject;
    void note();
    Vec3 center_{0, 0, 0};
    bool enabled_ = true;
    bool noted_ = false;             // already waiting for the next step
    PhysicsWorld* world_ = nullptr;  // while registered
    size_t slot_ = 0;                // its place among the world's colliders while registered
};

class BoxCollider final : public Collider {
public:
    BoxCollider() { shape_ = ShapeKind::Box; }
    const Vec3& size() const { return size_; }
    void setSize(Vec3 size) {
        size_ = size;
        changed();
    }
    void worldBounds(Vec3& min, Vec3& max) const override;
    float reach() const override;
    Vec3 dimensions() const override { return size_; }

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    SphereCollider() { shape_ = ShapeKind::Sphere; }
    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        changed();
    }
    void worldBounds(Vec3& min, Vec3& max) const override;
    bool worldSphere(Vec3& center, float& radius) const override;
    float reach() const override;
    Vec3 dimensions() const override { return Vec3(radius_, 0, 0); }
    Vec3 worldCenter() const;
    float worldRadius() const;

private:
    float radius_ = 0.5f;
};

class Rigidbody : public Component {
public:
    using KindClass = Rigidbody;
    static constexpr uint32_t kComponentKind = kKindRigidbody;
    Rigidbody() : Component(kKindRigidbody) {}
    Vec3 velocity{0, 0, 0};
    // Moved by its transform, never by the world; still takes part in contacts.
    bool isKinematic = false;

    void onAttach() override;
    void onDetach() override;
};

// What a collision callback receives: the other object and its collider.
struct Collision {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    const std::string& tag() const;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Integration, then contact-begin callbacks.
    void step(float dt);
    void add(Collider& collider);
    void remove(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // A registered collider's shape, switch or placement may have changed since the last step.
    void noteChanged(Collider& collider) { changed_.push_back(&collider); }
    // The object was hung under another parent (or none): its subtree's colliders may have come to
    // belong to another body, or to none. Nothing to do before the colliders with a body are first
    // found, or while a body's coming or going has them found again.
    void parentChanged(const GameObject& object) {
        if (!bodies_.empty() && withBodyBodies_ == bodiesVersion_)
            parentsChanged(object);
    }
    // Every write of a transform where there are colliders lists its object here once; the next step
    // looks again at the colliders on it and below it, and only at those.
    void listMoved(GameObject& object) { moved_.push_back(&object); }
    void unlistMoved(GameObject& object);
    // Colliders came, went, were switched or were hung elsewhere at `from` or below it: it and every
    // object above it count another number of them below.
    void collidersPlaced(const GameObject& from);
    size_t colliderCount() const { return entries_.size() - left_; }
    size_t bodyCount() const { return bodies_.size(); }
    // Pairs that touched at the end of the last step.
    size_t touchingCount() const { return touching_.size(); }
    // Whether the two colliders overlap now (ignoring whether they are enabled).
    bool overlaps(const Collider& a, const Collider& b) const;
    // Recomputes what the world keeps from step to step (its records of colliders, the moved list,
    // the colliders with a body, the broad phase, the kept bounds, the touching pairs) from scratch
    // and compares; false, with what is off, when one is. Between steps.
    bool validate(std::string& problem) const;

private:
    friend class Collider;
    // What the world keeps of one collider from step to step (see Physics.cpp).
    struct Entry;
    void integrate(float dt);
    // The step, in order: takeOutLeft (when many left), takeMoved, integrate, findMoving,
    // updateBroadPhase, findContactsOf each moving collider, tellBegins.
    // Walks the moved list: the colliders of each object listed, and below it, are looked at again.
    void takeMoved();
    // The colliders with a body that take part this step, in registration order.
    void findMoving();
    // Lists, moves and unlists in the broad phase what changed since the last step.
    void updateBroadPhase();
    // The parts called per collider are kept in line: the step runs 50 times a second.
    [[gnu::always_inline]] inline void revisit(size_t slot, size_t firstMoving);
    // The listed colliders whose loose boxes meet that box, in registration order (into `near`).
    [[gnu::always_inline]] inline void findNear(size_t slot, const Vec3& min, const Vec3& max);
    // The pairs of a moving collider that touch now, and the contacts among them that begin.
    [[gnu::always_inline]] inline void findContactsOf(size_t slot);
    // Tells both sides of each contact that began.
    void tellBegins();
    // validate, in parts: the records of colliders, the moved list and the colliders with a body;
    // the broad phase; the kept shapes and the touching pairs.
    bool validateRecords(std::string& problem) const;
    bool validateBroadPhase(std::string& problem) const;
    bool validateKept(std::string& problem) const;
    void markMoved(const GameObject& object, bool placed);
    // What hangs below an object that moves step after step (see Physics.cpp).
    struct Subtree;
    static void collectSubtree(const PhysicsWorld& world, const GameObject& object, bool top,
                               std::vector<std::pair<Collider*, bool>>& out);
    // A registered collider was switched on or off.
    void switched(const Collider& collider, bool on);
    // A collider switched on again: where it stands is not known.
    void placeUnknown(const Collider& collider);
    void parentsChanged(const GameObject& object);
    // Takes out the records of the colliders that left, moving the rest down.
    void takeOutLeft();
    // A contact that began, told to both sides once the step is over.
    struct Begin;
    // Tells the behaviours of `self`'s object, and of its body's when that is another, of `other`.
    void dispatch(Collider& self, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                  const Ref<GameObject>& bodyObject, bool trigger);

    using Pair = std::pair<const Collider*, const Collider*>;
    // What a step works in, kept from step to step so a step does not allocate once the scene settles.
    struct StepBuffers;

    // One per collider, in registration order, so contacts come in a fixed order; those of colliders
    // that left lately are still there, with no collider, listed nowhere else.
    std::vector<std::unique_ptr<Entry>> entries_;
    size_t left_ = 0;
    std::vector<Rigidbody*> bodies_;
    uint64_t bodiesVersion_ = 0;              // moves on whenever a body comes or goes
    uint64_t entriesVersion_ = 0;             // moves on whenever a collider comes or goes
    uint64_t withBodyBodies_ = ~uint64_t(0);  // the bodies' version the colliders with a body were found for
    std::vector<Pair> touching_;              // sorted, each pair (lower address first) once
    // Colliders noted as changed since the last step; only read while no collider came or went.
    std::vector<Collider*> changed_;
    std::vector<GameObject*> moved_;
    std::unique_ptr<StepBuffers> buffers_;
};

}  // namespace engine
