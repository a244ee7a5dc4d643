#pragma once

#include "platform/core/Math.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioClip;
class AudioListener;
class AudioSource;
class Scene;

/// The sound output: OpenAL on a sound card, OpenAL rendering into memory for tests, or a
/// silent stand-in for headless runs. Owned by the application and reached by the scene through
/// `EngineContext::audio`; it may go before or after the scene's objects.
///
/// How sound gets out: an `AudioSource` registers itself here the first time it is used and
/// gets a voice of the device; `play()`, `stop()` and the setters act on that voice at once, so
/// `isPlaying()` is true in the very frame a sound was started. The application calls
/// `update()` once per frame after `Scene::runFrame`: it stops the voices of sources whose object
/// was switched off, picks the listener, re-mixes every playing source for its object's place
/// and ages the sounds by the frame's unscaled time.
///
/// The mix is worked out here, the same for every device: distances are measured in the plane
/// of the track; a source's 3D gain is 1 within its minimum distance, minimum / distance between
/// the minimum and the maximum distance, and minimum / maximum beyond (the inverse-distance
/// clamped roll-off with rolloff 1); its spatial blend b fades between flat and positional:
/// gain = volume * ((1 - b) + b * 3D gain), and the pan goes from the centre (b = 0) to the
/// source's true bearing left or right of the listener (b = 1). The listener does not turn with
/// its object: left on the screen is left in the ears. With no listener switched on the sound is
/// heard from the origin, the middle of the track, so interface sounds and the menus are never mute
/// by accident.
///
/// Game time is not the device's business: a paused game stops its own sources.
class AudioDevice {
  public:
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The listener gain 0..1 over everything (the all-sound option sets 1 or 0); applies at once.
    void setGlobalVolume(float volume);
    float globalVolume() const { return globalVolume_; }

    /// Once per frame, after the scene's frame (see the class comment).
    void update(const Scene& scene);

    /// World position the sound is heard from: the chosen listener's object, else the origin.
    Vec3 listenerPosition() const { return listenerPosition_; }

    /// The 3D gain of a source `distance` world units away (see the class comment).
    static float distanceGain(float distance, float minDistance, float maxDistance);

  protected:
    AudioDevice() = default;

    /// What one voice plays like.
    struct Mix {
        /// 0..1, the global volume not included (the device applies that as the listener gain).
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        /// -1 hard left, 0 centre, 1 hard right: the sine of the bearing from the listener.
        float pan = 0.0f;
    };

    /// A new voice, or -1 when the device has none left (the source then stays silent).
    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;
    /// Plays the clip from its start; the voice keeps the clip alive while it holds it.
    virtual void startVoice(int voice, const std::shared_ptr<const AudioClip>& clip,
                            const Mix& mix) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual bool voicePlaying(int voice) const = 0;
    /// Changes gain, pitch, loop and pan of a voice, playing or not.
    virtual void mixVoice(int voice, const Mix& mix) = 0;
    virtual void applyGlobalVolume(float volume) = 0;
    /// The frame's unscaled seconds have passed.
    virtual void advance(float seconds) = 0;

  private:
    friend class AudioSource;
    friend class AudioListener;

    struct ListenerEntry {
        AudioListener* listener;
        bool wasOn;
        std::uint64_t switchedOnAt;
    };

    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void play(AudioSource& source);
    void stop(AudioSource& source);
    bool playing(const AudioSource& source) const;
    void remix(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    Mix mixFor(const AudioSource& source) const;
    void chooseListener();

    std::vector<AudioSource*> sources_;
    std::vector<ListenerEntry> listeners_;
    std::uint64_t listenerSwitches_ = 0;
    Vec3 listenerPosition_;
    float globalVolume_ = 1.0f;
};

} // namespace platform
