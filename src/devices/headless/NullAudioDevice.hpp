#pragma once

#include "engine/audio/AudioDevice.hpp"

#include <memory>
#include <vector>

namespace platform {

/// The silent device of headless runs and of machines where OpenAL cannot open: no sound card,
/// but every voice keeps its place in its clip, advanced by the frames' unscaled time at its
/// pitch, so `AudioSource::isPlaying` answers as it would with sound.
class NullAudioDevice final : public AudioDevice {
  public:
    NullAudioDevice() = default;
    ~NullAudioDevice() override = default;

  private:
    struct Voice {
        bool inUse = false;
        bool playing = false;
        std::shared_ptr<const AudioClip> clip;
        float pitch = 1.0f;
        bool loop = false;
        /// Seconds into the clip at pitch 1.
        float position = 0.0f;
    };

    int createVoice() override;
    void destroyVoice(int voice) override;
    void startVoice(int voice, const std::shared_ptr<const AudioClip>& clip,
                    const Mix& mix) override;
    void stopVoice(int voice) override;
    bool voicePlaying(int voice) const override;
    void mixVoice(int voice, const Mix& mix) override;
    void applyGlobalVolume(float volume) override;
    void advance(float seconds) override;

    std::vector<Voice> voices_;
};

} // namespace platform
