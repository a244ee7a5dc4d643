#pragma once

#include "engine/core/Component.hpp"

namespace platform {

class AudioDevice;

/// Where the game is heard from: its object's place. Switched on and off through the component's
/// enabled flag; the device hears from the listener switched on last among those on (see
/// AudioDevice), taken at each `AudioDevice::update`.
class AudioListener : public Component {
  public:
    AudioListener() = default;
    ~AudioListener() override;

    void start() override;

  private:
    friend class AudioDevice;

    /// Enabled, and its object active and not being destroyed.
    bool on() const;

    AudioDevice* device_ = nullptr;
};

} // namespace platform
