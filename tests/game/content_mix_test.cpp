// The game's own sounds in the mixer: every effect at once, over each of the game's tunes at the
// level the music plays at, stays under full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "content/Art.h"
#include "content/Music.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace {

TEST(ContentMix, EverySoundAtOnceOverEachTuneStaysUnderFullScale) {
    std::vector<engine::MusicTrack> tunes = content::music().levelTunes;
    tunes.push_back(content::music().menuTheme);
    for (const engine::MusicTrack& tune : tunes) {
        SCOPED_TRACE(tune.name);
        const engine::AudioClipRef song = content::makeTrack(tune);
        ASSERT_TRUE(song);
        engine::Mixer mixer(song->sampleRate);
        std::unique_ptr<engine::SampleStream> stream =
            song->openStream ? song->openStream()
                             : std::make_unique<engine::PcmStream>(
                                   std::make_shared<const std::vector<int16_t>>(song->pcm()), true);
        mixer.setMusic(std::move(stream), engine::Audio::kMusicLevel);
        std::vector<int16_t> buffer(512);
        int peak = 0;
        // Into the tune a little, then every effect lands together, twice over.
        for (int b = 0; b < 200; ++b) {
            if (b == 40 || b == 41)
                for (const engine::AudioClipRef& clip : content::allSounds())
                    mixer.play(std::make_shared<const std::vector<int16_t>>(clip->pcm()), 1);
            mixer.mix(buffer.data(), buffer.size());
            for (int16_t s : buffer)
                peak = std::max(peak, std::abs(int(s)));
        }
        EXPECT_LE(peak, int(engine::Mixer::kCeiling * 32768));
        EXPECT_GT(peak, 10000) << "nothing much was mixed";
    }
}

}  // namespace
