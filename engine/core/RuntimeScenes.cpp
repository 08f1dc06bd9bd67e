// The runtime's scenes and the lifecycle of what is in them: loading and unloading, instantiating,
// set-up, enabling and disabling, Starts, and destruction at the end of the frame (Runtime.h).

#include "engine/core/Runtime.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Runtime::addScene(std::string name, SceneBuilder build) {
    buildList_.push_back({std::move(name), std::move(build)});
}

int Runtime::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name)
            return int(i);
    return -1;
}

void Runtime::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::error("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    pendingScene_ = buildIndex;
}

void Runtime::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("no scene named '" + std::string(name) + "'");
        return;
    }
    pendingScene_ = index;
}

std::string Runtime::activeSceneName() const {
    return scene_ ? scene_->name() : std::string();
}

int Runtime::activeSceneIndex() const {
    return scene_ ? scene_->buildIndex() : -1;
}

void Runtime::unloadScene() {
    if (!scene_)
        return;
    pendingScene_.reset();
    // Every behaviour of the old scene is told, in creation order, before any object goes away.
    const std::vector<Behaviour*> all = behaviours_;
    for (Behaviour* b : all)
        if (b)
            disableBehaviour(*b);
    for (Behaviour* b : all)
        if (b && b->awoken_ && (b->hooks_ & kHookOnDestroy))
            b->OnDestroy();
    behaviours_.clear();
    for (std::vector<Behaviour*>& list : walks_)
        list.clear();
    std::fill(std::begin(firstGap_), std::end(firstGap_), kNoGap);
    pendingStarts_.clear();
    destroyQueue_.clear();
    delayedDestroys_.clear();
    nextDue_ = std::numeric_limits<double>::infinity();
    routines_.clear();
    // Objects go before the scene record: components may still reach the runtime as they detach.
    scene_->closeGaps();
    auto objects = std::move(scene_->objects_);
    for (auto& o : objects) {
        o->parent_ = nullptr;
        o->children_.clear();
    }
    objects.clear();
    scene_.reset();
}

void Runtime::loadSceneNow(int buildIndex) {
    if (!TB_CHECK(!inFrame_, "a scene was loaded at once from inside a frame"))
        return;
    replaceScene(buildIndex);
}

void Runtime::replaceScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::error("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    unloadScene();
    const SceneEntry& entry = buildList_[size_t(buildIndex)];
    scene_ = std::make_unique<Scene>(*this, entry.name, buildIndex);
    scenesLoaded_.push_back(entry.name);
    Log::info("load scene " + entry.name);
    ++buildDepth_;
    entry.build(*scene_);
    --buildDepth_;
    // Set-up of the whole scene, in creation order; objects made during it are set up as they come.
    awakeCreatedSince(0);
}

void Runtime::awakeCreatedSince(size_t firstNew) {
    // Everything the outermost build made, in creation order: a template's build may instantiate
    // objects that are not under its root, and they are set up with it. Objects made by their Awakes
    // are set up as they come and land past `n`; nothing leaves the list before the frame ends, so
    // it is read by index rather than copied.
    const size_t n = scene_->objects_.size();
    for (size_t i = firstNew; i < n; ++i) {
        GameObject& o = *scene_->objects_[i];
        if (!o.activeInHierarchy())
            continue;
        // Awake may add components to its own object, which are set up as they attach: only those
        // there now are walked. The list only ever grows, so they are the first k, read by index.
        const size_t k = o.components_.size();
        for (size_t c = 0; c < k; ++c)
            if (auto* b = o.components_[c]->asBehaviour())
                awake(*b);
    }
}

GameObject& Runtime::buildPrefab(const Prefab& prefab, size_t& firstNew, GameObject* parent) {
    // The new objects are set up by their index in the list, which must not move under them.
    scene_->closeGaps();
    firstNew = scene_->objects_.size();
    GameObject& obj = scene_->createObject(prefab.name, parent);
    ++buildDepth_;
    if (prefab.build)
        prefab.build(obj);
    --buildDepth_;
    return obj;
}

GameObject& Runtime::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
    size_t firstNew = 0;
    // Built where it goes: hung under its parent first and placed there once, rather than placed in
    // the world and moved under the parent after, which told the physics of it three times.
    GameObject& obj = buildPrefab(prefab, firstNew, parent);
    if (parent) {
        obj.placeUnderParent(position, rotation);
    } else {
        obj.setPosition(position);
        obj.setRotation(rotation);
    }
    if (!building())
        awakeCreatedSince(firstNew);
    return obj;
}

