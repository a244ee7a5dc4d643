#include "engine/audio/OggStream.hpp"

namespace platform {

// The desktop game has every song on disk.
bool OggStream::arriving(const std::filesystem::path& file)
{
    (void)file;
    return false;
}

} // namespace platform
