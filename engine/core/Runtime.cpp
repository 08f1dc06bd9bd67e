#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"

namespace engine {

// --- actions ---------------------------------------------------------------------------------------------

void ActionRegistry::bind(std::string name, const void* owner, std::function<void()> action) {
    entries_.push_back({std::move(name), owner, std::move(action)});
}

void ActionRegistry::unbind(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

bool ActionRegistry::invoke(std::string_view name) {
    for (const Entry& e : entries_) {
        if (e.name == name) {
            auto action = e.action;  // the action may unbind itself
            action();
            return true;
        }
    }
    return false;
}

bool ActionRegistry::has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

// --- runtime ---------------------------------------------------------------------------------------------

Runtime::Runtime(RuntimeOptions options)
    : options_(options),
      input_(std::make_unique<Input>()),
      gui_(std::make_unique<Gui>()),
      ui_(std::make_unique<Ui>(*this)),
      tweens_(std::make_unique<Tweens>()),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      audio_(std::make_unique<Audio>(*this)),
      platform_(std::make_unique<Platform>()) {
    reseed(options.seed);
    Log::setClock([this](double& real, double& game) {
        real = time_.unscaledTime();
        game = time_.time();
    });
}

Runtime::~Runtime() {
    unloadScene();
    Log::setClock({});
}

unsigned Runtime::random() {
    // xorshift32: small, fast and the same everywhere, so seeded runs repeat.
    unsigned x = rng_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng_ = x;
    return x;
}

int Runtime::randomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    return minInclusive + int(random() % unsigned(maxExclusive - minInclusive));
}

float Runtime::randomValue() {
    return float(random() >> 8) / float(1u << 24);
}

void Runtime::reseed(unsigned seed) {
    rng_ = seed ? seed : 0x9e3779b9u;
}

// --- scenes ----------------------------------------------------------------------------------------------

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

// --- objects ---------------------------------------------------------------------------------------------

GameObject& Runtime::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
    const size_t firstNew = scene_->objects_.size();
    GameObject& obj = scene_->createObject(prefab.name);
    ++buildDepth_;
    if (prefab.build)
        prefab.build(obj);
    --buildDepth_;
    obj.setPosition(position);
    obj.setRotation(rotation);
    if (parent)
        obj.setParent(parent, true);
    if (!building())
        awakeCreatedSince(firstNew);
    return obj;
}

