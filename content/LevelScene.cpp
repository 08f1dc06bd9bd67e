// The scene of a level: light and camera, the track with its builder, the character with its
// controller and contact rules, the HUD, and the win panel.

#include <algorithm>
#include <string>

#include "content/Art.h"
#include "content/HudArt.h"
#include "content/Music.h"
#include "content/Scenes.h"
#include "content/Sky.h"
#include "content/Templates.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Renderables.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "game/common/MusicPlayer.h"
#include "game/daily/DailyLevels.h"
#include "game/hud/GuiButtons.h"
#include "game/hud/GuiEnergy.h"
#include "game/hud/GuiEnergyEmpty.h"
#include "game/hud/GuiHitFlash.h"
#include "game/hud/GuiPauseButton.h"
#include "game/hud/GuiPausePanel.h"
#include "game/hud/GuiPosition.h"
#include "game/hud/GuiScore.h"
#include "game/hud/GuiStartCounter.h"
#include "game/menus/ArrowDetect.h"
#include "game/menus/ButtonAction.h"
#include "game/menus/winpanel.h"
#include "game/objects/CharacterMotion.h"
#include "game/objects/Enemies.h"
#include "game/objects/Rotate.h"
#include "game/run/BestRun.h"
#include "game/run/CameraShake.h"
#include "game/run/PlayerMovement.h"
#include "game/run/RunScript.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveShape;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// Where the camera rides, relative to the character's root: behind and above, looking down the track.
constexpr Vec3 kCameraOffset{0, 3.0f, -6.0f};
constexpr Vec3 kCameraLooksAt{0, 0.6f, 5.0f};
// The death and finish view: off to the character's right, a little behind and above. From ahead the
// obstacle that killed it would stand in the way, from straight behind it would hide the character;
// from the side both are seen, with the stars above its head.
constexpr Vec3 kCameraMarker{3.4f, 2.4f, -1.2f};

constexpr float kCharacterWidth = 0.5f;

struct Character {
    GameObject* root = nullptr;
    GameObject* model = nullptr;
    GameObject* shotSpawn = nullptr;
    std::vector<engine::Ref<GameObject>> lanes;
};

