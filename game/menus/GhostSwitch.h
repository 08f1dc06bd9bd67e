#pragma once

// The switch that shows or hides the best runs' ghosts, a button of the level select that reads
// "GHOST ON" or "GHOST OFF". The choice is kept in "ghosts.jv" beside the saves ("on" or "off"); with
// no file, or one that says anything else, ghosts are shown.

#include "engine/core/Behaviour.h"

namespace engine {
class Storage;
}

namespace game {

class GhostSwitch : public engine::Behaviour, public engine::ClickHandler {
public:
    static constexpr const char* kFile = "ghosts.jv";

    static bool ghostsShown(engine::Storage* storage);
    static void setGhostsShown(engine::Storage* storage, bool shown);

    void Start() override;
    void OnClick() override;

private:
    void showLabel();
    bool shown_ = true;
};

}  // namespace game
