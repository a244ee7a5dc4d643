#include "content/Synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::AudioClip;
using platform::Synth;
using platform::SynthClips;

float peakOf(const AudioClip& c)
{
    float p = 0.0f;
    for (const float s : c.samples()) {
        p = std::max(p, std::abs(s));
    }
    return p;
}

float rmsOf(const AudioClip& c)
{
    double sum = 0.0;
    for (const float s : c.samples()) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(c.samples().size())));
}

/// Share of the clip's energy above `hz`, through a two-pole high-pass.
float energyAbove(const AudioClip& c, float hz)
{
    const double w = 2.0 * std::numbers::pi * hz / c.sampleRate();
    const double alpha = std::sin(w) / (2.0 * 0.7071);
    const double cw = std::cos(w);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + cw) / 2.0 / a0, b1 = -(1.0 + cw) / a0, b2 = b0;
    const double a1 = -2.0 * cw / a0, a2 = (1.0 - alpha) / a0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, high = 0.0, all = 0.0;
    for (const float s : c.samples()) {
        const double y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = s;
        y2 = y1;
        y1 = y;
        high += y * y;
        all += static_cast<double>(s) * s;
    }
    return static_cast<float>(high / all);
}

struct Expected {
    SynthClips::Clip clip;
    /// Seconds as the player hears it (crashes at their pitch).
    float heardMin, heardMax;
    float heardPitch;
};

struct SynthFixture : ::testing::Test {
    static const SynthClips& clips()
    {
        static const SynthClips made = Synth::makeAll();
        return made;
    }
};

TEST_F(SynthFixture, EveryClipHasItsLengthAndIsAudibleWithoutClipping)
{
    const SynthClips& k = clips();
    std::vector<Expected> table = {
        {k.countdownCount, 0.15f, 0.5f, 1.0f}, {k.countdownGo, 0.5f, 1.0f, 1.0f},
        {k.fireworks, 1.8f, 3.0f, 1.0f},       {k.click, 0.01f, 0.06f, 1.0f},
        {k.upgrade, 0.4f, 1.0f, 1.0f},         {k.cashRegister, 0.7f, 1.5f, 1.0f},
        {k.victory, 1.5f, 3.0f, 1.0f},         {k.fail, 1.5f, 3.0f, 1.0f},
    };
    ASSERT_EQ(k.engineStrokes.size(), static_cast<std::size_t>(Synth::engineStrokeVariations));
    ASSERT_GE(k.engineStrokes.size(), 4u) << "every source of an engine's ring can sound its own";
    for (const auto& c : k.engineStrokes) {
        // At idle (pitch 2) a stroke must be over before the next one, 0.06 s later.
        table.push_back({c, 0.03f, 0.06f, 2.0f});
    }
    ASSERT_EQ(k.crashes.size(), 4u) << "the crash sources pick among four";
    for (const auto& c : k.crashes) {
        table.push_back({c, 0.4f, 0.8f, Synth::crashPitch});
    }
    for (const Expected& e : table) {
        ASSERT_NE(e.clip, nullptr);
        const std::string& name = e.clip->name();
        const float heard = e.clip->length() / e.heardPitch;
        EXPECT_GE(heard, e.heardMin) << name;
        EXPECT_LE(heard, e.heardMax) << name;
        EXPECT_GT(peakOf(*e.clip), 0.15f) << name;
        EXPECT_LT(peakOf(*e.clip), 0.95f) << name << " leaves headroom for other sounds";
        EXPECT_GT(rmsOf(*e.clip), 0.02f) << name;
        EXPECT_LT(std::abs(e.clip->samples().back()), 0.01f) << name << " ends without a click";
    }
}

TEST_F(SynthFixture, CrashesAreStoredSoThatTheirPitchPlaysThemAtTheDeviceRate)
{
    for (const auto& c : clips().crashes) {
        EXPECT_EQ(static_cast<float>(c->sampleRate()) * Synth::crashPitch,
                  static_cast<float>(Synth::sampleRate));
    }
}

TEST_F(SynthFixture, EngineStrokesStayLowSoRevvingUpDoesNotAlias)
{
    // Flat out the engine plays strokes at pitch 7.5: what lies above 44100 / 2 / 7.5 Hz folds
    // back.
    for (const auto& c : clips().engineStrokes) {
        EXPECT_LT(energyAbove(*c, 2900.0f), 0.02f) << c->name();
        EXPECT_GT(energyAbove(*c, 400.0f), 0.1f) << c->name() << " still has a rasp to it";
    }
}

