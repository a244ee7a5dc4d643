/*
 * Plays sources and songs through an OpenAL device that renders into memory, then measures the
 * returned samples for level, pitch, panning and gaps. Sound time moves with render() and game
 * time with frame(), so a test decides which of the two a change has to wait for. Many checks
 * divide a level by a reference taken from the same device, which keeps the device's own gain out
 * of the result. The music tests step both clocks together, because a song's queue is topped up by
 * the device's update.
 */
#include "devices/openal/OpenAlLoopbackDevice.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"

#include "devices/openal/Signal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::AudioClip;
using platform::AudioDevice;
using platform::AudioListener;
using platform::AudioSource;
using platform::Object;
using platform::Vec3;

// Device and clips share this rate, so rendered frames convert straight into clip time at pitch 1:
// rate / 10 is 4410 frames, or 0.1 s.
constexpr int rate = 44100;
/// Frames skipped before measuring: OpenAL ramps a starting voice and a changed gain in.
constexpr std::size_t settle = 4096;

// The order of the members matters: they are destroyed in reverse, so the scene and its sources go
// while the context and the device still exist.
struct Loopback : ::testing::Test {
    std::unique_ptr<platform::OpenAlLoopbackDevice> device =
        platform::OpenAlLoopbackDevice::open(rate);
    platform::EngineContext context;
    platform::Scene scene{context};
    std::shared_ptr<const AudioClip> tone =
        AudioClip::fromFloat("tone", rate, audiotest::sine(441.0f, 1.0f, rate));

    void SetUp() override
    {
        // A fatal failure here skips the test body, so the tests may use the device without
        // checking it again.
        ASSERT_NE(device, nullptr);
        context.audio = device.get();
    }

    // Adds one more object at every call. Earlier sources stay in the scene and would add to the
    // mix, so tests that measure one source at a time stop the one before.
    AudioSource& source(Vec3 at = {}, std::shared_ptr<const AudioClip> clip = nullptr)
    {
        Object& o = scene.root().addChild("source");
        o.setPosition(at);
        auto& s = o.add<AudioSource>();
        s.setClip(clip != nullptr ? std::move(clip) : tone);
        return s;
    }

    /// One game frame followed by the device's per-frame update, as the application runs them.
    void frame()
    {
        scene.runFrame(1.0f / 60.0f);
        device->update(scene);
    }

    /// Level of the next `frames` frames; OpenAL glides into changed gains over the first ones.
    float renderedRms(std::size_t frames = 8192)
    {
        // This stretch is thrown away, but the clip still moves through it. With the default
        // length a call uses 4096 + 8192 = 12288 frames, about 0.28 s of the 1 s tone, so three
        // calls fit into one playing.
        device->render(settle);
        return audiotest::rms(device->render(frames));
    }
};

TEST_F(Loopback, SourceVolumeScalesTheOutputLevel)
{
    AudioSource& s = source();
    float reference = 0.0f;
    // Full volume has to come first, because its level is the reference that the other two are
    // divided by.
    for (const float volume : {1.0f, 0.5f, 0.25f}) {
        s.setVolume(volume);
        s.play();
        const float level = renderedRms();
        if (volume == 1.0f) {
            reference = level;
            // A sine of amplitude 0.5 has an RMS of about 0.35. The low bound only makes sure that
            // the reference is not silence.
            EXPECT_GT(level, 0.1f);
        } else {
            EXPECT_NEAR(level / reference, volume, 0.02f) << "volume " << volume;
        }
    }
}

TEST_F(Loopback, VolumeChangedWhilePlayingAppliesAtOnce)
{
    AudioSource& s = source();
    s.play();
    const float full = renderedRms(4096);
    // No frame() follows, so the setter itself has to reach the voice that is already sounding.
    s.setVolume(0.5f);
    EXPECT_NEAR(renderedRms(4096) / full, 0.5f, 0.03f);
}

