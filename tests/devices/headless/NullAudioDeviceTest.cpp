#include "devices/headless/NullAudioDevice.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::AudioClip;
using platform::AudioListener;
using platform::AudioSource;
using platform::Object;
using platform::Vec3;

struct Silent : ::testing::Test {
    platform::NullAudioDevice device;
    platform::EngineContext context;
    platform::Scene scene{context};

    Silent() { context.audio = &device; }
    /// A tenth of a second of silence: only its length matters here.
    std::shared_ptr<const AudioClip> clip =
        AudioClip::fromFloat("tenth", 1000, std::vector<float>(100, 0.0f));

    void frame(float dt = 0.03f)
    {
        scene.runFrame(dt);
        device.update(scene);
    }

    AudioListener& listener(const char* name, Vec3 at)
    {
        Object& o = scene.root().addChild(name);
        o.setPosition(at);
        return o.add<AudioListener>();
    }
};

TEST_F(Silent, IsPlayingFollowsTheElapsedFrameTimeAtThePitch)
{
    struct Case {
        float pitch;
        bool loop;
        int framesStillPlaying;
    };
    // 0.1 s clip in frames of 0.03 s: at pitch 1 it sounds through three frames and ends in the
    // fourth; at pitch 2 it ends in the second; a loop never ends.
    for (const Case c : {Case{1.0f, false, 3}, Case{2.0f, false, 1}, Case{1.0f, true, 50}}) {
        auto& s = scene.root().addChild("s").add<AudioSource>();
        s.setClip(clip);
        s.setPitch(c.pitch);
        s.setLoop(c.loop);
        s.play();
        EXPECT_TRUE(s.isPlaying());
        for (int i = 0; i < c.framesStillPlaying; ++i) {
            frame();
        }
        EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch;
        if (!c.loop) {
            frame();
            EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch;
        }
        scene.destroy(s.object());
        frame();
    }
}

TEST_F(Silent, PausedGameTimeDoesNotHoldUpTheSound)
{
    auto& s = scene.root().addChild("s").add<AudioSource>();
    s.setClip(clip);
    s.play();
    scene.time().timeScale = 0.0f;
    for (int i = 0; i < 6; ++i) {
        frame();
    }
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Silent, SourceWithoutAClipOrADeviceNeverPlays)
{
    auto& noClip = scene.root().addChild("a").add<AudioSource>();
    noClip.play();
    EXPECT_FALSE(noClip.isPlaying());

    platform::EngineContext deaf;
    platform::Scene quiet{deaf};
    auto& noDevice = quiet.root().addChild("b").add<AudioSource>();
    noDevice.setClip(clip);
    noDevice.play();
    EXPECT_FALSE(noDevice.isPlaying());
}

TEST_F(Silent, HearsFromTheListenerSwitchedOnLastAndFromTheOriginWithNone)
{
    AudioListener& camera = listener("camera", {1.0f, 1.0f, 0.0f});
    AudioListener& rider = listener("rider", {2.0f, 3.0f, 0.0f});
    rider.setEnabled(false);
    frame();
    EXPECT_EQ(device.listenerPosition(), (Vec3{1.0f, 1.0f, 0.0f}));

    rider.setEnabled(true); // the race hands the ears to the player's rider...
    frame();
    EXPECT_EQ(device.listenerPosition(), (Vec3{2.0f, 3.0f, 0.0f}));
    rider.object().setPosition({2.5f, 3.0f, 0.0f});
    frame();
    EXPECT_EQ(device.listenerPosition(), (Vec3{2.5f, 3.0f, 0.0f})) << "and follows it";

    camera.setEnabled(false); // ...switching the camera's off changes nothing...
    frame();
    EXPECT_EQ(device.listenerPosition(), (Vec3{2.5f, 3.0f, 0.0f}));
    camera.setEnabled(true); // ...until it is switched on again: then it is the last one on
    frame();
    EXPECT_EQ(device.listenerPosition(), (Vec3{1.0f, 1.0f, 0.0f}));

    camera.object().setActive(false);
    frame();
    EXPECT_EQ(device.listenerPosition(), (Vec3{2.5f, 3.0f, 0.0f}));

    scene.destroy(rider.object());
    frame();
    EXPECT_EQ(device.listenerPosition(), (Vec3{}));
}

} // namespace

namespace {

/// A device whose one song file is still on its way until the test lets it come, keeping the
/// gain the device gives the song's stream.
struct SongOnItsWay final : platform::AudioDevice {
    bool arriving = true;
    int opens = 0;
    float gain = -1.0f;

    int createVoice() override { return -1; }
    void destroyVoice(int) override {}
    void startVoice(int, const std::shared_ptr<const AudioClip>&, const Mix&) override {}
    void stopVoice(int) override {}
    bool voicePlaying(int) const override { return false; }
    void mixVoice(int, const Mix&) override {}
    void applyGlobalVolume(float) override {}
    void advance(float) override {}
    int openStream(const std::filesystem::path&, bool) override
    {
        ++opens;
        return arriving ? -1 : 0;
    }
    void streamGain(int, float g) override { gain = g; }
    bool pumpStream(int) override { return true; }
    bool streamArriving(const std::filesystem::path&) const override { return arriving; }
};

TEST(SongArrival, ASongStillOnItsWayPlaysOnceItHasComeInStepWithItsFade)
{
    SongOnItsWay device;
    platform::EngineContext context;
    context.audio = &device;
    platform::Scene scene{context};
    const auto frame = [&] {
        scene.runFrame(0.1f);
        device.update(scene);
    };
    device.setMusicGain(0.5f, 0.0f);
    device.playMusic("music/beach.ogg", 1.0f);
    frame();
    frame();
    EXPECT_EQ(device.musicFile(), "music/beach.ogg");
    EXPECT_FALSE(device.musicStreaming()) << "nothing to play yet";
    EXPECT_EQ(device.opens, 1) << "no new try while it is on its way";
    EXPECT_LE(device.secondsUntilUpdate(), 0.1) << "a sleeping window still looks for it";

    device.arriving = false;
    frame();
    EXPECT_EQ(device.opens, 2);
    EXPECT_TRUE(device.musicStreaming());
    // The fade went on while the file was coming: the song comes in part way up, not from the top
    // of a new fade and not at full gain at once.
    EXPECT_GT(device.gain, 0.1f);
    EXPECT_LT(device.gain, 0.5f);
    frame();
    EXPECT_EQ(device.opens, 2);
}

} // namespace
