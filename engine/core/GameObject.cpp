#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string_view name)
    : scene_(&scene),
      name_(name),
      tag_(&scene.untagged_),
      children_(LentPoolAllocator<GameObject*>(scene.runtime().blocks())),
      components_(LentPoolAllocator<std::shared_ptr<Component>>(scene.runtime().blocks())) {}

GameObject::~GameObject() {
    if (moved_)
        runtime().physics().unlistMoved(*this);
    if (spinning())
        scene_->spins_.remove(spinSlot_);
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        (*it)->onDetach();
}

Runtime& GameObject::runtime() const {
    return scene_->runtime();
}

void GameObject::setTag(std::string_view tag) {
    tag_ = &scene_->tagText(tag);
}

const BlockPool::Hold& GameObject::blocks() const {
    return scene_->runtime().blocks();
}

void GameObject::makeTurns() const {
    localRotation_ = scene_->turnRuns_.turned(localRotation_, pendingTurn_, pendingTurns_, pendingLocal_);
    pendingTurns_ = 0;
}

void GameObject::listMoved(uint8_t how) {
    if (!moved_)
        runtime().physics().listMoved(*this);
    moved_ |= how;
}

void GameObject::countCollidersUp(GameObject* from, int64_t delta) {
    if (from && delta != 0)
        from->runtime().physics().collidersPlaced(*from);
    for (GameObject* o = from; o; o = o->parent_)
        o->collidersBelow_ = uint32_t(int64_t(o->collidersBelow_) + delta);
}

void GameObject::parentChanged() {
    // A template's parts are hung on its root as they are made, before they have anything.
    if (components_.empty() && children_.empty())
        return;
    runtime().physics().parentChanged(*this);
}

void GameObject::foldSpin() const {
    Quat turn;
    const uint64_t frames = scene_->spins_.takeFrames(spinSlot_, turn);
    if (frames == 0)
        return;
    if (pendingTurns_ > 0 && (pendingLocal_ || std::memcmp(&pendingTurn_, &turn, sizeof(Quat)) != 0))
        makeTurns();
    pendingTurn_ = turn;
    pendingLocal_ = false;
    pendingTurns_ += uint32_t(frames);
}

void GameObject::dropSpinFrames() {
    scene_->spins_.dropFrames(spinSlot_);
}

const Quat& GameObject::spinTurn() const {
    return scene_->spins_.turnOf(spinSlot_);
}

void GameObject::startSpin(TurnOfFrame turnOf) {
    stopSpin();
    spinSlot_ = scene_->spins_.add(*this, turnOf, runtime().updating());
}

void GameObject::stopSpin() {
    if (!spinning())
        return;
    foldSpin();
    scene_->spins_.remove(spinSlot_);
    spinSlot_ = Spins::kNone;
}

Mat4 GameObject::localMatrix() const {
    settleTurns();
    return composedLocalMatrix();
}

