// The music channel: which tracks reach the device, when they are made, and how pause, mute and late
// jingles are handled.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"

namespace {

// A device that plays music, and keeps what it was told.
class MusicDevice final : public engine::AudioDevice {
public:
    // Set to false by a test that needs a device with sound effects only.
    bool music = true;
    std::vector<std::string> calls;
    // Starts at a value that no check expects, so a volume check passes only once a volume has
    // been set.
    float musicVolume = -1;
    void play(const engine::AudioClip& clip, float) override { calls.push_back("play " + clip.name); }
    bool playsMusic() const override { return music; }
    void playMusic(const engine::AudioClipRef& clip, float volume) override {
        calls.push_back("music " + clip->name);
        musicVolume = volume;
    }
    void stopMusic() override { calls.push_back("stop"); }
    void pauseMusic(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    // Leaves no entry in the calls, so the exact lists the tests compare are not upset by volume
    // changes. The field holds the latest volume, whether it came from here or with a new track.
    void setMusicVolume(float volume) override { musicVolume = volume; }
    void playJingle(const engine::AudioClipRef& clip, float) override {
        calls.push_back("jingle " + clip->name);
    }
};

// A track whose clip is finished when the test says so. Until ready() is called the future stays
// pending, as if the music were still being made, and the counter tells how often the making was
// asked for.
struct Track {
    engine::MusicTrack track;
    std::promise<engine::AudioClipRef> promise;
    // Must stay declared after the promise it is initialised from. A promise gives out its future
    // only once, so the shared future is kept and copies of it are returned.
    std::shared_future<engine::AudioClipRef> future = promise.get_future().share();
    int made = 0;
    explicit Track(const std::string& name) {
        track.name = name;
        // Captures this object's address, so the Track must neither move nor go away while the
        // audio may still call it.
        track.make = [this] {
            ++made;
            return future;
        };
    }
    // May be called once for each Track, since a promise throws when its value is set a second
    // time.
    void ready() {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = track.name;
        clip->samples.assign(100, 0);
        promise.set_value(clip);
    }
};

class MusicTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    MusicDevice device;
    engine::Audio& audio = runtime.audio();
    void SetUp() override { audio.setDevice(&device); }
    // The device is declared after the runtime and so is destroyed before it. Detaching it here
    // keeps the audio from holding a pointer to a device that is gone.
    void TearDown() override { audio.setDevice(nullptr); }
    // Advances the clock and then the audio alone, without running a whole runtime frame. The
    // clock goes first so that the update sees the new time.
    void frame(double seconds = 1.0 / 60) {
        runtime.time().beginFrame(seconds);
        audio.update();
    }
};

TEST_F(MusicTest, ATrackReachesTheDeviceOnceMadeAndAskingForItAgainLetsItPlayOn) {
    Track tune("tune");
    audio.playMusic(tune.track);
    frame();
    EXPECT_EQ(audio.music(), "tune");
    EXPECT_EQ(device.calls, (std::vector<std::string>{"stop", "resume"}));  // not made yet: nothing plays
    tune.ready();
    frame();
    audio.playMusic(tune.track);  // the next scene asks for the same tune
    frame();
    // Only the finished track has been added: the second request brought no new stop or start,
    // which would have restarted the tune.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"stop", "resume", "music tune"}));
    EXPECT_EQ(tune.made, 1);
    EXPECT_FLOAT_EQ(device.musicVolume, engine::Audio::kMusicLevel);
}

TEST_F(MusicTest, MuteSilencesTheMusicAndPauseHoldsIt) {
    Track tune("tune");
    // The clip is finished before it is asked for, and no frame runs in this test, so the request
    // itself has to start the music.
    tune.ready();
    audio.playMusic(tune.track);
    audio.setListenerVolume(0);
    EXPECT_FLOAT_EQ(device.musicVolume, 0);
    audio.setListenerVolume(100);  // the game's "sound on" plays as 1
    EXPECT_FLOAT_EQ(device.musicVolume, engine::Audio::kMusicLevel);
    audio.pauseMusic(true);
    // Repeats the state already set, and must not reach the device: the list below holds a single
    // pause.
    audio.pauseMusic(true);
    audio.pauseMusic(false);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"stop", "resume", "music tune", "pause", "resume"}));
}

TEST_F(MusicTest, AJingleMadeTooLateIsDroppedAndOneInTimePlays) {
    Track late("late"), soon("soon");
    audio.playJingle(late.track);
    audio.playJingle(soon.track);
    // Both jingles are asked for at time 0. One is finished after 0.3 s and picked up by the next
    // frame, at 0.4 s. The frame after that adds the whole limit, so the other is 0.4 s past it
    // when its clip arrives.
    frame(0.3);
    soon.ready();
    frame(0.1);
    frame(engine::Audio::kJingleLateSeconds);
    late.ready();
    frame();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"jingle soon"}));
    // This list keeps what was asked for, in order, and so includes the jingle that was dropped.
    EXPECT_EQ(audio.jingles(), (std::vector<std::string>{"late", "soon"}));
}

TEST_F(MusicTest, ADeviceWithoutMusicNeverHasATrackMadeButTheChoiceIsKept) {
    device.music = false;
    Track tune("tune"), jingle("jingle");
    audio.prepare(tune.track);
    audio.playMusic(tune.track);
    audio.playJingle(jingle.track);
    frame();
    // Preparing, playing music and playing a jingle could each have started the making, and a sum
    // of zero rules out all three.
    EXPECT_EQ(tune.made + jingle.made, 0);
    EXPECT_EQ(audio.music(), "tune");
    EXPECT_EQ(audio.jingles(), (std::vector<std::string>{"jingle"}));
}

}  // namespace

TEST_F(MusicTest, ADeviceAttachedLateStartsTheTrackWantedMeanwhile) {
    // A window's sound device comes after the first scene has asked for its tune.
    struct Case {
        const char* name;
        bool paused, stopped;
        std::vector<std::string> calls;
    };
    // The pause is expected after the track, as a device attached late has to be told of a pause
    // made before it came. A track stopped before then leaves no calls at all.
    const Case cases[] = {
        {"wanted", false, false, {"stop", "resume", "music tune"}},
        {"wanted while paused", true, false, {"stop", "resume", "music tune", "pause"}},
        {"stopped again", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with no device and no track wanted, and the calls are cleared last so
        // that nothing from the round before is counted.
        audio.setDevice(nullptr);
        audio.stopMusic();
        device.calls.clear();
        Track tune("tune");
        tune.ready();
        audio.playMusic(tune.track);
        audio.pauseMusic(c.paused);
        if (c.stopped)
            audio.stopMusic();
        audio.setDevice(&device);
        frame();
        EXPECT_EQ(device.calls, c.calls);
        EXPECT_EQ(tune.made, c.stopped ? 0 : 1);
        audio.setDevice(nullptr);  // and the track forgotten before `tune` goes
        audio.stopMusic();
    }
}