/// Power of the clip at `hz` (a plain DFT bin, Hann window over the whole clip).
double powerAt(const std::vector<float>& s, double sampleRate, double hz)
{
    double re = 0.0, im = 0.0;
    const double n = static_cast<double>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
        const double a = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate;
        re += w * s[i] * std::cos(a);
        im += w * s[i] * std::sin(a);
    }
    return re * re + im * im;
}

/// What an engine flat out sounds like through one clip: the stroke played again every frame
/// (60 a second) at the top pitch 7.5, resampled as a voice does, for half a second.
std::vector<float> strokesFlatOut(const AudioClip& c)
{
    constexpr double pitch = 7.5, frame = 1.0 / 60.0;
    const double rate = c.sampleRate();
    std::vector<float> out(static_cast<std::size_t>(0.5 * rate), 0.0f);
    const auto& in = c.samples();
    for (double start = 0.0; start < 0.5; start += frame) {
        const auto first = static_cast<std::size_t>(start * rate);
        for (std::size_t i = 0; first + i < out.size(); ++i) {
            const double at = static_cast<double>(i) * pitch;
            const auto j = static_cast<std::size_t>(at);
            if (j + 1 >= in.size()) {
                break;
            }
            const double f = at - static_cast<double>(j);
            out[first + i] += static_cast<float>(in[j] * (1.0 - f) + in[j + 1] * f);
        }
    }
    return out;
}

TEST_F(SynthFixture, AnEngineIsAMotorRichInHarmonicsAndNoiseNotATone)
{
    for (const auto& c : clips().engineStrokes) {
        // Flat out the strokes repeat every frame, so what is heard is the frame rate's harmonics
        // shaped by the stroke: a motor has many of them strong, a tone one or two (the old
        // stroke, a sine body with two overtones, had 6 within 10 dB and one holding a quarter).
        const std::vector<float> heard = strokesFlatOut(*c);
        const double rate = c->sampleRate();
        std::vector<double> harmonics;
        double all = 0.0;
        for (double hz = 60.0; hz < 16000.0; hz += 60.0) {
            harmonics.push_back(powerAt(heard, rate, hz));
            all += harmonics.back();
        }
        const double strongest = *std::max_element(harmonics.begin(), harmonics.end());
        EXPECT_LT(strongest / all, 0.3) << c->name() << ": no one partial carries the sound";
        EXPECT_GE(std::count_if(harmonics.begin(), harmonics.end(),
                                [&](double p) { return p > strongest / 10.0; }),
                  9)
            << c->name() << ": harmonics within 10 dB of the strongest";

        // One stroke on its own: the exhaust's noise fills the spectrum between the partials, so
        // nearly every 10 Hz slice from 100 Hz to 2.5 kHz is within 40 dB of the strongest.
        std::vector<double> slices;
        for (double hz = 100.0; hz < 2500.0; hz += 10.0) {
            slices.push_back(powerAt(c->samples(), rate, hz));
        }
        const double top = *std::max_element(slices.begin(), slices.end());
        const auto filled =
            std::count_if(slices.begin(), slices.end(), [&](double p) { return p > top * 1e-4; });
        EXPECT_GT(static_cast<double>(filled) / static_cast<double>(slices.size()), 0.65)
            << c->name();
    }
    // Each variation jitters its echoes its own way.
    for (std::size_t i = 1; i < clips().engineStrokes.size(); ++i) {
        EXPECT_NE(clips().engineStrokes[i]->samples(), clips().engineStrokes[0]->samples());
    }
}

TEST_F(SynthFixture, EngineStrokesFollowOneAnotherWithoutAClick)
{
    for (const auto& c : clips().engineStrokes) {
        const std::vector<float>& s = c->samples();
        // A stroke begins and ends at rest, so one ending and the next beginning on the same voice
        // leave no step in the wave; inside the first and last two milliseconds it moves gently.
        EXPECT_LT(std::abs(s.front()), 1e-4f) << c->name();
        EXPECT_LT(std::abs(s.back()), 1e-3f) << c->name();
        const std::size_t edge =
            static_cast<std::size_t>(0.002f * static_cast<float>(c->sampleRate()));
        float biggestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i) {
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        }
        for (std::size_t i = 1; i < edge; ++i) {
            EXPECT_LT(std::abs(s[s.size() - i] - s[s.size() - i - 1]), 0.05f * biggestStep)
                << c->name() << " fades out, sample " << i << " from the end";
        }
    }
}

