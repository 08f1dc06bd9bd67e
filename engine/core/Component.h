#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Behaviour;
class GameObject;
class Runtime;
class Time;

// The engine's own kinds of component, marked by their constructors so a lookup by kind is a bit
// test rather than a cast through the class tree.
enum ComponentKind : uint32_t {
    kKindCollider = 1u << 0,
    kKindRigidbody = 1u << 1,
    kKindCanvas = 1u << 2,
    kKindUiImage = 1u << 3,
    kKindUiText = 1u << 4,
    kKindUiButton = 1u << 5,
    kKindMeshRenderer = 1u << 6,
    kKindCamera = 1u << 7,
    kKindLight = 1u << 8,
    kKindAudioSource = 1u << 9,
};

// Only a class that marks its own kind: a subclass of a marked one is not every component of that kind.
template <class T>
concept MarksOwnKind = requires {
    typename T::KindClass;
}
&&std::is_same_v<typename T::KindClass, std::remove_const_t<T>>;

// Something attached to a game object. The object owns its components; a component's back pointer to
// its object is valid for the component's whole life.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    // Kept at attach: an object never leaves its scene, nor a scene its runtime, and behaviours ask
    // for it (their clock, input, GUI) many times a frame.
    Runtime& runtime() const { return *runtime_; }
    // This component as a behaviour, or null: found once when it is attached, since the loop asks
    // of every component of an object on each set-up, contact and destruction.
    Behaviour* asBehaviour() const { return behaviour_; }
    bool isKind(uint32_t kind) const { return (kinds_ & kind) != 0; }

    // This component as a T, or null: a bit test for the engine's kinds, a cast for the others.
    template <class T>
    static T* as(Component* c) {
        if constexpr (MarksOwnKind<T>)
            return c->isKind(T::kComponentKind) ? static_cast<T*>(c) : nullptr;
        else if constexpr (std::is_same_v<std::remove_const_t<T>, Behaviour>)
            return c->behaviour_;
        else
            return dynamic_cast<T*>(c);
    }

    // Engine modules hook in here to register a component with their system (colliders with the
    // physics world, audio sources with the mixer). Called once the component is attached, and once
    // before it goes away.
    virtual void onAttach() {}
    virtual void onDetach() {}

protected:
    Component() = default;
    explicit Component(uint32_t kind) : kinds_(kind) {}

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
    Runtime* runtime_ = nullptr;
    Behaviour* behaviour_ = nullptr;
    uint32_t kinds_ = 0;
};

}  // namespace engine
