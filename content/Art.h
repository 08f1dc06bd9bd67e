#pragma once

// The game's look and sound, made in code: textures painted into RGBA buffers, sound effects
// synthesised as PCM. Both sets are generated once per process and shared by every scene load, so
// restarting a level does not paint and synthesise them again. Styles are handed out fresh per call:
// HUD elements tint their styles while they run, and one scene's tint must not leak into the next.

#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/gui/Gui.h"
#include "game/common/PictureWords.h"

namespace content {

struct Textures {
    // HUD
    engine::TextureRef pointsIcon;      // the berry beside the score
    engine::TextureRef energyEmpty;     // the gauge's empty bar (348 x 64 layout units)
    engine::TextureRef energyFull;      // the gauge's filled part
    engine::TextureRef energyFrame;     // the frame drawn over both (450 x 128), with an O2 bubble
    engine::TextureRef progressBar;     // the track bar (800 x 64)
    engine::TextureRef progressMarker;  // the runner's marker on the bar (64 x 64)
    engine::TextureRef pauseButton;
    engine::TextureRef menuButton;
    engine::TextureRef muteButton;
    engine::TextureRef muteOff;  // the mute button while the sound is off: the speaker crossed out
    engine::TextureRef leftControl;
    engine::TextureRef rightControl;
    engine::TextureRef shotControl;
    engine::TextureRef loadingBanner;  // "LOADING" across the screen (1920 x 200)
    engine::TextureRef hudButton;      // background of the HUD's image buttons
    engine::TextureRef pauseCard;      // the pause panel (700 x 580)
    // Menus and screens
    engine::TextureRef lock;          // over a locked level button
    engine::TextureRef buttonNormal;  // rounded button background
    engine::TextureRef buttonHover;   // the same, lit
    engine::TextureRef black;         // the fader's picture
    engine::TextureRef rules;         // the rules screen: what each track object does
    engine::TextureRef winPanel;      // background of the win panel
    engine::TextureRef pipOn;         // a bought upgrade step
    engine::TextureRef pipOff;        // a step still for sale
    engine::TextureRef title;         // the game's name
    engine::TextureRef closeButton;   // the rules screen's close button (440 x 120), and lit
    engine::TextureRef closeLit;
    engine::TextureRef homeButton;  // the congratulations screen's way home (768 x 200), and lit
    engine::TextureRef homeLit;
};

struct Sounds {
    engine::AudioClipRef shot;
    engine::AudioClipRef death;
    engine::AudioClipRef shieldPickup;
    engine::AudioClipRef obstacleKnocked;
    engine::AudioClipRef oxygen1;
    engine::AudioClipRef oxygen2;
    engine::AudioClipRef spare;  // the character's unused fifth contact sound
    engine::AudioClipRef points;
    std::vector<engine::AudioClipRef> pointsStreak;  // the blip at each later step of a streak of berries
    engine::AudioClipRef bomb;
    engine::AudioClipRef countdownTick;
    engine::AudioClipRef countdownGo;
    engine::AudioClipRef uiClick;
    engine::AudioClipRef locked;  // a press on a level that is still locked
};

// Generated on first use, then shared.
const Textures& textures();
const Sounds& sounds();

// Every clip once, for tests and tools that compare them.
std::vector<engine::AudioClipRef> allSounds();
std::vector<engine::TextureRef> allTextures();
// The pictures a scene shows in its first seconds, by scene name: what is worth painting ahead while
// a window sets up. The rest are painted when first drawn, so a level never holds the menus' pictures.
std::vector<engine::TextureRef> firstPictures(std::string_view scene);

// Text styles of the level scene, font sizes in 1920 x 1080 layout units. Fresh objects per call.
struct HudStyles {
    engine::GuiStyleRef scoreZ0, scoreZ1;              // points and level name (128-unit labels)
    engine::GuiStyleRef energyEmptyZ0, energyEmptyZ1;  // the energy-empty message, centred
    engine::GuiStyleRef counterZ0, counterZ1;          // the start countdown, 500 x 500 units
    engine::GuiStyleRef shieldTime;                    // the shield's seconds left
    engine::GuiStyleRef pauseZ0, pauseZ1;              // the blinking "Pause" and its shadow
    engine::GuiStyleRef unused;                        // for fields the game declares but never reads
};
HudStyles makeHudStyles();

// The pause/menu/mute buttons' skin: a button style with a soft rounded background and a lit hover.
engine::GuiSkinRef makeHudSkin();

// A text style: the back layer of a layered label is a dark shadow, the front one the colour itself.
engine::GuiStyleRef makeTextStyle(int fontSize, engine::Color color,
                                  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                                  bool bold = true);
// The look of words set over a picture: bold, in `color`, over the dark drop shadow the game's
// pictures give their words so they read on any background (none when `shadow` is false).
struct WordLook {
    engine::GuiStyleRef style, shadow;
    engine::Vec2 shadowOffset{0, 0};
};
WordLook wordLook(int fontSize, engine::Color color,
                  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool shadow = true);
game::PictureWord pictureWord(const WordLook& look, engine::Rect rect, std::string text);
// A text button style over the rounded button backgrounds.
engine::GuiStyleRef makeButtonStyle(int fontSize);

// The palette shared by the 3D objects and the pictures, so a pickup looks the same on the track
// and on the rules screen.
namespace palette {
inline constexpr engine::Color points = engine::Color::rgb(255, 200, 40);
inline constexpr engine::Color oxygen = engine::Color::rgb(70, 200, 255);
inline constexpr engine::Color shield = engine::Color::rgb(120, 255, 140);
inline constexpr engine::Color bomb = engine::Color::rgb(40, 35, 45);
inline constexpr engine::Color bombFuse = engine::Color::rgb(255, 90, 40);
inline constexpr engine::Color pillar = engine::Color::rgb(235, 30, 30);  // warning red, banded white
inline constexpr engine::Color enemy = engine::Color::rgb(255, 110, 20);
inline constexpr engine::Color thorn = engine::Color::rgb(255, 235, 195);
inline constexpr engine::Color enemy2 = engine::Color::rgb(150, 90, 220);
inline constexpr engine::Color enemy3 = engine::Color::rgb(150, 150, 160);  // a grey boulder
inline constexpr engine::Color berry = engine::Color::rgb(200, 40, 110);
inline constexpr engine::Color ground = engine::Color::rgb(150, 60, 90);
inline constexpr engine::Color groundAlt = engine::Color::rgb(125, 50, 85);
inline constexpr engine::Color groundDeep = engine::Color::rgb(105, 45, 80);
inline constexpr engine::Color lane = engine::Color::rgb(255, 210, 225);
inline constexpr engine::Color start = engine::Color::rgb(255, 240, 160);
}  // namespace palette

}  // namespace content
