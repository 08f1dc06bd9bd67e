#pragma once

// A level scene built the way the game's level scenes are, small enough to read in one go: the track
// root with the track builder and its templates (tagged colliders narrower than a lane), the
// character root with the player controller and three lane anchors at x -1, 0, +1, the character
// model (animator, kinematic body, contact rules, "Blana" and "Hviezdicky"), the camera and its
// marker, and the start countdown. Frames are one fixed step (0.02 s) of real time each; every test
// gets a fresh data directory and a fresh process's statics.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Renderables.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "game/hud/GuiPauseButton.h"
#include "game/hud/GuiStartCounter.h"
#include "game/objects/Bullet.h"
#include "game/objects/Enemies.h"
#include "game/progress/Levels.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"
#include "hud_fixture.h"
#include "tests/support/Files.h"

namespace runtest {

inline constexpr double kStep = 0.02;

// Tags of the track objects by index, as the game's content orders them.
inline const std::vector<std::string>& enemyTags() {
    static const std::vector<std::string> tags = {"",        "points", "EnergiaO2", "Protect",  "Bomba",
                                                  "Enemies", "Stlp",   "points",    "Enemies2", "Enemies3"};
    return tags;
}

inline engine::PrefabRef trackObject(const std::string& tag, bool trigger) {
    return engine::makePrefab(tag.empty() ? "nothing" : tag, [tag, trigger](engine::GameObject& o) {
        o.setTag(tag);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setSize({0.6f, 0.6f, 0.6f});
        box.isTrigger = trigger;
        o.addComponent<engine::MeshRenderer>();
    });
}

inline engine::AudioClipRef clip(const std::string& name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->samples.assign(10, 0);
    return c;
}

// "a,b,c,..." of ten fields; `grid` row by row, ground model 1.
inline std::string cell(std::vector<int> grid = {0, 0, 0, 0, 0, 0, 0, 0, 0}, int ground = 1) {
    std::string s = std::to_string(ground);
    for (int g : grid)
        s += "," + std::to_string(g);
    return s;
}

inline std::string emptyMap(int cells) {
    std::string s;
    for (int i = 0; i < cells; ++i)
        s += cell() + "-\n";
    return s;
}

class RunFixture : public ::testing::Test {
protected:
    // First, so it outlives the runtime that writes into it.
    testsupport::TempDir temp{"tb-run"};
    engine::Runtime runtime;
    engine::ScopedLogCapture log;
    // Not there until the game (or write) makes it.
    std::string dataDir = (temp / "data").string();
    std::vector<std::string> maps = std::vector<std::string>(16);
    engine::Ref<game::RunScript> track;
    engine::Ref<game::PlayerMovement> pm;
    engine::Ref<engine::GameObject> model, camera, marker;

    void SetUp() override {
        runtime.audio().setListenerVolume(1);
        runtime.platform().setDataDirectory(dataDir);
        runtime.addScene("Menu", [](engine::Scene& s) { s.createObject("menu"); });
        for (int n = 1; n <= 5; ++n)
            runtime.addScene("Level" + std::to_string(n), [this, n](engine::Scene& s) { build(s, n); });
    }
    game::GameState& state() { return game::GameState::of(runtime); }

