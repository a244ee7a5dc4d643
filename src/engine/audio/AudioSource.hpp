#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <memory>

namespace platform {

class AudioClip;
class AudioDevice;

/// A sound source at its object's place. It plays one clip at a time; the device of the scene
/// (`EngineContext::audio`) is bound on first use, and without one the source stays silent and
/// never reports playing. Switching the object off or destroying it stops the sound.
///
/// Roll-off and spatial blend are worked out by the device (see AudioDevice): within
/// `minDistance` a sound is at full volume, beyond it falls off as minimum / distance down to
/// the value at `maxDistance`.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    /// The clip that `play()` starts; a change takes effect at the next `play()`.
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    /// Gain 0..1 (clamped); applies at once, also to a sound already playing.
    void setVolume(float volume);
    float volume() const { return volume_; }
    /// Playback speed and pitch factor, 1 = as recorded, clamped to 0.01..64; applies at once.
    void setPitch(float pitch);
    float pitch() const { return pitch_; }
    /// Whether the clip starts over when it ends; applies at once.
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    /// 0 = flat (heard the same everywhere), 1 = fully positional; clamped to 0..1.
    void setSpatialBlend(float blend);
    float spatialBlend() const { return spatialBlend_; }
    /// World units within which the sound is at full volume; at least 0.001.
    void setMinDistance(float distance);
    float minDistance() const { return minDistance_; }
    /// World units beyond which the sound gets no softer; never below the minimum distance.
    void setMaxDistance(float distance);
    float maxDistance() const { return maxDistance_; }

    /// Plays the clip from its start, cutting off what this source was playing. Does nothing
    /// without a clip or while the object is switched off.
    void play();
    void stop();
    /// Whether the clip is still sounding: true from the frame `play()` is called until a
    /// non-looping clip has run out at its pitch, or `stop()`, or the object is switched off.
    bool isPlaying() const;

    void activeChanged(bool active) override;

  private:
    friend class AudioDevice;

    AudioDevice* bind();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool bound_ = false;
    AudioDevice* device_ = nullptr;
    int voice_ = -1;
    /// The device's frame in which the clip was last started (for its limiter).
    std::uint64_t startedAt_ = 0;
};

} // namespace platform
