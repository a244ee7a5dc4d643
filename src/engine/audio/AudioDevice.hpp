#pragma once

#include "engine/core/Math.hpp"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <utility>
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
///
/// The master bus: every voice goes through two buses, the effects (engines, crashes, beeps,
/// jingles: the sources) and the music (streamed songs), each with its own gain, and then through
/// one limiter. The limiter is a look-ahead of sorts: each frame it reckons the loudest the mix
/// can be (each sounding voice's gain times its clip's peak: in full for voices of one clip,
/// as powers with a margin between clips; plus the music's gain times the songs' peak) and, when
/// that could go above `ceiling`, turns the whole mix down at once so it does not; it lets go again
/// slowly (`limiterRelease`). The global volume (the all-sound option and the pause's mute) is the
/// effects' alone: the music's gain is set by the game's music director, which follows the
/// all-sound option itself and plays on, quieter, in a pause.
class AudioDevice {
  public:
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The listener gain 0..1 over everything (the all-sound option sets 1 or 0); applies at once.
    void setGlobalVolume(float volume);
    float globalVolume() const { return globalVolume_; }

    /// The loudest the mix may get: -1 dBFS.
    static constexpr float ceiling = 0.891f;
    /// Seconds the limiter takes to come back up by a factor e after it turned the mix down.
    static constexpr float limiterRelease = 0.35f;
    /// How far above their summed power the peaks of voices sounding together are reckoned.
    static constexpr float peakMargin = 1.7f;
    /// The loudest sample of every song we ship (they are rendered to peak at -1 dBFS).
    static constexpr float musicPeak = 0.891f;

    /// Gain of the effects bus (every AudioSource), 0..1; applies at once.
    void setEffectsGain(float gain);
    float effectsGain() const { return effectsGain_; }
    /// For measuring the mix: the effects go unheard while the limiter still reckons with them,
    /// so the music plays exactly as it would in the full mix (see docs/sound.md).
    void setEffectsMuted(bool muted);
    bool effectsMuted() const { return effectsMuted_; }
    /// The limiter's gain in force, 0..1 (1 = not limiting).
    float limiterGain() const { return limiter_; }

    /// Plays a song file (Ogg Vorbis) on the music bus, fading it in over `fadeSeconds` while
    /// the song that played fades out (a crossfade). The same song again goes on undisturbed.
    /// `loop`: starts over seamlessly at its end; otherwise it plays once (a sting).
    void playMusic(const std::filesystem::path& file, float fadeSeconds, bool loop = true);
    /// Plays a short song file once over the music (a sting) at `gain`, not the music bus's:
    /// the music goes on under it (the game ducks it).
    void playSting(const std::filesystem::path& file, float gain = 1.0f);
    /// Whether a sting is still sounding (on the silent device: for as long as it was asked to
    /// last, `stingSeconds`).
    bool stingPlaying() const;
    /// How long the silent device counts a sting as sounding.
    static constexpr float stingSeconds = 3.5f;
    /// Fades the music out over `fadeSeconds` and stops it.
    void stopMusic(float fadeSeconds);
    /// The song playing or fading in, empty when none.
    const std::filesystem::path& musicFile() const { return musicFile_; }
    /// Whether that song is being decoded and played (not only asked for: the silent device and a
    /// song file still on its way play none).
    bool musicStreaming() const;
    /// Gain of the music bus, 0..1, reached smoothly over about `rampSeconds` (ducking, pause,
    /// the music and all-sound options).
    void setMusicGain(float gain, float rampSeconds = 0.25f);
    float musicGain() const { return musicGain_; }
    float musicGainTarget() const { return musicGainTarget_; }

    /// Once per frame, after the scene's frame (see the class comment).
    void update(const Scene& scene);
    /// How long the game may wait before the next `update`, in seconds: 0 while a sound is
    /// playing or the music's gain, a crossfade or the limiter is moving; while songs only
    /// stream on, the time one of their queued buffers lasts (a refill then still finds the
    /// rest of the queue playing); infinity when nothing sounds.
    double secondsUntilUpdate() const;

    /// World position the sound is heard from: the chosen listener's object, else the origin.
    Vec3 listenerPosition() const { return listenerPosition_; }

    /// The 3D gain of a source `distance` world units away (see the class comment).
    static float distanceGain(float distance, float minDistance, float maxDistance);

  protected:
    AudioDevice() = default;

    /// What one voice plays like.
    struct Mix {
        /// 0..1 (or a little over with the limiter's headroom), buses and limiter included.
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

    /// A streamed song from a file, or -1 when this device plays no music (the silent device
    /// never decodes songs) or the file cannot be read (logged).
    virtual int openStream(const std::filesystem::path& file, bool loop)
    {
        (void)file;
        (void)loop;
        return -1;
    }
    virtual void closeStream(int stream) { (void)stream; }
    virtual void streamGain(int stream, float gain)
    {
        (void)stream;
        (void)gain;
    }
    /// Seconds of sound in one of the stream's queued buffers: the longest the game may go
    /// without pumping it before the queue runs short. Infinity for a device that queues none.
    virtual double streamRefillSeconds(int stream) const
    {
        (void)stream;
        return std::numeric_limits<double>::infinity();
    }
    /// Decodes what the stream needs to keep playing; false once a song played once has ended.
    virtual bool pumpStream(int stream)
    {
        (void)stream;
        return false;
    }
    /// Whether a song file that could not be opened yet is still on its way (the web page fetches
    /// its larger songs only when they are first wanted); the device tries again once it is there.
    virtual bool streamArriving(const std::filesystem::path& file) const
    {
        (void)file;
        return false;
    }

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

    /// One song on the music bus: fading in, playing or fading out.
    struct Deck {
        std::filesystem::path file;
        int stream = -1;
        float fade = 0.0f;
        float fadeTarget = 1.0f;
        /// Fade units per second.
        float fadeRate = 1.0f;
        bool loop = true;
        /// The file is still on its way: opened once it has come.
        bool arriving = false;
        /// A sting: plays once at `stingGain`, outside the crossfades; seconds left on the silent
        /// device.
        bool sting = false;
        float stingGain = 1.0f;
        float stingLeft = 0.0f;
    };

    /// `heard`: with the measuring mute (what the voice plays), or without it (what the limiter
    /// reckons with).
    Mix mixFor(const AudioSource& source, bool heard = true) const;
    void chooseListener();
    void remixAll();
    void updateMusic(float seconds);
    /// Opens a song deck's stream, silent until its fade brings it in.
    void openSong(Deck& deck);
    void updateLimiter(float seconds);
    float busGain() const { return globalVolume_ * effectsGain_ * limiter_; }

    std::vector<AudioSource*> sources_;
    std::vector<ListenerEntry> listeners_;
    std::uint64_t listenerSwitches_ = 0;
    Vec3 listenerPosition_;
    float globalVolume_ = 1.0f;
    float effectsGain_ = 1.0f;
    bool effectsMuted_ = false;
    float limiter_ = 1.0f;
    std::vector<Deck> decks_;
    /// Voices that play in step: one clip started in one frame.
    struct InStep {
        const AudioClip* clip;
        std::uint64_t frame;
    };
    /// The limiter's sum per group in step, kept to spare an allocation a frame.
    std::vector<std::pair<InStep, float>> sameClip_;
    std::uint64_t frames_ = 0;
    std::filesystem::path musicFile_;
    float musicGain_ = 1.0f;
    float musicGainTarget_ = 1.0f;
    float musicGainRate_ = 4.0f;
};

} // namespace platform
