// The mixer's sum: a mix that fits passes untouched, and however many loud sounds meet over the
// music, no sample reaches full scale; the limiter lets go again once the peak has passed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

using engine::Mixer;

std::shared_ptr<const std::vector<int16_t>> square(size_t length, int16_t level, size_t period = 50) {
    auto samples = std::make_shared<std::vector<int16_t>>(length);
    for (size_t i = 0; i < length; ++i)
        (*samples)[i] = (i / (period / 2)) % 2 ? int16_t(-level) : level;
    return samples;
}

int peakOf(const std::vector<int16_t>& mixed) {
    int peak = 0;
    for (int16_t s : mixed)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

TEST(AudioMixer, AMixUnderTheCeilingPassesUntouched) {
    Mixer mixer(22050);
    const auto quiet = square(4000, 8000);
    mixer.play(quiet, 1.0f);
    mixer.play(quiet, 0.5f);
    std::vector<int16_t> out(4410);
    mixer.mix(out.data(), out.size());
    for (size_t i = 0; i < quiet->size(); ++i)
        ASSERT_EQ(out[i], int16_t((*quiet)[i] + (*quiet)[i] / 2)) << i;
    EXPECT_EQ(out[4200], 0);  // over: silence
    EXPECT_FLOAT_EQ(mixer.limiterGain(), 1);
}

TEST(AudioMixer, TheSumOfLoudSoundsOverTheMusicNeverReachesFullScale) {
    const int ceiling = int(Mixer::kCeiling * 32768);
    const struct {
        const char* what;
        int effects;
        float musicVolume;
        float effectVolume;
    } rows[] = {
        {"one loud effect alone", 1, 0, 1},
        {"one effect just under the ceiling", 1, 0, 0.9f},
        {"a bomb over the music", 1, 0.45f, 0.95f},
        {"a bomb, a berry and a shot over the music", 3, 0.45f, 0.9f},
        {"every effect at once over full music", int(Mixer::kMaxEffects) + 8, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Mixer mixer(22050);
        mixer.setMusic(std::make_unique<engine::PcmStream>(square(22050, 32767, 100), true), row.musicVolume);
        for (int e = 0; e < row.effects; ++e)
            mixer.play(square(11025, 31000, size_t(40 + 6 * e)), row.effectVolume);
        // Buffers of the device's size, as the audio thread asks for them.
        std::vector<int16_t> all;
        std::vector<int16_t> buffer(512);
        for (int b = 0; b < 43; ++b) {  // one second
            mixer.mix(buffer.data(), buffer.size());
            all.insert(all.end(), buffer.begin(), buffer.end());
        }
        EXPECT_LE(peakOf(all), ceiling);
        EXPECT_LT(peakOf(all), 32767);
        // A sound under the ceiling on its own is not turned down at all.
        if (row.effects == 1 && row.musicVolume == 0) {
            EXPECT_EQ(peakOf(all), std::min(ceiling, int(std::lround(31000.0 * row.effectVolume))));
        }
    }
}

TEST(AudioMixer, TheLimiterLetsGoAfterThePeak) {
    Mixer mixer(22050);
    mixer.setMusic(std::make_unique<engine::PcmStream>(square(22050, 10000), true), 1);
    mixer.play(square(2205, 32767), 1);  // a tenth of a second of a very loud sound over it
    std::vector<int16_t> out(22050 * 2);
    mixer.mix(out.data(), 2205);
    EXPECT_NEAR(mixer.limiterGain(), Mixer::kCeiling * 32768 / (10000 + 32767), 0.01f);
    mixer.mix(out.data() + 2205, out.size() - 2205);
    EXPECT_GT(mixer.limiterGain(), 0.99f);
    // The music at the end is back at its own level.
    EXPECT_NEAR(peakOf({out.end() - 2000, out.end()}), 10000, 100);
}

TEST(AudioMixer, MusicHeldStoppedAndAJingleThatEnds) {
    Mixer mixer(22050);
    mixer.setMusic(std::make_unique<engine::PcmStream>(square(1000, 1000), true), 1);
    mixer.setJingle(std::make_unique<engine::PcmStream>(square(300, 2000), false), 1);
    std::vector<int16_t> out(600);
    mixer.mix(out.data(), out.size());
    EXPECT_EQ(out[0], 3000);
    EXPECT_EQ(std::abs(out[400]), 1000);  // the jingle is over, the song goes on
    mixer.pauseMusic(true);
    mixer.mix(out.data(), out.size());
    EXPECT_EQ(peakOf(out), 0);
    mixer.pauseMusic(false);
    mixer.setMusicVolume(0.5f);
    mixer.mix(out.data(), out.size());
    EXPECT_EQ(peakOf(out), 500);
    mixer.setMusic(nullptr, 1);
    mixer.mix(out.data(), out.size());
    EXPECT_EQ(peakOf(out), 0);
}

}  // namespace
