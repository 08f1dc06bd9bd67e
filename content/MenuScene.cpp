// The "Menu" scene: the main panel, the level select and the upgrade shop on one canvas, the fader
// the exit fades through, and the rules screen for players who are new to the game.

#include <string>
#include <vector>

#include "content/Art.h"
#include "content/MenuArt.h"
#include "content/Music.h"
#include "content/Scenes.h"
#include "content/Sky.h"
#include "content/Templates.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Renderables.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/common/GameState.h"
#include "game/common/MusicPlayer.h"
#include "game/menus/ArrowDetect.h"
#include "game/menus/ButtonAction.h"
#include "game/menus/ButtonLevel.h"
#include "game/menus/Fader.h"
#include "game/menus/LevelsButtons.h"
#include "game/menus/MainMenuButtons.h"
#include "game/menus/MenuBackdrop.h"
#include "game/menus/MenuPanels.h"
#include "game/menus/Pravidla.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/UpgradePanel.h"
#include "game/progress/Score.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

const engine::Color kTextColor = engine::Color::white();
// The shop builds its pips with the lit picture and gives them this tint, so the colour alone sets
// them apart from lit ones.
const engine::Color kPipUnlit = engine::Color::rgb(90, 60, 90);

// Returns the new label so a caller can override the defaults set here; the shop recolours its
// caption and points this way.
engine::UiText& addText(GameObject& object, const std::string& text, int fontSize, Vec2 size) {
    auto& label = object.addComponent<engine::UiText>();
    label.text = text;
    label.fontSize = fontSize;
    label.size = size;
    label.color = kTextColor;
    label.bold = true;
    return label;
}

// Builds the button as a child of the parent, with the position relative to that parent. The text
// goes on a child object called "Label" that takes the button's full size. The click action is not
// set here: callers attach it with ButtonAction::Bind.
GameObject& makeButton(engine::Scene& scene, GameObject& parent, const std::string& name, Vec3 at, Vec2 size,
                       const std::string& text, int fontSize = 56) {
    GameObject& object = scene.createObject(name, &parent);
    object.setLocalPosition(at);
    auto& button = object.addComponent<engine::UiButton>();
    button.size = size;
    button.sprite = textures().buttonNormal;
    button.normalColor = engine::Color::white();
    button.highlightColor = engine::Color::rgb(255, 220, 120);
    // An empty text means no label object at all. The shop relies on this, because it adds its own
    // "Label" higher up to leave room for the pips; without the check those buttons would have two
    // children of that name.
    if (!text.empty())
        addText(scene.createObject("Label", &object), text, fontSize, size);
    return object;
}

// The object must already carry a UiButton, since the result of the lookup is dereferenced at
// once; objects from makeButton qualify.
engine::Ref<engine::UiButton> buttonRef(GameObject& object) {
    return object.componentRef(*object.getComponent<engine::UiButton>());
}

// The level button template: the number on "Label", the padlock on "Lock".
engine::PrefabRef levelButtonPrefab() {
    return engine::makePrefab("LevelButton", [](GameObject& root) {
        auto& button = root.addComponent<engine::UiButton>();
        button.size = {140, 140};
        button.sprite = textures().buttonNormal;
        button.normalColor = engine::Color::white();
        button.highlightColor = engine::Color::rgb(255, 220, 120);
        root.addComponent<engine::AudioSource>();
        root.addComponent<game::ButtonLevel>().Zvuky = {sounds().locked};
        addText(root.scene().createObject("Label", &root), "", 64, {140, 140});
        // The level's best points and the time of that run, under the number once there is one;
        // large enough to read from a sofa.
        GameObject& points = root.scene().createObject("BestPoints", &root);
        points.setLocalPosition({0, -10, 0});
        addText(points, "", 32, {140, 38}).color = palette::points;
        GameObject& time = root.scene().createObject("BestTime", &root);
        time.setLocalPosition({0, -40, 0});
        addText(time, "", 26, {140, 30}).color = engine::Color::rgb(255, 230, 240);
        // A badge in the top-right corner, clear of even two digits.
        GameObject& lock = root.scene().createObject("Lock", &root);
        lock.setLocalPosition({46, 46, 0});
        auto& picture = lock.addComponent<engine::UiImage>();
        picture.size = {44, 44};
        picture.sprite = textures().lock;
    });
}

// The main panel's row of smaller buttons, below EXIT and inside a television's overscan margin.
constexpr Vec2 kRowButtonSize{300, 90};
constexpr float kRowGap = 24;
constexpr float kRowY = -335;

