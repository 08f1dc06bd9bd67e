#pragma once

#include <memory>

namespace engine {

class Behaviour;
class GameObject;
class Runtime;
class Time;

// Something attached to a game object. The object owns its components; a component's back pointer to
// its object is valid for the component's whole life.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Runtime& runtime() const;
    // This component as a behaviour, or null: found once when it is attached, since the loop asks
    // of every component of an object on each set-up, contact and destruction.
    Behaviour* asBehaviour() const { return behaviour_; }

    // Engine modules hook in here to register a component with their system (colliders with the
    // physics world, audio sources with the mixer). Called once the component is attached, and once
    // before it goes away.
    virtual void onAttach() {}
    virtual void onDetach() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
    Behaviour* behaviour_ = nullptr;
};

}  // namespace engine
