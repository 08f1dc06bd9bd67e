#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {
constexpr int kMaxChannels = 32;
constexpr int kMixRate = 22050;
constexpr int kMusicChannel = 0;
constexpr int kJingleChannel = 1;
constexpr int kReservedChannels = 2;

int mixVolume(float volume) {
    return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// The sound libraries below SDL print their own complaints straight to stderr while they look for a
// device (eight lines on a machine without one). While the device opens, stderr goes into a pipe; what
// was said there goes to the log, and the player reads one line of ours instead.
class StderrCaught {
public:
    StderrCaught() {
#ifndef __EMSCRIPTEN__
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // Never block the writer: what does not fit is dropped.
        fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(fds[1], STDERR_FILENO) < 0) {
            close(fds[0]);
            close(fds[1]);
            if (saved_ >= 0)
                close(saved_);
            saved_ = -1;
            return;
        }
        close(fds[1]);
        read_ = fds[0];
#endif
    }
    ~StderrCaught() {
        release();
    }
    StderrCaught(const StderrCaught&) = delete;
    StderrCaught& operator=(const StderrCaught&) = delete;

    // Puts stderr back and returns what was written to it meanwhile.
    std::string release() {
        std::string said;
#ifndef __EMSCRIPTEN__
        if (saved_ < 0)
            return said;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        char buffer[1024];
        for (ssize_t n; (n = read(read_, buffer, sizeof buffer)) > 0;)
            said.append(buffer, size_t(n));
        close(read_);
        read_ = -1;
#endif
        return said;
    }

private:
#ifndef __EMSCRIPTEN__
    int saved_ = -1;
    int read_ = -1;
#endif
};
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    StderrCaught caught;
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        audioStarted_ = true;
        // The mixer works in the clips' own format (22050 Hz, mono; nothing is panned) and SDL turns
        // its output into the device's: a clip converted up front to 44.1 kHz stereo would take four
        // times its size, ten megabytes for a minute of music. 512 frames keep the 23 ms latency.
        if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
            reason = Mix_GetError();
        } else if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0) {
            reason = Mix_GetError();
            Mix_CloseAudio();
        } else {
            Mix_AllocateChannels(16);
            Mix_ReserveChannels(kReservedChannels);
            open_ = true;
        }
    }
    const std::string said = caught.release();
    if (!said.empty())
        Log::debug("the sound libraries said: " + said);
    if (!open_)
        Log::warning("no sound device (" + reason + "): the game plays without sound");
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        Mix_HookMusic(nullptr, nullptr);
        music_.reset();
        jingle_.reset();
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunkFor(const AudioClip& clip, const AudioClipRef& shared) {
    // The name alone could be shared by two different sounds; length and rate tell them apart.
    const std::string key = clip.name + "#" +
                            std::to_string(clip.openStream ? clip.streamLength : clip.pcm().size()) + "@" +
                            std::to_string(clip.sampleRate);
    if (auto it = chunks_.find(key); it != chunks_.end())
        return it->second.chunk.get();
    // A streamed clip comes here only when the device's format asks for a conversion: made whole then.
    std::vector<int16_t> whole;
    if (clip.openStream)
        whole = clip.wholePcm();
    const std::vector<int16_t>& pcm = clip.openStream ? whole : clip.pcm();
    if (pcm.empty() || clip.sampleRate <= 0)
        return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, Uint8(channels_), frequency_) <
        0) {
        Log::warning("cannot convert the sound " + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    Converted converted;
    // The chunk reads samples that live as long as it does: the shared clip's own or our copy.
    auto keep = [&](Uint8* samples, size_t length) -> Mix_Chunk* {
        converted.chunk.reset(Mix_QuickLoad_RAW(samples, Uint32(length)));
        if (!converted.chunk) {
            Log::warning("cannot load the sound " + clip.name + ": " + Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* raw = converted.chunk.get();
        chunks_.emplace(key, std::move(converted));
        return raw;
    };
    const size_t bytes = pcm.size() * sizeof(int16_t);
    if (!cvt.needed && shared.get() == &clip && !clip.openStream) {
        // The mixer only reads a chunk's samples.
        converted.borrowed = shared;
        return keep(const_cast<Uint8*>(reinterpret_cast<const Uint8*>(pcm.data())), bytes);
    }
    converted.pcm.resize(bytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(converted.pcm.data(), pcm.data(), bytes);
    cvt.buf = converted.pcm.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::warning("cannot convert the sound " + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    converted.pcm.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    return keep(converted.pcm.data(), converted.pcm.size());
}

void SdlAudioDevice::play(const AudioClip& clip, float volume) {
    if (open_)
        playChunk(chunkFor(clip), volume);
}

void SdlAudioDevice::playShared(const AudioClipRef& clip, float volume) {
    if (open_ && clip)
        playChunk(chunkFor(*clip, clip), volume);
}

void SdlAudioDevice::playChunk(Mix_Chunk* chunk, float volume) {
    if (!chunk)
        return;
    // The volume belongs to this one playing, so it is set on a free channel before it starts.
    int channel = freeEffectChannel();
    if (channel < 0) {
        const int now = Mix_AllocateChannels(-1);
        if (now >= kMaxChannels)
            return;  // a crowd of sounds: the newest one gives way
        Mix_AllocateChannels(now + 8);
        channel = freeEffectChannel();
        if (channel < 0)
            return;
    }
    Mix_Volume(channel, mixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

int SdlAudioDevice::freeEffectChannel() const {
    // The music's and the jingles' channels are never handed to an effect.
    const int count = Mix_AllocateChannels(-1);
    for (int c = kReservedChannels; c < count; ++c)
        if (!Mix_Playing(c))
            return c;
    return -1;
}

namespace {
// Adds `count` samples of `stream` at `volume` (of MIX_MAX_VOLUME) into `out`; how many it had.
size_t mixInto(SampleStream& stream, int volume, int16_t* out, size_t count) {
    int16_t piece[512];
    size_t made = 0;
    while (made < count) {
        const size_t want = std::min(count - made, std::size(piece));
        const size_t got = stream.read(piece, want);
        for (size_t i = 0; i < got; ++i)
            out[made + i] = int16_t(
                std::clamp(int(out[made + i]) + int(piece[i]) * volume / MIX_MAX_VOLUME, -32768, 32767));
        made += got;
        if (got < want)
            break;
    }
    return made;
}
}  // namespace

bool SdlAudioDevice::streams(const AudioClip& clip) const {
    return clip.openStream && format_ == AUDIO_S16SYS && channels_ == 1 && frequency_ == clip.sampleRate;
}

void SdlAudioDevice::mixStreams(void* device, Uint8* out, int bytes) {
    // On the audio thread; the main thread changes the streams only while the hook is off.
    auto& self = *static_cast<SdlAudioDevice*>(device);
    auto* samples = reinterpret_cast<int16_t*>(out);
    const size_t count = size_t(std::max(bytes, 0)) / sizeof(int16_t);
    std::fill(samples, samples + count, int16_t(0));
    if (Streamed* music = self.music_.get(); music && !music->paused.load(std::memory_order_relaxed))
        mixInto(*music->stream, music->volume.load(std::memory_order_relaxed), samples, count);
    if (Streamed* jingle = self.jingle_.get(); jingle && !jingle->finished.load(std::memory_order_relaxed))
        if (mixInto(*jingle->stream, jingle->volume.load(std::memory_order_relaxed), samples, count) < count)
            jingle->finished.store(true, std::memory_order_relaxed);
}

void SdlAudioDevice::changeStreams(const std::function<void()>& change) {
    if (music_ || jingle_)
        Mix_HookMusic(nullptr, nullptr);  // waits for the audio thread to be out of the hook
    change();
    if (jingle_ && jingle_->finished)
        jingle_.reset();
    if (music_ || jingle_)
        Mix_HookMusic(&SdlAudioDevice::mixStreams, this);
}

std::unique_ptr<SdlAudioDevice::Streamed> SdlAudioDevice::openStreamed(const AudioClipRef& clip,
                                                                       float volume) {
    auto streamed = std::make_unique<Streamed>();
    streamed->clip = clip;
    streamed->stream = clip->openStream();
    streamed->volume = mixVolume(volume);
    if (!streamed->stream)
        return nullptr;
    return streamed;
}

void SdlAudioDevice::playMusic(const AudioClipRef& clip, float volume) {
    if (!open_ || !clip)
        return;
    // A song made as it plays is streamed when the device takes its samples as they come.
    if (streams(*clip)) {
        Mix_HaltChannel(kMusicChannel);
        std::unique_ptr<Streamed> music = openStreamed(clip, volume);
        changeStreams([&] { music_ = std::move(music); });
        return;
    }
    if (music_)
        changeStreams([&] { music_.reset(); });
    Mix_Chunk* chunk = chunkFor(*clip, clip);
    if (!chunk)
        return;
    Mix_Volume(kMusicChannel, mixVolume(volume));
    Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlAudioDevice::stopMusic() {
    if (!open_)
        return;
    Mix_HaltChannel(kMusicChannel);
    if (music_)
        changeStreams([&] { music_.reset(); });
}

void SdlAudioDevice::pauseMusic(bool paused) {
    if (!open_)
        return;
    if (music_)
        music_->paused = paused;
    if (paused)
        Mix_Pause(kMusicChannel);
    else
        Mix_Resume(kMusicChannel);
}

void SdlAudioDevice::setMusicVolume(float volume) {
    if (!open_)
        return;
    Mix_Volume(kMusicChannel, mixVolume(volume));
    if (music_)
        music_->volume = mixVolume(volume);
}

void SdlAudioDevice::playJingle(const AudioClipRef& clip, float volume) {
    if (!open_ || !clip)
        return;
    if (streams(*clip)) {
        // Beside the music in the same stream; the next jingle takes the place of one still playing.
        Mix_HaltChannel(kJingleChannel);
        std::unique_ptr<Streamed> jingle = openStreamed(clip, volume);
        changeStreams([&] { jingle_ = std::move(jingle); });
        return;
    }
    Mix_Chunk* chunk = chunkFor(*clip, clip);
    if (!chunk)
        return;
    Mix_Volume(kJingleChannel, mixVolume(volume));
    Mix_PlayChannel(kJingleChannel, chunk, 0);
}

}  // namespace engine::sdl
