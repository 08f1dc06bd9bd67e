#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {
constexpr int kMaxChannels = 32;
}

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("no sound device, the game plays silent: ") + SDL_GetError());
        return;
    }
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::info(std::string("no sound device, the game plays silent: ") + Mix_GetError());
        return;
    }
    if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0) {
        Log::info(std::string("no sound device, the game plays silent: ") + Mix_GetError());
        Mix_CloseAudio();
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunkFor(const AudioClip& clip) {
    // The name alone could be shared by two different sounds; length and rate tell them apart.
    const std::string key = clip.name + "#" + std::to_string(clip.samples.size()) + "@" +
                            std::to_string(clip.sampleRate);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk.get();
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, Uint8(channels_), frequency_) < 0) {
        Log::warning("cannot convert the sound " + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    Converted converted;
    const size_t bytes = clip.samples.size() * sizeof(int16_t);
    converted.pcm.resize(bytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(converted.pcm.data(), clip.samples.data(), bytes);
    cvt.buf = converted.pcm.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::warning("cannot convert the sound " + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    converted.pcm.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    converted.chunk.reset(Mix_QuickLoad_RAW(converted.pcm.data(), Uint32(converted.pcm.size())));
    if (!converted.chunk) {
        Log::warning("cannot load the sound " + clip.name + ": " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* raw = converted.chunk.get();
    chunks_.emplace(key, std::move(converted));
    return raw;
}

void SdlAudioDevice::play(const AudioClip& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    // The volume belongs to this one playing, so it is set on a free channel before it starts.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        const int now = Mix_AllocateChannels(-1);
        if (now >= kMaxChannels) return;  // a crowd of sounds: the newest one gives way
        Mix_AllocateChannels(now + 8);
        channel = Mix_GroupAvailable(-1);
        if (channel < 0) return;
    }
    Mix_Volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace engine::sdl
