// The window's sound device on SDL's dummy driver, whose audio thread asks for samples in real time
// as a sound card would: songs and jingles made as they play are read as they are heard, and no
// more once held or stopped.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlAudio.h"

namespace {

// Counts what the device reads; `length` samples, then the end, unless it loops.
class CountedStream final : public engine::SampleStream {
public:
    CountedStream(std::atomic<size_t>& read, size_t length) : read_(read), left_(length) {}
    size_t read(int16_t* out, size_t count) override {
        const size_t n = std::min(count, left_);
        std::fill(out, out + n, int16_t(1000));
        left_ -= n;
        read_ += n;
        return n;
    }

private:
    std::atomic<size_t>& read_;
    size_t left_;
};

engine::AudioClipRef streamedClip(const char* name, std::atomic<size_t>& read, size_t length) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->streamLength = length;
    clip->openStream = [&read, length] { return std::make_unique<CountedStream>(read, length); };
    return clip;
}

// Waits up to two seconds of the audio thread's time for `done`.
bool within(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// What is read over a while: nothing once the stream is held or stopped.
size_t readOver(const std::atomic<size_t>& read) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a read under way ends
    const size_t before = read;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return read - before;
}

TEST(SdlAudioDevice, SongsAndJinglesAreMadeAsTheyPlayAndNoFurtherWhenHeldOrStopped) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudioDevice device;
    if (!device.open())
        GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    std::atomic<size_t> songRead = 0, jingleRead = 0;
    const auto song = streamedClip("song", songRead, size_t(-1));
    const auto jingle = streamedClip("jingle", jingleRead, 4410);

    device.playMusic(song, 1);
    EXPECT_TRUE(within([&] { return songRead > 4410; })) << "the song is not read as it plays";
    device.playJingle(jingle, 1);
    EXPECT_TRUE(within([&] { return jingleRead == 4410; })) << "the jingle is not read beside the song";
    EXPECT_GT(readOver(songRead), 0u) << "the song stopped for the jingle";

    device.pauseMusic(true);
    EXPECT_EQ(readOver(songRead), 0u) << "a held song is still read";
    device.pauseMusic(false);
    const size_t resumedAt = songRead;
    EXPECT_TRUE(within([&] { return songRead > resumedAt; })) << "the song does not resume";

    device.stopMusic();
    EXPECT_EQ(readOver(songRead), 0u) << "a stopped song is still read";
    EXPECT_EQ(jingleRead, 4410u) << "a jingle is read past its end";
}

}  // namespace