// The tumbleberry: a round berry with eyes and a leafy crown. The root is what the track builder
// moves along the track and carries the controller; the model moves between the lane anchors inside
// it, so everything that meets the track's objects (the body, its collider, the contact rules and
// their sound source) sits on the model, and effects and fly-offs happen in the lane it is in.
Character buildCharacter(Scene& scene, const LevelTemplates& templates) {
    Character c;
    GameObject& root = scene.createObject("Player");
    root.setTag(kTagPlayer);
    c.root = &root;
    root.addComponent<engine::AudioSource>();  // the controller's shot and death sounds

    for (float x : kLaneOffsets) {
        GameObject& lane = scene.createObject("Lane " + std::to_string(int(x) + 1), &root);
        lane.setLocalPosition(Vec3(x, 0, 0));
        c.lanes.push_back(lane.ref());
    }

    GameObject& model = scene.createObject("Tumbleberry", &root);
    // Bullets look at the tag of the collider they meet, which is the model's.
    model.setTag(kTagPlayer);
    c.model = &model;
    model.addComponent<engine::Rigidbody>().isKinematic = true;
    model.addComponent<engine::AudioSource>();
    const Sounds& s = sounds();
    auto& contacts = model.addComponent<game::Enemies>();
    contacts.Zvuky.resize(game::Enemies::kSoundCount);
    contacts.Zvuky[game::Enemies::kSoundShield] = s.shieldPickup;
    contacts.Zvuky[game::Enemies::kSoundKnocked] = s.obstacleKnocked;
    contacts.Zvuky[game::Enemies::kSoundOxygen1] = s.oxygen1;
    contacts.Zvuky[game::Enemies::kSoundOxygen2] = s.oxygen2;
    contacts.Zvuky[game::Enemies::kSoundSpare] = s.spare;
    contacts.Zvuky[game::Enemies::kSoundPoints] = s.points;
    contacts.pointsStreak = s.pointsStreak;
    contacts.Zvuky[game::Enemies::kSoundBomb] = s.bomb;
    contacts.explosion = templates.explosion;
    contacts.effectShield = templates.effectShield;
    contacts.effectKyslik = templates.effectOxygen;
    auto& animator = model.addComponent<engine::Animator>();
    animator.SetInteger("run", 0);
    animator.SetInteger("dead", 0);
    animator.SetInteger("finish", 0);
    model.addComponent<game::CharacterMotion>();
    // Half a lane wide, so a neighbouring lane's objects are never touched; as deep as the berry, so
    // it stops against what it hits rather than inside it.
    auto& body = model.addComponent<engine::BoxCollider>();
    body.setSize(Vec3(kCharacterWidth, 1.0f, 0.8f));

    part(model, "Body", PrimitiveShape::Sphere, palette::berry, Vec3(0), Vec3(0.8f), Vec3(0), 0.1f);
    for (float side : {-1.0f, 1.0f}) {
        part(model, "Eye", PrimitiveShape::Sphere, Color::white(), Vec3(side * 0.15f, 0.12f, 0.33f),
             Vec3(0.18f), Vec3(0), 0.2f);
        part(model, "Pupil", PrimitiveShape::Sphere, Color::rgb(30, 10, 30), Vec3(side * 0.15f, 0.12f, 0.41f),
             Vec3(0.08f));
        part(model, "Foot", PrimitiveShape::Sphere, Color::rgb(120, 30, 70), Vec3(side * 0.2f, -0.38f, 0.05f),
             Vec3(0.22f, 0.12f, 0.3f));
    }
    part(model, "Crown", PrimitiveShape::Cone, Color::rgb(90, 200, 90), Vec3(0, 0.45f, 0),
         Vec3(0.3f, 0.2f, 0.3f));

    GameObject& shield = part(model, "Blana", PrimitiveShape::Sphere, Color::rgb(120, 255, 140, 0.35f),
                              Vec3(0), Vec3(1.35f), Vec3(0), 0.5f);
    shield.setActive(false);

    GameObject& stars = scene.createObject("Hviezdicky", &model);
    stars.setLocalPosition(Vec3(0, 0.75f, 0));
    stars.addComponent<game::Rotate>().smer = Vec3(0, 1.5f, 0);
    for (int i = 0; i < 5; ++i) {
        const float a = float(i) * 2 * engine::kPi / 5;
        part(stars, "Star", PrimitiveShape::Sphere, palette::points,
             Vec3(std::cos(a) * 0.5f, 0, std::sin(a) * 0.5f), Vec3(0.2f), Vec3(0), 1.0f);
    }
    stars.setActive(false);

    // Ahead of the collider (which ends 0.4 in front of the model's centre) by more than a bullet's
    // radius, so a new bullet never meets the character it came from.
    GameObject& spawn = scene.createObject("Shot Spawn", &model);
    spawn.setLocalPosition(Vec3(0, 0, 0.7f));
    c.shotSpawn = &spawn;
    return c;
}