TEST_F(Loopback, PitchScalesTheFrequency)
{
    AudioSource& s = source();
    s.play();
    const float base = audiotest::zeroCrossingRate(device->render(rate / 4), rate);
    // A sine changes sign twice in a period, so 441 Hz gives 882 crossings a second. Over a
    // quarter of a second one crossing more or less shifts the result by 4, which the tolerance
    // covers.
    EXPECT_NEAR(base, 882.0f, 10.0f);
    for (const float pitch : {2.0f, 0.5f, 7.5f}) {
        s.setPitch(pitch);
        // The tone has to begin anew for each pitch. At 7.5 its one second lasts only 0.133 s,
        // just longer than the 0.1 s measured next.
        s.play();
        const float measured = audiotest::zeroCrossingRate(device->render(rate / 10), rate);
        EXPECT_NEAR(measured / base, pitch, 0.03f * pitch) << "pitch " << pitch;
    }
}

// The expected gain is relative to a source placed right at the listener.
struct RollOffCase {
    float distance;
    float blend;
    float expectedGain;
};

TEST_F(Loopback, DistanceRollsOffBetweenMinimumAndMaximumScaledBySpatialBlend)
{
    // Sources straight up the screen from the listener, so panning stays centred.
    Object& ears = scene.root().addChild("ears");
    ears.setPosition({2.0f, -1.0f, 0.0f});
    ears.add<AudioListener>();
    // Lets the device take over the listener's position before the first source is mixed against
    // it.
    frame();

    AudioSource& nearby = source({2.0f, -1.0f, 0.0f});
    nearby.play();
    const float full = renderedRms();
    nearby.stop();

    // At blend 1 the gain is the minimum distance over the distance, with the distance held
    // between 1 and 4: 2 gives 0.5, while 9 counts as 4 and gives 0.25. The blend mixes that with
    // full gain: at distance 4 and blend 0.4 it is 0.6 + 0.4 * 0.25 = 0.7.
    const RollOffCase cases[] = {
        {0.5f, 1.0f, 1.0f},  {1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 0.5f}, {4.0f, 1.0f, 0.25f},
        {9.0f, 1.0f, 0.25f}, {4.0f, 0.0f, 1.0f}, {4.0f, 0.4f, 0.7f}, {3.0f, 1.0f, 1.0f / 3.0f},
    };
    for (const RollOffCase& c : cases) {
        AudioSource& s = source({2.0f, -1.0f + c.distance, 0.0f});
        s.setSpatialBlend(c.blend);
        s.setMinDistance(1.0f);
        s.setMaxDistance(4.0f);
        s.play();
        EXPECT_NEAR(renderedRms() / full, c.expectedGain, 0.02f)
            << "distance " << c.distance << " blend " << c.blend;
        // Without this the next case would measure two sources at once.
        s.stop();
    }
}

TEST_F(Loopback, PositionalSourcesPanToTheirSideOfTheScreen)
{
    struct Case {
        float x;
        float blend;
        float rightOverLeft; // <1 means louder on the left
    };
    // The ratio also picks the comparison below. 0.5 and 2 are bounds, so a source on the left
    // must have its right channel at less than half the left one, while 1 asks for equal channels.
    for (const Case c : {Case{-3.0f, 1.0f, 0.5f}, Case{3.0f, 1.0f, 2.0f}, Case{3.0f, 0.0f, 1.0f}}) {
        AudioSource& s = source({c.x, 0.0f, 0.0f});
        s.setSpatialBlend(c.blend);
        s.play();
        // The settling stretch is skipped by hand, because the two channels are needed apart and
        // renderedRms() would merge them.
        device->render(settle);
        const auto out = device->render(8192);
        const float ratio = audiotest::channelRms(out, 1) / audiotest::channelRms(out, 0);
        if (c.rightOverLeft > 1.0f) {
            EXPECT_GT(ratio, c.rightOverLeft) << "x " << c.x;
        } else if (c.rightOverLeft < 1.0f) {
            EXPECT_LT(ratio, c.rightOverLeft) << "x " << c.x;
        } else {
            EXPECT_NEAR(ratio, 1.0f, 0.01f) << "x " << c.x;
        }
        s.stop();
    }
}

TEST_F(Loopback, MovingSourceIsRemixedByTheFrameUpdate)
{
    Object& ears = scene.root().addChild("ears");
    ears.add<AudioListener>();
    AudioSource& s = source();
    s.setSpatialBlend(1.0f);
    s.setLoop(true);
    frame();
    s.play();
    const float close = renderedRms();
    s.object().setPosition({0.0f, 10.0f, 0.0f});
    EXPECT_NEAR(renderedRms(), close, 0.02f) << "nothing moves before the update";
    frame();
    // Ten units away gives 1/10 under the roll-off above. This counts on a default minimum
    // distance of 1 and a default maximum of at least 10.
    EXPECT_NEAR(renderedRms() / close, 0.1f, 0.01f);
}

