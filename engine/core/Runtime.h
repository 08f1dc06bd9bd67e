#pragma once

// The runtime: owns the time model, the loaded scene, the build list and every facility behaviours
// call on (input, GUI, widgets, tweens, physics, audio, platform). A backend feeds it input and real
// time, and renders what it holds; the same runtime runs headless and in a window.
// Its code is split by concern: RuntimeScenes.cpp (scenes and the lifecycle of their objects and
// behaviours), RuntimeFrame.cpp (the frame loop), RuntimeRoutines.cpp (routines and timers),
// RuntimeValidation.cpp (validate), Runtime.cpp (the rest: facilities, random numbers, actions).
//
// One frame (Runtime::frame), in this order; this is the one place it is written down:
//   1. read input: the backend, before the call (a second change of one input waits for the next
//      frame, held in the backend's queue of carried events); the input is latched.
//   2. pending Starts: behaviours set up or enabled since the last walk start, in the order queued.
//   3. fixed steps, zero or more (accumulator of scaled time, capped per frame); each: pending
//      Starts, FixedUpdate of every started behaviour, physics integration, contact-begin callbacks.
//   4. pending Starts again (for what the fixed steps made).
//   5. the update phase: widget events (presses and "OnClick" messages), then Update, then the frame
//      is counted for the objects spinning in place (Spins.h).
//   6. waiting routines resume, then delayed destructions fall due (queued for step 10).
//   7. tweens advance; the audio's deferred music and jingles start.
//   8. the GUI pass: OnGUI of every started behaviour.
//   9. render.
//  10. end of frame: queued destructions (OnDisable, then OnDestroy, children with their parent),
//      the behaviour list is compacted, then a pending scene load (Awake and OnEnable of the new
//      scene; its Starts come at step 2 of the next frame).
// Every walk over behaviours takes its count first: what is created during a walk waits for the next.
//
// A behaviour enabled during the update phase (widget events and Update), by enabling it or by
// activating its object, first updates in the next frame: one input edge is read by one panel only,
// never by the panel that opened another and then by the one it opened. Its GUI pass still comes in
// this frame, so it is drawn at once.
//
// Enabling and disabling go through one function each (enableBehaviour, disableBehaviour), whatever
// the cause: set-up, activation, setEnabled, destruction or the scene going away.
//
// Faults at the seams (a frame run from inside a frame, a scene loaded at once from inside one, a
// reference to nothing followed) stop a debug build and are logged in a release build (Check.h).

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/PerfMonitor.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class GameObject;
class Input;
class Gui;
class Ui;
class Tweens;
class PhysicsWorld;
class Audio;
class Platform;
class Runtime;

// Draws a frame: the scene's renderers, the GUI draw list and the widgets. Implemented by backends.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(Runtime& runtime) = 0;
};

// Public operations bound by name, for scripted input ("call shareScore") and scene bindings.
class ActionRegistry {
public:
    void bind(std::string name, const void* owner, std::function<void()> action);
    void unbind(const void* owner);
    // False when nothing is bound under that name.
    bool invoke(std::string_view name);
    bool has(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        const void* owner;
        std::function<void()> action;
    };
    std::vector<Entry> entries_;
};

// The application's own state for as long as the runtime lives: what its classes share across scenes
// (points, flags, events). The engine keeps it and knows nothing of what it holds; one runtime, one
// state, so two runtimes in one process never see each other's.
class AppState {
public:
    virtual ~AppState() = default;
};

// A TB_VALIDATE build (the sanitizer preset, the soak) validates every step.
#if defined(TB_VALIDATE)
inline constexpr bool kValidateEveryStep = true;
#else
inline constexpr bool kValidateEveryStep = false;
#endif

