#pragma once

// An object of a scene: a name, a tag, a transform (local position, rotation and scale relative to its
// parent), children, activation and components. Objects are owned by their scene and created through
// it (Scene::createObject) or from templates (Runtime::instantiate).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Spins.h"

namespace engine {

class Scene;
class Runtime;

enum class Space { Self, World };

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // An object's lists of children and components are kept in the runtime's pool, as the object
    // is: a level makes and drops objects by the hundred, each with a list or two of a few entries.
    // The object's own block keeps the pool open for them (LentPoolAllocator).
    using ChildList = std::vector<GameObject*, LentPoolAllocator<GameObject*>>;
    using ComponentList =
        std::vector<std::shared_ptr<Component>, LentPoolAllocator<std::shared_ptr<Component>>>;

    GameObject(Scene& scene, std::string_view name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return *tag_; }
    // A scene's objects share the few texts its tags are (Scene::tagText).
    void setTag(std::string_view tag);
    bool compareTag(std::string_view tag) const { return *tag_ == tag; }
    // Static scenery never moves; renderers may batch it.
    bool isStatic() const { return static_; }
    void setStatic(bool value) { static_ = value; }

    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;
    // Rises with every object its scene creates: orders objects by creation without a scan.
    uint64_t serial() const { return serial_; }
    Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }
    // Destroy has been called for this object (it goes away at the end of the frame).
    bool destroyQueued() const { return destroyQueued_; }

    // --- transform -------------------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        transformChanged();
    }
    Quat localRotation() const {
        settleTurns();
        return localRotation_;
    }
    void setLocalRotation(Quat q) {
        dropTurns();
        localRotation_ = glm::normalize(q);
        rotationChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        transformChanged();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation()); }
    void setLocalEulerAngles(Vec3 degrees) {
        dropTurns();
        localRotation_ = quatFromEuler(degrees);
        rotationChanged();
    }

    Vec3 position() const { return (cache_ & kPositionKept) ? worldPosition_ : worldPositionNow(); }
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    // rotate(euler, Space::Self) with the turn's quaternion made already. The same turn again is only
    // counted, as turns in place are (a decoration spins so every step while nothing may look at it).
    void rotateLocally(Quat turn) {
        if (spinning())
            foldSpin();
        if (pendingTurns_ > 0 && pendingLocal_ && std::memcmp(&pendingTurn_, &turn, sizeof(Quat)) == 0) {
            ++pendingTurns_;
            return;
        }
        rotateLocallySlowly(turn);
    }
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Applies a world-space turn about the object's own pivot: rotateAround(position(), ...) without
    // taking the position through the parent's matrix and its inverse, which leave it where it was
    // (or a rounding away). What a spin every frame of every pickup on the track can afford.
    void turnInPlace(Quat worldTurn) {
        if (spinning())
            foldSpin();
        // The same turn again, under a parent known to be unmoved: one more to count.
        if (pendingTurns_ > 0 && !pendingLocal_ &&
            std::memcmp(&pendingTurn_, &worldTurn, sizeof(Quat)) == 0 &&
            (!parent_ || parent_->keptUnmoved())) {
            ++pendingTurns_;
            return;
        }
        turnInPlaceSlowly(worldTurn);
    }
    void lookAt(Vec3 worldPoint, Vec3 up = Vec3(0, 1, 0));
    // Whether the object's own rotation only turns it about the vertical axis, the turns counted but
    // not made yet included (its spin's too), told without making them: turns about the vertical made
    // one after another leave a rotation's other two parts at zero.
    bool turnsAboutVerticalOnly() const {
        const auto upright = [](const Quat& q) {
            return q.x == 0 && q.z == 0 && std::isfinite(q.y) && std::isfinite(q.w);
        };
        return upright(localRotation_) && upright(pendingTurn_) && (!spinning() || upright(spinTurn()));
    }

    // --- spinning in place (Spins.h) ---------------------------------------------------------------
    // From the next frame on, the object turns in place by `turnOf(frame time)` once a frame, made
    // before its parent's rotation (so about the world's axes under unturned parents), through its
    // own pivot; a spin begun during the update phase turns from the next frame. Nothing runs per
    // frame: the rotation is worked out when read. Starting again takes the new turn from then on.
    void startSpin(TurnOfFrame turnOf);
    // It stays as it has turned to.
    void stopSpin();
    bool spinning() const { return spinSlot_ != Spins::kNone; }

    Mat4 localMatrix() const;
    // Kept from the last change of this object's or an ancestor's transform: most objects stand still
    // while they are asked every frame and step (contacts, the camera, the built-in player).
    const Mat4& localToWorldMatrix() const { return (cache_ & kWorldKept) ? world_ : worldMatrixNow(); }
    const Mat4& worldToLocalMatrix() const { return (cache_ & kInverseKept) ? *worldInverse_ : inverseNow(); }
    // The object sits exactly at the world's origin, unturned and unscaled.
    bool worldIsIdentity() const {
        localToWorldMatrix();
        return (cache_ & kWorldIdentity) != 0;
    }
    // The object's world matrix only moves: unturned and unscaled, wherever it is.
    bool worldIsShift() const {
        localToWorldMatrix();
        return (cache_ & kWorldShift) != 0;
    }
    // Colliders registered with the physics and switched on, on this object and below it. A transform
    // written where there are some lists the object, once, in the physics' moved list
    // (PhysicsWorld::step).
    uint32_t collidersBelow() const { return collidersBelow_; }
    // Listed in the physics' moved list since its last step.
    bool movedSinceStep() const { return moved_ != 0; }

    // Recomputes what the object keeps (its matrices, position and rotation, its count of colliders
    // below, its activity) from scratch and compares; false, with what is off, when one is.
    bool validate(std::string& problem) const;

    // --- drawing between fixed steps -------------------------------------------------------------
    // Motion made in fixed steps of 0.02 s would judder on a 60 Hz screen (one frame in six shows no
    // step), so renderers draw an object between its poses before and after the last step, `alpha`
    // (0..1) of the way, as long as nothing moved it since that step. Drawing only: nothing the
    // game computes reads these, so runs repeat whether or not anything interpolates.
    void rememberPoseBeforeStep();
    void rememberPoseAfterStep();
    Mat4 drawnLocalMatrix(float alpha) const;
    Mat4 drawnWorldMatrix(float alpha) const;
    Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }
    Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1)); }

    GameObject* parent() const { return parent_; }
    // With worldPositionStays the object keeps its world position, rotation and (as far as it can) scale.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    const ChildList& children() const { return children_; }
    // The first direct child with this name, or null.
    GameObject* findChild(std::string_view name) const;
    // The first object with this name in this object's subtree (itself included), or null.
    GameObject* findInHierarchy(std::string_view name);

    // --- activation ------------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    // Kept as activation and parents change: asked of every behaviour and collider every frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- components ------------------------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren() const;
    const ComponentList& components() const { return components_; }
    template <class T>
    Ref<T> componentRef(T& component) const {
        return Ref<T>(std::static_pointer_cast<T>(static_cast<Component&>(component).shared_from_this()));
    }