game::GuiPausePanel& buildHud(Scene& scene) {
    const Textures& t = textures();
    const HudStyles styles = makeHudStyles();
    const Sounds& s = sounds();

    GameObject& hud = scene.createObject("HUD");

    auto& score = scene.createObject("GuiScore", &hud).addComponent<game::GuiScore>();
    score.Points = t.pointsIcon;
    score.ScoreStyleZ0 = styles.scoreZ0;
    score.ScoreStyleZ1 = styles.scoreZ1;

    auto& energy = scene.createObject("GuiEnergy", &hud).addComponent<game::GuiEnergy>();
    energy.progressBarEmpty = t.energyEmpty;
    energy.progressBarFull = t.energyFull;
    energy.progressBarFrame = t.energyFrame;
    energy.progressBarFrameWords = art::energyFrameWords();

    auto& empty = scene.createObject("GuiEnergyEmpty", &hud).addComponent<game::GuiEnergyEmpty>();
    empty.ScoreStyleZ0 = styles.energyEmptyZ0;
    empty.ScoreStyleZ1 = styles.energyEmptyZ1;

    GameObject& counterObject = scene.createObject("GuiStartCounter", &hud);
    counterObject.addComponent<engine::AudioSource>();
    auto& counter = counterObject.addComponent<game::GuiStartCounter>();
    counter.StyleStartCounterZ0 = styles.counterZ0;
    counter.StyleStartCounterZ1 = styles.counterZ1;
    counter.Zvuky.resize(game::GuiStartCounter::kSoundCount);
    counter.Zvuky[game::GuiStartCounter::kSoundGo] = s.countdownGo;
    counter.Zvuky[game::GuiStartCounter::kSoundNumber] = s.countdownTick;

    auto& pause = scene.createObject("GuiPauseButton", &hud).addComponent<game::GuiPauseButton>();
    pause.mySkin = makeHudSkin();
    pause.Pause = t.pauseButton;
    pause.Menu = t.menuButton;
    pause.Mute = t.muteButton;
    pause.MuteOff = t.muteOff;

    auto& position = scene.createObject("GuiPosition", &hud).addComponent<game::GuiPosition>();
    position.BarEmpty = t.progressBar;
    position.BacteriaBar = t.progressMarker;

    auto& buttons = scene.createObject("GuiButtons", &hud).addComponent<game::GuiButtons>();
    buttons.leftButton = t.leftControl;
    buttons.rightButton = t.rightControl;
    buttons.shotButton = t.shotControl;

    auto& hit = scene.createObject("GuiHitFlash", &hud).addComponent<game::GuiHitFlash>();
    hit.flashTexture = engine::makeTexture("white", 1, 1, {255, 255, 255, 255});
    hit.popupStyleZ0 = makeTextStyle(96, Color::rgb(60, 0, 10));
    hit.popupStyleZ1 = makeTextStyle(96, Color::rgb(255, 70, 60));

    auto& panel = scene.createObject("GuiPausePanel", &hud).addComponent<game::GuiPausePanel>();
    panel.Card = t.pauseCard;
    panel.TitleStyleZ0 = styles.pauseZ1;  // the shadow under
    panel.TitleStyleZ1 = styles.pauseZ0;
    panel.ButtonStyle = makeButtonStyle(64);
    return panel;
}

GameObject& uiText(GameObject& parent, const char* name, std::string text, Vec2 at, Vec2 size, int fontSize,
                   Color color) {
    GameObject& o = parent.scene().createObject(name, &parent);
    o.setLocalPosition(Vec3(at, 0));
    auto& label = o.addComponent<engine::UiText>();
    label.text = std::move(text);
    label.size = size;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = true;
    return o;
}

GameObject& uiButton(GameObject& parent, const char* name, const char* caption, Vec2 at) {
    GameObject& o = parent.scene().createObject(name, &parent);
    o.setLocalPosition(Vec3(at, 0));
    auto& button = o.addComponent<engine::UiButton>();
    button.size = Vec2(220, 90);
    button.sprite = textures().buttonNormal;
    button.normalColor = Color::white();
    button.highlightColor = Color::rgb(255, 220, 120);
    uiText(o, "Label", caption, Vec2(0, 4), Vec2(220, 90), 40, Color::white());
    return o;
}

// The best run's ghost: the berry's shape, pale and see-through, with nothing to collide with.
GameObject& buildGhost(Scene& scene, GameObject& track) {
    GameObject& ghost = scene.createObject("Ghost", &track);
    const Color body = Color::rgb(205, 235, 255, 0.5f);
    part(ghost, "Body", PrimitiveShape::Sphere, body, Vec3(0), Vec3(0.8f), Vec3(0), 0.5f);
    part(ghost, "Crown", PrimitiveShape::Cone, Color::rgb(200, 255, 220, 0.38f), Vec3(0, 0.45f, 0),
         Vec3(0.3f, 0.2f, 0.3f), Vec3(0), 0.35f);
    for (float side : {-1.0f, 1.0f})
        part(ghost, "Eye", PrimitiveShape::Sphere, Color::rgb(255, 255, 255, 0.5f),
             Vec3(side * 0.15f, 0.12f, 0.33f), Vec3(0.16f), Vec3(0), 0.4f);
    return ghost;
}