TEST_F(Loopback, GlobalVolumeZeroSilencesEverySource)
{
    source().play();
    AudioSource& spatial = source({0.0f, 2.0f, 0.0f});
    spatial.setSpatialBlend(1.0f);
    spatial.play();
    device->setGlobalVolume(0.0f);
    // Compared with exactly zero and without a settling stretch: nothing was rendered before, so
    // there is no earlier gain to glide down from.
    EXPECT_EQ(audiotest::peak(device->render(4096)), 0.0f);
    device->setGlobalVolume(1.0f);
    // 4096 + 12288 frames are well short of the tone's 44100, so both sources are still running
    // when the volume returns.
    EXPECT_GT(renderedRms(), 0.1f);
}

TEST_F(Loopback, IsPlayingLastsForTheClipLengthAtItsPitch)
{
    const auto blip = AudioClip::fromFloat("blip", rate, audiotest::sine(441.0f, 0.1f, rate));
    for (const float pitch : {1.0f, 2.0f}) {
        AudioSource& s = source({}, blip);
        s.setPitch(pitch);
        s.play();
        EXPECT_TRUE(s.isPlaying()) << "at once, in the frame it was started";
        const auto lengthFrames = static_cast<std::size_t>(0.1f / pitch * rate);
        // Stops 441 frames, or 10 ms, before the end, and the 882 below go as far past it. At
        // pitch 1 that means checks at 3969 and 4851 frames around an end at 4410; at pitch 2 the
        // end is at 2205.
        device->render(lengthFrames - 441);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << pitch;
        device->render(882);
        EXPECT_FALSE(s.isPlaying()) << "pitch " << pitch;
        EXPECT_EQ(audiotest::peak(device->render(1024)), 0.0f);
    }
}

TEST_F(Loopback, LoopingSourceKeepsPlayingUntilStopped)
{
    const auto blip = AudioClip::fromFloat("blip", rate, audiotest::sine(441.0f, 0.1f, rate));
    AudioSource& s = source({}, blip);
    s.setLoop(true);
    s.play();
    // Half a second is five times the length of the blip, so only looping can keep it alive.
    device->render(rate / 2);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audiotest::peak(device->render(1024)), 0.0f);
}

TEST_F(Loopback, SwitchingTheObjectOffOrDestroyingItStopsTheSound)
{
    AudioSource& parked = source();
    AudioSource& wrecked = source();
    for (AudioSource* s : {&parked, &wrecked}) {
        s->setLoop(true);
    }
    frame(); // both start, so they hear about being switched off
    parked.play();
    wrecked.play();
    parked.object().setActive(false);
    // Checked before another frame(): switching the object off has to stop the voice by itself.
    EXPECT_FALSE(parked.isPlaying());
    scene.destroy(wrecked.object());
    EXPECT_EQ(audiotest::peak(device->render(2048)), 0.0f);
    frame();
    // The one child left is the parked object, which is switched off but not destroyed.
    EXPECT_EQ(scene.root().childCount(), 1u) << "the wreck is gone, its voice with it";
    EXPECT_EQ(audiotest::peak(device->render(2048)), 0.0f);
}

TEST_F(Loopback, SourceOnAnObjectSwitchedOffBeforeItStartedIsStoppedByTheUpdate)
{
    AudioSource& s = source();
    s.setLoop(true);
    s.play(); // played in the frame it was made, before its start
    s.object().setActive(false);
    // Has to be false already, ahead of the update below.
    EXPECT_FALSE(s.isPlaying());
    frame();
    // Switching the object on again shows whether the voice was really stopped. A looping voice
    // that was merely hidden would be heard again here.
    s.object().setActive(true);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audiotest::peak(device->render(2048)), 0.0f);
}

TEST_F(Loopback, SourcesOutlivingTheDeviceFallSilent)
{
    AudioSource& s = source();
    s.play();
    // From here on the source has to cope without its device. frame() must not be called any more,
    // as it goes through this pointer.
    device.reset();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.setVolume(0.5f);
    EXPECT_FALSE(s.isPlaying());
}

