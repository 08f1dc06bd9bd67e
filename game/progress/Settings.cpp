/*
 * Turns the player's settings into "name value" lines and back, and keeps one live copy of them
 * for the session. Loaded text goes through parseSettings, which starts from the defaults and
 * replaces only what it can read; loadSettings then decides whether the file is used or moved
 * aside. sessionSettings does this once and marks the state as loaded, while changeSettings
 * replaces that state, applies it and saves it. Without a storage, loading gives the defaults and
 * saving does nothing.
 */
#include "game/progress/Settings.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Storage.h"
#include "game/common/GameState.h"
#include "game/progress/Parse.h"

namespace game {

namespace {

// The result is a view into the caller's text, so it must not outlive that text. '\r' counts as
// blank so that lines ending in "\r\n" read like the others.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<bool> onOff(std::string_view value) {
    if (value == "on")
        return true;
    if (value == "off")
        return false;
    return std::nullopt;
}

const char* onOffText(bool on) {
    return on ? "on" : "off";
}

// The line break goes between problems, not after the last, so an empty string means no problem
// and loadSettings can cut out the first one at the first '\n'.
void note(std::string* problems, const std::string& problem) {
    if (!problems)
        return;
    if (!problems->empty())
        *problems += "\n";
    *problems += problem;
}

}  // namespace

int Settings::nextVolume(int percent) {
    // A hand-edited 90 steps down to the next step below it, never out of the cycle.
    if (percent <= 0)
        return 100;
    // Taking one off first makes an exact step move down instead of staying: 100 gives 99 / 20 =
    // 4, so 80, and 20 gives 19 / 20 = 0.
    return std::max(0, (percent - 1) / kVolumeStep * kVolumeStep);
}

// The names and words written here have to match those parseSettings compares against, or a saved
// file would not read back.
std::string settingsText(const Settings& settings) {
    std::ostringstream out;
    out << "music " << settings.musicVolume << "\n";
    out << "effects " << settings.effectsVolume << "\n";
    out << "vibration " << onOffText(settings.vibration) << "\n";
    out << "controls " << (settings.controls == TouchControls::Swipes ? "swipes" : "zones") << "\n";
    out << "reduced-motion " << onOffText(settings.reducedMotion) << "\n";
    out << "ghosts " << onOffText(settings.ghosts) << "\n";
    return out.str();
}

Settings parseSettings(std::string_view text, std::string* problems, int* understood) {
    Settings settings;
    int read = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without '\n' takes the whole rest, which empties the text and ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and '#' lines are skipped, so the reported number is the line's
        // place in the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        const size_t gap = line.find_first_of(" \t");
        const std::string_view name = line.substr(0, gap);
        const std::string_view value = gap == std::string_view::npos ? "" : trimmed(line.substr(gap));
        const auto bad = [&] {
            note(problems, "line " + std::to_string(lineNumber) + ": '" + std::string(line) +
                               "' does not read; the default stays");
        };
        int number = 0;
        if (name == "music" || name == "effects") {
            // A number out of range is refused, not clamped: "music 120" is reported and leaves
            // the volume as it was.
            if (!parseInt32(value, number) || number < 0 || number > 100) {
                bad();
                continue;
            }
            (name == "music" ? settings.musicVolume : settings.effectsVolume) = number;
            ++read;
        } else if (name == "vibration" || name == "reduced-motion" || name == "ghosts") {
            const std::optional<bool> on = onOff(value);
            if (!on) {
                bad();
                continue;
            }
            (name == "vibration" ? settings.vibration
             : name == "ghosts"  ? settings.ghosts
                                 : settings.reducedMotion) = *on;
            ++read;
        } else if (name == "controls") {
            if (value == "zones" || value == "swipes") {
                settings.controls = value == "swipes" ? TouchControls::Swipes : TouchControls::Zones;
                ++read;
            } else {
                bad();
            }
        } else {
            bad();
        }
    }
    if (understood)
        *understood = read;
    return settings;
}

Settings loadSettings(const engine::Platform& platform) {
    engine::Storage* storage = platform.storage();
    if (!storage)
        return {};
    // Nothing there, or nothing readable (moved aside by the storage): the defaults.
    const std::optional<std::string> text = storage->load(kSettingsFile);
    if (!text)
        return {};
    std::string problems;
    int understood = 0;
    const Settings settings = parseSettings(*text, &problems, &understood);
    // An empty file, or one with only '#' lines, has nothing understood either, but no problems;
    // testing for those first keeps it from being moved aside.
    if (problems.empty())
        return settings;
    if (understood == 0) {
        // Not one setting in it: not a settings file at all, so it is kept aside for whoever made it.
        storage->moveAside(kSettingsFile,
                           "holds no setting (" + problems.substr(0, problems.find('\n')) + ")");
        return {};
    }
    // What did read is used; the next change on the settings screen writes the file afresh.
    engine::Log::warning(storage->pathOf(kSettingsFile) + ": " + problems);
    return settings;
}

void saveSettings(const engine::Platform& platform, const Settings& settings) {
    if (engine::Storage* storage = platform.storage(); storage && storage->writable())
        storage->save(kSettingsFile, settingsText(settings));
}

void applySettings(engine::Runtime& runtime, const Settings& settings) {
    // Percent becomes a gain from 0 to 1: 80 gives 0.8.
    runtime.audio().setMusicGain(float(settings.musicVolume) / 100.0f);
    runtime.audio().setEffectsGain(float(settings.effectsVolume) / 100.0f);
    runtime.platform().setVibrationEnabled(settings.vibration);
    runtime.platform().setReducedMotion(settings.reducedMotion);
}

const Settings& sessionSettings(engine::Runtime& runtime) {
    SettingsState& state = GameState::of(runtime).settings;
    if (!state.loaded) {
        state.values = loadSettings(runtime.platform());
        state.loaded = true;
        applySettings(runtime, state.values);
    }
    return state.values;
}

void changeSettings(engine::Runtime& runtime, const Settings& settings) {
    SettingsState& state = GameState::of(runtime).settings;
    state.values = settings;
    // Without this the next sessionSettings call could read the file again and lose a change that
    // was not saved.
    state.loaded = true;
    applySettings(runtime, settings);
    saveSettings(runtime.platform(), settings);
}

}  // namespace game
