// The sound effects, synthesised as PCM once per process.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "content/Art.h"

namespace content {

namespace {

constexpr int kRate = 22050;

// A clip written as a few synthesis steps over a buffer of float samples, turned into 16-bit PCM at
// the end. The steps are kept and run when the clip is first played, so a run without a sound device
// synthesises nothing.
enum class Wave { Sine = 0, Square = 1, Triangle = 2 };

// A tone whose frequency glides from `from` to `to` (Hz), shaped by an attack/decay envelope; times
// in seconds from the clip's start.
struct Tone {
    float start = 0;
    float length = 0;
    float from = 0, to = 0;
    float gain = 0;
    Wave wave = Wave::Sine;
    float attack = 0.005f;
    float vibratoHz = 0, vibratoDepth = 0;
};

// Filtered noise: `brightness` 0..1 picks between a low rumble and a hiss.
struct Noise {
    float start = 0;
    float length = 0;
    float gain = 0;
    float brightness = 0;
    float attack = 0.002f;
};

class Synth {
public:
    // Room for the few steps a clip has (at most four), so its list is made once.
    explicit Synth(float seconds) : seconds_(seconds) { steps_.reserve(4); }

    Synth& tone(const Tone& t) {
        steps_.push_back({Step::Tone, t.start, t.length, t.from, t.to, t.gain, int(t.wave), t.attack,
                          t.vibratoHz, t.vibratoDepth, 0});
        return *this;
    }

    Synth& noise(const Noise& n) {
        steps_.push_back({Step::Noise, n.start, n.length, 0, 0, n.gain, 0, n.attack, 0, 0, n.brightness});
        return *this;
    }

    // `level` is the clip's peak, full scale 1: each sound is levelled on its own, so the click of a
    // button stays a click beside the bomb. Kept under 1, so nothing clips.
    engine::AudioClipRef finish(std::string name, float level) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::move(name);
        clip->sampleRate = kRate;
        clip->maker = std::make_shared<engine::ClipMaker>(
            [seconds = seconds_, steps = std::move(steps_), level] { return render(seconds, steps, level); });
        return clip;
    }

private:
    struct Step {
        enum Kind { Tone, Noise } kind;
        float start, length, f0, f1, gain;
        int wave;
        float attack, vibratoHz, vibratoDepth, brightness;
    };

    static std::vector<int16_t> render(float seconds, const std::vector<Step>& steps, float level) {
        std::vector<float> s(size_t(seconds * kRate), 0.0f);
        uint32_t seed = 0x7b3a11u;
        for (const Step& st : steps) {
            if (st.kind == Step::Tone)
                tone(s, st);
            else
                noise(s, st, seed);
        }
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        const float norm = peak > 0 ? std::min(level, 0.95f) / peak : 0;
        std::vector<int16_t> pcm;
        pcm.reserve(s.size());
        // A short fade at both ends so no clip starts or stops with a click.
        const size_t fade = std::min<size_t>(s.size() / 4, 64);
        for (size_t i = 0; i < s.size(); ++i) {
            float v = s[i] * norm;
            if (i < fade)
                v *= float(i) / float(fade);
            if (s.size() - 1 - i < fade)
                v *= float(s.size() - 1 - i) / float(fade);
            pcm.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
        }
        return pcm;
    }

    static void tone(std::vector<float>& s, const Step& st) {
        double phase = 0;
        const size_t a = size_t(st.start * kRate), n = size_t(st.length * kRate);
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float t = float(i) / float(kRate);
            const float u = float(i) / float(n);
            float f = st.f0 * std::pow(st.f1 / st.f0, u);
            if (st.vibratoHz > 0)
                f *= 1 + st.vibratoDepth * std::sin(2 * engine::kPi * st.vibratoHz * t);
            phase += double(f) / kRate;
            const float x = float(phase - std::floor(phase));
            float v;
            if (st.wave == 1)
                v = x < 0.5f ? 0.6f : -0.6f;
            else if (st.wave == 2)
                v = 4 * std::abs(x - 0.5f) - 1;
            else
                v = std::sin(2 * engine::kPi * x);
            s[a + i] += v * st.gain * envelope(t, st.length, st.attack);
        }
    }

