#pragma once

// Shared set-up of the menu tests: a runtime holding the game's real build list, a fresh data
// directory per test, frames of 1/60 s with the input of each frame set by the test, and the game
// state of the test's own runtime.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/common/GameState.h"
#include "game/progress/Levels.h"
#include "game/progress/Score.h"
#include "game/run/PlayerMovement.h"
#include "tests/support/Files.h"
#include "tests/support/ScoreXml.h"

namespace menutest {

inline constexpr double kFrame = 1.0 / 60.0;

using testsupport::readFile;
using testsupport::scoreXml;
using testsupport::writeFile;

class MenuFixture : public ::testing::Test {
protected:
    // First, so it outlives the runtime that writes into it.
    testsupport::TempDir temp{"tb-menus"};
    engine::Runtime runtime;
    std::filesystem::path dataDir = temp.path();
    engine::ScopedLogCapture log;
    // The game's content as startGame builds it; a test may shorten a level's map first.
    content::ContentOptions options;

    void SetUp() override { runtime.platform().setDataDirectory(dataDir.string()); }

    game::GameState& state() { return game::GameState::of(runtime); }
    // Ends the scene and starts the game state afresh, for the next case of a table on this runtime.
    void resetGameState() { runtime.resetAppState(); }

    std::filesystem::path file(const std::string& name) const { return dataDir / name; }

    // The game's own scenes, "Menu" loaded.
    void startGame(const std::string& scene = "Menu") {
        if (runtime.buildList().empty())
            content::registerScenes(runtime, options);
        runtime.loadSceneNow(runtime.buildIndexOf(scene));
    }

    // One frame; `feed` sets this frame's input after last frame's edges have been cleared.
    void frame(const std::function<void(engine::Input&)>& feed = {}) {
        runtime.input().beginFrame();
        if (feed)
            feed(runtime.input());
        runtime.frame(kFrame);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void seconds(double s) { frames(int(s / kFrame + 0.5)); }

    void press(const std::string& name) {
        runtime.ui().press(name);
        frame();
    }
    void keyTap(engine::Key key) {
        frame([key](engine::Input& in) { in.setKey(key, true); });
        frame([key](engine::Input& in) { in.setKey(key, false); });
    }
    // A push of the virtual axes and the return to rest.
    void push(float horizontal, float vertical) {
        frame([=](engine::Input& in) {
            in.setAxis("Horizontal", horizontal);
            in.setAxis("Vertical", vertical);
        });
        frame([](engine::Input& in) {
            in.setAxis("Horizontal", 0);
            in.setAxis("Vertical", 0);
        });
    }
    // "Submit" pressed in one frame and released in the next.
    void submit() {
        frame([](engine::Input& in) { in.setSubmit(true); });
        frame([](engine::Input& in) { in.setSubmit(false); });
    }

    engine::GameObject* find(const std::string& name) const { return runtime.activeScene()->find(name); }

    // The buttons drawn with the selection's focus mark, and those under the pointer, by object name.
    std::vector<std::string> drawnButtons(bool focused) {
        std::vector<std::string> names;
        for (const engine::UiDrawItem& item : runtime.ui().drawItems())
            if (item.kind == engine::UiDrawItem::Kind::Button && (focused ? item.focused : item.pointed))
                names.push_back(item.object->name());
        return names;
    }
    // The middle of a widget button on screen, where a pointer aims.
    engine::Vec2 middleOf(const std::string& button) {
        engine::GameObject& o = *find(button);
        const engine::Rect r = runtime.ui().screenRect(o, o.getComponent<engine::UiButton>()->size);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A mouse click: pressed in one frame, released in the next; the pointer stays there.
    void clickAt(engine::Vec2 at) {
        frame([&](engine::Input& in) {
            in.setPointer(at);
            in.setPointerButton(true);
        });
        frame([](engine::Input& in) { in.setPointerButton(false); });
    }
    void padTap(int button) {
        frame([button](engine::Input& in) { in.setPadButton(button, true); });
        frame([button](engine::Input& in) { in.setPadButton(button, false); });
    }

    // The widget button whose hover highlight is on, by object name ("" when none or several).
    std::string highlighted(const std::string& under) const {
        engine::GameObject* root = find(under);
        if (!root)
            return "";
        std::string found;
        int count = 0;
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
            if (auto* b = o.getComponent<engine::UiButton>(); b && b->hover()) {
                found = o.name();
                ++count;
            }
            for (engine::GameObject* c : o.children())
                walk(*c);
        };
        walk(*root);
        return count == 1 ? found : "";
    }
};

}  // namespace menutest