Mat4 GameObject::composedLocalMatrix() const {
    // Unturned and unscaled (the runner and its model, which move every step): the turn and the scale
    // below would multiply the translation by ones and add zeros, which leave a finite one as it is,
    // so it is made as the translation makes it and no more.
    static constexpr uint32_t kUnturned[4] = {0, 0, 0, 0x3f800000},
                              kUnscaled[3] = {0x3f800000, 0x3f800000, 0x3f800000};
    const Vec3 p = localPosition_;
    if (std::memcmp(&localRotation_, kUnturned, sizeof(kUnturned)) == 0 &&
        std::memcmp(&localScale_, kUnscaled, sizeof(kUnscaled)) == 0 && std::isfinite(p.x) &&
        std::isfinite(p.y) && std::isfinite(p.z)) {
        Mat4 m(1.0f);
        m[3] =
            ((Vec4(1, 0, 0, 0) * p.x + Vec4(0, 1, 0, 0) * p.y) + Vec4(0, 0, 1, 0) * p.z) + Vec4(0, 0, 0, 1);
        return m;
    }
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

// --- validation ----------------------------------------------------------------------------------------

namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// What the object keeps is made from its parent's kept matrix, and a parent's kept matrix is checked
// where the parent is: so each object is checked against its parent's, which keeps the check of a
// scene linear in its objects.
Mat4 GameObject::worldMatrixFromParent() const {
    return parent_ ? parent_->world_ * composedLocalMatrix() : composedLocalMatrix();
}

Quat GameObject::rotationFromScratch() const {
    if (!parent_)
        return localRotation_;
    return ((parent_->cache_ & kRotationKept) ? parent_->worldRotation_ : parent_->rotationFromScratch()) *
           localRotation_;
}

bool GameObject::validate(std::string& problem) const {
    const auto fail = [&](const char* what) {
        problem = "'" + name_ + "': " + what;
        return false;
    };
    // What is kept was made from the rotation with every turn made: none may wait while it holds.
    const bool turnsWaiting =
        pendingTurns_ > 0 || (spinning() && scene_->spins_.framesWaiting(spinSlot_) > 0);
    if ((cache_ & (kWorldKept | kPositionKept)) && parent_ && !(parent_->cache_ & kWorldKept))
        return fail("something is kept while its parent's matrix is not");
    if (cache_ & kWorldKept) {
        if (turnsWaiting)
            return fail("a matrix is kept while turns wait to be made");
        const Mat4 world = worldMatrixFromParent();
        if (!sameBits(world, world_))
            return fail("the kept matrix is not the one its transform makes");
        const bool shift = world[0] == Vec4(1, 0, 0, 0) && world[1] == Vec4(0, 1, 0, 0) &&
                           world[2] == Vec4(0, 0, 1, 0) && world[3].w == 1;
        const bool identity = shift && world[3] == Vec4(0, 0, 0, 1);
        if (shift != ((cache_ & kWorldShift) != 0) || identity != ((cache_ & kWorldIdentity) != 0))
            return fail("the kept matrix is marked as a shift or the identity wrongly");
        if ((cache_ & kInverseKept) && !sameBits(glm::inverse(world), *worldInverse_))
            return fail("the kept inverse is not the matrix's");
        if ((cache_ & kDeterminantKept) && !sameBits(glm::determinant(world), worldDeterminant_))
            return fail("the kept determinant is not the matrix's");
        if (cache_ & kRotationKept) {
            const Quat rotation = rotationFromScratch();
            if (!sameBits(rotation, worldRotation_))
                return fail("the kept rotation is not the one its parents make");
            if ((rotation == identityRotation()) != ((cache_ & kRotationIdentity) != 0))
                return fail("the kept rotation is marked as the identity wrongly");
        }
    } else if (cache_ & ~kPositionKept) {
        return fail("something is kept beside no kept matrix");
    }
    if (cache_ & kPositionKept) {
        const Vec3 position = parent_ ? Vec3(parent_->world_ * Vec4(localPosition_, 1)) : localPosition_;
        if (!sameBits(position, worldPosition_))
            return fail("the kept position is not the one its parents make");
    }
    uint64_t below = 0;
    for (const auto& c : components_)
        if (const auto* collider = Component::as<Collider>(c.get()))
            below += collider->world_ && collider->enabled() ? 1 : 0;
    for (const GameObject* child : children_) {
        if (child->parent_ != this)
            return fail("a child names another parent");
        below += child->collidersBelow_;
    }
    if (below != collidersBelow_)
        return fail("the count of colliders below it is off");
    if (activeInHierarchy_ != (activeSelf_ && (!parent_ || parent_->activeInHierarchy_)))
        return fail("its activity in the hierarchy is not what its own and its parent's make");
    return true;
}

GameObject::SteppedPose& GameObject::steppedPose() {
    if (!pose_)
        pose_ = std::make_unique<SteppedPose>();
    return *pose_;
}

void GameObject::rememberPoseBeforeStep() {
    settleTurns();
    SteppedPose& pose = steppedPose();
    pose.beforePosition = localPosition_;
    pose.beforeRotation = localRotation_;
    pose.beforeParent = parent_;
    pose.before = true;
}

void GameObject::rememberPoseAfterStep() {
    settleTurns();
    SteppedPose& pose = steppedPose();
    pose.afterPosition = localPosition_;
    pose.afterRotation = localRotation_;
    pose.stepped = pose.before && pose.beforeParent == parent_;
}

Mat4 GameObject::drawnLocalMatrix(float alpha) const {
    settleTurns();
    // Moved by a frame update since the step (a lane change, a tween): drawn where it is now.
    const SteppedPose* pose = pose_.get();
    if (!pose || !pose->stepped || localPosition_ != pose->afterPosition ||
        localRotation_ != pose->afterRotation)
        return localMatrix();
    const Vec3 p = glm::mix(pose->beforePosition, pose->afterPosition, alpha);
    const Quat q = glm::slerp(pose->beforeRotation, pose->afterRotation, alpha);
    return glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), localScale_);
}

Mat4 GameObject::drawnWorldMatrix(float alpha) const {
    return parent_ ? parent_->drawnWorldMatrix(alpha) * drawnLocalMatrix(alpha) : drawnLocalMatrix(alpha);
}

