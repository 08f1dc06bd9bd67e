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

// One note of a song, in samples from the song's start.
struct Note {
    Voice voice;
    size_t start;
    size_t length;  // held time and release
    float held;     // seconds
    float release;  // seconds
    float frequency;
    float gain;
};

// A note sounding: its samples one after another, each from the note's own state, so a song is
// made a piece at a time without the whole of it in memory.
class Sounding {
public:
    Sounding(const Note& note, uint32_t seed) : note_(&note), seed_(seed) {}

    bool done() const { return i_ >= note_->length; }
    float next() {
        const Note& n = *note_;
        const float t = float(i_) / kRate;
        ++i_;
        float f = n.frequency;
        if (n.voice == Voice::Kick)
            f = 45 + 90 * std::exp(-t * 30);
        phase_ += double(f) / kRate;
        const float x = float(phase_ - std::floor(phase_));
        float v = 0;
        switch (n.voice) {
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
                lp_ += (white - lp_) * (n.voice == Voice::Hat ? 0.9f : 0.35f);
                v = n.voice == Voice::Hat ? white - lp_ : lp_ + 0.5f * std::sin(2 * engine::kPi * x);
                break;
            }
        }
        return v * n.gain * envelope(n.voice, t, n.held, n.release);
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

    const Note* note_;
    size_t i_ = 0;
    double phase_ = 0;
    float lp_ = 0;
    uint32_t seed_;
};

// A song written out as notes, with what its samples are scaled by.
struct Sheet {
    std::vector<Note> notes;  // by start
    size_t length = 0;        // samples of one pass
    bool loop = false;        // a loop's last notes ring on into its start, so the seam never clicks
    float norm = 1;           // brings the loudest sample to the song's level
    size_t fade = 0;          // a jingle's last samples fade out, so it never ends in a click

    void add(Voice voice, double start, double seconds, float frequency, float gain) {
        const float release = voice == Voice::Pad ? 0.25f : 0.06f;
        notes.push_back({voice, size_t(start * kRate), size_t((seconds + release) * kRate), float(seconds),
                         release, frequency, gain});
    }
};

// A song's samples from its start, made as they are read: a few notes sound at a time, so a stream
// holds a few hundred bytes where the whole song would be hundreds of kilobytes.
class SongStream final : public engine::SampleStream {
public:
    explicit SongStream(std::shared_ptr<const Sheet> score) : score_(std::move(score)) {
        if (!score_->loop)
            return;
        // A loop starts as it sounds when it comes round again: with the tails of its last notes.
        for (size_t k = 0; k < score_->notes.size(); ++k) {
            const Note& n = score_->notes[k];
            if (n.start + n.length <= score_->length)
                continue;
            Sounding& s = sounding_.emplace_back(n, seedOf(k));
            for (size_t i = n.start; i < score_->length; ++i)
                s.next();
        }
    }

    size_t read(int16_t* out, size_t count) override {
        size_t made = 0;
        while (made < count) {
            if (at_ == score_->length) {
                if (!score_->loop)
                    break;
                at_ = 0;
                next_ = 0;
            }
            out[made++] = int16_t(std::lround(std::clamp(sample(), -1.0f, 1.0f) * 32767.0f));
        }
        return made;
    }

    // The next sample before it is scaled; also how the song's loudest sample is found.
    float raw() {
        const std::vector<Note>& notes = score_->notes;
        while (next_ < notes.size() && notes[next_].start == at_) {
            sounding_.emplace_back(notes[next_], seedOf(next_));
            ++next_;
        }
        float v = 0;
        for (Sounding& s : sounding_)
            v += s.next();
        std::erase_if(sounding_, [](const Sounding& s) { return s.done(); });
        ++at_;
        return v;
    }

private:
    static uint32_t seedOf(size_t note) { return 0x2545f491u ^ uint32_t(note * 0x9e3779b9u); }

    float sample() {
        const Sheet& score = *score_;
        const size_t left = score.length - 1 - at_;
        float v = raw() * score.norm;
        if (!score.loop && left < score.fade)
            v *= float(left) / float(score.fade);
        return v;
    }

    std::shared_ptr<const Sheet> score_;
    size_t at_ = 0;
    size_t next_ = 0;  // the next note to start
    std::vector<Sounding> sounding_;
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
    auto score = std::make_shared<Sheet>();
    score->length = size_t(length * kRate);
    score->loop = song.loop;
    Sheet& mix = *score;
    for (size_t b = 0; b < bars; ++b) {
        const double at = bar * double(b);
        const int chord = song.chords[b % song.chords.size()];
        const bool last = !song.loop && b + 1 == bars;
        const double held = last ? bar + song.tail * 0.6 : bar * 0.96;
        // The chord as a soft pad, its root in the bass on every beat (held on a jingle's last bar).
        for (int k = 0; k < 3; ++k)
            mix.add(Voice::Pad, at, held, hz(semitone(song, chord + 2 * k) - 12), 0.12f);
        for (int q = 0; q < (last ? 1 : 4); ++q)
            mix.add(Voice::Bass, at + q * beat, last ? held : beat * 0.8, hz(semitone(song, chord) - 24),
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
            mix.add(Voice::Lead, at + e * eighth, seconds, hz(semitone(song, degree)), 0.32f);
        }
        if (song.drums == 0 || last)
            continue;
        for (int e = 0; e < 8; ++e) {
            const double t = at + e * eighth;
            if (e % 4 == 0)
                mix.add(Voice::Kick, t, 0.2, 0, song.drums == 2 ? 0.8f : 0.45f);
            if (song.drums == 2 && e % 4 == 2)
                mix.add(Voice::Snare, t, 0.15, 190, 0.35f);
            if (song.drums == 2 || e % 2 == 1)
                mix.add(Voice::Hat, t, 0.05, 0, e % 2 ? 0.16f : 0.1f);
        }
    }
    // A note of a jingle that would ring past its end is cut there.
    std::stable_sort(mix.notes.begin(), mix.notes.end(),
                     [](const Note& a, const Note& b) { return a.start < b.start; });
    if (!mix.loop)
        mix.fade = std::min<size_t>(mix.length / 4, 256);
    // One pass to find the loudest sample; nothing of it is kept.
    float peak = 0;
    SongStream pass(score);
    for (size_t i = 0; i < mix.length; ++i)
        peak = std::max(peak, std::abs(pass.raw()));
    mix.norm = peak > 0 ? song.level / peak : 0;

    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = song.name;
    clip->sampleRate = kRate;
    clip->streamLength = mix.length;
    std::shared_ptr<const Sheet> made = std::move(score);
    clip->openStream = [made]() -> std::unique_ptr<engine::SampleStream> {
        return std::make_unique<SongStream>(made);
    };
    return clip;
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
        if (t.name == s->name) {
            // Whole, as a device's stream plays it.
            const engine::AudioClipRef streamed = render(*s);
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = streamed->name;
            clip->sampleRate = streamed->sampleRate;
            clip->samples = streamed->wholePcm();
            return clip;
        }
    return nullptr;
}

}  // namespace content