struct RuntimeOptions {
    int maxFixedStepsPerFrame = 10;
    unsigned seed = 1;
    // After every fixed step, every incremental structure is checked against one recomputed from
    // scratch (validate); a fault stops a debug build.
    bool validateEveryStep = kValidateEveryStep;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- build list and scenes ---------------------------------------------------------------------
    void addScene(std::string name, SceneBuilder build);
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const;
    // Applied at the end of the frame. An unknown scene is logged and ignored.
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    // Loads at once; for start-up and tests. From inside a frame it is a fault: the frame's walks
    // would go on over a scene that is gone (use loadScene).
    void loadSceneNow(int buildIndex);
    Scene* activeScene() const { return scene_.get(); }
    std::string activeSceneName() const;
    int activeSceneIndex() const;
    const std::vector<std::string>& scenesLoaded() const { return scenesLoaded_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    // A window fades every change of scene through black: the old scene plays on for `seconds` of real
    // time while it darkens, then the new one clears in as long. At 0 (headless runs, tests) a load
    // happens at the end of the frame that asked for it.
    void setSceneFade(float seconds);
    // The opacity of the black over this frame (0..1), for the renderer.
    float sceneFadeOpacity() const;

    // --- objects -----------------------------------------------------------------------------------
    // Builds `prefab` into a new object of the active scene at that world position and rotation, under
    // `parent` when given (keeping the world placement), and sets its behaviours up at once.
    GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    // Builds `prefab` under `parent` with local position 0, no rotation and scale 1 (the widget
    // toolkit's add-child operation).
    GameObject& addChild(GameObject& parent, const Prefab& prefab);
    // Destroys the object and its children at the end of the frame, or after `delaySeconds` of game
    // time. Destroying twice, or destroying a dead object, does nothing.
    void destroy(GameObject& object, float delaySeconds = 0);
    // The same for a held reference; a reference to an object already gone does nothing.
    void destroy(const Ref<GameObject>& object, float delaySeconds = 0);

    // --- the loop ------------------------------------------------------------------------------------
    // Runs one frame; calling it again from inside one (from a hook) is a fault and does nothing.
    void frame(double realDeltaSeconds);
    bool inFrame() const { return inFrame_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    // A renderer that draws between fixed steps asks for the poses around each step to be kept.
    void setInterpolation(bool on) { interpolation_ = on; }
    bool interpolation() const { return interpolation_; }
    // How far the frame is between the last fixed step and the next one (0..1).
    float interpolationAlpha() const;

    // --- facilities ----------------------------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return *input_; }
    Gui& gui() { return *gui_; }
    Ui& ui() { return *ui_; }
    Tweens& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    Platform& platform() { return *platform_; }
    ActionRegistry& actions() { return actions_; }
    // The performance overlay's measurements; F3 shows and hides it.
    PerfMonitor& perf() { return perf_; }
    const PerfMonitor& perf() const { return perf_; }
    // Every random choice of the game draws from this seeded generator, so runs repeat.
    unsigned random();
    // An integer in [minInclusive, maxExclusive).
    int randomRange(int minInclusive, int maxExclusive);
    float randomValue();  // in [0, 1)
    void reseed(unsigned seed);

    // The application's state, made on first use. An application has one state type; asking for
    // another is a fault of ours. It goes after the scene, so behaviours may still reach it as they go.
    template <class State>
    State& appState() {
        static_assert(std::is_base_of_v<AppState, State>);
        if (!appState_)
            appState_ = std::make_unique<State>();
        return static_cast<State&>(*appState_);
    }
    // Ends the loaded scene and drops the application's state: what is loaded next starts from a
    // fresh state, as in a new runtime. For tests that play several sessions on one runtime; from
    // inside a frame it is a fault, as loading a scene at once is.
    void resetAppState() {
        if (!TB_CHECK(!inFrame_, "the application's state reset from inside a frame"))
            return;
        unloadScene();
        appState_.reset();
    }

    // Recomputes every incremental structure from scratch and compares: the behaviour walks, each
    // object's kept matrices and counts, the spins and the physics' broad phase. False, with what is
    // off in `problem`, when one is. Between the steps of a frame.
    bool validate(std::string& problem) const;

    // Where the scenes' objects and components are kept (BlockPool.h).
    const BlockPool::Hold& blocks() const { return blocks_; }

    // --- routines ------------------------------------------------------------------------------------
    void startRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(const Behaviour& owner);

    // --- internals used by GameObject and Behaviour ------------------------------------------------------
    void registerBehaviour(Behaviour& behaviour);
    void onActivationChanged(GameObject& object, bool nowActive);
    void onBehaviourEnabledChanged(Behaviour& behaviour);
    bool building() const { return buildDepth_ > 0; }
    // Inside the frame's widget events and Update walk (step 5).
    bool updating() const { return updating_; }
    template <class F>
    void forEachBehaviour(uint32_t hook, F&& f);

private:
    // Asked before every fixed step and twice a frame, and most of the time nothing waits: the test
    // is made in line.
    void runPendingStarts() {
        if (!pendingStarts_.empty())
            startPending();
    }
    void startPending();
    void awakeTree(GameObject& object);
    void awakeCreatedSince(size_t firstNew);
    // Makes the prefab's root (under `parent`, as setParent(parent, false) would hang it) and runs its
    // build, which may make more objects; `firstNew` is where they all start in the scene's list, for
    // awakeCreatedSince once they are placed.
    GameObject& buildPrefab(const Prefab& prefab, size_t& firstNew, GameObject* parent = nullptr);
    void disableTree(GameObject& object, std::vector<Behaviour*>& out);
    void awake(Behaviour& b);
    // The one way in and out of the enabled state: OnEnable and a queued Start, or OnDisable. Each
    // does nothing when the behaviour is already in that state.
    void enableBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void fixedStep();
    void updateWalk();
    // The frame itself; `renderSeconds` gets the time spent in the renderer.
    void frameBody(double realDeltaSeconds, bool measured, double& renderSeconds);
    void resumeRoutines();
    // The frame's check of the delayed destructions, in line: most frames none is due.
    void runTimers() {
        if (nextDue_ <= time_.time())
            runDueTimers();
    }
    void runDueTimers();
    void flushDestroys();
    void destroyNow(GameObject& object);
    // Takes a behaviour that is going away out of the per-frame lists.
    void forget(Behaviour& b);
    void unloadScene();
    void replaceScene(int buildIndex);
    // Closes up the behaviour lists once a frame, after destructions; most frames none left.
    void compactBehaviours() {
        if (behavioursDirty_)
            closeBehaviourGaps();
    }
    void closeBehaviourGaps();
    bool validateWalks(std::string& problem) const;
    // validate() as a checked invariant, where the options ask for it.
    void validateHere(const char* where);

    RuntimeOptions options_;
    // Declared before everything the scene holds, so it is destroyed after it.
    std::unique_ptr<AppState> appState_;
    BlockPool::Hold blocks_ = BlockPool::Hold::open();
    Time time_;
    double accumulator_ = 0;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Gui> gui_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Platform> platform_;
    ActionRegistry actions_;
    PerfMonitor perf_;
    Renderer* renderer_ = nullptr;
    bool interpolation_ = false;
    float sceneFade_ = 0;
    double fadeOutSince_ = -1, fadeInSince_ = -1;  // real time, -1 when not fading

    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pendingScene_;
    std::vector<std::string> scenesLoaded_;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    bool updating_ = false;  // inside the frame's widget events and Update walk

    // Behaviours in creation order; null where one was destroyed (compacted at the end of the frame).
    std::vector<Behaviour*> behaviours_;
    // The same for each of the frame's walks (FixedUpdate, Update, OnGUI), holding only those that
    // define its hook: of a level's behaviours, most define none of them, and the walks come every
    // frame and step.
    std::vector<Behaviour*> walks_[3];
    static int walkOf(uint32_t hook) {
        return hook == kHookFixedUpdate ? 0 : hook == kHookUpdate ? 1 : hook == kHookOnGUI ? 2 : -1;
    }
    bool behavioursDirty_ = false;
    // The first slot each list (the three walks, then behaviours_) has left empty since it was last
    // closed up, or kNoGap.
    static constexpr size_t kNoGap = std::numeric_limits<size_t>::max();
    size_t firstGap_[4] = {kNoGap, kNoGap, kNoGap, kNoGap};
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Behaviour*> spareStarts_;  // startPending's batch, kept between calls
    std::vector<Ref<GameObject>> destroyQueue_;
    // Storage kept between frames for the destruction's working lists (flushDestroys, destroyNow).
    std::vector<Ref<GameObject>> spareBatch_;
    std::vector<GameObject*> spareSubtree_;
    struct Timer {
        double due;
        Ref<GameObject> object;
    };
    std::vector<Timer> delayedDestroys_;
    // The soonest of their due times: most frames none is due, and the list is not walked.
    double nextDue_ = std::numeric_limits<double>::infinity();
    struct RoutineSlot {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        Routine routine;
        double wakeAt;
        WaitClock clock;
        bool stopped = false;  // stopped while it was running: dropped at its next wait
    };
    std::vector<RoutineSlot> routines_;
    unsigned rng_ = 1;
};

template <class F>
void Runtime::forEachBehaviour(uint32_t hook, F&& f) {
    // New behaviours wait for the next walk: the count is taken before the loop.
    const int walk = walkOf(hook);
    std::vector<Behaviour*>& list = walk >= 0 ? walks_[walk] : behaviours_;
    const size_t n = list.size();
    if (walk >= 0) {
        // A walk's list holds only behaviours that define its hook (hooks are fixed when they attach).
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = list[i])
                f(*b);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && (b->hooks() & hook))
            f(*b);
    }
}

}  // namespace engine
