/*
 * Steps the player's settings one button press at a time and keeps the button labels in line with
 * them. OnEnable takes a working copy from the session, a press alters one field of that copy, and
 * changed() hands the copy on before the labels are rewritten. The label texts are built by static
 * functions that depend on nothing but the Settings passed in.
 */
#include "game/menus/SettingsPanel.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

namespace {
// Zero is worded as a switch: 0 gives "MUSIC OFF", while 40 gives "MUSIC 40 %".
std::string volumeText(const char* what, int percent) {
    return std::string(what) + (percent == 0 ? " OFF" : " " + std::to_string(percent) + " %");
}
std::string onOff(const char* what, bool on) {
    return std::string(what) + (on ? " ON" : " OFF");
}
void setText(const engine::Ref<engine::UiText>& label, const std::string& text) {
    if (label)
        label->text = text;
}
// The buzz that answers vibration switched on: the player feels what they chose.
constexpr int kSampleBuzz = 60;
}  // namespace

std::string SettingsPanel::MusicText(const Settings& s) {
    return volumeText("MUSIC", s.musicVolume);
}
std::string SettingsPanel::EffectsText(const Settings& s) {
    return volumeText("SOUND EFFECTS", s.effectsVolume);
}
std::string SettingsPanel::VibrationText(const Settings& s) {
    return onOff("VIBRATION", s.vibration);
}
std::string SettingsPanel::ControlsText(const Settings& s) {
    return s.controls == TouchControls::Swipes ? "TOUCH: SWIPES" : "TOUCH: TAP ZONES";
}
std::string SettingsPanel::MotionText(const Settings& s) {
    return onOff("REDUCED MOTION", s.reducedMotion);
}
std::string SettingsPanel::GhostsText(const Settings& s) {
    return onOff("BEST RUN GHOST", s.ghosts);
}
std::string SettingsPanel::ControlsHintText(const Settings& s) {
    return s.controls == TouchControls::Swipes ? "SWIPE LEFT OR RIGHT: CHANGE LANE   TAP: SHOOT"
                                               : "TAP LEFT OR MIDDLE: CHANGE LANE   TAP RIGHT: SHOOT";
}

void SettingsPanel::OnEnable() {
    // The session's, so a screen opened twice always shows what the last press chose.
    settings_ = sessionSettings(runtime());
    showValues();
}

void SettingsPanel::MusicVolume() {
    settings_.musicVolume = Settings::nextVolume(settings_.musicVolume);
    changed();
}

void SettingsPanel::EffectsVolume() {
    settings_.effectsVolume = Settings::nextVolume(settings_.effectsVolume);
    changed();
}

void SettingsPanel::Vibration() {
    settings_.vibration = !settings_.vibration;
    changed();
    // The buzz comes after changed(), so it is asked for under the new setting; asked for earlier,
    // it would be judged by the old one.
    platform().vibrate(kSampleBuzz);  // nothing when it was just switched off
}

void SettingsPanel::Controls() {
    settings_.controls =
        settings_.controls == TouchControls::Swipes ? TouchControls::Zones : TouchControls::Swipes;
    changed();
}

void SettingsPanel::ReducedMotion() {
    settings_.reducedMotion = !settings_.reducedMotion;
    changed();
}

void SettingsPanel::Ghosts() {
    settings_.ghosts = !settings_.ghosts;
    changed();
}

// Passes on the whole copy, not just the field pressed, so settings_ must be current before a
// press; OnEnable sees to that.
void SettingsPanel::changed() {
    changeSettings(runtime(), settings_);
    showValues();
}

// Rewrites the full set of labels, because one setting may show in two places: the touch controls
// drive both controlsLabel and controlsHint.
void SettingsPanel::showValues() {
    setText(musicLabel, MusicText(settings_));
    setText(effectsLabel, EffectsText(settings_));
    setText(vibrationLabel, VibrationText(settings_));
    setText(controlsLabel, ControlsText(settings_));
    setText(motionLabel, MotionText(settings_));
    setText(ghostsLabel, GhostsText(settings_));
    setText(controlsHint, ControlsHintText(settings_));
}

}  // namespace game