GameObject& buildMainPanel(engine::Scene& scene, GameObject& canvas, game::MainMenuButtons& menu,
                           game::MenuPanels& panels) {
    GameObject& panel = scene.createObject("MainPanel", &canvas);
    panel.setLocalPosition({0, -60, 0});
    const Vec2 size{560, 110};
    GameObject& newGame = makeButton(scene, panel, "NewGameButton", {0, 180, 0}, size, "NEW GAME");
    GameObject& levels = makeButton(scene, panel, "LevelsButton", {0, 50, 0}, size, "LEVELS");
    GameObject& shop = makeButton(scene, panel, "ShopButton", {0, -80, 0}, size, "UPGRADES");
    GameObject& exit = makeButton(scene, panel, "ExitButton", {0, -210, 0}, size, "EXIT");
    game::ButtonAction::Bind(newGame, menu, &game::MainMenuButtons::NewGame);
    game::ButtonAction::Bind(levels, panels, &game::MenuPanels::ShowLevels);
    game::ButtonAction::Bind(shop, panels, &game::MenuPanels::ShowShop);
    game::ButtonAction::Bind(exit, menu, &game::MainMenuButtons::Exit);

    // Under the column, a row of smaller buttons for what a player opens now and then, centred
    // whatever their number.
    GameObject& settings = makeButton(scene, panel, "SettingsButton", {}, kRowButtonSize, "SETTINGS", 44);
    game::ButtonAction::Bind(settings, panels, &game::MenuPanels::ShowSettings);
    // The rules card, which shows by itself only until a player has 500 points.
    GameObject& help = makeButton(scene, panel, "HelpButton", {}, kRowButtonSize, "HELP", 44);
    game::ButtonAction::Bind(help, panels, &game::MenuPanels::ShowRules);
    std::vector<GameObject*> row = {&help, &settings};
    if (scene.runtime().buildIndexOf(game::MainMenuButtons::kDailyScene) >= 0) {
        GameObject& daily = makeButton(scene, panel, "DailyButton", {}, kRowButtonSize, "DAILY", 44);
        game::ButtonAction::Bind(daily, menu, &game::MainMenuButtons::Daily);
        // Today's best, under the word once there is one.
        GameObject& best = scene.createObject("DailyBest", &daily);
        best.setLocalPosition({0, -22, 0});
        auto& bestText = addText(best, "", 28, {kRowButtonSize.x, 34});
        bestText.color = palette::points;
        menu.dailyBest = best.componentRef(bestText);
        if (GameObject* word = daily.findChild("Label"))
            menu.dailyWord = word->ref();
        row.push_back(&daily);
    }
    for (size_t i = 0; i < row.size(); ++i) {
        const float step = kRowButtonSize.x + kRowGap;
        row[i]->setLocalPosition({(float(i) - float(row.size() - 1) / 2) * step, kRowY, 0});
    }

    // Stacked on screen but navigated as one list: down and right both step to the next button
    // (from the column on into the row), up and left to the previous one, wrapping at both ends.
    auto& nav = panel.addComponent<game::ArrowDetect>();
    nav.Buttons = {buttonRef(newGame), buttonRef(levels), buttonRef(shop), buttonRef(exit)};
    for (GameObject* button : row)
        nav.Buttons.push_back(buttonRef(*button));
    nav.countRows = 1;
    nav.countColumns = int(nav.Buttons.size());
    // Back on the main menu leaves the game, with the exit's fade: on a television that is the way
    // out of the app.
    nav.BackButton = buttonRef(exit);
    panels.MainNavigator = panel.componentRef(nav);
    panels.LevelsOpener = buttonRef(levels);
    panels.ShopOpener = buttonRef(shop);
    panels.SettingsOpener = buttonRef(settings);
    panels.HelpOpener = buttonRef(help);
    return panel;
}

GameObject& buildLevelsPanel(engine::Scene& scene, GameObject& canvas, game::MenuPanels& panels) {
    GameObject& panel = scene.createObject("LevelsPanel", &canvas);
    // The grid's columns run from -240 to 400; shifting the panel centres them on the screen.
    panel.setLocalPosition({-80, -60, 0});
    // The 80 cancels the panel's own shift of -80, so BACK sits on the screen's centre line, under
    // the middle of the grid.
    GameObject& back = makeButton(scene, panel, "BackButton", {80, -310, 0}, {360, 100}, "BACK");
    game::ButtonAction::Bind(back, panels, &game::MenuPanels::ShowMain);

    // Unlike the other two panels, this one gets no ArrowDetect here. LevelsButtons receives the
    // template for the level buttons, and BACK separately as a button that already exists.
    auto& levels = panel.addComponent<game::LevelsButtons>();
    levels.ButtonPrefab = levelButtonPrefab();
    levels.ButtonsStatic = {buttonRef(back)};
    levels.startIndex = 0;
    return panel;
}