TEST_F(SynthFixture, GoSignalIsHigherAndLongerThanTheCounts)
{
    const SynthClips& k = clips();
    EXPECT_GT(k.countdownGo->length(), 2.0f * k.countdownCount->length());
    // The count's bar an octave up, with the brass and the cymbal over it: brighter.
    EXPECT_GT(energyAbove(*k.countdownGo, 1200.0f), energyAbove(*k.countdownCount, 1200.0f) + 0.1f);
}

/// Where a clip reaches its peak, in seconds, and the share of its energy in its second half.
std::pair<float, float> strikeAndRingOut(const AudioClip& c)
{
    const auto& s = c.samples();
    std::size_t top = 0;
    double all = 0.0, late = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > std::abs(s[top])) {
            top = i;
        }
        all += static_cast<double>(s[i]) * s[i];
        late += i >= s.size() / 2 ? static_cast<double>(s[i]) * s[i] : 0.0;
    }
    return {static_cast<float>(top) / static_cast<float>(c.sampleRate()),
            static_cast<float>(late / all)};
}

TEST_F(SynthFixture, TheCuesAreStruckAndRingOutNotSwitchedOnAndOff)
{
    // A test tone holds its level and is cut off; a struck bar or a key peaks at once and dies
    // away. (The old countdown beep held its level for over half its length: 22 % of
    // its energy lay in its second half.)
    const SynthClips& k = clips();
    for (const auto& clip : {k.countdownCount, k.countdownGo, k.click}) {
        const auto [peakAt, lateShare] = strikeAndRingOut(*clip);
        EXPECT_LT(peakAt, 0.05f) << clip->name() << " is struck";
        EXPECT_LT(lateShare, 0.2f) << clip->name() << " rings out";
    }
}

TEST_F(SynthFixture, SameSoundsEveryRun)
{
    const SynthClips again = Synth::makeAll();
    EXPECT_EQ(again.crashes[2]->samples(), clips().crashes[2]->samples());
    EXPECT_EQ(again.fireworks->samples(), clips().fireworks->samples());
}

} // namespace

namespace {

std::vector<SynthClips::Clip> everyClip(const SynthClips& k)
{
    std::vector<SynthClips::Clip> all(k.engineStrokes.begin(), k.engineStrokes.end());
    all.insert(all.end(), k.crashes.begin(), k.crashes.end());
    for (const SynthClips::Clip& c :
         {k.countdownCount, k.countdownGo, k.fireworks, k.click, k.upgrade, k.cashRegister,
          k.victory, k.fail, k.adJingle, k.award}) {
        all.push_back(c);
    }
    return all;
}

TEST(SynthWhenUsed, ClipsAreMadeOnFirstUseOnceAndTheSameWhicheverThreadOrOrderMakesThem)
{
    const SynthClips onDemand = Synth::makeAll();
    const std::vector<SynthClips::Clip> mine = everyClip(onDemand);
    ASSERT_EQ(mine.size(), 20u);
    for (const SynthClips::Clip& c : mine) {
        EXPECT_FALSE(c->isMade()) << c->name() << " was made before anyone used it";
    }
    // Its length alone makes a clip (the silent device reads it when a sound starts).
    EXPECT_GT(onDemand.click->length(), 0.0f);
    EXPECT_TRUE(onDemand.click->isMade());
    EXPECT_FALSE(onDemand.award->isMade());

    // The same clips made by two threads at once, and by a third set in reverse order.
    const SynthClips inBackground = Synth::makeAll();
    std::thread maker([&inBackground] { Synth::makeNow(inBackground); });
    const std::vector<SynthClips::Clip> theirs = everyClip(inBackground);
    for (const SynthClips::Clip& c : theirs) {
        (void)c->peak();
    }
    maker.join();
    const std::vector<SynthClips::Clip> reversed = everyClip(Synth::makeAll());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        (void)(*it)->samples();
    }
    for (std::size_t i = 0; i < mine.size(); ++i) {
        SCOPED_TRACE(mine[i]->name());
        EXPECT_EQ(mine[i]->name(), theirs[i]->name());
        EXPECT_EQ(mine[i]->sampleRate(), theirs[i]->sampleRate());
        EXPECT_EQ(mine[i]->samples(), theirs[i]->samples());
        EXPECT_EQ(mine[i]->samples(), reversed[i]->samples());
        EXPECT_EQ(mine[i]->peak(), peakOf(*mine[i]));
        EXPECT_FALSE(mine[i]->samples().empty());
    }
    EXPECT_EQ(onDemand.crashes[0]->sampleRate(),
              static_cast<int>(static_cast<float>(Synth::sampleRate) / Synth::crashPitch));
}

} // namespace
