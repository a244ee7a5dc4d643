#pragma once

#include "engine/audio/AudioDevice.hpp"

#include <memory>
#include <vector>

namespace platform {

struct OpenAlNative;
class OggStream;

/// Sound through OpenAL Soft. Each AudioSource gets one OpenAL source, listener-relative and
/// with OpenAL's distance model off: gain and pan come worked out from AudioDevice's mix (buses,
/// global volume and limiter included; the listener gain stays 1). Songs stream from their Ogg
/// files through a few queued buffers on a source of their own. Clips become OpenAL buffers on
/// first play (16-bit mono) and are kept until the clip itself is gone.
class OpenAlAudioDevice : public AudioDevice {
  public:
    /// The default sound output; nullptr, with the reason logged, when OpenAL cannot open one.
    /// With `ALSOFT_DRIVERS=null` or no sound card OpenAL still opens a silent output.
    static std::unique_ptr<OpenAlAudioDevice> open();
    /// `open()`, or the silent NullAudioDevice (with a log line) when OpenAL fails.
    static std::unique_ptr<AudioDevice> openOrSilent();

    ~OpenAlAudioDevice() override;

  protected:
    /// Takes over an opened output and its context.
    explicit OpenAlAudioDevice(std::unique_ptr<OpenAlNative> native);
    OpenAlNative& native() const { return *native_; }
    /// Makes this device's context the current one (tests may hold two devices).
    void makeCurrent() const;

  private:
    struct Voice {
        unsigned source = 0;
        bool inUse = false;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Buffer {
        const AudioClip* key;
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer;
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

    int openStream(const std::filesystem::path& file, bool loop) override;
    void closeStream(int stream) override;
    void streamGain(int stream, float gain) override;
    bool pumpStream(int stream) override;
    bool streamArriving(const std::filesystem::path& file) const override;
    double streamRefillSeconds(int stream) const override;

    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);

    struct Stream {
        std::unique_ptr<OggStream> ogg;
        unsigned source = 0;
        std::vector<unsigned> buffers;
        bool loop = true;
        bool ended = false;
    };
    std::vector<std::unique_ptr<Stream>> streams_;

    std::unique_ptr<OpenAlNative> native_;
    std::vector<Voice> voices_;
    std::vector<Buffer> buffers_;
};

} // namespace platform
