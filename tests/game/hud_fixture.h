#pragma once

// Shared set-up of the HUD and track-object tests: a runtime with one small scene built by the test,
// driven in frames of exactly one fixed step (0.02 s). Each test's runtime has a game state of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/common/GameState.h"
#include "game/hud/GuiButtons.h"
#include "game/hud/GuiEnergy.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/hud/GuiPauseButton.h"
#include "game/hud/GuiPosition.h"
#include "game/hud/GuiScore.h"
#include "game/hud/GuiStartCounter.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"

namespace hudtest {

inline constexpr double kStep = 0.02;

inline engine::TextureRef texture(const std::string& name) {
    return engine::makeTexture(name, 1, 1, {255, 255, 255, 255});
}

inline engine::GuiStyleRef style(const std::string& name) {
    auto s = std::make_shared<engine::GuiStyle>();
    s->name = name;
    return s;
}

class GameFixture : public ::testing::Test {
protected:
    engine::Runtime runtime;

    game::GameState& state() { return game::GameState::of(runtime); }

    // Builds a scene named `name` and loads it at once.
    engine::Scene& load(std::function<void(engine::Scene&)> build, const std::string& name = "Level1") {
        runtime.addScene(name, std::move(build));
        runtime.loadSceneNow(runtime.buildIndexOf(name));
        return *runtime.activeScene();
    }

    // Each frame is exactly one fixed step.
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            runtime.frame(kStep);
    }
    void seconds(double s) { steps(int(s / kStep + 0.5)); }

    // One frame with the pointer at `at` (screen pixels, origin top-left), held or not.
    void pointerFrame(engine::Vec2 at, bool held) {
        runtime.input().beginFrame();
        runtime.input().setPointer(at);
        runtime.input().setPointerButton(held);
        runtime.frame(kStep);
    }
    void click(engine::Vec2 at) {
        pointerFrame(at, true);
        pointerFrame(at, false);
    }

    // Draw commands of the last GUI pass that show this texture.
    std::vector<const engine::GuiDrawCommand*> drawsOf(const engine::TextureRef& t) {
        std::vector<const engine::GuiDrawCommand*> out;
        for (const auto& c : runtime.gui().drawList())
            if (c.texture == t)
                out.push_back(&c);
        return out;
    }
};

template <class T>
T& addElement(engine::Scene& scene, const std::string& name = "hud") {
    return scene.createObject(name).addComponent<T>();
}

}  // namespace hudtest
