/*
 * Plays clips and songs through OpenAL behind numbered voices and streams. A clip becomes a 16-bit
 * buffer the first time a voice needs it, and later starts share that buffer until the clip itself
 * is gone. Songs are decoded in pieces instead: `openStream` fills a short queue, and `pumpStream`
 * has to be called regularly to refill it. Voice and stream numbers are indexes into lists whose
 * slots are reused but never removed, so a number keeps its meaning until it is destroyed or
 * closed.
 */
#include "devices/openal/OpenAlAudioDevice.hpp"

#include "devices/headless/NullAudioDevice.hpp"
#include "devices/openal/OpenAlNative.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/OggStream.hpp"
#include "engine/core/Log.hpp"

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
    // OpenAL's own output limiter stays on behind ours, as the last guard of the sound card.
#ifdef ALC_OUTPUT_LIMITER_SOFT
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#else
    // The browser's audio has no such switch.
    const ALCint attributes[] = {0};
#endif
    native->context = alcCreateContext(native->device, attributes);
    if (native->context == nullptr) {
        Log::line("sound: OpenAL cannot make a context (error " +
                  std::to_string(alcGetError(native->device)) + ")");
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(native)));
}

// Never returns null: without an output device or a context, the caller gets a device that only
// keeps time.
std::unique_ptr<AudioDevice> OpenAlAudioDevice::openOrSilent()
{
    if (auto device = open()) {
        return device;
    }
    Log::notice("sound: no sound output, the game runs silent");
    return std::make_unique<NullAudioDevice>();
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<OpenAlNative> native)
    : native_(std::move(native))
{
    // The distance model and the listener belong to a context, so this one must be current before
    // they are set.
    makeCurrent();
    // Distance and pan come worked out from the shared mix; OpenAL only places the voice.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1.0f);
}

OpenAlAudioDevice::~OpenAlAudioDevice()
{
    makeCurrent();
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source. `closeStream` skips slots that are already empty.
    for (int i = 0; i < static_cast<int>(streams_.size()); ++i) {
        closeStream(i);
    }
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

// OpenAL calls act on whichever context is current, so the methods here call this before their
// first one. Asking first avoids a needless switch.
void OpenAlAudioDevice::makeCurrent() const
{
    if (alcGetCurrentContext() != native_->context) {
        alcMakeContextCurrent(native_->context);
    }
}

int OpenAlAudioDevice::createVoice()
{
    makeCurrent();
    // Clears any older error, so the check below speaks for `alGenSources` alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::line("sound: out of OpenAL sources, a sound stays silent");
        return -1;
    }
    // The position is relative to the listener and the rolloff is zero, so OpenAL adds no fading
    // of its own to the gain set in `mixVoice`.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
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
    v = Voice{};
}

void OpenAlAudioDevice::startVoice(int voice, const std::shared_ptr<const AudioClip>& clip,
                                   const Mix& mix)
{
    makeCurrent();
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    alSourceStop(v.source);
    // A voice restarted with the same clip keeps its attached buffer and skips the lookup. For
    // another clip, the old one is let go only after its buffer has been replaced on the source.
    if (v.clip != clip) {
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
        v.clip = clip;
    }
    mixVoice(voice, mix);
    alSourcePlay(v.source);
}

void OpenAlAudioDevice::stopVoice(int voice)
{
    makeCurrent();
    // The clip and its buffer stay attached, so the next start with the same clip is cheap.
    alSourceStop(voices_[static_cast<std::size_t>(voice)].source);
}

bool OpenAlAudioDevice::voicePlaying(int voice) const
{
    makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[static_cast<std::size_t>(voice)].source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Also called by `startVoice` before it plays, so a sound never begins with the previous mix. The
// position is a point at distance 1: pan 0.6 gives x = 0.6 and z = -0.8, and pan 0 lies straight
// ahead. The `max` keeps a pan slightly beyond 1 from taking the root of a negative number.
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
    // Applied in every voice's gain (see AudioDevice::remixAll): the music does not follow it.
    (void)volume;
}

namespace {
/// Frames per queued buffer and buffers per song: about 0.37 s each, 1.5 s queued, so a slow
/// frame never starves the music.
constexpr std::size_t streamFrames = 16384;
constexpr int streamBuffers = 4;
} // namespace

