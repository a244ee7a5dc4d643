/*
 * Registers with the scene's audio device at start and deregisters at destruction; both are
 * skipped when the scene has none.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace platform {

AudioListener::~AudioListener()
{
    // Still null if start() never ran, so nothing was registered.
    if (device_ != nullptr) {
        device_->removeListener(*this);
    }
}

void AudioListener::start()
{
    device_ = scene().context().audio;
    if (device_ != nullptr) {
        device_->addListener(*this);
    }
}

bool AudioListener::on() const
{
    return enabled() && !object().destroyed() && object().activeInHierarchy();
}

} // namespace platform