// A menu panel's BACK to the main panel, last of its buttons, and the navigator that walks them in
// one row with Back on BACK.
void addBackAndNavigator(engine::Scene& scene, GameObject& panel, game::MenuPanels& panels,
                         std::vector<engine::Ref<engine::UiButton>> order, Vec3 backAt, Vec2 backSize,
                         int fontSize) {
    GameObject& back = makeButton(scene, panel, "BackButton", backAt, backSize, "BACK", fontSize);
    game::ButtonAction::Bind(back, panels, &game::MenuPanels::ShowMain);
    order.push_back(buttonRef(back));

    auto& nav = panel.addComponent<game::ArrowDetect>();
    nav.Buttons = std::move(order);
    nav.countRows = 1;
    nav.countColumns = int(nav.Buttons.size());
    nav.BackButton = buttonRef(back);
}

GameObject& buildShopPanel(engine::Scene& scene, GameObject& canvas, game::MenuPanels& panels) {
    GameObject& panel = scene.createObject("ShopPanel", &canvas);
    panel.setLocalPosition({0, -60, 0});
    auto& shop = panel.addComponent<game::UpgradePanel>();

    // The number alone could be anything; the caption says whose points the prices come out of.
    GameObject& caption = scene.createObject("PointsCaption", &panel);
    caption.setLocalPosition({0, 272, 0});
    addText(caption, "YOUR POINTS", 36, {800, 50}).color = engine::Color::rgb(255, 220, 235);
    GameObject& points = scene.createObject("Points", &panel);
    points.setLocalPosition({0, 205, 0});
    addText(points, std::to_string(game::GameState::of(scene.runtime()).score.Points), 72, {800, 90}).color =
        palette::points;

    GameObject& price = scene.createObject("Price", &panel);
    price.setLocalPosition({0, -150, 0});
    addText(price, "A STEP NEEDS MORE THAN " + std::to_string(game::Score::MultiplerPrice[0]) + " POINTS", 36,
            {1400, 60});

    struct Upgrade {
        const char* name;
        const char* text;
        float x;
        void (game::UpgradePanel::*buy)();
    };
    const Upgrade upgrades[] = {
        {"ScoreButton", "MORE POINTS", -520, &game::UpgradePanel::ScoreUpgrade},
        {"EnergyButton", "MORE ENERGY", 0, &game::UpgradePanel::EnergyUpgrade},
        {"AmmoButton", "FASTER FIRE", 520, &game::UpgradePanel::AmmoUpgrade},
    };
    std::vector<engine::Ref<engine::UiButton>> order;
    for (const Upgrade& u : upgrades) {
        GameObject& button = makeButton(scene, panel, u.name, {u.x, 30, 0}, {460, 230}, "");
        GameObject& label = scene.createObject("Label", &button);
        label.setLocalPosition({0, 64, 0});
        addText(label, u.text, 44, {420, 52});
        for (int m = 1; m <= 4; ++m) {
            GameObject& pip = scene.createObject("Level" + std::to_string(m), &button);
            pip.setLocalPosition({-129.0f + 86.0f * float(m - 1), 16, 0});
            auto& sprite = pip.addComponent<engine::UiImage>();
            sprite.size = {46, 46};
            sprite.sprite = textures().pipOn;
            sprite.color = kPipUnlit;
        }
        // Everyone starts on the first step, so its pip is lit before anything is bought.
        GameObject& start = scene.createObject("Start", &button);
        start.setLocalPosition({-129, -19, 0});
        addText(start, "START", 19, {90, 22}).color = engine::Color::rgb(255, 220, 235);
        // What the next step gives and what it costs; the panel writes them from Score's tables.
        GameObject& next = scene.createObject("Next", &button);
        next.setLocalPosition({0, -47, 0});
        addText(next, "", 27, {400, 32});
        GameObject& cost = scene.createObject("Cost", &button);
        cost.setLocalPosition({0, -76, 0});
        addText(cost, "", 25, {400, 28}).color = palette::points;
        game::ButtonAction::Bind(button, shop, u.buy);
        order.push_back(buttonRef(button));
    }
    addBackAndNavigator(scene, panel, panels, std::move(order), {0, -290, 0}, {360, 100}, 56);
    return panel;
}

