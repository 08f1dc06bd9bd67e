// The sound effects, synthesised as PCM once per process.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/Art.h"

namespace content {

namespace {

constexpr int kRate = 22050;

// A clip written as a few synthesis steps over a buffer of float samples, turned into 16-bit PCM at
// the end. The steps are kept and run when the clip is first played, so a run without a sound device
// synthesises nothing.
class Synth {
public:
    explicit Synth(float seconds) : seconds_(seconds) {}

    // A tone whose frequency glides from f0 to f1, shaped by an attack/decay envelope.
    // wave: 0 sine, 1 square, 2 triangle.
    Synth& tone(float start, float length, float f0, float f1, float gain, int wave = 0,
                float attack = 0.005f, float vibratoHz = 0, float vibratoDepth = 0) {
        steps_.push_back({Step::Tone, start, length, f0, f1, gain, wave, attack, vibratoHz, vibratoDepth, 0});
        return *this;
    }

    // Filtered noise: `brightness` 0..1 picks between a low rumble and a hiss.
    Synth& noise(float start, float length, float gain, float brightness, float attack = 0.002f) {
        steps_.push_back({Step::Noise, start, length, 0, 0, gain, 0, attack, 0, 0, brightness});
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
constexpr float kSoft = 0.32f;     // a shot, a button click

Sounds makeSounds() {
    Sounds s;
    s.shot =
        Synth(0.16f).tone(0, 0.16f, 1400, 380, 0.8f, 1).noise(0, 0.05f, 0.3f, 0.9f).finish("shot", kSoft);
    s.death = Synth(1.0f)
                  .tone(0, 1.0f, 520, 90, 0.8f, 2, 0.01f, 7, 0.06f)
                  .tone(0.05f, 0.9f, 390, 70, 0.4f, 0, 0.01f, 5, 0.05f)
                  .finish("death", kLoud);
    s.shieldPickup = Synth(0.55f)
                         .tone(0.00f, 0.25f, 523, 523, 0.5f, 2)
                         .tone(0.08f, 0.25f, 659, 659, 0.5f, 2)
                         .tone(0.16f, 0.25f, 784, 784, 0.5f, 2)
                         .tone(0.24f, 0.30f, 1047, 1047, 0.6f, 0, 0.005f, 9, 0.01f)
                         .finish("shield pickup", kPickup);
    s.obstacleKnocked = Synth(0.35f)
                            .noise(0, 0.25f, 0.8f, 0.35f)
                            .tone(0, 0.3f, 180, 60, 0.7f)
                            .finish("obstacle knocked", kHit);
    s.oxygen1 = Synth(0.22f).tone(0, 0.2f, 300, 900, 0.8f, 0, 0.004f).finish("oxygen 1", kPickup);
    s.oxygen2 = Synth(0.3f)
                    .tone(0, 0.13f, 350, 800, 0.7f)
                    .tone(0.12f, 0.16f, 450, 1100, 0.7f)
                    .finish("oxygen 2", kPickup);
    s.spare = Synth(0.25f).noise(0, 0.25f, 0.5f, 0.6f, 0.08f).finish("whoosh", kQuiet);
    s.points = Synth(0.3f)
                   .tone(0, 0.12f, 1319, 1319, 0.6f)
                   .tone(0.08f, 0.22f, 1976, 1976, 0.6f)
                   .finish("points", kQuiet);
    s.bomb = Synth(0.8f)
                 .noise(0, 0.8f, 1.0f, 0.12f)
                 .noise(0, 0.2f, 0.5f, 0.7f)
                 .tone(0, 0.5f, 110, 40, 0.8f)
                 .finish("bomb", kLoudest);
    s.countdownTick = Synth(0.18f).tone(0, 0.18f, 880, 880, 0.7f, 2).finish("countdown tick", kQuiet);
    s.countdownGo = Synth(0.6f)
                        .tone(0, 0.6f, 1175, 1175, 0.5f, 2)
                        .tone(0, 0.6f, 1480, 1480, 0.4f, 2)
                        .tone(0, 0.6f, 1760, 1760, 0.35f, 0)
                        .finish("countdown go", kPickup);
    s.uiClick =
        Synth(0.05f).tone(0, 0.05f, 2200, 1500, 0.6f).noise(0, 0.02f, 0.3f, 1.0f).finish("ui click", kSoft);
    // Two low falling buzzes: "not yet".
    s.locked = Synth(0.26f)
                   .tone(0, 0.1f, 240, 200, 0.7f, 2)
                   .tone(0.13f, 0.26f, 180, 140, 0.7f, 2)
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
    return {s.shot,   s.death, s.shieldPickup,  s.obstacleKnocked, s.oxygen1, s.oxygen2, s.spare,
            s.points, s.bomb,  s.countdownTick, s.countdownGo,     s.uiClick, s.locked};
}

}  // namespace content
