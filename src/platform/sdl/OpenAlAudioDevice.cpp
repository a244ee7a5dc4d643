#include "platform/sdl/OpenAlAudioDevice.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Log.hpp"
#include "platform/headless/NullAudioDevice.hpp"
#include "platform/sdl/OpenAlNative.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::open()
{
    auto native = std::make_unique<OpenAlNative>();
    native->device = alcOpenDevice(nullptr);
    if (native->device == nullptr) {
        Log::line("sound: OpenAL cannot open an output device");
        return nullptr;
    }
    native->context = alcCreateContext(native->device, nullptr);
    if (native->context == nullptr) {
        Log::line("sound: OpenAL cannot make a context (error " +
                  std::to_string(alcGetError(native->device)) + ")");
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(native)));
}

std::unique_ptr<AudioDevice> OpenAlAudioDevice::openOrSilent()
{
    if (auto device = open()) {
        return device;
    }
    Log::line("sound: no sound output, the game runs silent");
    return std::make_unique<NullAudioDevice>();
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<OpenAlNative> native)
    : native_(std::move(native))
{
    makeCurrent();
    // Distance and pan come worked out from the shared mix; OpenAL only places the voice.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, globalVolume());
}

OpenAlAudioDevice::~OpenAlAudioDevice()
{
    makeCurrent();
    for (Voice& v : voices_) {
        if (v.inUse) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
    }
    for (Buffer& b : buffers_) {
        alDeleteBuffers(1, &b.buffer);
    }
}

// OpenAL's al functions act on whichever context is current, so methods call this before touching
// sources or buffers. bufferFor leaves it to its caller, startVoice.
void OpenAlAudioDevice::makeCurrent() const
{
    if (alcGetCurrentContext() != native_->context) {
        alcMakeContextCurrent(native_->context);
    }
}

int OpenAlAudioDevice::createVoice()
{
    makeCurrent();
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::line("sound: out of OpenAL sources, a sound stays silent");
        return -1;
    }
    // Relative to the listener and without rolloff, the position set in mixVoice gives direction
    // only.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // Takes the first free slot, or appends one. With slots 0 and 2 in use, the new voice gets
    // index 1.
    auto free =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.inUse; });
    if (free == voices_.end()) {
        free = voices_.insert(voices_.end(), Voice{});
    }
    free->source = source;
    free->inUse = true;
    return static_cast<int>(free - voices_.begin());
}

void OpenAlAudioDevice::destroyVoice(int voice)
{
    makeCurrent();
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
    // Frees the slot and drops its hold on the clip, which lets advance delete the buffer once
    // nobody else owns the clip.
    v = Voice{};
}

void OpenAlAudioDevice::startVoice(int voice, const std::shared_ptr<const AudioClip>& clip,
                                   const Mix& mix)
{
    makeCurrent();
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    // OpenAL rejects a buffer change on a playing source, so the stop comes first. It also makes a
    // repeated start play from the beginning.
    alSourceStop(v.source);
    if (v.clip != clip) {
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
        // Holding the clip keeps its buffer from being deleted while attached here. The old clip
        // is released only after the source has let go of its buffer.
        v.clip = clip;
    }
    // Mixed before playing, so the first samples already have the right gain, pitch and pan.
    mixVoice(voice, mix);
    alSourcePlay(v.source);
}

void OpenAlAudioDevice::stopVoice(int voice)
{
    makeCurrent();
    alSourceStop(voices_[static_cast<std::size_t>(voice)].source);
}

bool OpenAlAudioDevice::voicePlaying(int voice) const
{
    makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[static_cast<std::size_t>(voice)].source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Used both at start and for changes while playing. A pan of 0.6 puts the source at (0.6, 0,
// -0.8), and 0 puts it straight ahead at (0, 0, -1). The clamp to zero keeps the square root valid
// if the pan goes slightly past 1.
void OpenAlAudioDevice::mixVoice(int voice, const Mix& mix)
{
    makeCurrent();
    const ALuint source = voices_[static_cast<std::size_t>(voice)].source;
    alSourcef(source, AL_GAIN, mix.gain);
    alSourcef(source, AL_PITCH, mix.pitch);
    alSourcei(source, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
    // On a unit circle in front of the listener (who looks down -z): the pan is the sideways
    // part. Everything stays in front, because up and down the screen are not ahead and behind.
    alSource3f(source, AL_POSITION, mix.pan, 0.0f,
               -std::sqrt(std::max(0.0f, 1.0f - mix.pan * mix.pan)));
}

void OpenAlAudioDevice::applyGlobalVolume(float volume)
{
    makeCurrent();
    alListenerf(AL_GAIN, volume);
}

void OpenAlAudioDevice::advance(float seconds)
{
    (void)seconds;
    // A clip that is gone can no longer be attached to a voice (voices hold their clip).
    makeCurrent();
    std::erase_if(buffers_, [](Buffer& b) {
        if (!b.clip.expired()) {
            return false;
        }
        alDeleteBuffers(1, &b.buffer);
        return true;
    });
}

// Gives the clip's buffer, shared by all voices that play it, and converts the samples on first
// use.
unsigned OpenAlAudioDevice::bufferFor(const std::shared_ptr<const AudioClip>& clip)
{
    for (const Buffer& b : buffers_) {
        // The address alone is not enough, as a new clip may sit where a dead one was. Locking the
        // weak pointer then gives null, and the stale entry does not match.
        if (b.key == clip.get() && b.clip.lock() == clip) {
            return b.buffer;
        }
    }
    std::vector<std::int16_t> pcm;
    pcm.reserve(clip->samples().size());
    for (const float s : clip->samples()) {
        // Clamped first so loud samples saturate instead of wrapping: 1.5 becomes 32767, and 0.5
        // becomes 16384.
        pcm.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    buffers_.push_back({clip.get(), clip, buffer});
    return buffer;
}

} // namespace platform