GameObject& Runtime::addChild(GameObject& parent, const Prefab& prefab) {
    const size_t firstNew = scene_->objects_.size();
    GameObject& obj = scene_->createObject(prefab.name);
    ++buildDepth_;
    if (prefab.build)
        prefab.build(obj);
    --buildDepth_;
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

void Runtime::runPendingStarts() {
    // Starts may instantiate objects; theirs run in the next pass.
    std::vector<Behaviour*> batch;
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
}

// --- the loop --------------------------------------------------------------------------------------------

void Runtime::fixedStep() {
    time_.beginFixedStep();
    runPendingStarts();
    if (interpolation_)
        for (const auto& object : scene_->objects())
            object->rememberPoseBeforeStep();
    forEachBehaviour(kHookFixedUpdate, [](Behaviour& b) {
        if (b.started_ && b.enabled_ && b.gameObject().activeInHierarchy())
            b.FixedUpdate();
    });
    physics_->step(time_.fixedDeltaTime());
    if (interpolation_)
        for (const auto& object : scene_->objects())
            object->rememberPoseAfterStep();
    time_.endFixedStep();
    validateHere("after a fixed step");
}

void Runtime::updateWalk() {
    const long thisFrame = time_.frameCount();
    forEachBehaviour(kHookUpdate, [thisFrame](Behaviour& b) {
        if (b.started_ && b.enabled_ && b.gameObject().activeInHierarchy() &&
            b.updateHeldInFrame_ != thisFrame)
            b.Update();
    });
}

float Runtime::interpolationAlpha() const {
    const double fixed = time_.fixedDeltaTime();
    return fixed > 0 ? float(std::clamp(accumulator_ / fixed, 0.0, 1.0)) : 1.0f;
}

void Runtime::frame(double realDeltaSeconds) {
    if (!TB_CHECK(!inFrame_, "a frame was run from inside a frame"))
        return;
    inFrame_ = true;
    struct FrameEnd {
        bool& flag;
        ~FrameEnd() { flag = false; }
    } frameEnd{inFrame_};
    const double began = PerfMonitor::now();
    double rendering = 0;
    frameBody(realDeltaSeconds, rendering);
    perf_.frameDone(realDeltaSeconds, PerfMonitor::now() - began - rendering, rendering);
}

void Runtime::frameBody(double realDeltaSeconds, double& renderSeconds) {
    time_.beginFrame(realDeltaSeconds);
    input_->latch();
    if (input_->getKeyDown(Key::F3))
        perf_.toggle();
    if (!scene_)
        return;
    runPendingStarts();

    accumulator_ += time_.scaledFrameDelta();
    const double fixed = time_.fixedDeltaTime();
    int steps = 0;
    while (accumulator_ >= fixed) {
        if (steps == options_.maxFixedStepsPerFrame) {
            // Too far behind (a hitch, or a huge time scale): drop the rest rather than stall further.
            // The fixed clock skips the dropped steps, so it keeps reading the game time.
            const double kept = std::fmod(accumulator_, fixed);
            time_.skipFixedTime(accumulator_ - kept);
            accumulator_ = kept;
            break;
        }
        fixedStep();
        accumulator_ -= fixed;
        ++steps;
    }

    runPendingStarts();
    updating_ = true;
    ui_->update();
    updateWalk();
    updating_ = false;
    scene_->spins().advance(time_.deltaTime());
    resumeRoutines();
    runTimers();
    tweens_->advance(time_.deltaTime());
    audio_->update();

    const Input& in = *input_;
    gui_->beginPass(in.pointerPosition(), in.pointerHeld(), in.pointerPressed(), in.pointerReleased());
    forEachBehaviour(kHookOnGUI, [this](Behaviour& b) {
        if (!b.started_ || !b.enabled_ || !b.gameObject().activeInHierarchy())
            return;
        gui_->resetState();
        b.OnGUI();
    });
    gui_->endPass();

    if (renderer_) {
        const double drawing = PerfMonitor::now();
        renderer_->render(*this);
        renderSeconds = PerfMonitor::now() - drawing;
    }

    flushDestroys();
    compactBehaviours();
    validateHere("at the end of a frame");
    if (pendingScene_) {
        if (sceneFade_ > 0 && scene_) {
            // The old scene plays on while it darkens; the load waits for the black.
            const double now = time_.unscaledTime();
            if (fadeOutSince_ < 0)
                fadeOutSince_ = now;
            if (now - fadeOutSince_ < sceneFade_)
                return;
        }
        const int next = *pendingScene_;
        pendingScene_.reset();
        const bool faded = fadeOutSince_ >= 0;
        fadeOutSince_ = -1;
        replaceScene(next);
        fadeInSince_ = faded ? time_.unscaledTime() : -1;
    }
}

void Runtime::setSceneFade(float seconds) {
    sceneFade_ = std::max(0.0f, seconds);
}

float Runtime::sceneFadeOpacity() const {
    if (sceneFade_ <= 0)
        return 0;
    const double now = time_.unscaledTime();
    if (fadeOutSince_ >= 0)
        return float(std::clamp((now - fadeOutSince_) / sceneFade_, 0.0, 1.0));
    if (fadeInSince_ >= 0)
        return float(std::clamp(1 - (now - fadeInSince_) / sceneFade_, 0.0, 1.0));
    return 0;
}

// --- routines and timers ---------------------------------------------------------------------------------

static double wakeTime(const Time& time, const Routine::promise_type& p) {
    switch (p.clock) {
        case WaitClock::Game:
            return time.time() + p.seconds;
        case WaitClock::Real:
            return time.unscaledTime() + p.seconds;
        case WaitClock::Frame:
            return double(time.frameCount() + 1);
        case WaitClock::None:
            return 0;
    }
    return 0;
}

static bool due(const Time& time, WaitClock clock, double wakeAt) {
    switch (clock) {
        case WaitClock::Game:
            return time.time() >= wakeAt;
        case WaitClock::Real:
            return time.unscaledTime() >= wakeAt;
        case WaitClock::Frame:
            return double(time.frameCount()) >= wakeAt;
        case WaitClock::None:
            return true;
    }
    return true;
}

void Runtime::startRoutine(Behaviour& owner, Routine routine) {
    if (routine.done())
        return;
    const WaitClock clock = routine.promise().clock;
    const double wakeAt = wakeTime(time_, routine.promise());
    routines_.push_back(
        {owner.gameObject().componentRef<Behaviour>(owner), &owner, std::move(routine), wakeAt, clock});
}

void Runtime::stopRoutines(const Behaviour& owner) {
    for (RoutineSlot& r : routines_) {
        if (r.ownerKey != &owner)
            continue;
        // The routine that is running right now has been moved out of its slot; the flag ends it
        // when it reaches its next wait.
        r.routine.reset();
        r.stopped = true;
    }
}

void Runtime::resumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].routine.done())
            continue;
        if (!routines_[i].owner) {
            routines_[i].routine.reset();
            continue;
        }
        if (!due(time_, routines_[i].clock, routines_[i].wakeAt))
            continue;
        // Resuming may start other routines, which may move the vector: take the slot by index again.
        Routine r = std::move(routines_[i].routine);
        r.resume();
        if (!r.done() && !routines_[i].stopped) {
            routines_[i].clock = r.promise().clock;
            routines_[i].wakeAt = wakeTime(time_, r.promise());
            routines_[i].routine = std::move(r);
        }
    }
    std::erase_if(routines_, [](const RoutineSlot& r) { return r.routine.done() || r.stopped; });
}

