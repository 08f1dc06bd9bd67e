#pragma once

// Game code is written as behaviours attached to objects. The runtime calls the hooks below; a hook
// is dispatched only to the classes that override it (see GameObject::addComponent).
//
// The order of the calls, frame by frame, is written down once, in Runtime.h. In short: Awake at
// creation (after the whole scene or template has been built), OnEnable right after; Start once,
// before the behaviour's first fixed step or frame; then FixedUpdate, Update and OnGUI; destruction at
// the end of the frame (OnDisable, OnDestroy).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;
class Time;
class Input;
class Gui;
class Tweens;
class Platform;
class Audio;
class Ui;
struct Prefab;

enum Hook : uint32_t {
    kHookAwake = 1u << 0,
    kHookOnEnable = 1u << 1,
    kHookOnDisable = 1u << 2,
    kHookStart = 1u << 3,
    kHookFixedUpdate = 1u << 4,
    kHookUpdate = 1u << 5,
    kHookOnGUI = 1u << 6,
    kHookOnDestroy = 1u << 7,
    kHookOnTriggerEnter = 1u << 8,
    kHookOnCollisionEnter = 1u << 9,
    kHookAll = 0xffffffffu,
};

class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnGUI() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    bool enabled() const { return enabled_; }
    // Enabling or disabling a behaviour of an active object calls OnEnable or OnDisable.
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Shortcuts to the runtime's facilities.
    Time& time() const;
    Input& input() const;
    Gui& gui() const;
    Tweens& tweens() const;
    Platform& platform() const;
    Audio& audio() const;
    Ui& ui() const;

    GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation);
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(const Ref<GameObject>& object, float delaySeconds = 0);
    // Runs `routine` until its first wait now; the runtime resumes it later. It ends with this behaviour.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    uint32_t hooks() const { return hooks_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    Behaviour() = default;

private:
    friend class GameObject;
    friend class Runtime;
    uint32_t hooks_ = kHookAll;
    size_t slot_ = 0;                  // where the runtime's list holds it, so taking it out needs no search
    size_t walkSlots_[3] = {0, 0, 0};  // where the lists of the frame's three walks hold it
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;   // OnEnable has been called and no OnDisable since
    long updateHeldInFrame_ = -1;  // enabled during that frame's update phase: no Update in it
};

// A behaviour that answers the widget toolkit's "OnClick" message.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void OnClick() = 0;
};

}  // namespace engine
