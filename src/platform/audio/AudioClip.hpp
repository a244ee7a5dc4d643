#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// A mono sound: PCM samples at a sample rate, with a name. Immutable once made and shared
/// between every source that plays it, so it is handed around as a shared pointer.
class AudioClip {
  public:
    /// A clip from float samples, nominally -1..1 (the device clips what lies outside).
    static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples);
    /// A clip from 16-bit samples, full scale 32767.
    static std::shared_ptr<const AudioClip> fromInt16(std::string name, int sampleRate,
                                                      std::span<const std::int16_t> samples);

    const std::string& name() const { return name_; }
    /// Samples per second of the stored data.
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    /// Seconds the clip lasts when played at pitch 1.
    float length() const;
    /// The largest sample magnitude (what the mix's limiter reckons with).
    float peak() const { return peak_; }

  private:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    float peak_ = 0.0f;
};

} // namespace platform