    static void noise(std::vector<float>& s, const Step& st, uint32_t& seed) {
        const size_t a = size_t(st.start * kRate), n = size_t(st.length * kRate);
        float lp = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float white = float(seed >> 8) / float(1u << 24) * 2 - 1;
            lp += (white - lp) * (0.02f + st.brightness * 0.9f);
            const float t = float(i) / float(kRate);
            s[a + i] += lp * st.gain * envelope(t, st.length, st.attack);
        }
    }

    // Quick attack, exponential decay over the note.
    static float envelope(float t, float length, float attack) {
        const float up = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        return up * std::exp(-4.0f * t / length);
    }

    float seconds_;
    std::vector<Step> steps_;
};

// Peak levels, loudest first: what hurts the player is heard over everything, what they collect
// sits in the middle, and what happens on every tap or every berry stays in the background.
constexpr float kLoudest = 0.95f;  // the bomb
constexpr float kLoud = 0.85f;     // death
constexpr float kHit = 0.7f;       // an obstacle shot down
constexpr float kPickup = 0.55f;   // oxygen, the shield, the start's "go"
constexpr float kQuiet = 0.42f;    // berries, a whoosh, the countdown's ticks: heard dozens of times a run
constexpr float kBerry = 0.37f;    // a berry's blip: several a second, so under the other pickups
constexpr float kSoft = 0.32f;     // a shot, a button click

// A berry's blip, a rising two-note figure, at each step of a streak: up a major pentatonic scale
// from E6, so a run of berries climbs a tune instead of repeating one beep; the first of a streak
// is the plain blip.
constexpr float kBerrySteps[] = {1.0f, 9 / 8.0f, 5 / 4.0f, 3 / 2.0f, 5 / 3.0f, 2.0f, 9 / 4.0f, 5 / 2.0f};

engine::AudioClipRef berryBlip(size_t step) {
    const float f = 1319 * kBerrySteps[step];
    const std::string name = step == 0 ? "points" : "points +" + std::to_string(step);
    // Short, and softer than the other pickups: heard several times a second over the music.
    return Synth(0.2f)
        .tone({.start = 0, .length = 0.09f, .from = f, .to = f, .gain = 0.6f})
        .tone({.start = 0.06f, .length = 0.14f, .from = f * 1.5f, .to = f * 1.5f, .gain = 0.5f})
        .finish(name, kBerry);
}

