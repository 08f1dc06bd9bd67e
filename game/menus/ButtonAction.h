#pragma once

// Binds a widget button to an operation of a behaviour elsewhere in the scene: the scene's way of
// saying "this button calls winpanel::Next". The target is held weakly, so a button outliving its
// target does nothing instead of calling into a destroyed object.

#include <functional>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class ButtonAction : public engine::Behaviour, public engine::ClickHandler {
public:
    std::function<void()> action;

    void OnClick() override {
        if (action)
            action();
    }

    // Adds a ButtonAction to `button` that calls `method` on `target` while the target lives.
    template <class T>
    static ButtonAction& Bind(engine::GameObject& button, T& target, void (T::*method)()) {
        auto& binding = button.addComponent<ButtonAction>();
        engine::Ref<T> ref = target.gameObject().componentRef(target);
        binding.action = [ref, method] {
            if (T* t = ref.get())
                (t->*method)();
        };
        return binding;
    }
};

}  // namespace game
