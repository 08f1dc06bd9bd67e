#include "engine/backend/sdl/SdlAudio.h"

#include <SDL_mixer.h>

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
constexpr int kMixRate = 22050;

// Keeps a clip alive while a stream made from it plays.
class KeptStream final : public SampleStream {
public:
    KeptStream(AudioClipRef clip, std::unique_ptr<SampleStream> inner)
        : clip_(std::move(clip)), inner_(std::move(inner)) {}
    size_t read(int16_t* out, size_t count) override { return inner_->read(out, count); }

private:
    AudioClipRef clip_;
    std::unique_ptr<SampleStream> inner_;
};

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
        // The mix is made in the clips' own format (22050 Hz, mono; nothing is panned) and SDL turns
        // it into the device's: a clip converted up front to 44.1 kHz stereo would take four times
        // its size, ten megabytes for a minute of music. 512 frames keep the 23 ms latency.
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
            reason = Mix_GetError();
        } else if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS ||
                   channels != 1) {
            // SDL converts for us when no change is allowed, so this is a device that lies.
            reason = "the device does not take 16-bit mono";
            Mix_CloseAudio();
        } else {
            frequency_ = frequency;
            mixer_ = std::make_unique<Mixer>(frequency_);
            Mix_AllocateChannels(0);
            Mix_HookMusic(&SdlAudioDevice::mixHook, this);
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
        Mix_HookMusic(nullptr, nullptr);  // waits for the audio thread to be out of the hook
        Mix_CloseAudio();
    }
    mixer_.reset();
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::mixHook(void* device, unsigned char* out, int bytes) {
    auto& self = *static_cast<SdlAudioDevice*>(device);
    self.mixer_->mix(reinterpret_cast<int16_t*>(out), size_t(std::max(bytes, 0)) / sizeof(int16_t));
}

SdlAudioDevice::Samples SdlAudioDevice::samplesFor(const AudioClip& clip, const AudioClipRef& shared) {
    if (clip.sampleRate == frequency_ && !clip.openStream && shared.get() == &clip)
        return Samples(shared, &clip.pcm());  // the clip's own, kept alive by the clip
    // The name alone could be shared by two different sounds; length and rate tell them apart.
    const std::string key = clip.name + "#" +
                            std::to_string(clip.openStream ? clip.streamLength : clip.pcm().size()) + "@" +
                            std::to_string(clip.sampleRate);
    if (auto it = converted_.find(key); it != converted_.end())
        return it->second;
    // A streamed clip comes here only when its rate is not the device's: made whole then.
    std::vector<int16_t> pcm = clip.openStream ? clip.wholePcm() : clip.pcm();
    if (pcm.empty() || clip.sampleRate <= 0)
        return nullptr;
    if (clip.sampleRate != frequency_) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, AUDIO_S16SYS, 1, frequency_) < 0) {
            Log::warning("cannot convert the sound " + clip.name + ": " + SDL_GetError());
            return nullptr;
        }
        const size_t bytes = pcm.size() * sizeof(int16_t);
        std::vector<Uint8> buffer(bytes * size_t(std::max(1, cvt.len_mult)));
        std::memcpy(buffer.data(), pcm.data(), bytes);
        cvt.buf = buffer.data();
        cvt.len = int(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::warning("cannot convert the sound " + clip.name + ": " + SDL_GetError());
            return nullptr;
        }
        pcm.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(int16_t));
        std::memcpy(pcm.data(), buffer.data(), pcm.size() * sizeof(int16_t));
    }
    auto made = std::make_shared<const std::vector<int16_t>>(std::move(pcm));
    converted_.emplace(key, made);
    return made;
}

std::unique_ptr<SampleStream> SdlAudioDevice::streamFor(const AudioClipRef& clip, bool loop) {
    if (clip->openStream && clip->sampleRate == frequency_) {
        std::unique_ptr<SampleStream> stream = clip->openStream();
        if (!stream)
            return nullptr;
        return std::make_unique<KeptStream>(clip, std::move(stream));
    }
    Samples samples = samplesFor(*clip, clip);
    if (!samples)
        return nullptr;
    return std::make_unique<PcmStream>(std::move(samples), loop, clip);
}

void SdlAudioDevice::play(const AudioClip& clip, float volume) {
    if (open_)
        mixer_->play(samplesFor(clip), volume);
}

void SdlAudioDevice::playShared(const AudioClipRef& clip, float volume) {
    if (open_ && clip)
        mixer_->play(samplesFor(*clip, clip), volume);
}

void SdlAudioDevice::playMusic(const AudioClipRef& clip, float volume) {
    if (open_ && clip)
        mixer_->setMusic(streamFor(clip, true), volume);
}

void SdlAudioDevice::stopMusic() {
    if (open_)
        mixer_->setMusic(nullptr, 0);
}

void SdlAudioDevice::pauseMusic(bool paused) {
    if (open_)
        mixer_->pauseMusic(paused);
}

void SdlAudioDevice::setMusicVolume(float volume) {
    if (open_)
        mixer_->setMusicVolume(volume);
}

void SdlAudioDevice::playJingle(const AudioClipRef& clip, float volume) {
    if (open_ && clip)
        mixer_->setJingle(streamFor(clip, false), volume);
}

}  // namespace engine::sdl
