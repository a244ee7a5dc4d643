/*
 * Keeps time for voices without making a sound. `startVoice` puts a voice at the beginning of its
 * clip, and `advance` moves it on until the clip ends or wraps round. A voice number is an index
 * into `voices_`, so slots are reused and never removed.
 */
#include "devices/headless/NullAudioDevice.hpp"

#include "engine/audio/AudioClip.hpp"

#include <cmath>
#include <cstddef>

namespace platform {

int NullAudioDevice::createVoice()
{
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].inUse) {
            voices_[i] = Voice{};
            voices_[i].inUse = true;
            return static_cast<int>(i);
        }
    }
    voices_.push_back(Voice{});
    voices_.back().inUse = true;
    return static_cast<int>(voices_.size() - 1);
}

void NullAudioDevice::destroyVoice(int voice)
{
    voices_[static_cast<std::size_t>(voice)] = Voice{};
}

void NullAudioDevice::startVoice(int voice, const std::shared_ptr<const AudioClip>& clip,
                                 const Mix& mix)
{
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.clip = clip;
    v.position = 0.0f;
    // An empty clip never counts as playing, so `advance` never divides by a zero length.
    v.playing = clip->length() > 0.0f;
    mixVoice(voice, mix);
}

void NullAudioDevice::stopVoice(int voice)
{
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.playing = false;
    v.clip.reset();
}

bool NullAudioDevice::voicePlaying(int voice) const
{
    return voices_[static_cast<std::size_t>(voice)].playing;
}

void NullAudioDevice::mixVoice(int voice, const Mix& mix)
{
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.pitch = mix.pitch;
    v.loop = mix.loop;
}

void NullAudioDevice::applyGlobalVolume(float volume)
{
    (void)volume;
}

void NullAudioDevice::advance(float seconds)
{
    for (Voice& v : voices_) {
        if (!v.playing) {
            continue;
        }
        // Pitch scales the speed: 0.5 s at pitch 2 moves 1 s through the clip.
        v.position += seconds * v.pitch;
        const float length = v.clip->length();
        if (v.position < length) {
            continue;
        }
        if (v.loop) {
            // The overshoot is kept: 2.3 s into a 2 s loop becomes 0.3 s.
            v.position = std::fmod(v.position, length);
        } else {
            v.playing = false;
            v.clip.reset();
        }
    }
}

} // namespace platform
