#pragma once

// The sum of everything that plays, made for the sound device a buffer at a time: the looped music,
// a jingle beside it and any number of effects, each at its own volume, added up in floating point
// and kept under full scale by a peak limiter. The limiter's gain drops at once to whatever keeps the
// loudest sample at the ceiling and comes back up over a fraction of a second, so a bomb over the
// music and a berry is quieter for a moment instead of clipping; a mix that stays under the
// ceiling passes untouched.
//
// The main thread asks (play, setMusic, ...), the audio thread mixes: requests wait in a short
// queue under a lock that the audio thread holds only to take them, so neither waits on the other's
// work and no stream is ever seen half replaced.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

// A stream over samples already made: looped, or once. It keeps `keep` (the clip the samples belong
// to, or anything they live in) alive while it plays.
class PcmStream final : public SampleStream {
public:
    PcmStream(std::shared_ptr<const std::vector<int16_t>> samples, bool loop,
              std::shared_ptr<const void> keep = nullptr);
    size_t read(int16_t* out, size_t count) override;

private:
    std::shared_ptr<const std::vector<int16_t>> samples_;
    std::shared_ptr<const void> keep_;
    bool loop_;
    size_t position_ = 0;
};

class Mixer {
public:
    // The ceiling of the limiter, as a share of full scale: -1 dBFS, so what reaches the speaker
    // never touches full scale even after a conversion to another rate.
    static constexpr float kCeiling = 0.891f;
    // Seconds for the limiter's gain to come most of the way back after a peak.
    static constexpr float kReleaseSeconds = 0.25f;
    // Effects playing at once; the newest one gives way beyond this (a crowd of sounds).
    static constexpr size_t kMaxEffects = 32;

    explicit Mixer(int sampleRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // --- main thread -------------------------------------------------------------------------------
    // Once, at `volume` (0..1): the samples come shared and stay alive while they play.
    void play(std::shared_ptr<const std::vector<int16_t>> samples, float volume);
    // Looped until replaced or stopped; a null stream stops the music.
    void setMusic(std::unique_ptr<SampleStream> stream, float volume);
    void pauseMusic(bool paused);
    void setMusicVolume(float volume);
    // Once beside the music; a new jingle takes the place of one still playing.
    void setJingle(std::unique_ptr<SampleStream> stream, float volume);
    // Everything stops (a device closing).
    void stopAll();

    // --- audio thread ------------------------------------------------------------------------------
    // Fills `out` with the next `count` samples of the mix.
    void mix(int16_t* out, size_t count);
    // The limiter's gain after the last mix (1 when it is not holding anything down); for tests.
    float limiterGain() const { return gain_; }

private:
    struct Effect {
        std::shared_ptr<const std::vector<int16_t>> samples;
        size_t position = 0;
        float volume = 1;
    };
    struct Stream {
        std::unique_ptr<SampleStream> stream;
        float volume = 1;
        bool paused = false;
    };
    struct Requests {
        std::vector<Effect> effects;
        bool musicChanged = false;
        std::unique_ptr<SampleStream> music;
        float musicVolume = -1;  // below 0: unchanged
        int musicPaused = -1;    // -1 unchanged, else 0 or 1
        bool jingleChanged = false;
        std::unique_ptr<SampleStream> jingle;
        float jingleVolume = 1;
        bool stopAll = false;
    };
    void takeRequests();
    // Adds up to `count` samples of `stream` at `volume` into `sum`; how many it had.
    static size_t addStream(SampleStream& stream, float volume, float* sum, size_t count);

    const int sampleRate_;
    const float release_;  // per sample, the share of the way back to 1 the gain goes

    std::mutex lock_;
    Requests requests_;

    // The audio thread's own.
    std::vector<Effect> effects_;
    Stream music_, jingle_;
    std::vector<float> sum_;
    float gain_ = 1;
};

}  // namespace engine
