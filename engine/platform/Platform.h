#pragma once

// Application and device facilities: frame rate target, sleep time-out, screen size, the kind of
// device the game runs on, quitting, the per-application data directory (its save files are kept by
// Storage) and opening a URL in the system browser.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/LocalDate.h"
#include "engine/platform/Storage.h"

namespace engine {

enum class DeviceKind { Phone, Television, Desktop };

// Opens URLs for the platform. The desktop opener hands the URL to the system opener as one
// argument, never through a shell; the headless one only logs it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

class LoggingUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override;
    const std::string& lastUrl() const { return last_; }

private:
    std::string last_;
};

// Runs xdg-open (or $BROWSER) with the URL as its single argument through posix_spawn.
class SystemUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override;
};

// Short buzzes the player feels: a phone's motor, a pad's rumble. Asked for on the main thread; a
// device with nothing to buzz does nothing.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate(int milliseconds) = 0;
};

// Buzzes nothing; says in the log what would have buzzed.
class LoggingVibrator final : public Vibrator {
public:
    void vibrate(int milliseconds) override;
};

// `url` with its scheme (letters, digits, "+", "-" and "." before the first ":", from a letter on) in
// lower case, the rest as it is: schemes are the same in any case, but an Android intent and the
// desktop's opener match them as written.
std::string withLowerCaseScheme(std::string url);

// The folder of the running program, so its data can be found beside it wherever it was built or
// installed ("" when the system cannot tell).
std::string executableDirectory();

// Whether `path` names a folder (following links); false when it is anything else or cannot be read.
bool isDirectory(const std::string& path);

// The per-user data directory of the application whose folder is `name`: $XDG_DATA_HOME/name, or
// ~/.local/share/name, or name-data in the working directory when neither is set.
std::string defaultDataDirectory(const std::string& name);

// Pixels at each edge of the screen that the system draws over or that may not be seen: a phone's
// status bar, notch and gesture bar, as the system reports them.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

class Platform {
public:
    Platform();

    // Never-sleep is -1, as on the phone.
    static constexpr int kSleepNever = -1;

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int value) { sleepTimeout_ = value; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    // The system's insets, zero unless the host reports some (or a test or the command line sets
    // them). Negative values are taken as zero.
    const Insets& safeInsets() const { return safeInsets_; }
    void setSafeInsets(const Insets& insets);
    // A television may crop the picture's edges: what matters is kept inside this much of the
    // screen's width at the sides and of its height at the top and bottom.
    static constexpr float kOverscanMargin = 0.05f;
    // Where the HUD and the menus keep what they show, in pixels from the top-left: the screen less,
    // at each edge, the larger of the system's inset and (on a television) the overscan margin.
    // Every HUD element asks for it every frame, and it changes only with what it is made from: it is
    // kept, and made again by the setters of the screen size, the insets and the device.
    const Rect& safeArea() const { return safeArea_; }
    // The safe area made from scratch (validation).
    Rect safeAreaNow() const;

    DeviceKind device() const { return device_; }
    void setDevice(DeviceKind kind) {
        device_ = kind;
        safeArea_ = safeAreaNow();
    }
    // The game's checks for "running on Android" hold on the phone and television profiles.
    bool isAndroid() const { return device_ != DeviceKind::Desktop; }
    bool isTelevision() const { return device_ == DeviceKind::Television; }
    // A window on a computer, worked with a keyboard and a mouse rather than a touch screen: the
    // screens that explain the controls name the keys.
    bool desktopWindow() const { return desktopWindow_; }
    void setDesktopWindow(bool on) { desktopWindow_ = on; }

    // The player's local date: the device clock's, unless a date has been set, which then holds
    // until another is (a fixed date for a test, the command line, a script's or a record's line).
    // Read when the game needs it, never every frame: the day can change while the game is open.
    LocalDate today();
    void setDate(const LocalDate& date) { fixedDate_ = date; }
    // Told every date today() gives, so that a record can write down the ones the game read.
    void setDateWatch(std::function<void(const LocalDate&)> watch) { dateWatch_ = std::move(watch); }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void setDataDirectory(std::string directory);
    const std::string& persistentDataPath() const;
    bool hasStorage() const { return storage_ != nullptr; }
    // A data directory is set and can be written (an unwritable one has been logged once already).
    bool storageWritable() const { return storage_ && storage_->writable(); }
    // The data directory's storage, or null when none is set.
    Storage* storage() const { return storage_.get(); }

    void setUrlOpener(std::unique_ptr<UrlOpener> opener) { opener_ = std::move(opener); }
    UrlOpener& urlOpener() { return *opener_; }
    // The opener gets the link with its scheme in lower case ("HTTPS://" as "https://").
    void openURL(const std::string& url) { opener_->open(withLowerCaseScheme(url)); }

    void setVibrator(std::unique_ptr<Vibrator> vibrator) { vibrator_ = std::move(vibrator); }
    // A buzz of `milliseconds` (kept within 1..1000); counted, so a run without a motor can be checked.
    // Nothing, and no count, while the player has turned vibration off.
    void vibrate(int milliseconds);
    int vibrations() const { return vibrations_; }
    bool vibrationEnabled() const { return vibrationEnabled_; }
    void setVibrationEnabled(bool on) { vibrationEnabled_ = on; }
    // The player asks for less motion on the screen: no shaking, no flashing.
    bool reducedMotion() const { return reducedMotion_; }
    void setReducedMotion(bool on) { reducedMotion_ = on; }

private:
    int targetFrameRate_ = -1;
    int sleepTimeout_ = -2;  // the system setting
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    Insets safeInsets_;
    DeviceKind device_ = DeviceKind::Phone;
    Rect safeArea_{0, 0, float(screenWidth_), float(screenHeight_)};
    bool desktopWindow_ = false;
    bool quitRequested_ = false;
    std::optional<LocalDate> fixedDate_;
    std::function<void(const LocalDate&)> dateWatch_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<UrlOpener> opener_;
    std::unique_ptr<Vibrator> vibrator_;
    int vibrations_ = 0;
    bool vibrationEnabled_ = true;
    bool reducedMotion_ = false;
};

}  // namespace engine
