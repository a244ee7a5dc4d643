#pragma once

#include "devices/openal/OpenAlAudioDevice.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

/// OpenAL Soft mixing into memory instead of a sound card, for tests: the same sources, gains,
/// pitches and listener gain as the real output, and time passes only by `render`.
/// Output is stereo 32-bit float, with HRTF and the output limiter off so levels can be measured.
class OpenAlLoopbackDevice final : public OpenAlAudioDevice {
  public:
    /// A loopback output at the sample rate; nullptr, with the reason logged, when OpenAL has no
    /// loopback.
    static std::unique_ptr<OpenAlLoopbackDevice> open(int sampleRate = 44100);

    int sampleRate() const { return sampleRate_; }
    /// Mixes the next `frames` sample frames: interleaved left and right, 2 * frames values.
    std::vector<float> render(std::size_t frames);

  private:
    OpenAlLoopbackDevice(std::unique_ptr<OpenAlNative> native, int sampleRate);

    int sampleRate_;
};

} // namespace platform