Sounds makeSounds() {
    Sounds s;
    s.shot =
        Synth(0.16f)
            .tone({.start = 0, .length = 0.16f, .from = 1400, .to = 380, .gain = 0.8f, .wave = Wave::Square})
            .noise({.start = 0, .length = 0.05f, .gain = 0.3f, .brightness = 0.9f})
            .finish("shot", kSoft);
    s.death = Synth(1.0f)
                  .tone({.start = 0,
                         .length = 1.0f,
                         .from = 520,
                         .to = 90,
                         .gain = 0.8f,
                         .wave = Wave::Triangle,
                         .attack = 0.01f,
                         .vibratoHz = 7,
                         .vibratoDepth = 0.06f})
                  .tone({.start = 0.05f,
                         .length = 0.9f,
                         .from = 390,
                         .to = 70,
                         .gain = 0.4f,
                         .wave = Wave::Sine,
                         .attack = 0.01f,
                         .vibratoHz = 5,
                         .vibratoDepth = 0.05f})
                  .finish("death", kLoud);
    s.shieldPickup = Synth(0.55f)
                         .tone({.start = 0.00f,
                                .length = 0.25f,
                                .from = 523,
                                .to = 523,
                                .gain = 0.5f,
                                .wave = Wave::Triangle})
                         .tone({.start = 0.08f,
                                .length = 0.25f,
                                .from = 659,
                                .to = 659,
                                .gain = 0.5f,
                                .wave = Wave::Triangle})
                         .tone({.start = 0.16f,
                                .length = 0.25f,
                                .from = 784,
                                .to = 784,
                                .gain = 0.5f,
                                .wave = Wave::Triangle})
                         .tone({.start = 0.24f,
                                .length = 0.30f,
                                .from = 1047,
                                .to = 1047,
                                .gain = 0.6f,
                                .wave = Wave::Sine,
                                .attack = 0.005f,
                                .vibratoHz = 9,
                                .vibratoDepth = 0.01f})
                         .finish("shield pickup", kPickup);
    s.obstacleKnocked = Synth(0.35f)
                            .noise({.start = 0, .length = 0.25f, .gain = 0.8f, .brightness = 0.35f})
                            .tone({.start = 0, .length = 0.3f, .from = 180, .to = 60, .gain = 0.7f})
                            .finish("obstacle knocked", kHit);
    s.oxygen1 = Synth(0.22f)
                    .tone({.start = 0,
                           .length = 0.2f,
                           .from = 300,
                           .to = 900,
                           .gain = 0.8f,
                           .wave = Wave::Sine,
                           .attack = 0.004f})
                    .finish("oxygen 1", kPickup);
    s.oxygen2 = Synth(0.3f)
                    .tone({.start = 0, .length = 0.13f, .from = 350, .to = 800, .gain = 0.7f})
                    .tone({.start = 0.12f, .length = 0.16f, .from = 450, .to = 1100, .gain = 0.7f})
                    .finish("oxygen 2", kPickup);
    s.spare = Synth(0.25f)
                  .noise({.start = 0, .length = 0.25f, .gain = 0.5f, .brightness = 0.6f, .attack = 0.08f})
                  .finish("whoosh", kQuiet);
    s.points = berryBlip(0);
    for (size_t step = 1; step < std::size(kBerrySteps); ++step)
        s.pointsStreak.push_back(berryBlip(step));
    s.bomb = Synth(0.8f)
                 .noise({.start = 0, .length = 0.8f, .gain = 1.0f, .brightness = 0.12f})
                 .noise({.start = 0, .length = 0.2f, .gain = 0.5f, .brightness = 0.7f})
                 .tone({.start = 0, .length = 0.5f, .from = 110, .to = 40, .gain = 0.8f})
                 .finish("bomb", kLoudest);
    s.countdownTick =
        Synth(0.18f)
            .tone({.start = 0, .length = 0.18f, .from = 880, .to = 880, .gain = 0.7f, .wave = Wave::Triangle})
            .finish("countdown tick", kQuiet);
    s.countdownGo =
        Synth(0.6f)
            .tone(
                {.start = 0, .length = 0.6f, .from = 1175, .to = 1175, .gain = 0.5f, .wave = Wave::Triangle})
            .tone(
                {.start = 0, .length = 0.6f, .from = 1480, .to = 1480, .gain = 0.4f, .wave = Wave::Triangle})
            .tone({.start = 0, .length = 0.6f, .from = 1760, .to = 1760, .gain = 0.35f, .wave = Wave::Sine})
            .finish("countdown go", kPickup);
    s.uiClick = Synth(0.05f)
                    .tone({.start = 0, .length = 0.05f, .from = 2200, .to = 1500, .gain = 0.6f})
                    .noise({.start = 0, .length = 0.02f, .gain = 0.3f, .brightness = 1.0f})
                    .finish("ui click", kSoft);
    // Two low falling buzzes: "not yet".
    s.locked =
        Synth(0.26f)
            .tone({.start = 0, .length = 0.1f, .from = 240, .to = 200, .gain = 0.7f, .wave = Wave::Triangle})
            .tone({.start = 0.13f,
                   .length = 0.26f,
                   .from = 180,
                   .to = 140,
                   .gain = 0.7f,
                   .wave = Wave::Triangle})
            .finish("locked", kSoft);
    return s;
}

}  // namespace

const Sounds& sounds() {
    static const Sounds cache = makeSounds();
    return cache;
}

std::vector<engine::AudioClipRef> allSounds() {
    const Sounds& s = sounds();
    std::vector<engine::AudioClipRef> all = {
        s.shot,   s.death, s.shieldPickup,  s.obstacleKnocked, s.oxygen1, s.oxygen2, s.spare,
        s.points, s.bomb,  s.countdownTick, s.countdownGo,     s.uiClick, s.locked};
    all.insert(all.end(), s.pointsStreak.begin(), s.pointsStreak.end());
    return all;
}

}  // namespace content
