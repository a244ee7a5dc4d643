#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// A mono sound: PCM samples at a sample rate, with a name. Immutable once made and shared
/// between every source that plays it, so it is handed around as a shared pointer. A clip can
/// also be made when first used (`whenUsed`): its samples are made on the first read of them,
/// its length or its peak, once, from any thread.
class AudioClip {
  public:
    /// Makes the samples of a clip made when first used.
    using Maker = std::function<std::vector<float>()>;

    /// A clip from float samples, nominally -1..1 (the device clips what lies outside).
    static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples);
    /// A clip from 16-bit samples, full scale 32767.
    static std::shared_ptr<const AudioClip> fromInt16(std::string name, int sampleRate,
                                                      std::span<const std::int16_t> samples);
    /// A clip whose samples `make` makes on their first use (reading them, the length, the
    /// peak): a sound the game may never play costs nothing until it does.
    static std::shared_ptr<const AudioClip> whenUsed(std::string name, int sampleRate, Maker make);

    const std::string& name() const { return name_; }
    /// Samples per second of the stored data.
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const
    {
        makeIfNeeded();
        return samples_;
    }
    /// Seconds the clip lasts when played at pitch 1.
    float length() const;
    /// The largest sample magnitude (what the mix's limiter reckons with).
    float peak() const
    {
        makeIfNeeded();
        return peak_;
    }
    /// Whether the samples exist yet (a clip made when used, before its first use: no).
    bool isMade() const;

  private:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, int sampleRate, Maker make);
    /// Makes the samples of a clip made when used, the first time only.
    void makeIfNeeded() const;
    void takeSamples(std::vector<float> samples) const;

    std::string name_;
    int sampleRate_;
    // Made once, on first use, under `once_`; never changed after.
    mutable std::vector<float> samples_;
    mutable float peak_ = 0.0f;
    mutable Maker make_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{true};
};

} // namespace platform
