/*
 * Race recordings are built in memory, encoded to bytes, decoded again and compared field by
 * field, because a replay is only as good as the exact frame lengths and inputs it gets back.
 * race() makes the sample and expectSame() compares two of them. Further tests read the flip
 * lists, feed damaged bytes to decode(), and check that a random generator restored from a saved
 * state continues with the same draws.
 */
#include "engine/replay/RaceRecording.hpp"
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A race of `frames` frames: a headless run's constant 1/60 s, or a window's uneven whole
/// microseconds (within 0.7 ms, as a window's measured frames); the touch flipping every 20 frames.
platform::RaceRecording race(std::size_t frames, bool window)
{
    platform::RaceRecording r;
    r.version = "1.2.3";
    r.track = 2;
    r.level = 17;
    r.atLoad = {42, 1234, 3};
    r.atStart = {42, 1301, 5};
    r.accumulatorAtStart = 0.0123f;
    r.settings = {{"look", "look05"}, {"optSoundSounds", "0"}};
    for (std::size_t i = 0; i < frames; ++i) {
        // The multiplier scatters the lengths over 16300..16999 microseconds: frame 0 lasts 16300
        // and frame 1 lasts 16300 + 7919 % 700 = 16519. The division is done in double, so the
        // value is rounded to float only once.
        r.frames.push_back(
            window ? static_cast<float>(static_cast<double>(16300 + (i * 7919) % 700) / 1e6)
                   : 1.0f / 60.0f);
        if (i % 20 == 5) {
            r.touchFlips.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // A single flip at frame 0 means the autopilot is on for the whole race.
    r.autopilotFlips = {0};
    r.place = 3;
    r.raceMs = 64983;
    r.bestLapMs = 12183;
    return r;
}

// Floats are compared with EXPECT_EQ, not with a tolerance, so an encoding that rounds them fails
// here.
void expectSame(const platform::RaceRecording& a, const platform::RaceRecording& b)
{
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.track, b.track);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.atLoad.draws, b.atLoad.draws);
    EXPECT_EQ(a.atStart.effectStreams, b.atStart.effectStreams);
    EXPECT_EQ(a.accumulatorAtStart, b.accumulatorAtStart);
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.frames, b.frames) << "every frame length comes back to the bit";
    EXPECT_EQ(a.touchFlips, b.touchFlips);
    EXPECT_EQ(a.autopilotFlips, b.autopilotFlips);
    EXPECT_EQ(a.place, b.place);
    EXPECT_EQ(a.raceMs, b.raceMs);
    EXPECT_EQ(a.bestLapMs, b.bestLapMs);
}

TEST(RaceRecording, ComesBackExactlyAndIsAFewKilobytes)
{
    // The size limits rule out plain storage: 4200 floats take 16800 bytes, while 600 bytes leave
    // one for seven frames and 9 * 1024 about 2.2 for each.
    struct Case {
        bool window;
        std::size_t most;
    };
    // A 70 s race at 60 frames a second.
    for (const Case c : {Case{false, 600}, Case{true, 9 * 1024}}) {
        const platform::RaceRecording r = race(4200, c.window);
        const std::string bytes = r.encode();
        EXPECT_LT(bytes.size(), c.most) << (c.window ? "window" : "headless");
        std::string error;
        const auto back = platform::RaceRecording::decode(bytes, error);
        ASSERT_TRUE(back) << error;
        expectSame(r, *back);
    }
}

TEST(RaceRecording, TheTouchIsHeldBetweenItsFlips)
{
    const platform::RaceRecording r = race(100, false);
    // Flips stand at frames 5 and 25. A flip counts from its own frame on, so the touch is held
    // for 5..24 and let go at 25.
    EXPECT_FALSE(r.touchAt(4));
    EXPECT_TRUE(r.touchAt(5));
    EXPECT_TRUE(r.touchAt(24));
    EXPECT_FALSE(r.touchAt(25));
    EXPECT_TRUE(r.autopilotAt(0));
    EXPECT_TRUE(r.autopilotAt(99));
    EXPECT_EQ(r.setting("look"), "look05");
    // The sample has no such setting, so the second argument comes back as the fallback.
    EXPECT_EQ(r.setting("massLvl", "1"), "1");
}

TEST(RaceRecording, DamagedBytesAreRefusedNeverRead)
{
    const std::string bytes = race(300, true).encode();
    std::string error;
    // Each proper prefix is tried, from no bytes at all to all but the last.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(platform::RaceRecording::decode(bytes.substr(0, cut), error)) << cut;
    }
    EXPECT_FALSE(platform::RaceRecording::decode(bytes + "x", error));
    EXPECT_FALSE(platform::RaceRecording::decode("PNG\x0d\x0a", error));
    EXPECT_EQ(error, "it is not a Banana Racer race recording");
    // A frame count far past any race is refused before anything is made for it.
    platform::RaceRecording huge = race(1, false);
    // One frame more than 216000, which is an hour at 60 frames a second.
    huge.frames.assign(60u * 60u * 60u + 1u, 0.01f);
    EXPECT_FALSE(platform::RaceRecording::decode(huge.encode(), error));
}

TEST(RaceRecording, TheGeneratorGoesBackToWhereItStood)
{
    platform::Random random(7);
    for (int i = 0; i < 100; ++i) {
        random.range(0, 1000);
        random.value();
    }
    // Moves the effect streams on before the state is taken, so restore() has that position to
    // bring back as well.
    random.effectStreamSeed();
    const platform::RandomState at = random.state();
    std::vector<float> next;
    for (int i = 0; i < 50; ++i) {
        next.push_back(random.range(-3.0f, 3.0f));
        next.push_back(static_cast<float>(random.range(0, 7)));
    }
    const std::uint64_t effect = random.effectStreamSeed();

    // Another seed and an extra draw put this generator elsewhere, so only restore() can make the
    // sequences agree. The draws must then follow in the same order and with the same types as
    // above.
    platform::Random other(99);
    other.value();
    other.restore(at);
    for (std::size_t i = 0; i < next.size(); i += 2) {
        EXPECT_EQ(other.range(-3.0f, 3.0f), next[i]);
        EXPECT_EQ(static_cast<float>(other.range(0, 7)), next[i + 1]);
    }
    EXPECT_EQ(other.effectStreamSeed(), effect);
}

} // namespace