    // The level scene. Tests may change `maps` (element N is level N) before loading.
    void build(engine::Scene& scene, int /*level*/) {
        scene.createObject("Main Camera").addComponent<engine::Camera>();
        camera = scene.find("Main Camera")->ref();
        camera->setPosition({0, 4, -8});
        auto& markerObject = scene.createObject("CameraNewPosioion");
        markerObject.setPosition({6, 8, 10});
        marker = markerObject.ref();

        auto& counter = scene.createObject("StartCounter");
        counter.addComponent<engine::AudioSource>();
        auto& c = counter.addComponent<game::GuiStartCounter>();
        c.Zvuky = {clip("go"), clip("tick")};

        auto& buttons = scene.createObject("PauseButtons").addComponent<game::GuiPauseButton>();
        buttons.Pause = hudtest::texture("pause");
        buttons.Menu = hudtest::texture("menu");
        buttons.Mute = hudtest::texture("mute");
        buttons.mySkin = std::make_shared<engine::GuiSkin>(engine::GuiSkin{"hudSkin", {}, {}, {}});

        auto& trackRoot = scene.createObject("Track");
        auto& rs = trackRoot.addComponent<game::RunScript>();
        rs.map = maps;
        for (int i = 0; i < 4; ++i)
            rs.terrain.push_back(engine::makePrefab("ground" + std::to_string(i), [](engine::GameObject& o) {
                o.addComponent<engine::MeshRenderer>().shape = engine::PrimitiveShape::Plane;
            }));
        for (size_t i = 0; i < enemyTags().size(); ++i) {
            const std::string& tag = enemyTags()[i];
            const bool solid = tag == "Enemies" || tag == "Enemies2" || tag == "Enemies3" || tag == "Stlp";
            rs.enemies.push_back(trackObject(tag, !solid));
        }
        rs.efects.push_back(engine::makePrefab("deco", [](engine::GameObject& o) { o.setTag("deco"); }));

        auto& root = scene.createObject("PlayerRoot");
        root.addComponent<engine::AudioSource>();
        auto& controller = root.addComponent<game::PlayerMovement>();
        auto& character = scene.createObject("Player", &root);
        character.setTag("Player");
        character.addComponent<engine::Animator>();
        character.addComponent<engine::AudioSource>();
        character.addComponent<engine::Rigidbody>().isKinematic = true;
        character.addComponent<engine::BoxCollider>().setSize({0.6f, 1.0f, 0.6f});
        auto& rules = character.addComponent<game::Enemies>();
        for (int i = 0; i < 7; ++i)
            rules.Zvuky.push_back(clip("contact" + std::to_string(i)));
        scene.createObject("Blana", &character).setActive(false);
        scene.createObject("Hviezdicky", &character).setActive(false);
        auto& spawn = scene.createObject("ShotSpawn", &character);
        spawn.setLocalPosition({0, 0, 1.2f});
        for (int lane = 0; lane < 3; ++lane) {
            auto& anchor = scene.createObject("Lane" + std::to_string(lane), &root);
            anchor.setLocalPosition({float(lane - 1), 0, 0});
            controller.PlayerPath.push_back(anchor.ref());
        }
        controller.Player = character.ref();
        controller.MainCamera = camera;
        controller.CameraNewPosioion = marker;
        controller.LoadingTexture = hudtest::texture("loading");
        controller.Zvuky = {clip("shot"), clip("death")};
        controller.shotSpawn = spawn.ref();
        controller.shot = engine::makePrefab("bullet", [](engine::GameObject& o) {
            o.addComponent<engine::Rigidbody>();
            auto& sphere = o.addComponent<engine::SphereCollider>();
            sphere.setRadius(0.2f);
            sphere.isTrigger = true;
            o.addComponent<game::Bullet>();
        });
        controller.runScript = trackRoot.componentRef(rs);
        rs.player = root.ref();

        track = trackRoot.componentRef(rs);
        pm = root.componentRef(controller);
        model = character.ref();
    }

    void load(const std::string& name = "Level1") { runtime.loadSceneNow(runtime.buildIndexOf(name)); }
    void loadMap(const std::string& map, const std::string& name = "Level1") {
        int level = std::stoi(name.substr(5));
        maps[size_t(level)] = map;
        load(name);
    }

    // A frame as a backend runs it: this frame's input edges cleared first.
    void frame(double dt = kStep) {
        runtime.input().beginFrame();
        runtime.frame(dt);
    }
    void frames(int count, double dt = kStep) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    // Frames until `done` holds (true) or `limit` frames have passed (false).
    template <class F>
    bool until(F done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }
    // Through the loading delay and the countdown, into running.
    void startRunning() {
        ASSERT_TRUE(until([&] { return pm && !pm->pause && pm->allowButton; }, 2000))
            << "the run never started";
    }
    // One frame with input applied first, the way a backend feeds it.
    template <class F>
    void frameWith(F feed) {
        runtime.input().beginFrame();
        feed(runtime.input());
        runtime.frame(kStep);
    }
    void tapKey(engine::Key key) {
        frameWith([&](engine::Input& in) { in.setKey(key, true); });
        frameWith([&](engine::Input& in) { in.setKey(key, false); });
    }

    // A click on one of the HUD's buttons: pressed in one frame, released in the next.
    void clickAt(engine::Vec2 at) {
        frameWith([&](engine::Input& in) {
            in.setPointer(at);
            in.setPointerButton(true);
        });
        frameWith([&](engine::Input& in) { in.setPointerButton(false); });
    }
    void clickPause() { clickAt({1850, 80}); }
    void clickMenu() { clickAt({1720, 80}); }
    void clickMute() { clickAt({1590, 80}); }

    std::string file(const std::string& name) const { return testsupport::readFile(dataDir + "/" + name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dataDir + "/" + name); }
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dataDir);
        testsupport::writeFile(dataDir + "/" + name, text);
    }
    double gameTime() const { return runtime.time().time(); }
};

}  // namespace runtest