const Mat4& GameObject::worldMatrixNow() const {
    world_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
    const bool shift = world_[0] == Vec4(1, 0, 0, 0) && world_[1] == Vec4(0, 1, 0, 0) &&
                       world_[2] == Vec4(0, 0, 1, 0) && world_[3].w == 1;
    const bool identity = shift && world_[3] == Vec4(0, 0, 0, 1);
    cache_ = uint8_t((cache_ & kPositionKept) | kWorldKept | (shift ? kWorldShift : 0) |
                     (identity ? kWorldIdentity : 0));
    return world_;
}

float GameObject::worldDeterminant() const {
    const Mat4& toWorld = localToWorldMatrix();
    if (!(cache_ & kDeterminantKept)) {
        worldDeterminant_ = glm::determinant(toWorld);
        cache_ |= kDeterminantKept;
    }
    return worldDeterminant_;
}

const Mat4& GameObject::inverseNow() const {
    const Mat4& toWorld = localToWorldMatrix();
    if (!worldInverse_)
        worldInverse_ = std::make_unique<Mat4>();
    *worldInverse_ = glm::inverse(toWorld);
    cache_ |= kInverseKept;
    return *worldInverse_;
}

Vec3 GameObject::worldPositionNow() const {
    worldPosition_ = parent_ ? Vec3(parent_->localToWorldMatrix() * Vec4(localPosition_, 1)) : localPosition_;
    cache_ |= kPositionKept;
    return worldPosition_;
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        transformChanged();
        return;
    }
    // Under a parent shrunk to nothing every local point lands on the same world point: there is no
    // local position that reaches `world`, so keep the one it has rather than a NaN.
    if (std::abs(parent_->worldDeterminant()) < 1e-12f)
        return;
    localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1));
    transformChanged();
}

Quat GameObject::rotation() const {
    if (cache_ & kRotationKept)
        return worldRotation_;
    settleTurns();
    const Quat world = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    // Kept only beside a kept matrix: a change clears both, and stops at an object with neither.
    if (cache_ & kWorldKept) {
        worldRotation_ = world;
        cache_ |= kRotationKept | (world == identityRotation() ? kRotationIdentity : 0);
    }
    return world;
}

void GameObject::setRotation(Quat world) {
    dropTurns();
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    rotationChanged();
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void GameObject::translate(Vec3 delta, Space space) {
    if (space == Space::Self)
        delta = rotation() * delta;
    setPosition(position() + delta);
}

void GameObject::rotate(Vec3 eulerDegrees, Space space) {
    const Quat q = quatFromEuler(eulerDegrees);
    if (space == Space::Self)
        rotateLocally(q);
    else
        setRotation(q * rotation());
}

void GameObject::rotateLocallySlowly(Quat turn) {
    settleTurns();
    pendingTurn_ = turn;
    pendingTurns_ = 1;
    pendingLocal_ = true;
    rotationChanged();
}

void GameObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

inline void GameObject::turnUnderShift(Quat worldTurn, Vec3 shift) {
    // Under a parent that only moves (a pickup flying off beside the running character) the rotation
    // gives the same numbers through the parent or not, so the turn is counted as under an unmoved
    // one. The position still makes its round trip through the parent and back, which may land it on
    // a neighbouring float. Through such a parent the trip is the parent's translation put on and
    // taken off: its matrix and its inverse only add zeros beside it (the inverse holds the opposite
    // translation exactly), and a finite turn of the pivot about itself is the zero vector, which
    // makes a zero +0. So these sums give the very bits of the trip through the matrices, which is
    // only made for what is not finite. One sum of them all is finite only if each is (a sum of
    // finite numbers that overflows takes the trip too, which is only slower).
    const Vec3 at = (localPosition_ + shift) + Vec3(0.0f);
    const float all = ((at.x + at.y) + (at.z + shift.x)) +
                      ((shift.y + shift.z) + (worldTurn.x + worldTurn.y)) + (worldTurn.z + worldTurn.w);
    if (!std::isfinite(all)) {
        turnAboutPivot(worldTurn);
        return;
    }
    localPosition_ = at - shift;
    transformChanged();
    // The same bits are the same turn: none of them is a NaN.
    if (pendingTurns_ == 0 || pendingLocal_ ||
        (std::memcmp(&pendingTurn_, &worldTurn, sizeof(Quat)) != 0 && pendingTurn_ != worldTurn)) {
        settleTurns();
        pendingTurn_ = worldTurn;
        pendingLocal_ = false;
    }
    ++pendingTurns_;
}

void GameObject::turnInPlaceSlowly(Quat worldTurn) {
    // Under a parent whose world placement is exactly the identity (a scene's unmoved root), going
    // through its matrix, its inverse and its rotation gives back the same numbers: skip them.
    if (parent_) {
        const GameObject& p = *parent_;
        p.localToWorldMatrix();
        // An identity matrix is a shift too.
        if (!(p.cache_ & kWorldShift) || !p.rotationIsIdentity()) {
            turnAboutPivot(worldTurn);
            return;
        }
        if (!(p.cache_ & kWorldIdentity)) {
            turnUnderShift(worldTurn, Vec3(p.world_[3]));
            return;
        }
    }
    settleTurns();
    pendingTurn_ = worldTurn;
    pendingTurns_ = 1;
    pendingLocal_ = false;
    rotationChanged();
}

void GameObject::turnAboutPivot(Quat worldTurn) {
    const Vec3 pivot = position();
    const Vec3 at = pivot + worldTurn * (pivot - pivot);
    setPosition(at);
    setRotation(worldTurn * rotation());
}

void GameObject::lookAt(Vec3 worldPoint, Vec3 up) {
    setRotation(lookRotation(worldPoint - position(), up));
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    // An object hung under itself or its own descendant would make the hierarchy a loop.
    for (const GameObject* o = parent; o; o = o->parent_) {
        if (o == this) {
            Log::error("cannot parent '" + name_ + "' under '" + parent->name_ + "', which is part of it");
            return;
        }
    }
    const bool wasActive = activeInHierarchy();
    // The world placement is only read to be kept: an object hung under its parent as it is (every
    // visible part of a template) has no need of it.
    Vec3 pos(0), scale(1);
    Quat rot = identityRotation();
    if (worldPositionStays) {
        pos = position();
        rot = rotation();
        scale = lossyScale();
    }
    if (parent_) {
        std::erase(parent_->children_, this);
        countCollidersUp(parent_, -int64_t(collidersBelow_));
    }
    parent_ = parent;
    if (parent_) {
        countCollidersUp(parent_, collidersBelow_);
        // A template's root takes its parts one at a time: room for a few at the first.
        if (parent_->children_.capacity() == 0)
            parent_->children_.reserve(4);
        parent_->children_.push_back(this);
    }
    ++scene_->hierarchyVersion_;
    parentChanged();
    refreshActivity();
    transformChanged();
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                           ps.z != 0 ? scale.z / ps.z : 0);
        transformChanged();
    }
    propagateActivation(wasActive);
}

