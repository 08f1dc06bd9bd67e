#pragma once

// The player's settings: the music and effects volumes apart, vibration, how touches steer, and
// reduced motion. They live in a file of their own beside the saves, "settings.txt", one
// "name value" a line, written through the data directory's storage like the saves. A missing file
// means the defaults; a line that does not read keeps its default and is logged, and nothing else is
// touched. The file is written only when the player changes something, so a player who never opens
// the settings has none.

#include <string>
#include <string_view>

namespace engine {
class Platform;
class Runtime;
}  // namespace engine

namespace game {

enum class TouchControls {
    Zones,   // tap the left fifth, the middle or the right half
    Swipes,  // swipe left or right to change lane, tap to shoot
};

struct Settings {
    static constexpr int kVolumeStep = 20;  // percent a press of the volume buttons moves
    int musicVolume = 100;                  // percent, 0..100
    int effectsVolume = 100;                // percent, 0..100
    bool vibration = true;
    TouchControls controls = TouchControls::Zones;
    bool reducedMotion = false;  // no camera shake, no flash
    bool ghosts = true;          // the best runs' ghosts roll beside the berry

    bool operator==(const Settings&) const = default;

    // The next volume of the step cycle: 100, 80 ... 0, then 100 again.
    static int nextVolume(int percent);
};

inline constexpr const char* kSettingsFile = "settings.txt";

std::string settingsText(const Settings& settings);
// Reads what it can; each problem is added to `problems` (one line each) and the number of settings
// that did read is put in `understood`, when given.
Settings parseSettings(std::string_view text, std::string* problems = nullptr, int* understood = nullptr);

// The settings in the data directory, or the defaults when there is no directory or no file. A file
// that cannot be read, or holds not one setting, is moved aside by the storage's rule (logged); one
// with some lines that do not read keeps the rest (logged).
Settings loadSettings(const engine::Platform& platform);
// Writes them through the storage, which logs a failing save.
void saveSettings(const engine::Platform& platform, const Settings& settings);
// Hands the volumes to the audio and vibration and reduced motion to the platform.
void applySettings(engine::Runtime& runtime, const Settings& settings);

// The session's settings (kept in the game state): read from the file and applied the first time
// any scene asks, then the same for every later scene, also when the file cannot be written.
const Settings& sessionSettings(engine::Runtime& runtime);
// The player changed something: the session's settings become `settings`, applied at once and saved.
void changeSettings(engine::Runtime& runtime, const Settings& settings);

}  // namespace game