void Runtime::runTimers() {
    const double now = time_.time();
    // Timers of objects already gone wait for their due time to be swept: nothing else looks at them.
    if (!(nextDue_ <= now))
        return;
    std::vector<Ref<GameObject>> dueNow;
    nextDue_ = std::numeric_limits<double>::infinity();
    std::erase_if(delayedDestroys_, [&](const Timer& t) {
        if (!t.object)
            return true;
        if (t.due > now) {
            nextDue_ = std::min(nextDue_, t.due);
            return false;
        }
        dueNow.push_back(t.object);
        return true;
    });
    for (auto& ref : dueNow)
        if (GameObject* o = ref.get())
            destroy(*o);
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
    if (scene_)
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
    if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b)
        behaviours_[b.slot_] = nullptr;
    for (int walk = 0; walk < 3; ++walk) {
        std::vector<Behaviour*>& list = walks_[walk];
        if (b.walkSlots_[walk] < list.size() && list[b.walkSlots_[walk]] == &b)
            list[b.walkSlots_[walk]] = nullptr;
    }
    // Only a behaviour waiting for its Start is in that list, and few ever wait at once.
    if (b.startQueued_)
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &b, static_cast<Behaviour*>(nullptr));
    behavioursDirty_ = true;
}

void Runtime::compactBehaviours() {
    if (!behavioursDirty_)
        return;
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->slot_ = i;
    for (int walk = 0; walk < 3; ++walk) {
        std::vector<Behaviour*>& list = walks_[walk];
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->walkSlots_[walk] = i;
    }
    behavioursDirty_ = false;
}

// --- validation ------------------------------------------------------------------------------------------

void Runtime::validateHere(const char* where) {
    if (!options_.validateEveryStep)
        return;
    std::string problem;
    const bool ok = validate(problem);
    TB_CHECK(ok, std::string("validation ") + where + ": " + problem);
}

bool Runtime::validate(std::string& problem) const {
    if (!validateWalks(problem) || !physics_->validate(problem))
        return false;
    if (!scene_)
        return true;
    for (const auto& object : scene_->objects())
        if (object && !object->validate(problem))
            return false;
    if (!scene_->spins().validate()) {
        problem = "the spins are off (see the log)";
        return false;
    }
    return true;
}

bool Runtime::validateWalks(std::string& problem) const {
    const auto fail = [&](std::string what) {
        problem = "behaviours: " + std::move(what);
        return false;
    };
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i] && behaviours_[i]->slot_ != i)
            return fail("behaviour " + std::to_string(i) + " names another slot");
    // Each walk is the behaviours that define its hook, in creation order, each knowing its place.
    constexpr uint32_t kWalkHooks[3] = {kHookFixedUpdate, kHookUpdate, kHookOnGUI};
    for (int walk = 0; walk < 3; ++walk) {
        std::vector<const Behaviour*> expected, kept;
        for (const Behaviour* b : behaviours_)
            if (b && (b->hooks_ & kWalkHooks[walk]))
                expected.push_back(b);
        const std::vector<Behaviour*>& list = walks_[walk];
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i])
                continue;
            if (list[i]->walkSlots_[walk] != i)
                return fail("a behaviour names another place in walk " + std::to_string(walk));
            kept.push_back(list[i]);
        }
        if (kept != expected)
            return fail("walk " + std::to_string(walk) + " is not its hook's behaviours in creation order");
    }
    // Every behaviour of the scene's objects is in the list, and nothing else.
    size_t count = 0;
    if (scene_) {
        for (const auto& object : scene_->objects()) {
            if (!object)
                continue;
            for (const auto& c : object->components()) {
                const Behaviour* b = c->asBehaviour();
                if (!b)
                    continue;
                ++count;
                if (b->slot_ >= behaviours_.size() || behaviours_[b->slot_] != b)
                    return fail("a behaviour of '" + object->name() + "' is not in the list");
            }
        }
    }
    const auto listed =
        size_t(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; }));
    if (listed != count)
        return fail("the list holds behaviours of no object of the scene");
    for (const Behaviour* b : pendingStarts_)
        if (b && !b->startQueued_)
            return fail("a behaviour waits for its Start unmarked");
    return true;
}

}  // namespace engine