GameObject& Runtime::addChild(GameObject& parent, const Prefab& prefab) {
    size_t firstNew = 0;
    GameObject& obj = buildPrefab(prefab, firstNew);
    obj.setParent(&parent, false);
    obj.setLocalPosition(Vec3(0));
    obj.setLocalRotation(identityRotation());
    obj.setLocalScale(Vec3(1));
    if (!building())
        awakeCreatedSince(firstNew);
    return obj;
}

void Runtime::destroy(GameObject& object, float delaySeconds) {
    if (object.destroyQueued_)
        return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({time_.time() + delaySeconds, object.ref()});
        nextDue_ = std::min(nextDue_, delayedDestroys_.back().due);
        return;
    }
    object.destroyQueued_ = true;
    destroyQueue_.push_back(object.ref());
}

void Runtime::destroy(const Ref<GameObject>& object, float delaySeconds) {
    if (GameObject* o = object.get())
        destroy(*o, delaySeconds);
}

void Runtime::registerBehaviour(Behaviour& b) {
    b.slot_ = behaviours_.size();
    behaviours_.push_back(&b);
    constexpr uint32_t kWalkHooks[3] = {kHookFixedUpdate, kHookUpdate, kHookOnGUI};
    for (int walk = 0; walk < 3; ++walk) {
        if (!(b.hooks_ & kWalkHooks[walk]))
            continue;
        b.walkSlots_[walk] = walks_[walk].size();
        walks_[walk].push_back(&b);
    }
    if (!building() && b.gameObject().activeInHierarchy())
        awake(b);
}

void Runtime::awake(Behaviour& b) {
    if (b.awoken_)
        return;
    b.awoken_ = true;
    if (b.hooks_ & kHookAwake)
        b.Awake();
    if (b.enabled_ && b.gameObject().activeInHierarchy())
        enableBehaviour(b);
}

void Runtime::awakeTree(GameObject& object) {
    if (!object.activeInHierarchy())
        return;
    // Copies: Awake may create children.
    const auto components = object.components_;
    for (const auto& c : components)
        if (auto* b = c->asBehaviour())
            awake(*b);
    const auto children = object.children_;
    for (GameObject* child : children)
        awakeTree(*child);
}

void Runtime::onActivationChanged(GameObject& object, bool nowActive) {
    if (building())
        return;
    if (nowActive) {
        awakeTree(object);
        // Behaviours awoken before and disabled by the deactivation get OnEnable again.
        std::vector<GameObject*> stack{&object};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf_)
                continue;
            const auto components = o->components_;  // OnEnable may add components
            for (const auto& c : components) {
                auto* b = c->asBehaviour();
                if (b && b->awoken_ && b->enabled_)
                    enableBehaviour(*b);
            }
            for (GameObject* child : o->children_)
                stack.push_back(child);
        }
    } else {
        std::vector<Behaviour*> toDisable;
        disableTree(object, toDisable);
        for (Behaviour* b : toDisable)
            disableBehaviour(*b);
    }
}

void Runtime::disableTree(GameObject& object, std::vector<Behaviour*>& out) {
    for (const auto& c : object.components_)
        if (auto* b = c->asBehaviour(); b && b->enabledCalled_)
            out.push_back(b);
    for (GameObject* child : object.children_)
        if (child->activeSelf_)
            disableTree(*child, out);
}

void Runtime::enableBehaviour(Behaviour& b) {
    if (b.enabledCalled_)
        return;
    b.enabledCalled_ = true;
    // Enabled during the update phase: its first Update waits for the next frame (see Runtime.h).
    if (updating_)
        b.updateHeldInFrame_ = time_.frameCount();
    if (b.hooks_ & kHookOnEnable)
        b.OnEnable();
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStarts_.push_back(&b);
    }
}

void Runtime::disableBehaviour(Behaviour& b) {
    if (!b.enabledCalled_)
        return;
    // Marked first, so an OnDisable that deactivates its own object is not called a second time.
    b.enabledCalled_ = false;
    if (b.hooks_ & kHookOnDisable)
        b.OnDisable();
}

void Runtime::onBehaviourEnabledChanged(Behaviour& b) {
    if (!b.awoken_ || !b.gameObject().activeInHierarchy())
        return;
    if (b.enabled_)
        enableBehaviour(b);
    else
        disableBehaviour(b);
}