/// The master bus: a crowd of loud voices starting together is turned down under the ceiling at
/// once, and the limiter lets go again once they have ended.
TEST_F(Loopback, TheLimiterKeepsACrowdOfLoudVoicesUnderTheCeilingAndLetsGoAfterwards)
{
    // A constant 0.9 puts the voices at their peak together: eight of them add up to 7.2 before
    // limiting, so staying under 1 takes a gain below 0.14.
    auto loud = AudioClip::fromFloat("loud", rate, std::vector<float>(rate / 2, 0.9f));
    for (int i = 0; i < 8; ++i) {
        AudioSource& s = source({}, loud);
        s.play();
    }
    // The limiter is set by this update, before a single sample of the crowd is rendered.
    frame();
    EXPECT_LT(device->limiterGain(), 0.2f);
    const std::vector<float> out = device->render(8192);
    EXPECT_LE(audiotest::peak(out), platform::AudioDevice::ceiling + 0.01f);
    EXPECT_GT(audiotest::peak(out), 0.2f) << "turned down, not silenced";
    // Two seconds in steps of 44100 / 60 = 735 frames. The half-second clips have 13858 frames
    // left and end in about the 19th step, which leaves the limiter some 1.7 s to recover.
    for (int i = 0; i < 120; ++i) {
        frame();
        device->render(735);
    }
    EXPECT_GT(device->limiterGain(), 0.95f);
}

/// The measuring mute: the effects go unheard, yet the limiter turns the mix down for them as it
/// would if they were heard, so the music measured alone is the music of the full mix.
TEST_F(Loopback, MutedEffectsAreNotHeardButStillTurnTheMixDown)
{
    auto loud = AudioClip::fromFloat("loud", rate, std::vector<float>(rate / 2, 0.9f));
    device->setEffectsMuted(true);
    for (int i = 0; i < 8; ++i) {
        AudioSource& s = source({}, loud);
        s.play();
    }
    frame();
    EXPECT_LT(device->limiterGain(), 0.2f);
    EXPECT_LT(audiotest::peak(device->render(8192)), 1e-4f);
    device->setEffectsMuted(false);
    // Only 12288 of the clips' 22050 frames have been rendered by the end of this line, so the
    // voices are still there to be heard.
    EXPECT_GT(audiotest::peak(device->render(4096)), 0.2f) << "heard again at once";
}

/// Songs stream from their Ogg files: the menu theme is heard under -1 dBFS, follows the music
/// bus's gain, crossfades to another song, and stops.
TEST_F(Loopback, ASongStreamsFollowsTheMusicGainCrossfadesAndStops)
{
    const auto music = std::filesystem::path(BANANA_SOURCE_DIR) / "assets" / "music";
    device->playMusic(music / "menu.ogg", 0.0f);
    device->setMusicGain(1.0f, 0.0f);
    frame();
    EXPECT_EQ(device->musicFile(), music / "menu.ogg");
    std::vector<float> out;
    // Each update is followed by exactly one game frame's worth of sound, 735 frames, for three
    // seconds in all.
    for (int i = 0; i < 180; ++i) {
        frame();
        const std::vector<float> f = device->render(735);
        out.insert(out.end(), f.begin(), f.end());
    }
    EXPECT_GT(audiotest::rms(out), 0.03f) << "the menu is not silent";
    EXPECT_LT(audiotest::peak(out), platform::AudioDevice::ceiling);

    device->setMusicGain(0.25f, 0.0f);
    frame();
    // The tolerance is wide because the two levels come from different passages of the song.
    EXPECT_NEAR(renderedRms() / audiotest::rms(out), 0.25f, 0.12f);

    device->playMusic(music / "cave.ogg", 0.5f);
    // The new song is the current one at once, while the crossfade has yet to run.
    EXPECT_EQ(device->musicFile(), music / "cave.ogg");
    // One second, twice the length of the crossfade, so the old song is gone when the level is
    // taken.
    for (int i = 0; i < 60; ++i) {
        frame();
        device->render(735);
    }
    EXPECT_GT(renderedRms(), 0.005f) << "the cave loop took over";

    device->stopMusic(0.0f);
    frame();
    frame();
    EXPECT_TRUE(device->musicFile().empty());
    EXPECT_LT(renderedRms(), 1e-4f);
}

