#pragma once

// Sound: clips (generated PCM), sources on objects that play clips once, and the global listener
// volume. The mixer hands what is played to an AudioDevice of the backend; the headless device plays
// nothing but records every request.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;  // mono
    float lengthSeconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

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
    void setListenerVolume(float volume) { volume_ = volume < 0 ? 0 : volume; }

    void setDevice(AudioDevice* device) { device_ = device; }
    void play(const AudioClip& clip, float volume = 1.0f);
    // Every sound played since start, in order (headless runs and tests read it).
    const std::vector<PlayedSound>& history() const { return history_; }
    size_t countPlayed(const std::string& clipName) const;

private:
    Runtime& runtime_;
    float volume_ = 1;
    AudioDevice* device_ = nullptr;
    std::vector<PlayedSound> history_;
};

// An audio source on an object.
class AudioSource : public Component {
public:
    void PlayOneShot(const AudioClipRef& clip, float volume = 1.0f);
    void PlayOneShot(const AudioClip& clip, float volume = 1.0f);
    float volume = 1.0f;
};

}  // namespace engine
