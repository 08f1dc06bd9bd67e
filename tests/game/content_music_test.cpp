// The game's music: which tune each scene plays, how pause, the finish and the congratulations screen
// change it, and what the generated tracks sound like at their seams and beside the effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "content/Art.h"
#include "content/Music.h"
#include "engine/audio/Audio.h"
#include "game/common/GameState.h"
#include "game/run/PlayerMovement.h"
#include "menus_fixture.h"

namespace {

using menutest::MenuFixture;

class MusicSceneTest : public MenuFixture {};

TEST_F(MusicSceneTest, EachSceneLoopsItsGroupsTune) {
    const struct {
        const char* scene;
        const char* tune;
    } rows[] = {{"Menu", "menu theme"},     {"Level1", "level tune 1"},  {"Level5", "level tune 1"},
                {"Level6", "level tune 2"}, {"Level12", "level tune 3"}, {"Level15", "level tune 3"}};
    content::registerScenes(runtime, content::ContentOptions{});
    for (const auto& row : rows) {
        runtime.loadSceneNow(runtime.buildIndexOf(row.scene));
        frame();
        EXPECT_EQ(runtime.audio().music(), row.tune) << row.scene;
    }
}

TEST_F(MusicSceneTest, PauseHoldsTheLevelTuneAndTheFinishAnswersWithTwoJinglesOnce) {
    options.mapOverrides[3] = "1,0,0,0,0,0,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0-\n";  // a short run to a real finish
    startGame("Level3");
    frame();
    EXPECT_FALSE(runtime.audio().musicPaused());
    runtime.time().setTimeScale(0.001f);  // the pause menu's time scale
    frame();
    EXPECT_TRUE(runtime.audio().musicPaused());
    runtime.time().setTimeScale(1);
    frame();
    EXPECT_FALSE(runtime.audio().musicPaused());

    // The finish is raised at every fixed step from then on; the jingle still plays once.
    for (int i = 0; i < 60 * 30 && runtime.audio().jingles().empty(); ++i)
        frame();
    ASSERT_TRUE(state().playerMovement.instance && state().playerMovement.instance->isFinish)
        << "Level3 was not finished";
    frames(3);
    EXPECT_EQ(runtime.audio().music(), "");
    EXPECT_EQ(runtime.audio().jingles(), (std::vector<std::string>{"finish jingle"}));
    seconds(1.5);
    EXPECT_EQ(runtime.audio().jingles(), (std::vector<std::string>{"finish jingle", "win jingle"}));
}

TEST_F(MusicSceneTest, TheCongratulationsFanfarePlaysBeforeTheMenuTune) {
    startGame("Congratulations");
    frame();
    EXPECT_EQ(runtime.audio().jingles(), (std::vector<std::string>{"congratulations jingle"}));
    EXPECT_EQ(runtime.audio().music(), "");
    seconds(4);
    EXPECT_EQ(runtime.audio().music(), "menu theme");
}

// Of the samples as played: effects are made when first played, so their own sample lists are empty.
double rms(const engine::AudioClip& clip) {
    const std::vector<int16_t> pcm = clip.wholePcm();
    double sum = 0;
    for (int16_t s : pcm)
        sum += double(s) * s;
    return pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size())) / 32767.0;
}

TEST(MusicTracks, LoopsJoinWithoutAClickAndSitUnderTheEffects) {
    const content::Music& m = content::music();
    double quietestEffect = 1;
    for (const auto& effect : content::allSounds())
        quietestEffect = std::min(quietestEffect, rms(*effect));
    std::vector<engine::MusicTrack> loops = m.levelTunes;
    loops.push_back(m.menuTheme);
    for (const auto& track : loops) {
        const engine::AudioClipRef clip = content::makeTrack(track);
        ASSERT_TRUE(clip) << track.name;
        ASSERT_GT(clip->lengthSeconds(), 10) << track.name;
        // The seam is one more step between neighbouring samples: no bigger than the steps inside.
        int largestStep = 0;
        for (size_t i = 1; i < clip->samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
        EXPECT_LE(std::abs(clip->samples.front() - clip->samples.back()), largestStep) << track.name;
        EXPECT_GT(std::abs(clip->samples.front()), 0)
            << track.name << " starts from silence: the tails did not wrap";
        EXPECT_LT(rms(*clip) * engine::Audio::kMusicLevel, quietestEffect) << track.name;
    }
}

// A device plays the tracks as streams, made a piece at a time on its audio thread: whatever the
// pieces, the samples are the track's, a loop comes round as it started, and a jingle ends.
TEST(MusicTracks, StreamsMakeTheSameSamplesInAnyPiecesAndLoopsComeRoundAsTheyStarted) {
    const content::Music& m = content::music();
    for (const engine::MusicTrack& track : {m.levelTunes[0], m.finishJingle}) {
        const engine::AudioClipRef clip = track.make().get();
        ASSERT_TRUE(clip && clip->openStream) << track.name;
        EXPECT_TRUE(clip->samples.empty()) << track.name << " is kept whole in memory";
        const std::vector<int16_t> whole = content::makeTrack(track)->samples;
        ASSERT_EQ(whole.size(), clip->streamLength) << track.name;

        const bool loop = track.name != m.finishJingle.name;
        const std::unique_ptr<engine::SampleStream> stream = clip->openStream();
        std::vector<int16_t> played;
        std::vector<int16_t> piece(1024);
        for (size_t size = 1; played.size() < 2 * whole.size(); size = size % 997 + 13) {
            const size_t want = std::min(size, 2 * whole.size() - played.size());
            const size_t got = stream->read(piece.data(), want);
            played.insert(played.end(), piece.begin(), piece.begin() + long(got));
            if (got < want)
                break;
        }
        if (loop) {
            ASSERT_EQ(played.size(), 2 * whole.size()) << track.name;
            EXPECT_TRUE(std::equal(whole.begin(), whole.end(), played.begin())) << track.name;
            EXPECT_TRUE(std::equal(whole.begin(), whole.end(), played.begin() + long(whole.size())))
                << track.name << " sounds otherwise the second time round";
        } else {
            EXPECT_EQ(played, whole) << track.name;
        }
    }
}

}  // namespace
