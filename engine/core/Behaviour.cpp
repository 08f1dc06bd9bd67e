/*
 * Forwards a behaviour's requests to the runtime it was given when attached. Nothing here checks
 * for that runtime, so these calls must wait until after attachment and cannot be made from a
 * constructor. The one piece of state changed here directly is enabled_.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void Behaviour::setEnabled(bool enabled) {
    // Setting the same value again does not notify the runtime.
    if (enabled_ == enabled)
        return;
    // Set before the runtime is told, so code it calls from there reads the new value.
    enabled_ = enabled;
    runtime().onBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

Time& Behaviour::time() const {
    return runtime().time();
}
Input& Behaviour::input() const {
    return runtime().input();
}
Gui& Behaviour::gui() const {
    return runtime().gui();
}
Tweens& Behaviour::tweens() const {
    return runtime().tweens();
}
Platform& Behaviour::platform() const {
    return runtime().platform();
}
Audio& Behaviour::audio() const {
    return runtime().audio();
}
Ui& Behaviour::ui() const {
    return runtime().ui();
}

GameObject& Behaviour::instantiate(const Prefab& prefab, Vec3 position, Quat rotation) {
    return runtime().instantiate(prefab, position, rotation);
}

void Behaviour::destroy(GameObject& object, float delaySeconds) {
    runtime().destroy(object, delaySeconds);
}
void Behaviour::destroy(const Ref<GameObject>& object, float delaySeconds) {
    runtime().destroy(object, delaySeconds);
}

void Behaviour::startRoutine(Routine routine) {
    // The runtime takes over the routine, with this behaviour as its owner.
    runtime().startRoutine(*this, std::move(routine));
}

void Behaviour::stopAllRoutines() {
    runtime().stopRoutines(*this);
}

}  // namespace engine
