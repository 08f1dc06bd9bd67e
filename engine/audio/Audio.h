#pragma once

// Sound: clips (generated PCM), sources on objects that play clips once, one looped music track with
// short jingles beside it, and the global listener volume. The mixer hands what is played to an
// AudioDevice of the backend; the headless device plays nothing but records every request.

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

// What makes a clip's samples on the first ask, once, from any thread.
struct ClipMaker {
    explicit ClipMaker(std::function<std::vector<int16_t>()> make) : make_(std::move(make)) {}
    const std::vector<int16_t>& samples() const;

private:
    mutable std::function<std::vector<int16_t>()> make_;
    mutable std::vector<int16_t> made_;
    mutable std::once_flag once_;
};

// A clip's samples made while it plays, a piece at a time, from its start.
class SampleStream {
public:
    virtual ~SampleStream() = default;
    // Up to `count` samples into `out`; fewer only at the end of the clip. A looped clip's stream
    // goes on from its start by itself, so it is never at an end.
    virtual size_t read(int16_t* out, size_t count) = 0;
};

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;  // mono; empty in a clip with a maker or a stream
    // Set for a clip synthesised when first played: a run with no sound device (headless) makes none.
    std::shared_ptr<const ClipMaker> maker;
    // Set for a clip made as it plays (a song): never whole in memory. Each stream starts at the top.
    std::function<std::unique_ptr<SampleStream>()> openStream{};
    size_t streamLength = 0;  // samples of one pass

    const std::vector<int16_t>& pcm() const { return maker ? maker->samples() : samples; }
    // The whole clip, one pass of it, also of a streamed one (for tests, tools, and a device that
    // cannot play a stream).
    std::vector<int16_t> wholePcm() const;
    float lengthSeconds() const {
        const size_t n = openStream ? streamLength : pcm().size();
        return sampleRate > 0 ? float(n) / float(sampleRate) : 0;
    }
};

// Music and jingles are long to make, so a track is made on demand, off the main thread: `make`
// starts the making (once per process) and hands back its future. A device that plays no music never
// asks, so nothing is made in headless runs.
struct MusicTrack {
    std::string name;
    std::function<std::shared_future<AudioClipRef>()> make;
    bool empty() const { return name.empty(); }
};

struct PlayedSound {
    std::string clip;
    double gameTime = 0;
    double realTime = 0;
    float volume = 1;  // source volume x listener volume, clamped to 0..1
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // `volume` is already clamped to 0..1.
    virtual void play(const AudioClip& clip, float volume) = 0;
    // The same for a clip that comes shared, which a device may then play without a copy.
    virtual void playShared(const AudioClipRef& clip, float volume) { play(*clip, volume); }
    // Music: one looped clip at a time, replaced by the next one; jingles play once beside it. They
    // come shared, so a device may play them from the clip's own samples instead of a copy.
    virtual bool playsMusic() const { return false; }
    virtual void playMusic(const AudioClipRef& /*clip*/, float /*volume*/) {}
    virtual void stopMusic() {}
    virtual void pauseMusic(bool /*paused*/) {}
    virtual void setMusicVolume(float /*volume*/) {}
    virtual void playJingle(const AudioClipRef& /*clip*/, float /*volume*/) {}
};

// Plays nothing; keeps what would have been played.
class RecordingAudioDevice final : public AudioDevice {
public:
    void play(const AudioClip& clip, float volume) override;
    const std::vector<std::string>& played() const { return played_; }

private:
    std::vector<std::string> played_;
};

class Runtime;

class Audio {
public:
    explicit Audio(Runtime& runtime);

    // The global listener volume. The game's mute toggle stores 0 or 100; anything above 1 plays as 1.
    float listenerVolume() const { return volume_; }
    void setListenerVolume(float volume);

    // The player's own levels (0..1) for the music, its jingles included, and for the effects, apart:
    // they sit under the listener volume, so the mute still silences both.
    float musicGain() const { return musicGain_; }
    float effectsGain() const { return effectsGain_; }
    void setMusicGain(float gain);
    void setEffectsGain(float gain);

    // A device attached while a track is wanted starts playing it.
    void setDevice(AudioDevice* device);
    void play(const AudioClip& clip, float volume = 1.0f);
    void play(const AudioClipRef& clip, float volume = 1.0f);

    // --- music ---------------------------------------------------------------------------------------
    // Music sits under the effects: this share of the listener volume, so mute silences it too.
    static constexpr float kMusicLevel = 0.45f;
    // Loops `track` from its start; asking for the track already playing lets it play on, so a level
    // restarted after a death does not start its tune over.
    void playMusic(const MusicTrack& track);
    void stopMusic();
    // Held while the game is paused; resumes where it stopped.
    void pauseMusic(bool paused);
    // Once, beside the music. A jingle still in the making when it is due is played when ready, unless
    // it comes later than kJingleLateSeconds (a late fanfare is worse than none).
    void playJingle(const MusicTrack& track);
    static constexpr double kJingleLateSeconds = 0.6;
    // Starts making a track that will be wanted soon, so it is ready when asked for.
    void prepare(const MusicTrack& track);
    // The name of the looping track ("" for none), whether it is held, and every jingle asked for.
    const std::string& music() const { return music_; }
    bool musicPaused() const { return musicPaused_; }
    const std::vector<std::string>& jingles() const { return jingles_; }
    float musicVolume() const;
    // Once per frame: hands tracks that have been made to the device.
    void update();
    // How many sounds were played since start, in all and by clip name: counts, so a long session
    // keeps no growing list.
    size_t playedCount() const { return playedCount_; }
    size_t countPlayed(const std::string& clipName) const;
    // The last kHistoryKept sounds played, in order; kept only once asked for (the headless
    // backend does, for tests and tools).
    static constexpr size_t kHistoryKept = 1024;
    void keepHistory(bool keep);
    const std::deque<PlayedSound>& history() const { return history_; }

private:
    // Counts a sound asked for; its volume as played.
    float record(const AudioClip& clip, float volume);

    Runtime& runtime_;
    float volume_ = 1;
    float musicGain_ = 1;
    float effectsGain_ = 1;
    AudioDevice* device_ = nullptr;
    size_t playedCount_ = 0;
    std::map<std::string, size_t, std::less<>> playedByClip_;
    bool keepHistory_ = false;
    std::deque<PlayedSound> history_;

    std::string music_;
    MusicTrack musicTrack_;  // the one music_ names, for a device attached later
    bool musicPaused_ = false;
    std::shared_future<AudioClipRef> pendingMusic_;
    struct PendingJingle {
        std::shared_future<AudioClipRef> clip;
        double askedAt;
    };
    std::vector<PendingJingle> pendingJingles_;
    std::vector<std::string> jingles_;
};

// An audio source on an object.
class AudioSource : public Component {
public:
    using KindClass = AudioSource;
    static constexpr uint32_t kComponentKind = kKindAudioSource;
    AudioSource() : Component(kKindAudioSource) {}
    void PlayOneShot(const AudioClipRef& clip, float volume = 1.0f);
    void PlayOneShot(const AudioClip& clip, float volume = 1.0f);
    float volume = 1.0f;
};

}  // namespace engine
