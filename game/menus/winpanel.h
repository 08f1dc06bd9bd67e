#pragma once

// The win panel of a level scene: hidden until the level is completed, then shows the points earned
// in the level and offers to replay it, go to the menu or go on to the next level.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"

namespace game {

class winpanel : public engine::Behaviour {
public:
    // The direct child "Points" of the win panel's object; it carries a text label.
    engine::Ref<engine::GameObject> Points;
    // The win panel with its picture, its points label and its three buttons (scene).
    engine::Ref<engine::GameObject> WinPanel;

    // Bound to the panel's three buttons.
    void Rpt();
    void Home();
    void Next();

    // Subscribed to PlayerMovement's OnFinish (GameState.h), which repeats at every fixed step after the
    // finish.
    void PlayerMovement_OnFinish();

    void Start() override;

private:
    engine::Subscription onFinish;  // ends with the panel
};

}  // namespace game
