/*
 * Registers the listener with the scene's audio device at start() and takes it out again on
 * destruction; without a device both do nothing, as device_ stays null.
 */
#include "platform/audio/AudioListener.hpp"

#include "platform/audio/AudioDevice.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

AudioListener::~AudioListener()
{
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