// `withNext`: the way on to the next level, which the daily level has not. Returns the "NEW BEST!"
// label, hidden until a finish beats the level's best.
GameObject& buildWinPanel(Scene& scene, bool withNext) {
    GameObject& canvasObject = scene.createObject("Canvas");
    canvasObject.addComponent<engine::Canvas>().sortOrder = 10;
    auto& win = canvasObject.addComponent<game::winpanel>();

    GameObject& panel = scene.createObject("WinPanel", &canvasObject);
    auto& picture = panel.addComponent<engine::UiImage>();
    picture.size = Vec2(800, 600);
    picture.sprite = textures().winPanel;
    win.WinPanel = panel.ref();

    // The title between the stars and the points, over the dark drop shadow the game's pictures give
    // their words.
    uiText(panel, "TitleShadow", "WELL DONE!", Vec2(4, 59), Vec2(720, 120), 88, Color::rgb(20, 5, 20, 0.7f));
    uiText(panel, "Title", "WELL DONE!", Vec2(0, 64), Vec2(720, 120), 88, Color::white());
    // Below the title and above the buttons.
    uiText(panel, "Caption", "Points in this level", Vec2(0, -25), Vec2(700, 60), 40,
           Color::rgb(255, 220, 235));
    uiText(panel, "Points", "0", Vec2(0, -105), Vec2(500, 90), 80, palette::points);
    // Shown by the best run's keeper when this finish beat the level's best.
    GameObject& newBest =
        uiText(panel, "NewBest", "NEW BEST!", Vec2(238, -102), Vec2(240, 60), 34, Color::rgb(120, 255, 160));
    newBest.setActive(false);

    using game::ButtonAction;
    using game::winpanel;
    GameObject& again = uiButton(panel, "RptButton", "Again", Vec2(-250, -215));
    GameObject& home = uiButton(panel, "HomeButton", "Home", Vec2(0, -215));
    ButtonAction::Bind(again, win, &winpanel::Rpt);
    ButtonAction::Bind(home, win, &winpanel::Home);

    // A remote, keys or a pad: the panel opens on Next, arrows step through the three, OK clicks,
    // and the back keys go home.
    const auto ref = [](GameObject& o) { return o.componentRef(*o.getComponent<engine::UiButton>()); };
    auto& nav = panel.addComponent<game::ArrowDetect>();
    nav.Buttons = {ref(again), ref(home)};
    if (withNext) {
        GameObject& next = uiButton(panel, "NextButton", "Next", Vec2(250, -215));
        ButtonAction::Bind(next, win, &winpanel::Next);
        nav.Buttons.push_back(ref(next));
    } else {
        // Again and Home side by side under the points; the panel opens on Again.
        again.setLocalPosition(Vec3(-130, -215, 0));
        home.setLocalPosition(Vec3(130, -215, 0));
    }
    nav.countRows = 1;
    nav.countColumns = int(nav.Buttons.size());
    nav.enabledSelection = withNext ? 2 : 0;
    nav.BackButton = ref(home);
    // The level ends under a player who is shooting: the shot's key comes up a moment later.
    nav.okDelay = game::SubmitGuard::kArmSeconds;

    // Hidden until the level is finished; the win panel hides it again when it starts.
    panel.setActive(false);
    return newBest;
}

}  // namespace

