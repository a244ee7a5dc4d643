#include "platform/audio/OggStream.hpp"

#include "platform/core/Log.hpp"

namespace platform {

// The web build has no Ogg Vorbis decoder: it plays without music.
struct OggStream::File {};

std::unique_ptr<OggStream> OggStream::open(const std::filesystem::path& file)
{
    Log::line("sound: no music in this build (" + file.filename().string() + ")");
    return nullptr;
}

OggStream::~OggStream() = default;

std::vector<std::int16_t> OggStream::read(std::size_t frames, bool loop)
{
    (void)frames;
    (void)loop;
    return {};
}

} // namespace platform
