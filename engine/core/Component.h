#pragma once

#include <memory>

namespace engine {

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
};

}  // namespace engine
