#pragma once

// A non-owning reference to an object or component. Once the target has been destroyed (at the end
// of the frame in which Destroy was called, or when its scene went away) the reference compares
// equal to null, so a behaviour can hold references across frames safely.

#include <memory>
#include <stdexcept>

#include "engine/core/Check.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& target) : target_(target), raw_(target.get()) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.weak()), raw_(other.get()) {}

    // The target's own pointer while it lives: asking whether it lives is one read, where locking a
    // shared pointer to it and letting go again is two atomic updates, for every reference followed.
    T* get() const { return target_.expired() ? nullptr : raw_; }
    // Following a reference to nothing is a fault of ours: a debug build stops there; a release
    // build logs it and throws, so the nearest handler (every set-up and file routine has one) carries on.
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* target = get();
        if (!TB_CHECK(target, "a reference to an object that is gone was followed"))
            throw std::logic_error("a reference to an object that is gone was followed");
        return *target;
    }
    explicit operator bool() const { return !target_.expired(); }
    bool operator==(std::nullptr_t) const { return target_.expired(); }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        target_.reset();
        raw_ = nullptr;
    }
    const std::weak_ptr<T>& weak() const { return target_; }

private:
    std::weak_ptr<T> target_;
    T* raw_ = nullptr;
};

}  // namespace engine