GameObject& buildSettingsPanel(engine::Scene& scene, GameObject& canvas, game::MenuPanels& panels) {
    GameObject& panel = scene.createObject("SettingsPanel", &canvas);
    panel.setLocalPosition({0, -60, 0});
    auto& settings = panel.addComponent<game::SettingsPanel>();
    const auto label = [](GameObject& button) {
        GameObject* text = button.findChild("Label");
        auto* component = text ? text->getComponent<engine::UiText>() : nullptr;
        return component ? text->componentRef(*component) : engine::Ref<engine::UiText>();
    };
    struct Row {
        const char* name;
        engine::Ref<engine::UiText> game::SettingsPanel::*label;
        void (game::SettingsPanel::*press)();
    };
    const Row rows[] = {
        {"MusicButton", &game::SettingsPanel::musicLabel, &game::SettingsPanel::MusicVolume},
        {"EffectsButton", &game::SettingsPanel::effectsLabel, &game::SettingsPanel::EffectsVolume},
        {"VibrationButton", &game::SettingsPanel::vibrationLabel, &game::SettingsPanel::Vibration},
        {"ControlsButton", &game::SettingsPanel::controlsLabel, &game::SettingsPanel::Controls},
        {"MotionButton", &game::SettingsPanel::motionLabel, &game::SettingsPanel::ReducedMotion},
        {"GhostsButton", &game::SettingsPanel::ghostsLabel, &game::SettingsPanel::Ghosts},
    };
    // A remote has no touch controls to choose: a television leaves out their row and its hint, and
    // the remote walks the rows that remain.
    const bool television = scene.runtime().platform().isTelevision();
    std::vector<engine::Ref<engine::UiButton>> order;
    // Six rows, from under the title down to a back button inside a television's overscan margin.
    float y = 280;
    for (const Row& row : rows) {
        if (television && row.press == &game::SettingsPanel::Controls)
            continue;
        // The text is the panel's to write: it says the value the button holds.
        GameObject& button = makeButton(scene, panel, row.name, {0, y, 0}, {820, 86}, " ", 48);
        settings.*row.label = label(button);
        game::ButtonAction::Bind(button, settings, row.press);
        order.push_back(buttonRef(button));
        y -= 96;
    }
    if (television) {
        addBackAndNavigator(scene, panel, panels, std::move(order), {0, y - 10, 0}, {360, 92}, 48);
        return panel;
    }
    // Loose text over the moving road: a dark band under it keeps it readable.
    GameObject& band = scene.createObject("ControlsHintBand", &panel);
    band.setLocalPosition({0, y + 31, 0});
    auto& bandPicture = band.addComponent<engine::UiImage>();
    bandPicture.size = {1180, 46};
    bandPicture.sprite = textures().black;
    bandPicture.color = engine::Color{1, 1, 1, 0.4f};
    GameObject& hint = scene.createObject("ControlsHint", &panel);
    hint.setLocalPosition({0, y + 31, 0});
    auto& hintText = addText(hint, "", 32, {1400, 44});
    hintText.color = engine::Color::rgb(255, 220, 235);
    hintText.bold = false;
    settings.controlsHint = hint.componentRef(hintText);

    addBackAndNavigator(scene, panel, panels, std::move(order), {0, y - 45, 0}, {360, 92}, 48);
    return panel;
}

