/*
 * Turns requests for sounds, music and jingles into calls on an attached device, and keeps its own
 * record of them whether or not there is one. Effects go to the device within the call, while
 * music and jingles wait as futures until update() finds them ready. update() therefore has to run
 * regularly, though the calls that start a making also run it once themselves. The wanted track
 * and its pause state outlive a device change, so setDevice() can start the tune again.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

const std::vector<int16_t>& ClipMaker::samples() const {
    // If make_ throws, the flag stays unset and make_ is kept, so the next ask tries again. After
    // a success, dropping make_ frees what it captured.
    std::call_once(once_, [this] {
        if (make_)
            made_ = make_();
        make_ = nullptr;
    });
    return made_;
}

std::vector<int16_t> AudioClip::wholePcm() const {
    if (!openStream)
        return pcm();
    std::vector<int16_t> all(streamLength);
    const std::unique_ptr<SampleStream> stream = openStream();
    // Cut to what was really read, so a short stream leaves no trailing zeros and a null one gives
    // an empty result.
    all.resize(stream ? stream->read(all.data(), all.size()) : 0);
    return all;
}

void RecordingAudioDevice::play(const AudioClip& clip, float) {
    played_.push_back(clip.name);
}

Audio::Audio(Runtime& runtime) : runtime_(runtime) {}

void Audio::play(const AudioClip& clip, float volume) {
    // record() sits in the initialiser so that a sound is counted even when it is muted or has no
    // device.
    if (const float effective = record(clip, volume); device_ && effective > 0)
        device_->play(clip, effective);
}

void Audio::play(const AudioClipRef& clip, float volume) {
    if (!clip)
        return;
    if (const float effective = record(*clip, volume); device_ && effective > 0)
        device_->playShared(clip, effective);
}

float Audio::record(const AudioClip& clip, float volume) {
    // The listener volume is capped before the gain applies: a stored 100 with a gain of 0.5 gives
    // 0.5, not full volume.
    const float effective = std::clamp(volume * std::min(volume_, 1.0f) * effectsGain_, 0.0f, 1.0f);
    ++playedCount_;
    ++playedByClip_[clip.name];
    if (keepHistory_) {
        if (history_.size() == kHistoryKept)
            history_.pop_front();
        history_.push_back({clip.name, runtime_.time().time(), runtime_.time().unscaledTime(), effective});
    }
    return effective;
}

namespace {
bool ready(const std::shared_future<AudioClipRef>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
bool makes(const AudioDevice* device, const MusicTrack& track) {
    return device && device->playsMusic() && track.make;
}
}  // namespace

void Audio::setListenerVolume(float volume) {
    volume_ = volume < 0 ? 0 : volume;
    if (device_)
        device_->setMusicVolume(musicVolume());
}

void Audio::setMusicGain(float gain) {
    musicGain_ = std::clamp(gain, 0.0f, 1.0f);
    if (device_)
        device_->setMusicVolume(musicVolume());
}

void Audio::setEffectsGain(float gain) {
    effectsGain_ = std::clamp(gain, 0.0f, 1.0f);
}

void Audio::setDevice(AudioDevice* device) {
    device_ = device;
    pendingMusic_ = {};
    pendingJingles_.clear();
    // A window opens its sound device once the first frame is up, after the first scene has asked
    // for its tune: the tune starts then, held if the game is paused meanwhile.
    if (makes(device_, musicTrack_)) {
        device_->stopMusic();
        device_->pauseMusic(false);
        pendingMusic_ = musicTrack_.make();
        update();
    }
}

float Audio::musicVolume() const {
    return kMusicLevel * std::min(volume_, 1.0f) * musicGain_;
}

void Audio::playMusic(const MusicTrack& track) {
    if (track.empty())
        return stopMusic();
    // The early return also leaves a pause in place: asking again for a held track does not resume
    // it.
    if (track.name == music_)
        return;
    music_ = track.name;
    musicTrack_ = track;
    musicPaused_ = false;
    // Dropping the old future keeps a track still in the making from starting after its
    // replacement was asked for.
    pendingMusic_ = {};
    if (!makes(device_, track))
        return;
    device_->stopMusic();
    device_->pauseMusic(false);
    pendingMusic_ = track.make();
    update();
}

void Audio::stopMusic() {
    music_.clear();
    musicTrack_ = {};
    musicPaused_ = false;
    pendingMusic_ = {};
    if (device_)
        device_->stopMusic();
}

void Audio::pauseMusic(bool paused) {
    if (paused == musicPaused_)
        return;
    musicPaused_ = paused;
    if (device_)
        device_->pauseMusic(paused);
}

void Audio::playJingle(const MusicTrack& track) {
    if (track.empty())
        return;
    jingles_.push_back(track.name);
    if (!makes(device_, track))
        return;
    pendingJingles_.push_back({track.make(), runtime_.time().unscaledTime()});
    update();
}

void Audio::prepare(const MusicTrack& track) {
    if (makes(device_, track))
        track.make();
}

void Audio::update() {
    if (!device_)
        return;
    if (ready(pendingMusic_)) {
        if (const AudioClipRef clip = pendingMusic_.get()) {
            device_->playMusic(clip, musicVolume());
            // A pause asked for during the making came before this clip started, so it is applied
            // again here.
            if (musicPaused_)
                device_->pauseMusic(true);
        }
        pendingMusic_ = {};
    }
    const double now = runtime_.time().unscaledTime();
    // Late jingles go first, even if ready: one asked for at 10.0 can play at 10.5 but is dropped
    // at 10.7. One that becomes ready while muted is dropped too, not kept for later.
    std::erase_if(pendingJingles_, [&](const PendingJingle& j) {
        if (now - j.askedAt > kJingleLateSeconds)
            return true;
        if (!ready(j.clip))
            return false;
        if (const float level = std::min(volume_, 1.0f) * musicGain_; level > 0)
            if (const AudioClipRef clip = j.clip.get())
                device_->playJingle(clip, level);
        return true;
    });
}

size_t Audio::countPlayed(const std::string& clipName) const {
    const auto it = playedByClip_.find(clipName);
    return it == playedByClip_.end() ? 0 : it->second;
}

void Audio::keepHistory(bool keep) {
    keepHistory_ = keep;
    if (!keep)
        history_.clear();
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float v) {
    if (clip)
        runtime().audio().play(clip, v * volume);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float v) {
    runtime().audio().play(clip, v * volume);
}

}  // namespace engine