/// A sting plays once over the music and ends by itself.
TEST_F(Loopback, AStingPlaysOnceAndEnds)
{
    const auto music = std::filesystem::path(BANANA_SOURCE_DIR) / "assets" / "music";
    device->playSting(music / "sting-win.ogg", 1.0f);
    frame();
    EXPECT_TRUE(device->stingPlaying());
    EXPECT_GT(renderedRms(), 0.01f);
    // The limit of six seconds turns a sting that never ends into a failure instead of a hang.
    for (int i = 0; i < 60 * 6 && device->stingPlaying(); ++i) {
        frame();
        device->render(735);
    }
    EXPECT_FALSE(device->stingPlaying());
    EXPECT_LT(renderedRms(), 1e-4f);
}

} // namespace

namespace {

/// The menu song rendered for `seconds` with the device updated after each wait that
/// `nextWait` picks, as a game loop that sleeps between frames would.
std::vector<float> songUpdatedEvery(const std::function<double(const AudioDevice&)>& nextWait,
                                    double seconds)
{
    auto device = platform::OpenAlLoopbackDevice::open(rate);
    platform::EngineContext context;
    context.audio = device.get();
    platform::Scene scene{context};
    const auto music = std::filesystem::path(BANANA_SOURCE_DIR) / "assets" / "music";
    device->playMusic(music / "menu.ogg", 0.0f);
    device->setMusicGain(1.0f, 0.0f);
    scene.runFrame(1.0f / 60.0f);
    device->update(scene);
    std::vector<float> out;
    // The buffer holds two samples per frame, hence the 2. Whole waits are appended, so the result
    // can run past the requested length.
    while (static_cast<double>(out.size()) < seconds * rate * 2.0) {
        const double wait = nextWait(*device);
        const auto frames = static_cast<std::size_t>(std::lround(wait * rate));
        // The sound of the wait is rendered before the update, so it has to come from what was
        // queued earlier. That is what a sleeping loop asks of the device.
        const std::vector<float> f = device->render(frames);
        out.insert(out.end(), f.begin(), f.end());
        scene.runFrame(static_cast<float>(wait));
        device->update(scene);
    }
    return out;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float d = 0.0f;
    // Compares just the shared length, since different waits overshoot the end by different
    // amounts.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        d = std::max(d, std::fabs(a[i] - b[i]));
    }
    return d;
}

/// A loop that sleeps as long as the device allows between updates plays the song sample for
/// sample as one updating it every frame: the queue never runs dry. Sleeping past the whole
/// queue would have left a gap.
TEST(LoopbackMusic, MusicStreamsOnUnbrokenAcrossTheLongestSleepTheDeviceAllows)
{
    const double seconds = 6.0;
    std::vector<double> waits;
    const std::vector<float> sleeping = songUpdatedEvery(
        [&waits](const AudioDevice& d) {
            waits.push_back(d.secondsUntilUpdate());
            return waits.back();
        },
        seconds);
    ASSERT_GE(waits.size(), 3u);
    // The first wait is left out: it was asked for right after the song began, and the bounds are
    // about a song already under way.
    for (std::size_t i = 1; i < waits.size(); ++i) {
        EXPECT_GT(waits[i], 0.2) << "a steady song lets the loop sleep";
        EXPECT_LT(waits[i], 0.5) << "but not past a buffer of the queue";
    }
    const std::vector<float> everyFrame =
        songUpdatedEvery([](const AudioDevice&) { return 1.0 / 60.0; }, seconds);
    // Two silent recordings would also match, so the reference must contain sound.
    EXPECT_GT(audiotest::rms(everyFrame), 0.03f);
    EXPECT_LT(largestDifference(sleeping, everyFrame), 1e-3f);
    // The counter-check: with two seconds between updates the queue has to run dry, and the
    // comparison must notice it.
    const std::vector<float> tooLong =
        songUpdatedEvery([](const AudioDevice&) { return 2.0; }, seconds);
    EXPECT_GT(largestDifference(tooLong, everyFrame), 0.01f) << "the comparison sees a gap";
}

} // namespace
