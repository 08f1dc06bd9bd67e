#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void RecordingAudioDevice::play(const AudioClip& clip, float) { played_.push_back(clip.name); }

Audio::Audio(Runtime& runtime) : runtime_(runtime) {}

void Audio::play(const AudioClip& clip, float volume) {
    const float effective = std::clamp(volume * std::min(volume_, 1.0f), 0.0f, 1.0f);
    history_.push_back({clip.name, runtime_.time().time(), runtime_.time().unscaledTime(), effective});
    if (device_ && effective > 0) device_->play(clip, effective);
}

size_t Audio::countPlayed(const std::string& clipName) const {
    return size_t(std::count_if(history_.begin(), history_.end(),
                                [&](const PlayedSound& s) { return s.clip == clipName; }));
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float v) {
    if (clip) PlayOneShot(*clip, v);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float v) { runtime().audio().play(clip, v * volume); }

}  // namespace engine
