#include "content/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/Math.h"

namespace content {

namespace {

constexpr int kRate = 22050;

// A song: a key, a tempo, one chord a bar (a degree of the scale) and a tune written eight eighths a
// bar: a digit or a letter (A = 10, B = 11, C = 12) is a degree of the scale counted from the key's
// root, '-' holds the note before, '.' is a rest.
struct Song {
    const char* name;
    float bpm;
    int root;  // MIDI note of the key's root
    bool minor;
    std::vector<int> chords;
    std::vector<const char*> tune;
    int drums;       // 0 none, 1 a soft pulse, 2 the full kit
    bool loop;       // a loop's last notes ring on into its start, so the seam never clicks
    float tail = 0;  // seconds after the last bar for a jingle's last chord to ring
    float level = 0.8f;
};

int semitone(const Song& song, int degree) {
    static constexpr int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int step = degree - octave * 7;
    return song.root + 12 * octave + (song.minor ? minor[step] : major[step]);
}

float hz(int midi) {
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

enum class Voice { Lead, Bass, Pad, Kick, Snare, Hat };

class Mix {
public:
    Mix(size_t length, bool wrap) : s_(length, 0.0f), wrap_(wrap) {}

    void note(Voice voice, double start, double seconds, float frequency, float gain) {
        const size_t a = size_t(start * kRate);
        const float release = voice == Voice::Pad ? 0.25f : 0.06f;
        const size_t n = size_t((seconds + release) * kRate);
        double phase = 0;
        float lp = 0;
        for (size_t i = 0; i < n; ++i) {
            size_t at = a + i;
            if (at >= s_.size()) {
                if (!wrap_)
                    break;
                at %= s_.size();
            }
            const float t = float(i) / kRate;
            float f = frequency;
            if (voice == Voice::Kick)
                f = 45 + 90 * std::exp(-t * 30);
            phase += double(f) / kRate;
            const float x = float(phase - std::floor(phase));
            float v = 0;
            switch (voice) {
                case Voice::Lead:
                    v = 0.55f * (x < 0.5f ? 1.0f : -1.0f) + 0.45f * (4 * std::abs(x - 0.5f) - 1);
                    break;
                case Voice::Bass:
                    v = 4 * std::abs(x - 0.5f) - 1;
                    break;
                case Voice::Pad:
                case Voice::Kick:
                    v = std::sin(2 * engine::kPi * x);
                    break;
                case Voice::Snare:
                case Voice::Hat: {
                    seed_ = seed_ * 1664525u + 1013904223u;
                    const float white = float(seed_ >> 8) / float(1u << 24) * 2 - 1;
                    lp += (white - lp) * (voice == Voice::Hat ? 0.9f : 0.35f);
                    v = voice == Voice::Hat ? white - lp : lp + 0.5f * std::sin(2 * engine::kPi * x);
                    break;
                }
            }
            s_[at] += v * gain * envelope(voice, t, float(seconds), release);
        }
    }

    engine::AudioClipRef finish(const char* name, float level) const {
        float peak = 0;
        for (float v : s_)
            peak = std::max(peak, std::abs(v));
        const float norm = peak > 0 ? level / peak : 0;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->sampleRate = kRate;
        clip->samples.resize(s_.size());
        const size_t fade = wrap_ ? 0 : std::min<size_t>(s_.size() / 4, 256);
        for (size_t i = 0; i < s_.size(); ++i) {
            float v = s_[i] * norm;
            if (s_.size() - 1 - i < fade)
                v *= float(s_.size() - 1 - i) / float(fade);
            clip->samples[i] = int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
        return clip;
    }

private:
    static float envelope(Voice voice, float t, float held, float release) {
        float attack = 0.008f, decay = 0.6f;
        switch (voice) {
            case Voice::Pad:
                attack = 0.12f;
                decay = 0.9f;
                break;
            case Voice::Kick:
                return std::exp(-t * 18);
            case Voice::Snare:
                return std::exp(-t * 22);
            case Voice::Hat:
                return std::exp(-t * 60);
            default:
                break;
        }
        float e = std::min(1.0f, t / attack) * (decay + (1 - decay) * std::exp(-t * 6));
        if (t > held)
            e *= std::max(0.0f, 1 - (t - held) / release);
        return e;
    }

    std::vector<float> s_;
    bool wrap_;
    uint32_t seed_ = 0x2545f491u;
};

int degreeOf(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'C')
        return 10 + (c - 'A');
    return -1;
}

engine::AudioClipRef render(const Song& song) {
    const double beat = 60.0 / song.bpm, eighth = beat / 2, bar = beat * 4;
    const size_t bars = song.tune.size();
    const double length = bar * double(bars) + (song.loop ? 0 : song.tail);
    Mix mix(size_t(length * kRate), song.loop);
    for (size_t b = 0; b < bars; ++b) {
        const double at = bar * double(b);
        const int chord = song.chords[b % song.chords.size()];
        const bool last = !song.loop && b + 1 == bars;
        const double held = last ? bar + song.tail * 0.6 : bar * 0.96;
        // The chord as a soft pad, its root in the bass on every beat (held on a jingle's last bar).
        for (int k = 0; k < 3; ++k)
            mix.note(Voice::Pad, at, held, hz(semitone(song, chord + 2 * k) - 12), 0.12f);
        for (int q = 0; q < (last ? 1 : 4); ++q)
            mix.note(Voice::Bass, at + q * beat, last ? held : beat * 0.8, hz(semitone(song, chord) - 24),
                     0.5f);
        // The tune: each note lasts until the next note or rest.
        const char* line = song.tune[b];
        for (int e = 0; e < 8; ++e) {
            const int degree = degreeOf(line[e]);
            if (degree < 0)
                continue;
            int slots = 1;
            while (e + slots < 8 && line[e + slots] == '-')
                ++slots;
            const double seconds = (last && e + slots == 8) ? held : slots * eighth * 0.9;
            mix.note(Voice::Lead, at + e * eighth, seconds, hz(semitone(song, degree)), 0.32f);
        }
        if (song.drums == 0 || last)
            continue;
        for (int e = 0; e < 8; ++e) {
            const double t = at + e * eighth;
            if (e % 4 == 0)
                mix.note(Voice::Kick, t, 0.2, 0, song.drums == 2 ? 0.8f : 0.45f);
            if (song.drums == 2 && e % 4 == 2)
                mix.note(Voice::Snare, t, 0.15, 190, 0.35f);
            if (song.drums == 2 || e % 2 == 1)
                mix.note(Voice::Hat, t, 0.05, 0, e % 2 ? 0.16f : 0.1f);
        }
    }
    return mix.finish(song.name, song.level);
}

// The songs. Loops end on a note that leads back into their first bar.
const Song kMenuTheme{
    "menu theme",
    96,
    60,
    false,
    {0, 5, 3, 4, 0, 5, 1, 4},
    {"7-6-4-2-", "5-4-2---", "3-5-7-5-", "6-4-1---", "2-4-7-9-", "8-7-5---", "3-5-8-7-", "6-4-6---"},
    1,
    true,
    0,
    0.75f};
const Song kMeadows{
    "level tune 1",
    132,
    57,
    true,
    {0, 5, 2, 6, 0, 5, 2, 6},
    {"4.4.7.4.", "5.5.7.9.", "9.7.4.2.", "6.8.6.4.", "4.4.7.9.", "A.9.7.5.", "4.7.9.7.", "6.4.6.8."},
    2,
    true,
    0,
    0.8f};
const Song kCaves{
    "level tune 2",
    144,
    62,
    true,
    {0, 3, 6, 2, 0, 3, 6, 2},
    {"0.2.4-2.", "3.5.7-5.", "6.8.A-8.", "9-7-4-2-", "7.7.4.7.", "8.7.5.3.", "6.4.6.8.", "9---7---"},
    2,
    true,
    0,
    0.8f};
const Song kPeaks{
    "level tune 3",
    156,
    52,
    true,
    {0, 6, 5, 6, 0, 6, 3, 4},
    {"7474A474", "6868A868", "5757C757", "6868B868", "7.A.9.7.", "8.6.4.6.", "5.7.8.7.", "4.6.8.B."},
    2,
    true,
    0,
    0.8f};
const Song kFinish{
    "finish jingle", 168, 60, false, {0, 0}, {"0247-.4.", "7-------"}, 0, false, 0.5f, 0.7f,
};
const Song kWin{
    "win jingle", 112, 60, false, {3, 4, 0}, {"5.3.5.7.", "6.4.6.8.", "9-------"}, 0, false, 0.6f, 0.6f,
};
const Song kCongratulations{
    "congratulations jingle",
    126,
    60,
    false,
    {0, 3, 4, 0},
    {"0.2.4.7.", "5.7.9.A.", "8.6.4.8.", "7-------"},
    1,
    false,
    0.9f,
    0.75f,
};

// Each track is made once per process, on its own thread, the first time it is asked for.
engine::MusicTrack track(const Song& song) {
    const Song* s = &song;
    return {song.name, [s] {
                static std::mutex guard;
                static std::map<const Song*, std::shared_future<engine::AudioClipRef>> made;
                std::lock_guard lock(guard);
                auto it = made.find(s);
                if (it == made.end()) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
                    // The browser build has no threads: the track is made at once, on the only one.
                    std::promise<engine::AudioClipRef> now;
                    now.set_value(render(*s));
                    it = made.emplace(s, now.get_future().share()).first;
#else
                    it = made.emplace(s, std::async(std::launch::async, [s] { return render(*s); }).share()).first;
#endif
                }
                return it->second;
            }};
}

}  // namespace

const Music& music() {
    static const Music m{track(kMenuTheme),
                         {track(kMeadows), track(kCaves), track(kPeaks)},
                         track(kFinish),
                         track(kWin),
                         track(kCongratulations)};
    return m;
}

int levelGroup(int level) {
    return std::clamp((level - 1) / 5, 0, 2);
}

engine::AudioClipRef makeTrack(const engine::MusicTrack& t) {
    for (const Song* s : {&kMenuTheme, &kMeadows, &kCaves, &kPeaks, &kFinish, &kWin, &kCongratulations})
        if (t.name == s->name)
            return render(*s);
    return nullptr;
}

}  // namespace content