namespace {

// A level scene. `group` picks the sky and the music; `daily` makes it the daily level, which runs
// element 0 of `maps` and opens no other level.
void buildTrackScene(Scene& scene, const game::MapTexts& maps, int group, bool daily,
                     const std::string& dailyDate = {}) {
    const LevelTemplates templates = makeLevelTemplates();

    GameObject& light = scene.createObject("Directional Light");
    auto& sun = light.addComponent<engine::Light>();
    sun.direction = Vec3(0.35f, -1.0f, 0.45f);
    sun.color = Color::rgb(255, 245, 235);
    sun.ambient = Color::rgb(95, 70, 95);

    // The track root: every segment and object the builder places is parented here.
    GameObject& track = scene.createObject("Track");
    auto& run = track.addComponent<game::RunScript>();

    Character character = buildCharacter(scene, templates);

    GameObject& cameraObject = scene.createObject("Main Camera", character.root);
    cameraObject.setLocalPosition(kCameraOffset);
    cameraObject.setLocalRotation(engine::lookRotation(kCameraLooksAt - kCameraOffset));
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.fieldOfView = 60;
    cameraObject.addComponent<game::CameraShake>();
    // Each group of five levels has its own sky, darkening as the levels get harder: a peach dusk
    // under plum, a moonlit night, an ember-red glow under black. The horizon colour is also the
    // fog's, so the far track melts into the sky rather than ending at a wall.
    const Sky& sky = kSkies[size_t(group)];
    camera.skyTop = sky.top;
    camera.background = sky.horizon;
    sun.color = sky.sun;
    sun.ambient = sky.ambient;
    // The builder keeps about four segments ahead; the fog hides where the track is still missing,
    // and starts late enough that what comes reads as what it is well before it arrives.
    camera.fogStart = 28;
    camera.fogEnd = 50;
    camera.groundColor = sky.land;
    camera.farPlane = 80;

    GameObject& marker = scene.createObject("CameraNewPosioion", character.root);
    marker.setLocalPosition(kCameraMarker);

    // Every level scene holds every map, as the builder picks its own by the level number in the
    // scene's name; element 0 serves no level. Shared, never copied.
    run.map = maps;
    if (daily)
        run.fixedMapIndex = 0;
    run.terrain = templates.terrain;
    run.enemies = templates.enemies;
    run.efects = templates.efects;
    run.finishGate = templates.finishGate;
    run.player = character.root->ref();
    run.playerModel = character.model->ref();
    const HudStyles styles = makeHudStyles();
    run.textZ0 = styles.unused;

    const Textures& t = textures();
    auto& controller = character.root->addComponent<game::PlayerMovement>();
    controller.CameraNewPosioion = marker.ref();
    controller.MainCamera = cameraObject.ref();
    controller.ScoreTexture = t.pointsIcon;
    controller.Star = t.pipOn;
    controller.StarOff = t.pipOff;
    controller.textZ0 = styles.shieldTime;
    controller.textPauseZ0 = styles.pauseZ0;
    controller.textPauseZ1 = styles.pauseZ1;
    controller.textScoreZ0 = styles.unused;
    controller.textScoreZ1 = styles.unused;
    controller.shot = templates.bullet;
    controller.shotSpawn = character.shotSpawn->ref();
    controller.Zvuky.resize(game::PlayerMovement::kSoundCount);
    controller.Zvuky[game::PlayerMovement::kSoundShot] = sounds().shot;
    controller.Zvuky[game::PlayerMovement::kSoundDeath] = sounds().death;
    controller.Player = character.model->ref();
    controller.PlayerPath = character.lanes;
    controller.LoadingTexture = t.loadingBanner;
    controller.LoadingWords = art::loadingWords();
    controller.blackTexture = t.black;
    controller.runScript = track.componentRef(run);
    controller.ButtonStyleNextLevel = makeButtonStyle(40);
    controller.ButtonStyleRptLevel = makeButtonStyle(40);
    controller.ButtonStyleFB = makeButtonStyle(40);
    controller.opensNextLevel = !daily;

    game::GuiPausePanel& pausePanel = buildHud(scene);
    controller.pausePanel = pausePanel.gameObject().componentRef(pausePanel);
    GameObject& newBest = buildWinPanel(scene, !daily);

    auto& best = scene.createObject("BestRun").addComponent<game::BestRun>();
    best.runScript = track.componentRef(run);
    best.controller = character.root->componentRef(controller);
    best.runner = character.model->ref();
    best.ghost = buildGhost(scene, track).ref();
    best.newBestLabel = newBest.ref();
    best.dailyDate = dailyDate;

    auto& tune = scene.createObject("Music").addComponent<game::MusicPlayer>();
    const Music& m = music();
    tune.music = m.levelTunes[size_t(group)];
    tune.finishJingle = m.finishJingle;
    tune.winJingle = m.winJingle;
}

}  // namespace

void buildLevelScene(Scene& scene, const ContentOptions&, const game::MapTexts& maps, int level) {
    buildTrackScene(scene, maps, levelGroup(level), false);
}

void buildDailyScene(Scene& scene, const ContentOptions& options) {
    const game::DailyLevels::Level* level = options.daily ? options.daily->current() : nullptr;
    if (!level) {
        // Only the DAILY button and a start straight into it load the scene, both once a level is
        // open; a track without a map would be an empty road.
        engine::Log::error("the daily scene was loaded before a daily level was opened");
        buildTrackScene(scene, game::MapTexts(std::vector<std::string>{std::string()}), 0, true);
        return;
    }
    buildTrackScene(scene, level->map, std::clamp(level->group, 0, int(std::size(kSkies)) - 1), true,
                    level->date);
}

}  // namespace content