// Returns the stream's number, or -1 when the song cannot be opened or no source is left. The file
// is opened first, so a bad song costs no OpenAL objects.
int OpenAlAudioDevice::openStream(const std::filesystem::path& file, bool loop)
{
    std::unique_ptr<OggStream> ogg = OggStream::open(file);
    if (ogg == nullptr) {
        return -1;
    }
    makeCurrent();
    auto stream = std::make_unique<Stream>();
    alGetError();
    alGenSources(1, &stream->source);
    if (alGetError() != AL_NO_ERROR) {
        Log::line("sound: out of OpenAL sources, the music stays silent");
        return -1;
    }
    alSourcei(stream->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(stream->source, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(stream->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // The song starts silent and is heard once `streamGain` raises it.
    alSourcef(stream->source, AL_GAIN, 0.0f);
    stream->buffers.resize(streamBuffers);
    alGenBuffers(streamBuffers, stream->buffers.data());
    stream->ogg = std::move(ogg);
    stream->loop = loop;
    const ALenum format = stream->ogg->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    for (const unsigned buffer : stream->buffers) {
        const std::vector<std::int16_t> pcm = stream->ogg->read(streamFrames, loop);
        // A song shorter than the queue leaves the remaining buffers unqueued; they are still
        // deleted in `closeStream`, which goes by `buffers` and not by the queue.
        if (pcm.empty()) {
            break;
        }
        alBufferData(buffer, format, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     stream->ogg->sampleRate());
        alSourceQueueBuffers(stream->source, 1, &buffer);
    }
    alSourcePlay(stream->source);
    // Takes the first slot emptied by `closeStream`, so the numbers of the other streams do not
    // shift.
    auto free = std::find(streams_.begin(), streams_.end(), nullptr);
    if (free == streams_.end()) {
        free = streams_.insert(streams_.end(), nullptr);
    }
    *free = std::move(stream);
    return static_cast<int>(free - streams_.begin());
}

void OpenAlAudioDevice::closeStream(int stream)
{
    std::unique_ptr<Stream>& s = streams_[static_cast<std::size_t>(stream)];
    if (s == nullptr) {
        return;
    }
    makeCurrent();
    alSourceStop(s->source);
    // Detaches the whole queue from the stopped source, which frees its buffers for deletion.
    alSourcei(s->source, AL_BUFFER, 0);
    alDeleteSources(1, &s->source);
    alDeleteBuffers(static_cast<ALsizei>(s->buffers.size()), s->buffers.data());
    s.reset();
}

void OpenAlAudioDevice::streamGain(int stream, float gain)
{
    makeCurrent();
    alSourcef(streams_[static_cast<std::size_t>(stream)]->source, AL_GAIN, gain);
}

// Refills the buffers already played and returns false once the song is over. At the end of a song
// played once, `read` comes back empty and `ended` is set, but the result stays true while the
// buffers still queued play out.
bool OpenAlAudioDevice::pumpStream(int stream)
{
    Stream& s = *streams_[static_cast<std::size_t>(stream)];
    makeCurrent();
    ALint processed = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    const ALenum format = s.ogg->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (processed-- > 0 && !s.ended) {
        ALuint buffer = 0;
        // Only played buffers can be taken off the queue. Each is refilled and put at the back,
        // which keeps the song in order.
        alSourceUnqueueBuffers(s.source, 1, &buffer);
        const std::vector<std::int16_t> pcm = s.ogg->read(streamFrames, s.loop);
        if (pcm.empty()) {
            s.ended = true;
            break;
        }
        alBufferData(buffer, format, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), s.ogg->sampleRate());
        alSourceQueueBuffers(s.source, 1, &buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    ALint queued = 0;
    alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
    if (state != AL_PLAYING) {
        // An empty queue counts as the end too, as with a file that gave no samples at all.
        if (s.ended || queued == 0) {
            return false;
        }
        // A starved stream (a very slow frame) picks up where its queue stands.
        alSourcePlay(s.source);
    }
    return true;
}

// Asks the same question that makes `OggStream::open` return null quietly, so a caller can tell a
// song on its way from one that failed.
bool OpenAlAudioDevice::streamArriving(const std::filesystem::path& file) const
{
    return OggStream::arriving(file);
}

// The playing time of one full buffer: 16384 frames at 48000 Hz last about 0.34 s. An unusable
// rate gives 0 instead of a division by zero.
double OpenAlAudioDevice::streamRefillSeconds(int stream) const
{
    const Stream& s = *streams_[static_cast<std::size_t>(stream)];
    const int rate = s.ogg->sampleRate();
    return rate > 0 ? static_cast<double>(streamFrames) / static_cast<double>(rate) : 0.0;
}

void OpenAlAudioDevice::advance(float seconds)
{
    (void)seconds;
    // A clip that is gone can no longer be attached to a voice (voices hold their clip).
    makeCurrent();
    // The cache holds its clips weakly, so it never keeps one alive; the buffer is deleted here
    // after the last owner has let go.
    std::erase_if(buffers_, [](Buffer& b) {
        if (!b.clip.expired()) {
            return false;
        }
        alDeleteBuffers(1, &b.buffer);
        return true;
    });
}

unsigned OpenAlAudioDevice::bufferFor(const std::shared_ptr<const AudioClip>& clip)
{
    for (const Buffer& b : buffers_) {
        // The address alone is not enough, since a new clip may be allocated where a dead one was;
        // the lock confirms that it is the same living clip.
        if (b.key == clip.get() && b.clip.lock() == clip) {
            return b.buffer;
        }
    }
    std::vector<std::int16_t> pcm;
    pcm.reserve(clip->samples().size());
    for (const float s : clip->samples()) {
        // Clamping comes first, because a sample beyond full scale would not fit in 16 bits: 1.5
        // becomes 32767, and 0.5 becomes 16384.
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
