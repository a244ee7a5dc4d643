/*
 * Tracks sources and listeners by raw pointer and turns their state into voice calls on the
 * concrete device. Each update stops the voices of switched-off sources, then picks the listener,
 * then re-mixes what still plays, in that order because the mix depends on the listener's
 * position. A sound started or changed between updates is mixed with the position found by the
 * last one. A voice of -1 marks a source without one, and calls for it do nothing.
 */
#include "platform/audio/AudioDevice.hpp"

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

#include <algorithm>

namespace platform {

AudioDevice::~AudioDevice()
{
    // Sources and listeners may outlive the device (the scene goes after it): cut them loose so
    // they stay silent instead of calling into a device that is gone.
    for (AudioSource* s : sources_) {
        s->device_ = nullptr;
        s->voice_ = -1;
    }
    for (const ListenerEntry& l : listeners_) {
        l.listener->device_ = nullptr;
    }
}

void AudioDevice::setGlobalVolume(float volume)
{
    globalVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyGlobalVolume(globalVolume_);
}

float AudioDevice::distanceGain(float distance, float minDistance, float maxDistance)
{
    // The upper bound is raised to at least the minimum because std::clamp is undefined for
    // crossed bounds. With minimum 2 and maximum 10, distance 1 gives gain 1, distance 4 gives 0.5
    // and distance 50 gives 0.2.
    const float clamped = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    return minDistance / clamped;
}

void AudioDevice::update(const Scene& scene)
{
    for (AudioSource* s : sources_) {
        if (s->voice_ >= 0 &&
            !(s->enabled() && !s->object().destroyed() && s->object().activeInHierarchy())) {
            stopVoice(s->voice_);
        }
    }
    chooseListener();
    for (AudioSource* s : sources_) {
        if (s->voice_ >= 0 && voicePlaying(s->voice_)) {
            mixVoice(s->voice_, mixFor(*s));
        }
    }
    advance(scene.time().unscaledDeltaTime);
}

void AudioDevice::chooseListener()
{
    const ListenerEntry* chosen = nullptr;
    for (ListenerEntry& l : listeners_) {
        const bool on = l.listener->on();
        // Only the change from off to on takes a new number, and the highest number among the
        // listeners that are on wins. If A comes on and later B, B is heard; when B goes off, A
        // takes over again with its old number. Of two that come on between the same updates, the
        // one registered later wins.
        if (on && !l.wasOn) {
            l.switchedOnAt = ++listenerSwitches_;
        }
        l.wasOn = on;
        if (on && (chosen == nullptr || l.switchedOnAt > chosen->switchedOnAt)) {
            chosen = &l;
        }
    }
    listenerPosition_ = chosen != nullptr ? chosen->listener->object().position() : Vec3{};
}

AudioDevice::Mix AudioDevice::mixFor(const AudioSource& source) const
{
    const Vec3 offset = source.object().position() - listenerPosition_;
    const Vec2 flat = offset.xy();
    const float distance = flat.length();
    const float blend = source.spatialBlend();
    const float positional = distanceGain(distance, source.minDistance(), source.maxDistance());
    Mix mix;
    // Volume 0.8, blend 0.5 and a 3D gain of 0.5 give 0.8 * (0.5 + 0.25) = 0.6.
    mix.gain = source.volume() * ((1.0f - blend) + blend * positional);
    mix.pitch = source.pitch();
    mix.loop = source.loop();
    // A source right at the listener has no bearing, so it stays centred and the division by zero
    // is avoided. An offset of (3, 4) with blend 1 pans to 3 / 5 = 0.6.
    mix.pan = distance > 0.0f ? blend * flat.x / distance : 0.0f;
    return mix;
}

void AudioDevice::addSource(AudioSource& source)
{
    sources_.push_back(&source);
    // The source stays registered even if this yields -1, so the destructor can still detach it.
    source.voice_ = createVoice();
}

void AudioDevice::removeSource(AudioSource& source)
{
    if (source.voice_ >= 0) {
        destroyVoice(source.voice_);
        source.voice_ = -1;
    }
    std::erase(sources_, &source);
}

void AudioDevice::play(AudioSource& source)
{
    if (source.voice_ >= 0) {
        // The mix goes along with the start, so the sound begins at the right gain and pan without
        // waiting for the next update.
        startVoice(source.voice_, source.clip(), mixFor(source));
    }
}

void AudioDevice::stop(AudioSource& source)
{
    if (source.voice_ >= 0) {
        stopVoice(source.voice_);
    }
}

bool AudioDevice::playing(const AudioSource& source) const
{
    return source.voice_ >= 0 && voicePlaying(source.voice_);
}

void AudioDevice::remix(AudioSource& source)
{
    if (source.voice_ >= 0) {
        mixVoice(source.voice_, mixFor(source));
    }
}

void AudioDevice::addListener(AudioListener& listener)
{
    // Starting as "was off" makes a listener that is already on count as newly switched on at the
    // next update.
    listeners_.push_back({&listener, false, 0});
}

void AudioDevice::removeListener(AudioListener& listener)
{
    std::erase_if(listeners_,
                  [&listener](const ListenerEntry& l) { return l.listener == &listener; });
}

} // namespace platform
