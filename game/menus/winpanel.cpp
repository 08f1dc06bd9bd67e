#include "game/menus/winpanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"

namespace game {

void winpanel::Start() {
    if (WinPanel)
        WinPanel->setActive(false);
    // The event is process-wide and outlives the scene: hold the panel weakly.
    engine::Ref<winpanel> self = gameObject().componentRef(*this);
    onFinish = GameState::of(*this).playerMovement.OnFinish.subscribe([self] {
        if (winpanel* panel = self.get())
            panel->PlayerMovement_OnFinish();
    });
    if (WinPanel) {
        if (engine::GameObject* points = WinPanel->findChild("Points"))
            Points = points->ref();
    }
}

void winpanel::PlayerMovement_OnFinish() {
    // Raised at every fixed step after the finish: writing the same state again is harmless.
    if (WinPanel)
        WinPanel->setActive(true);
    if (Points)
        if (auto* label = Points->getComponent<engine::UiText>())
            label->text = std::to_string(GameState::of(*this).score.PointsInLevel);
}

void winpanel::Rpt() {
    runtime().loadScene(runtime().activeSceneIndex());
}

void winpanel::Home() {
    runtime().loadScene("Menu");
}

void winpanel::Next() {
    const int next = runtime().activeSceneIndex() + 1;
    // Past the last scene of the build there is nowhere to go on to; the congratulations screen is
    // the natural end, and the menu when even that is missing.
    if (next >= int(runtime().buildList().size())) {
        engine::Log::warning("no scene after " + runtime().activeSceneName());
        runtime().loadScene(runtime().buildIndexOf("Congratulations") >= 0 ? "Congratulations" : "Menu");
        return;
    }
    runtime().loadScene(next);
}

}  // namespace game