private:
    friend class Scene;
    friend class Runtime;
    friend class Collider;
    friend class PhysicsWorld;
    friend class Spins;

    // setParent(&parent, false) for an object just made: it has no parent, children, components or
    // colliders yet, so nothing is kept that could drop, nothing is told to the physics, and only its
    // activity follows the parent's (a template's hundreds of parts are made this way).
    void hangUnderAsNew(GameObject& parent);
    // For a template's root hung under its parent as it was made (Runtime::instantiate): the placement
    // setPosition(world) and setRotation(rotation) without a parent, then setParent(parent, true),
    // would give it, the very same numbers, worked out once.
    void placeUnderParent(Vec3 world, Quat rotation);
    // `behaviour` is the component as a behaviour, or null: known from its type where it is made.
    void attach(std::shared_ptr<Component> component, Behaviour* behaviour, uint32_t hooks);
    void propagateActivation(bool wasActive);
    // Works activeInHierarchy out again for this object and, where it changed, its subtree.
    void refreshActivity();
    // This object's and its subtree's kept matrices and positions no longer hold. Anything kept by an
    // object was worked out from its parent's kept matrix, so an object that keeps nothing has a
    // subtree that keeps nothing either, and the walk stops there.
    // Two things follow every write of a transform: the object is listed as moved (change
    // notification, for the physics), and what is kept of its placement is dropped (cache validity).
    void transformChanged() {
        noteMoved(kMovedPlace);
        dropKept();
    }
    // Only this object's own rotation changed: its world position stands, its subtree's does not.
    // Without a kept matrix nothing else is kept, here or below.
    void rotationChanged() {
        noteMoved(kMovedTurn);
        if (!(cache_ & kWorldKept))
            return;
        cache_ &= kPositionKept;
        for (GameObject* c : children_)
            c->dropKept();
    }
    void dropKept() {
        if (cache_ == 0)
            return;
        cache_ = 0;
        for (GameObject* c : children_)
            c->dropKept();
    }
    // How an object listed as moved moved since the physics last looked: its placement (position,
    // scale or parent: its own colliders' bounds and those below it), or its own rotation alone.
    static constexpr uint8_t kMovedPlace = 1, kMovedTurn = 2;
    void noteMoved(uint8_t how) {
        if (collidersBelow_ > 0 && (moved_ & how) != how)
            listMoved(how);
    }
    void listMoved(uint8_t how);
    // Adds `delta` to the count of colliders below of `from` and each of its parents.
    static void countCollidersUp(GameObject* from, int64_t delta);
    // Turns in place under an unmoved parent are counted rather than made, and so are a spin's
    // frames: a pickup spins every frame while nothing may look at its rotation before it is gone.
    // Whatever reads the rotation first makes them, one by one as they came, so it reads the very
    // numbers turning at once would have given.
    void settleTurns() const {
        if (spinning())
            foldSpin();
        if (pendingTurns_ > 0)
            makeTurns();
    }
    void makeTurns() const;
    // The spin's frames not counted yet join the counted turns (made first if they are another turn).
    void foldSpin() const;
    void dropSpinFrames();
    const Quat& spinTurn() const;
    // The counted turns are dropped: the rotation is set anew.
    void dropTurns() {
        if (spinning())
            dropSpinFrames();
        pendingTurns_ = 0;
    }
    // Tells the physics this object changed parents: its subtree's colliders may belong to another body.
    void parentChanged();
    // Kept beside the matrix: whether a world position can be taken into this object's space.
    float worldDeterminant() const;
    Vec3 worldPositionNow() const;
    // The local matrix of the transform as it stands, its turns made or not.
    Mat4 composedLocalMatrix() const;
    Mat4 worldMatrixFromParent() const;
    Quat rotationFromScratch() const;
    const Mat4& worldMatrixNow() const;
    const Mat4& inverseNow() const;
    void turnInPlaceSlowly(Quat worldTurn);
    void rotateLocallySlowly(Quat turn);
    [[gnu::always_inline]] inline void turnUnderShift(Quat worldTurn, Vec3 shift);
    // Through the parent's matrices and back, as rotateAround does.
    [[gnu::noinline]] void turnAboutPivot(Quat worldTurn);
    // The kept matrix and rotation say this object is exactly at the world's origin, unturned.
    bool rotationIsIdentity() const {
        return (cache_ & kRotationKept) ? (cache_ & kRotationIdentity) != 0
                                        : rotation() == identityRotation();
    }
    bool keptUnmoved() const {
        constexpr uint8_t bits = kWorldKept | kWorldIdentity | kRotationKept | kRotationIdentity;
        return (cache_ & bits) == bits;
    }

    template <class T>
    static constexpr uint32_t hooksOf();
    // The runtime's pool, which components are made in.
    const BlockPool::Hold& blocks() const;

    // The poses around the last fixed step, for drawing between steps. Only a renderer that draws
    // between steps asks for them (Runtime::setInterpolation), so an object has them from the first
    // step it is asked at: a headless run never makes them.
    struct SteppedPose {
        Vec3 beforePosition{0, 0, 0}, afterPosition{0, 0, 0};
        Quat beforeRotation = identityRotation(), afterRotation = identityRotation();
        const GameObject* beforeParent = nullptr;  // a pose only blends with one in the same space
        bool before = false;   // the step's start pose was seen (it existed before the step)
        bool stepped = false;  // both poses of the last step are known
    };
    SteppedPose& steppedPose();

    // Every object is one block of the pool, and a level makes hundreds as its track is built: what
    // only a few objects need (the inverse matrix, the stepped poses) is kept apart, made on first
    // use, and the small fields are packed together.
    Scene* scene_;
    uint64_t serial_ = 0;
    std::string name_;
    const std::string* tag_;  // the scene's text of it (Scene::tagText)
    GameObject* parent_ = nullptr;
    ChildList children_;
    ComponentList components_;
    Vec3 localPosition_{0, 0, 0};
    uint32_t spinSlot_ = Spins::kNone;  // its spin's place among the scene's, when it spins
    mutable Quat localRotation_ = identityRotation();
    mutable Quat pendingTurn_ = identityRotation();
    Vec3 localScale_{1, 1, 1};
    mutable uint32_t pendingTurns_ = 0;
    uint32_t colliders_ = 0;       // registered with the physics, on this object
    uint32_t collidersBelow_ = 0;  // switched on, on this object and its subtree
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable float worldDeterminant_ = 1;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_ = identityRotation();
    mutable std::unique_ptr<Mat4> worldInverse_;  // made when first asked for
    std::unique_ptr<SteppedPose> pose_;           // made when first asked for
    bool static_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    mutable bool pendingLocal_ = false;  // the counted turns are about the object's own axes
    static constexpr uint8_t kWorldKept = 1, kInverseKept = 2, kRotationKept = 4, kWorldIdentity = 8,
                             kPositionKept = 16, kDeterminantKept = 32, kWorldShift = 64,
                             kRotationIdentity = 128;  // the kept rotation equals the identity
    mutable uint8_t cache_ = 0;
    uint8_t moved_ = 0;  // listed in the physics' moved list, and how it moved
};

template <class T>
constexpr uint32_t GameObject::hooksOf() {
    // A hook counts as defined when T (or a base between T and Behaviour) overrides it: then the
    // member pointer's class is not Behaviour.
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Awake), void (Behaviour::*)()>)
        h |= kHookAwake;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Behaviour::*)()>)
        h |= kHookOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Behaviour::*)()>)
        h |= kHookOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>)
        h |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
        h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>)
        h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>)
        h |= kHookOnGUI;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Behaviour::*)()>)
        h |= kHookOnDestroy;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>)
        h |= kHookOnTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(const Collision&)>)
        h |= kHookOnCollisionEnter;
    return h;
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::allocate_shared<T>(PoolAllocator<T>(blocks()), std::forward<Args>(args)...);
    T& result = *component;
    uint32_t hooks = 0;
    Behaviour* behaviour = nullptr;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        hooks = hooksOf<T>();
        behaviour = &result;
    }
    attach(std::move(component), behaviour, hooks);
    return result;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = Component::as<T>(c.get()))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = Component::as<T>(c.get()))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (auto* t = getComponent<T>())
        return t;
    for (GameObject* child : children_)
        if (auto* t = child->getComponentInChildren<T>())
            return t;
    return nullptr;
}

}  // namespace engine
