/*
 * Keeps a source's settings and passes them on to the scene's audio device. Only play() binds to
 * the device: before that the setters just store their values, stop() does nothing and isPlaying()
 * is false.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>

namespace platform {

AudioSource::~AudioSource()
{
    if (device_ != nullptr) {
        device_->removeSource(*this);
    }
}

AudioDevice* AudioSource::bind()
{
    // Marked bound even when the scene has no device, so the lookup is made once and a device set
    // later goes unnoticed.
    if (!bound_) {
        bound_ = true;
        device_ = scene().context().audio;
        if (device_ != nullptr) {
            device_->addSource(*this);
        }
    }
    return device_;
}

void AudioSource::setVolume(float volume)
{
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_ != nullptr) {
        device_->remix(*this);
    }
}

void AudioSource::setPitch(float pitch)
{
    pitch_ = std::clamp(pitch, 0.01f, 64.0f);
    if (device_ != nullptr) {
        device_->remix(*this);
    }
}

void AudioSource::setLoop(bool loop)
{
    loop_ = loop;
    if (device_ != nullptr) {
        device_->remix(*this);
    }
}

void AudioSource::setSpatialBlend(float blend)
{
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    if (device_ != nullptr) {
        device_->remix(*this);
    }
}

void AudioSource::setMinDistance(float distance)
{
    // With a minimum of 0, minimum / distance would be 0 everywhere beyond the source itself.
    minDistance_ = std::max(distance, 0.001f);
    if (device_ != nullptr) {
        device_->remix(*this);
    }
}

void AudioSource::setMaxDistance(float distance)
{
    maxDistance_ = distance;
    if (device_ != nullptr) {
        device_->remix(*this);
    }
}

void AudioSource::play()
{
    if (clip_ == nullptr || !enabled() || !object().activeInHierarchy()) {
        return;
    }
    if (AudioDevice* device = bind()) {
        device->play(*this);
    }
}

void AudioSource::stop()
{
    if (device_ != nullptr) {
        device_->stop(*this);
    }
}

bool AudioSource::isPlaying() const
{
    return device_ != nullptr && enabled() && object().activeInHierarchy() &&
           device_->playing(*this);
}

void AudioSource::activeChanged(bool active)
{
    // stop() does not ask whether the object is active, so it still works here; switching on again
    // does not resume the sound.
    if (!active) {
        stop();
    }
}

} // namespace platform