void GameObject::hangUnderAsNew(GameObject& parent) {
    parent_ = &parent;
    if (parent.children_.capacity() == 0)
        parent.children_.reserve(4);
    parent.children_.push_back(this);
    ++scene_->hierarchyVersion_;
    // Under an inactive parent it is inactive too; with no behaviours, there is nothing to disable.
    activeInHierarchy_ = parent.activeInHierarchy_;
}

void GameObject::placeUnderParent(Vec3 world, Quat rotation) {
    dropTurns();
    // Without the parent, the world placement is the local one: the rotation normalised, the scale as
    // the template left it.
    const Quat worldRotation = glm::normalize(rotation);
    const Vec3 scale = localScale_;
    const GameObject& p = *parent_;
    // Then kept through the parent, as setParent(parent, true) keeps it (setPosition keeps the local
    // position it has under a parent shrunk to nothing, which was the world position).
    if (std::abs(p.worldDeterminant()) < 1e-12f)
        localPosition_ = world;
    else
        localPosition_ = Vec3(p.worldToLocalMatrix() * Vec4(world, 1));
    localRotation_ = glm::normalize(glm::inverse(p.rotation()) * worldRotation);
    const Vec3 ps = p.lossyScale();
    localScale_ =
        Vec3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0);
    noteMoved(kMovedPlace | kMovedTurn);
    dropKept();
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (c->name_ == name)
            return c;
    return nullptr;
}

GameObject* GameObject::findInHierarchy(std::string_view name) {
    if (name_ == name)
        return this;
    for (GameObject* c : children_)
        if (GameObject* f = c->findInHierarchy(name))
            return f;
    return nullptr;
}

void GameObject::refreshActivity() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Unchanged here, unchanged below.
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    for (GameObject* c : children_)
        c->refreshActivity();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    refreshActivity();
    propagateActivation(wasActive);
}

void GameObject::propagateActivation(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now != wasActive)
        runtime().onActivationChanged(*this, now);
}

void GameObject::attach(std::shared_ptr<Component> component, Behaviour* behaviour, uint32_t hooks) {
    component->object_ = this;
    component->runtime_ = &runtime();
    Component& c = *component;
    // Room for two at the first: a template's parts carry one (their mesh), its roots and the rest
    // mostly two (a collider and a behaviour), and a third is a growth like any other.
    if (components_.capacity() == 0)
        components_.reserve(2);
    components_.push_back(std::move(component));
    c.behaviour_ = behaviour;
    if (auto* b = c.behaviour_) {
        b->hooks_ = hooks;
        runtime().registerBehaviour(*b);
    }
    c.onAttach();
}

}  // namespace engine
