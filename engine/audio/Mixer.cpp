/*
 * Callers only write into requests_ under the lock, and nothing they ask for is heard until the
 * next mix(), which begins with takeRequests(). That swaps the whole batch out and applies it to
 * music_, jingle_ and effects_, which mix() then uses without locking. The three are summed as
 * floats in sum_, and one pass over the sum applies the limiter and writes 16-bit samples. gain_
 * carries over from buffer to buffer, so a release goes on across calls.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {
constexpr float kFullScale = 32768.0f;
}  // namespace

PcmStream::PcmStream(std::shared_ptr<const std::vector<int16_t>> samples, bool loop,
                     std::shared_ptr<const void> keep)
    : samples_(std::move(samples)), keep_(std::move(keep)), loop_(loop) {}

size_t PcmStream::read(int16_t* out, size_t count) {
    // An empty loop must leave here: n below would stay 0 and the while would never end.
    if (!samples_ || samples_->empty())
        return 0;
    const std::vector<int16_t>& all = *samples_;
    size_t made = 0;
    while (made < count) {
        // The wrap waits until more is wanted. With 5 looped samples, position 3 and count 4, two
        // are copied, the position returns to 0 and two more follow.
        if (position_ >= all.size()) {
            if (!loop_)
                break;
            position_ = 0;
        }
        const size_t n = std::min(count - made, all.size() - position_);
        std::copy_n(all.data() + position_, n, out + made);
        position_ += n;
        made += n;
    }
    return made;
}

// release_ is worked out from sampleRate_, so sampleRate_ must stay declared before it. At 22050
// Hz it is about 0.00018 a sample, which leaves some 37% of the gap to unity after
// kReleaseSeconds.
Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(sampleRate_)))) {}

Mixer::~Mixer() = default;

void Mixer::play(std::shared_ptr<const std::vector<int16_t>> samples, float volume) {
    if (!samples || samples->empty() || volume <= 0)
        return;
    std::lock_guard<std::mutex> hold(lock_);
    requests_.effects.push_back({std::move(samples), 0, std::clamp(volume, 0.0f, 1.0f)});
}

void Mixer::setMusic(std::unique_ptr<SampleStream> stream, float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.musicChanged = true;
    requests_.music = std::move(stream);
    requests_.musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // New music starts unpaused, even over a pause still waiting here; a pauseMusic() made after
    // this one holds.
    requests_.musicPaused = 0;
}

void Mixer::pauseMusic(bool paused) {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.musicPaused = paused ? 1 : 0;
}

void Mixer::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setJingle(std::unique_ptr<SampleStream> stream, float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.jingleChanged = true;
    requests_.jingle = std::move(stream);
    requests_.jingleVolume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::stopAll() {
    std::lock_guard<std::mutex> hold(lock_);
    // Whatever waited is dropped, so anything found beside the flag was asked for later and
    // survives the stop.
    requests_ = {};
    requests_.stopAll = true;
}

void Mixer::takeRequests() {
    Requests taken;
    {
        std::lock_guard<std::mutex> hold(lock_);
        std::swap(taken, requests_);
    }
    // What is replaced is let go here, outside the lock.
    if (taken.stopAll) {
        effects_.clear();
        music_ = {};
        jingle_ = {};
    }
    if (taken.musicChanged) {
        music_.stream = std::move(taken.music);
        music_.paused = false;
    }
    if (taken.musicVolume >= 0)
        music_.volume = taken.musicVolume;
    if (taken.musicPaused >= 0)
        music_.paused = taken.musicPaused == 1;
    if (taken.jingleChanged) {
        jingle_.stream = std::move(taken.jingle);
        jingle_.volume = taken.jingleVolume;
    }
    for (Effect& effect : taken.effects)
        if (effects_.size() < kMaxEffects)
            effects_.push_back(std::move(effect));
}

size_t Mixer::addStream(SampleStream& stream, float volume, float* sum, size_t count) {
    int16_t piece[512];
    size_t made = 0;
    while (made < count) {
        const size_t want = std::min(count - made, std::size(piece));
        const size_t got = stream.read(piece, want);
        for (size_t i = 0; i < got; ++i)
            sum[made + i] += float(piece[i]) * volume;
        made += got;
        // A short read means the stream has ended.
        if (got < want)
            break;
    }
    return made;
}

void Mixer::mix(int16_t* out, size_t count) {
    takeRequests();
    sum_.assign(count, 0.0f);
    float* sum = sum_.data();
    if (music_.stream && !music_.paused)
        addStream(*music_.stream, music_.volume, sum, count);
    // A jingle that comes up short has ended and is freed; music in the same case keeps its stream
    // and adds nothing to the rest of the buffer.
    if (jingle_.stream && addStream(*jingle_.stream, jingle_.volume, sum, count) < count)
        jingle_ = {};
    for (Effect& effect : effects_) {
        const std::vector<int16_t>& samples = *effect.samples;
        const size_t n = std::min(count, samples.size() - effect.position);
        const int16_t* from = samples.data() + effect.position;
        for (size_t i = 0; i < n; ++i)
            sum[i] += float(from[i]) * effect.volume;
        effect.position += n;
    }
    std::erase_if(effects_, [](const Effect& e) { return e.position >= e.samples->size(); });

    // The peak limiter: never above the ceiling, back to unity gain after the peak has passed.
    const float ceiling = kCeiling * kFullScale;
    for (size_t i = 0; i < count; ++i) {
        gain_ += (1.0f - gain_) * release_;
        const float level = std::abs(sum[i]);
        // The ceiling is about 29196. A sum of 40000 at gain 1 sets the gain to 0.73 and comes out
        // at 29196; the clamp catches float rounding.
        if (level * gain_ > ceiling)
            gain_ = ceiling / level;
        out[i] = int16_t(std::lround(std::clamp(sum[i] * gain_, -ceiling, ceiling)));
    }
}

}  // namespace engine
