/*
 * Decodes an Ogg Vorbis song piece by piece into interleaved 16-bit samples, using vorbisfile.
 * `open` accepts mono and stereo files only, and each `read` carries on where the last one
 * stopped.
 */
#include "engine/audio/OggStream.hpp"

#include "engine/core/Log.hpp"

#include <vorbis/vorbisfile.h>

namespace platform {

struct OggStream::File {
    OggVorbis_File vf{};
    bool open = false;
    ~File()
    {
        // `ov_clear` is only for a file that `ov_fopen` opened successfully.
        if (open) {
            ov_clear(&vf);
        }
    }
};

std::unique_ptr<OggStream> OggStream::open(const std::filesystem::path& file)
{
    // A song still arriving gives null without a log line, unlike a real failure.
    if (arriving(file)) {
        return nullptr;
    }
    std::unique_ptr<OggStream> stream(new OggStream());
    stream->file_ = std::make_unique<File>();
    if (ov_fopen(file.string().c_str(), &stream->file_->vf) != 0) {
        Log::line("sound: cannot read the song " + file.string());
        return nullptr;
    }
    stream->file_->open = true;
    const vorbis_info* info = ov_info(&stream->file_->vf, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2) {
        Log::line("sound: the song " + file.string() + " is neither mono nor stereo");
        return nullptr;
    }
    stream->sampleRate_ = static_cast<int>(info->rate);
    stream->channels_ = info->channels;
    return stream;
}

OggStream::~OggStream() = default;

std::vector<std::int16_t> OggStream::read(std::size_t frames, bool loop)
{
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels_));
    std::size_t filled = 0;
    bool restarted = false;
    while (filled < out.size()) {
        int section = 0;
        // One call may return less than asked, hence the loop. The arguments ask for
        // little-endian, 2-byte, signed samples.
        const long got = ov_read(&file_->vf, reinterpret_cast<char*>(out.data() + filled),
                                 static_cast<int>((out.size() - filled) * sizeof(std::int16_t)), 0,
                                 2, 1, &section);
        if (got > 0) {
            filled += static_cast<std::size_t>(got) / sizeof(std::int16_t);
            restarted = false;
            continue;
        }
        // The end (or a damaged page): a loop starts over once; a song played once stops.
        if (!loop || restarted || ov_pcm_seek(&file_->vf, 0) != 0) {
            break;
        }
        // Set until data comes again, so a song that yields nothing even after a rewind ends the
        // loop instead of spinning forever.
        restarted = true;
    }
    // A short or empty result tells the caller that the song ran out.
    out.resize(filled);
    return out;
}

} // namespace platform
