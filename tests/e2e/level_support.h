#pragma once

// The game's own level 1 on a map of the test's, played headless at 60 frames a second.

#include <functional>
#include <string>

#include "content/Content.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "tests/support/Files.h"

namespace leveltest {

class Level {
public:
    // `settings`, when given, is the player's settings file the level finds as it sets up.
    explicit Level(const std::string& map, bool interpolate = false, const std::string& settings = "") {
        if (!settings.empty())
            testsupport::writeFile(temp.path() / "settings.txt", settings);
        runtime.setInterpolation(interpolate);
        runtime.platform().setDataDirectory(temp.path().string());
        backend.attach(runtime);
        content::ContentOptions options;
        options.mapOverrides[1] = map;
        content::registerScenes(runtime, options);
        runtime.loadSceneNow(1);
    }
    game::GameState& state() { return game::GameState::of(runtime); }

    // Frames until `done`, with Submit tapped every `shootEvery` frames when that is above 0.
    bool runUntil(const std::function<bool()>& done, double seconds, int shootEvery = 0) {
        // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8, so 20 frames, not 19.
        for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
            if (done())
                return true;
            // With shootEvery 30, Submit goes down on frames 0, 30, 60 and up on 1, 31, 61; a
            // release needs at least 2.
            const bool press = shootEvery > 0 && f % shootEvery == 0;
            const bool release = shootEvery > 0 && f % shootEvery == 1;
            double dt = 0;
            backend.beginFrame(runtime, dt);
            if (press || release)
                runtime.input().setSubmit(press);
            runtime.frame(dt);
            backend.endFrame(runtime);
        }
        // Checked once more, so a condition met in the last frame still counts.
        return done();
    }
    template <class T>
    T* component(const char* object) const {
        engine::GameObject* o = runtime.activeScene()->find(object);
        return o ? o->getComponent<T>() : nullptr;
    }
    // The immediate-mode label texts drawn in the last frame.
    bool drewLabel(const std::string& text) {
        for (const engine::GuiDrawCommand& c : runtime.gui().drawList())
            if (c.kind == engine::DrawKind::Label && c.text == text)
                return true;
        return false;
    }

    // Declared first, thus destroyed last: the directory outlives the runtime using it.
    testsupport::TempDir temp{"tb-feedback"};
    engine::Runtime runtime;
    engine::HeadlessBackend backend;
};

}  // namespace leveltest
