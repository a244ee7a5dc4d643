/*
 * Holds mono samples that are either given at once or made by a callback on first need. Both ways
 * lead to takeSamples(), which stores the samples and their peak together; for a callback clip,
 * makeIfNeeded() gets there on the first read.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate)
{
    assert(sampleRate_ > 0);
    takeSamples(std::move(samples));
}

AudioClip::AudioClip(std::string name, int sampleRate, Maker make)
    : name_(std::move(name)), sampleRate_(sampleRate), make_(std::move(make)), made_(false)
{
    assert(sampleRate_ > 0);
}

void AudioClip::takeSamples(std::vector<float> samples) const
{
    samples_ = std::move(samples);
    peak_ = 0.0f;
    for (const float v : samples_) {
        peak_ = std::max(peak_, std::abs(v));
    }
}

void AudioClip::makeIfNeeded() const
{
    // Acquire pairs with the release store below, so a thread that sees true also sees the
    // finished samples and peak and can skip call_once.
    if (made_.load(std::memory_order_acquire)) {
        return;
    }
    std::call_once(once_, [this] {
        takeSamples(make_());
        // Dropping the callback frees whatever it captured.
        make_ = {};
        made_.store(true, std::memory_order_release);
    });
}

bool AudioClip::isMade() const
{
    return made_.load(std::memory_order_acquire);
}

std::shared_ptr<const AudioClip> AudioClip::whenUsed(std::string name, int sampleRate, Maker make)
{
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, std::move(make)));
}

std::shared_ptr<const AudioClip> AudioClip::fromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples)
{
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name, int sampleRate,
                                                      std::span<const std::int16_t> samples)
{
    std::vector<float> converted;
    converted.reserve(samples.size());
    for (const std::int16_t s : samples) {
        // 16384 becomes about 0.5, and -32768 lands just below -1.
        converted.push_back(static_cast<float>(s) / 32767.0f);
    }
    return fromFloat(std::move(name), sampleRate, std::move(converted));
}

float AudioClip::length() const
{
    // The sample count gives the length, so asking for it makes the samples: 22050 of them at
    // 44100 per second last 0.5 seconds.
    makeIfNeeded();
    return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

} // namespace platform
