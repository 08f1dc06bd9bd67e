#pragma once

// One button of the level select: starts its level unless the level is still locked.

#include "engine/core/Behaviour.h"

namespace game {

class ButtonLevel : public engine::Behaviour, public engine::ClickHandler {
public:
    // The level this button starts, which is also the build index of that level's scene.
    int level = 0;
    bool isLock = false;

    // Shows or hides the child "Lock".
    void SetLock(bool isLock);
    // Writes the number onto the child "Label".
    void SetLevel(int level);
    void OnClick() override;
};

}  // namespace game
