#pragma once

// engine::AudioDevice on SDL_mixer. Each clip is converted to the device's format once, the first
// time it is played, and kept by name; music and jingles in the device's own format are played
// straight from their clip's samples, which the device then keeps alive, or made as they play. Two channels
// are kept aside, one for the looped music and one for jingles; effects share the rest. Without a sound
// device the game plays silent, saying so in one line of its own.

#include <SDL_mixer.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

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
    struct ChunkCloser {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct Converted {
        std::vector<Uint8> pcm;  // owned here: the chunk only points at it
        AudioClipRef borrowed;   // or the clip whose samples the chunk points at
        std::unique_ptr<Mix_Chunk, ChunkCloser> chunk;
    };
    // `shared`, when given, is the clip itself: one the device needs not convert is then played from
    // its own samples instead of a copy (a song is hundreds of kilobytes).
    Mix_Chunk* chunkFor(const AudioClip& clip, const AudioClipRef& shared = nullptr);
    void playChunk(Mix_Chunk* chunk, float volume);
    // Music and jingles whose clips are made as they play: their samples are made on the audio thread
    // as the device asks for them, in the mixer's music hook, so no song is ever whole in memory.
    struct Streamed {
        AudioClipRef clip;
        std::unique_ptr<SampleStream> stream;
        std::atomic<int> volume{MIX_MAX_VOLUME};
        std::atomic<bool> paused{false};
        std::atomic<bool> finished{false};  // a jingle that has played out
    };
    bool streams(const AudioClip& clip) const;
    std::unique_ptr<Streamed> openStreamed(const AudioClipRef& clip, float volume);
    static void mixStreams(void* device, Uint8* out, int bytes);
    // Runs `change` with the hook off, so the audio thread never sees a stream half replaced.
    void changeStreams(const std::function<void()>& change);
    std::unique_ptr<Streamed> music_, jingle_;
    int freeEffectChannel() const;

    bool open_ = false;
    bool audioStarted_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    std::map<std::string, Converted> chunks_;
};

}  // namespace engine::sdl
