#pragma once

// Application and device facilities: frame rate target, sleep time-out, screen size, the kind of
// device the game runs on, quitting, the per-application data directory with whole-file access, and
// opening a URL in the system browser.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Whole-file access to the data directory. Paths are the directory followed by a name such as
// "/score.xml", joined as strings the way the game writes them.
class Storage {
public:
    // Files read from outside (maps, scripts, saves) are kilobytes; anything past this is refused
    // rather than read into memory.
    static constexpr size_t kReadLimit = 1 << 20;

    // The directory is created when missing; a directory that cannot be written, or one another
    // running copy of the game holds, is logged once and later saves are skipped (the game plays on
    // without saving).
    explicit Storage(std::string directory);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    const std::string& directory() const { return directory_; }
    bool writable() const { return writable_; }

    static bool exists(const std::string& path);
    // The whole file, or nothing when it cannot be read, is not a regular file or is larger than
    // `limit` bytes; `error` (when given) then says which.
    static std::optional<std::string> readAll(const std::string& path, size_t limit = kReadLimit,
                                              std::string* error = nullptr);
    // Replaces the file whole: a temporary file of its own in the same directory, flushed to the disk,
    // then renamed over the target, so a crash or a full disk leaves the old file or the new one,
    // never a torn one. A symbolic link is written through to the file it names. False on failure,
    // with the reason in `error` when given.
    static bool writeAll(const std::string& path, const std::string& text, std::string* error = nullptr);

    // A save of `name` ("score.xml") in this directory. A failing save is logged once, and once
    // more when saving works again; a held file or an unwritable directory is skipped quietly.
    bool save(const std::string& name, const std::string& text);
    // A file that exists but could not be read is held: no save replaces it until it reads again,
    // so what it holds is never lost. Logged once, with `why`.
    void hold(const std::string& name, const std::string& why);
    void release(const std::string& name);
    bool held(const std::string& name) const;

private:
    std::string directory_;
    bool writable_ = true;
    int lockFd_ = -1;  // the data directory's lock, held while this storage lives
    std::vector<std::string> held_;
    std::vector<std::string> failing_;
};

// The folder of the running program, so its data can be found beside it wherever it was built or
// installed ("" when the system cannot tell).
std::string executableDirectory();

// The per-user data directory of the application whose folder is `name`: $XDG_DATA_HOME/name, or
// ~/.local/share/name, or name-data in the working directory when neither is set.
std::string defaultDataDirectory(const std::string& name);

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

    DeviceKind device() const { return device_; }
    void setDevice(DeviceKind kind) { device_ = kind; }
    // The game's checks for "running on Android" hold on the phone and television profiles.
    bool isAndroid() const { return device_ != DeviceKind::Desktop; }
    bool isTelevision() const { return device_ == DeviceKind::Television; }
    // A window on a computer, worked with a keyboard and a mouse rather than a touch screen: the
    // screens that explain the controls name the keys.
    bool desktopWindow() const { return desktopWindow_; }
    void setDesktopWindow(bool on) { desktopWindow_ = on; }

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
    void openURL(const std::string& url) { opener_->open(url); }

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
    DeviceKind device_ = DeviceKind::Phone;
    bool desktopWindow_ = false;
    bool quitRequested_ = false;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<UrlOpener> opener_;
    std::unique_ptr<Vibrator> vibrator_;
    int vibrations_ = 0;
    bool vibrationEnabled_ = true;
    bool reducedMotion_ = false;
};

}  // namespace engine
