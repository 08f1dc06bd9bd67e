#pragma once

// engine::AudioDevice on SDL_mixer, which here only opens the device: everything that plays (the
// looped music, a jingle beside it, the effects) is summed by our own Mixer in the mixer's music
// hook, under one limiter, so the output never clips however many sounds meet. Clips in the device's
// rate are played from their own samples, shared; others are converted once and kept by name. Songs
// made as they play are streamed, a piece at a time. Without a sound device the game plays silent,
// saying so in one line of its own.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace engine::sdl {

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool open() const { return open_; }
    void play(const AudioClip& clip, float volume) override;
    void playShared(const AudioClipRef& clip, float volume) override;
    bool playsMusic() const override { return open_; }
    void playMusic(const AudioClipRef& clip, float volume) override;
    void stopMusic() override;
    void pauseMusic(bool paused) override;
    void setMusicVolume(float volume) override;
    void playJingle(const AudioClipRef& clip, float volume) override;

private:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;
    // The clip's samples in the device's rate: its own when they fit (`shared`, when given, is the
    // clip itself and keeps them alive), or a converted copy made once.
    Samples samplesFor(const AudioClip& clip, const AudioClipRef& shared = nullptr);
    // A stream of the clip for the music or a jingle.
    std::unique_ptr<SampleStream> streamFor(const AudioClipRef& clip, bool loop);
    static void mixHook(void* device, unsigned char* out, int bytes);

    bool open_ = false;
    bool audioStarted_ = false;
    int frequency_ = 0;
    std::unique_ptr<Mixer> mixer_;
    std::map<std::string, Samples> converted_;
};

}  // namespace engine::sdl
