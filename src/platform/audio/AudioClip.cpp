/*
 * Holds a mono sound whose samples stay fixed after construction. Both factories end in the
 * private constructor, which takes over the samples and measures their peak once; 16-bit input is
 * converted to floats first.
 */
#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples))
{
    assert(sampleRate_ > 0);
    for (const float v : samples_) {
        // An empty clip keeps the peak of 0.
        peak_ = std::max(peak_, std::abs(v));
    }
}

std::shared_ptr<const AudioClip> AudioClip::fromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples)
{
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name, int sampleRate,
                                                      std::span<const std::int16_t> samples)
{
    std::vector<float> converted;
    converted.reserve(samples.size());
    for (const std::int16_t s : samples) {
        // 32767 becomes exactly 1, while -32768 lands just below -1.
        converted.push_back(static_cast<float>(s) / 32767.0f);
    }
    return fromFloat(std::move(name), sampleRate, std::move(converted));
}

float AudioClip::length() const
{
    // 22050 samples at a rate of 44100 last 0.5 seconds.
    return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

} // namespace platform