void Runtime::startPending() {
    // Starts may instantiate objects; theirs run in the next pass. The batch's storage is kept for
    // the next one: a level makes objects every segment.
    std::vector<Behaviour*> batch = std::move(spareStarts_);
    batch.swap(pendingStarts_);
    for (Behaviour* b : batch) {
        if (!b)
            continue;
        b->startQueued_ = false;
        if (b->started_)
            continue;
        if (!b->isActiveAndEnabled())
            continue;  // queued again when it is enabled
        b->started_ = true;
        if (b->hooks_ & kHookStart)
            b->Start();
    }
    batch.clear();
    spareStarts_ = std::move(batch);
}

void Runtime::flushDestroys() {
    while (!destroyQueue_.empty()) {
        // The lists' storage is kept from one batch to the next: a level drops objects every segment.
        std::vector<Ref<GameObject>> batch = std::move(spareBatch_);
        batch.swap(destroyQueue_);
        for (auto& ref : batch)
            if (GameObject* o = ref.get())
                destroyNow(*o);
        batch.clear();
        spareBatch_ = std::move(batch);
    }
    if (scene_ && scene_->manyGaps())
        scene_->closeGaps();
}

void Runtime::destroyNow(GameObject& object) {
    // The subtree, parents before children.
    std::vector<GameObject*> subtree = std::move(spareSubtree_);
    subtree.assign(1, &object);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* c : subtree[i]->children_)
            subtree.push_back(c);

    for (GameObject* o : subtree) {
        o->destroyQueued_ = true;
        // OnDestroy may add components: only those there now are told, by index as the list grows.
        const size_t n = o->components_.size();
        for (size_t i = 0; i < n; ++i) {
            auto* b = o->components_[i]->asBehaviour();
            if (!b)
                continue;
            disableBehaviour(*b);
            if (b->awoken_ && (b->hooks_ & kHookOnDestroy))
                b->OnDestroy();
            forget(*b);
        }
        // Behaviours added by those OnDestroys go down with the object, so no list may keep them.
        for (size_t i = n; i < o->components_.size(); ++i)
            if (auto* b = o->components_[i]->asBehaviour())
                forget(*b);
    }
    if (object.parent_) {
        std::erase(object.parent_->children_, &object);
        GameObject::countCollidersUp(object.parent_, -int64_t(object.collidersBelow_));
    }
    object.parent_ = nullptr;
    ++object.scene_->hierarchyVersion_;
    object.refreshActivity();
    object.transformChanged();
    // Children first, so no object outlives its parent's record.
    std::reverse(subtree.begin(), subtree.end());
    for (GameObject* o : subtree)
        o->children_.clear();
    scene_->remove(subtree);
    subtree.clear();
    spareSubtree_ = std::move(subtree);
}

void Runtime::forget(Behaviour& b) {
    if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) {
        behaviours_[b.slot_] = nullptr;
        firstGap_[3] = std::min(firstGap_[3], b.slot_);
    }
    for (int walk = 0; walk < 3; ++walk) {
        std::vector<Behaviour*>& list = walks_[walk];
        const size_t at = b.walkSlots_[walk];
        if (at < list.size() && list[at] == &b) {
            list[at] = nullptr;
            firstGap_[walk] = std::min(firstGap_[walk], at);
        }
    }
    // Only a behaviour waiting for its Start is in that list, and few ever wait at once.
    if (b.startQueued_)
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &b, static_cast<Behaviour*>(nullptr));
    behavioursDirty_ = true;
}

void Runtime::closeBehaviourGaps() {
    // Only from each list's first gap on: what lies before it keeps its place, and a list no
    // destroyed behaviour was in (most frames, the GUI pass's) is not walked at all.
    const auto close = [this](std::vector<Behaviour*>& list, int which, auto&& renumber) {
        const size_t from = firstGap_[which];
        firstGap_[which] = kNoGap;
        if (from >= list.size())
            return;
        list.erase(std::remove(list.begin() + ptrdiff_t(from), list.end(), nullptr), list.end());
        for (size_t i = from; i < list.size(); ++i)
            renumber(*list[i], i);
    };
    close(behaviours_, 3, [](Behaviour& b, size_t i) { b.slot_ = i; });
    for (int walk = 0; walk < 3; ++walk)
        close(walks_[walk], walk, [walk](Behaviour& b, size_t i) { b.walkSlots_[walk] = i; });
    behavioursDirty_ = false;
}

}  // namespace engine