// Behind the menu, the first levels' track runs on under their dusk, seen from a little higher than
// the berry's camera so the road leads the eye up to the buttons. Plain ground and its verges only:
// nothing on it asks to be dodged, and the few segments are all the menu adds to its start.
void buildBackdrop(engine::Scene& scene) {
    GameObject& cameraObject = scene.createObject("Main Camera");
    const Vec3 eye{0, 4.2f, -7.0f};
    cameraObject.setLocalPosition(eye);
    cameraObject.setLocalRotation(engine::lookRotation(Vec3{0, 1.2f, 8.0f} - eye));
    auto& camera = cameraObject.addComponent<engine::Camera>();
    const Sky& sky = kSkies[0];
    camera.skyTop = sky.top;
    camera.background = sky.horizon;
    camera.groundColor = sky.land;
    camera.fogStart = 22;
    camera.fogEnd = 46;
    camera.farPlane = 60;

    auto& sun = scene.createObject("Directional Light").addComponent<engine::Light>();
    sun.direction = Vec3(0.35f, -1.0f, 0.45f);
    sun.color = sky.sun;
    sun.ambient = sky.ambient;

    const LevelTemplates templates = makeLevelTemplates();
    GameObject& road = scene.createObject("Backdrop");
    auto& backdrop = road.addComponent<game::MenuBackdrop>();
    backdrop.segmentLength = game::track::kSegmentLength;
    // The three ground variants in turn, enough of them to reach into the fog.
    for (int i = 0; i < 6; ++i) {
        const engine::Prefab& ground = *templates.terrain[size_t(1 + i % 3)];
        GameObject& segment = scene.createObject(ground.name, &road);
        segment.setLocalPosition({0, 0, float(i - 1) * game::track::kSegmentLength});
        ground.build(segment);
        backdrop.Segments.push_back(segment.ref());
    }
}

}  // namespace

void buildMenuScene(engine::Scene& scene, const ContentOptions& options) {
    buildBackdrop(scene);

    // The main menu starts first: the panel switcher's start needs the points it loads to know
    // whether the rules screen covers the menu.
    GameObject& menuObject = scene.createObject("MainMenu");
    auto& fader = menuObject.addComponent<game::Fader>();
    fader.blackTexture = textures().black;
    auto& menu = menuObject.addComponent<game::MainMenuButtons>();
    menu.dailyLevels = options.daily;

    GameObject& switcher = scene.createObject("MenuPanels");
    auto& panels = switcher.addComponent<game::MenuPanels>();

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    // The road behind is shown dimmed, so the loose texts of the panels read over the bright horizon;
    // wide enough to cover any screen shape the canvas is fitted into.
    GameObject& dim = scene.createObject("BackdropDim", &canvas);
    auto& dimPicture = dim.addComponent<engine::UiImage>();
    dimPicture.size = {6000, 3000};
    dimPicture.sprite = textures().black;
    dimPicture.color = engine::Color{1, 1, 1, 0.35f};
    GameObject& title = scene.createObject("Title", &canvas);
    title.setLocalPosition({0, 400, 0});
    auto& titlePicture = title.addComponent<engine::UiImage>();
    titlePicture.size = {800, 200};
    titlePicture.sprite = textures().title;

    GameObject& mainPanel = buildMainPanel(scene, canvas, menu, panels);
    GameObject& levelsPanel = buildLevelsPanel(scene, canvas, panels);
    GameObject& shopPanel = buildShopPanel(scene, canvas, panels);
    GameObject& settingsPanel = buildSettingsPanel(scene, canvas, panels);

    GameObject& rulesObject = scene.createObject("Rules");
    auto& rules = rulesObject.addComponent<game::Pravidla>();
    rules.BackBroundTexture = textures().rules;
    rules.CardWords = art::rulesWords();
    rules.ButtonStyleBack = makeCloseButtonStyle();
    rules.ControlsStyle = makeTextStyle(40, engine::Color::rgb(255, 220, 235));
    rules.ControlsTouch = {"TAP LEFT: LANE LEFT   TAP MIDDLE: LANE RIGHT",
                           "TAP RIGHT: SHOOT   TOP RIGHT: PAUSE"};
    rules.ControlsSwipes = {"SWIPE LEFT OR RIGHT: CHANGE LANE", "TAP: SHOOT   TOP RIGHT: PAUSE"};
    // Back leaves for the menu in every phase but the pause, which it closes.
    rules.ControlsKeys = {"ARROWS OR A / D: CHANGE LANE   SPACE OR RETURN: SHOOT",
                          "ESCAPE: MENU   P: PAUSE, THEN ESCAPE: RESUME"};
    // Up and Down first: every remote has them, and many have no play-pause key.
    rules.ControlsRemote = {"LEFT / RIGHT: CHANGE LANE   OK: SHOOT   BACK: MENU",
                            "UP / DOWN OR PLAY-PAUSE: PAUSE, THEN BACK: RESUME"};

    panels.Canvas = canvas.ref();
    panels.MainPanel = mainPanel.ref();
    panels.LevelsPanel = levelsPanel.ref();
    panels.ShopPanel = shopPanel.ref();
    panels.SettingsPanel = settingsPanel.ref();
    panels.Rules = rulesObject.componentRef(rules);

    scene.createObject("Music").addComponent<game::MusicPlayer>().music = music().menuTheme;
}

}  // namespace content
