#pragma once

// The settings screen of the main menu: one button a setting, each press stepping it on (the volumes
// down by a fifth and round again, the switches over) and saying the new value on the button. Every
// change is heard, felt or seen at once and written to the settings file.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "game/progress/Settings.h"

namespace game {

class SettingsPanel : public engine::Behaviour {
public:
    // The labels of the buttons (scene); a missing one is skipped.
    engine::Ref<engine::UiText> musicLabel;
    engine::Ref<engine::UiText> effectsLabel;
    engine::Ref<engine::UiText> vibrationLabel;
    engine::Ref<engine::UiText> controlsLabel;
    engine::Ref<engine::UiText> motionLabel;
    engine::Ref<engine::UiText> ghostsLabel;
    // A line under the buttons that tells how the chosen touch controls work (scene; may be null).
    engine::Ref<engine::UiText> controlsHint;

    void MusicVolume();
    void EffectsVolume();
    void Vibration();
    void Controls();
    void ReducedMotion();
    void Ghosts();

    const Settings& settings() const { return settings_; }

    void OnEnable() override;

    // What each button says for a value.
    static std::string MusicText(const Settings& s);
    static std::string EffectsText(const Settings& s);
    static std::string VibrationText(const Settings& s);
    static std::string ControlsText(const Settings& s);
    static std::string MotionText(const Settings& s);
    static std::string GhostsText(const Settings& s);
    static std::string ControlsHintText(const Settings& s);

private:
    void changed();
    void showValues();
    Settings settings_;
};

}  // namespace game
