#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

/// Measures on rendered sound, shared by the sound tests. Buffers are interleaved stereo.
namespace audiotest {

/// Root mean square over both channels, skipping the first `skipFrames` frames (OpenAL ramps
/// a starting voice in over a few samples).
inline float rms(const std::vector<float>& stereo, std::size_t skipFrames = 0)
{
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = skipFrames * 2; i < stereo.size(); ++i) {
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++n;
    }
    return n == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

/// Root mean square of one channel: 0 left, 1 right.
inline float channelRms(const std::vector<float>& stereo, std::size_t channel)
{
    double sum = 0.0;
    for (std::size_t i = channel; i < stereo.size(); i += 2) {
        sum += static_cast<double>(stereo[i]) * stereo[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(stereo.size() / 2)));
}

/// Largest absolute value of either channel.
inline float peak(const std::vector<float>& stereo)
{
    float p = 0.0f;
    for (const float s : stereo) {
        p = std::max(p, std::abs(s));
    }
    return p;
}

/// Sign changes per second in the left channel.
inline float zeroCrossingRate(const std::vector<float>& stereo, int sampleRate)
{
    int crossings = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        if ((stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f)) {
            ++crossings;
        }
    }
    const float seconds = static_cast<float>(stereo.size() / 2) / static_cast<float>(sampleRate);
    return static_cast<float>(crossings) / seconds;
}

/// A mono sine, `seconds` long, at `hz` and amplitude `amplitude`.
inline std::vector<float> sine(float hz, float seconds, int sampleRate, float amplitude = 0.5f)
{
    const auto n = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz *
                                                         static_cast<double>(i) / sampleRate));
    }
    return out;
}

} // namespace audiotest
