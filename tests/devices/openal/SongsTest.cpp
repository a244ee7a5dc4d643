#include "engine/audio/OggStream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path music = std::filesystem::path(BANANA_SOURCE_DIR) / "assets" / "music";

/// Every frame of a song, decoded through the game's own streaming decoder, as -1..1 per channel.
struct Song {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    explicit Song(const std::filesystem::path& file)
    {
        auto stream = platform::OggStream::open(file);
        if (stream == nullptr) {
            return;
        }
        channels = stream->channels();
        rate = stream->sampleRate();
        for (;;) {
            const std::vector<std::int16_t> pcm = stream->read(16384, false);
            if (pcm.empty()) {
                break;
            }
            for (const std::int16_t v : pcm) {
                samples.push_back(static_cast<float>(v) / 32768.0f);
            }
        }
    }
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float at(std::size_t frame, int channel) const
    {
        return samples[frame * static_cast<std::size_t>(channels) +
                       static_cast<std::size_t>(channel)];
    }
};

class Loops : public testing::TestWithParam<const char*> {};

/// The songs as files: each loop is a minute or more, peaks under -1 dBFS, has no stretch of
/// silence, and its end runs into its start without a step (a click every minute otherwise).
TEST_P(Loops, ALoopIsLongPeaksUnderTheCeilingHasNoGapAndJoinsItsStartWithoutAStep)
{
    const Song song(music / GetParam());
    ASSERT_GT(song.channels, 0) << GetParam();
    EXPECT_GE(static_cast<float>(song.frames()) / static_cast<float>(song.rate), 55.0f);

    float peak = 0.0f;
    for (const float v : song.samples) {
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_LT(peak, 0.891f) << "-1 dBFS";
    EXPECT_GT(peak, 0.5f) << "rendered to use its range";

    // No quarter of a second falls silent (under -50 dBFS RMS), loop point included.
    const auto window = static_cast<std::size_t>(song.rate / 4);
    for (std::size_t start = 0; start + window <= song.frames(); start += window) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            sum += static_cast<double>(song.at(i, 0)) * song.at(i, 0);
        }
        EXPECT_GT(std::sqrt(sum / static_cast<double>(window)), 0.00316)
            << "a gap at " << static_cast<float>(start) / static_cast<float>(song.rate) << " s";
    }

    // The seam: the first sample follows on from the last two as the wave was moving, about as
    // closely as neighbouring samples do inside the song.
    const std::size_t last = song.frames() - 1;
    for (int c = 0; c < song.channels; ++c) {
        const float expected = 2.0f * song.at(last, c) - song.at(last - 1, c);
        std::vector<float> bends;
        for (std::size_t i = 2; i < song.frames(); i += 17) {
            bends.push_back(std::abs(song.at(i, c) - 2.0f * song.at(i - 1, c) + song.at(i - 2, c)));
        }
        std::sort(bends.begin(), bends.end());
        const float usual = bends[bends.size() * 99 / 100];
        EXPECT_LT(std::abs(song.at(0, c) - expected), usual)
            << GetParam() << " channel " << c << " steps at its loop point";
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, Loops,
                         testing::Values("menu.ogg", "beach.ogg", "log.ogg", "cave.ogg"),
                         [](const testing::TestParamInfo<const char*>& song) {
                             std::string name = song.param;
                             name = name.substr(0, name.find('.'));
                             name[0] = static_cast<char>(std::toupper(name[0]));
                             return name;
                         });

} // namespace
