#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

/// An Ogg Vorbis file decoded a little at a time (libvorbisfile), so a song never sits in
/// memory whole and nothing is decoded before it plays.
class OggStream {
  public:
    /// The opened file, or nullptr (logged) when it cannot be read as Ogg Vorbis or is still on
    /// its way (`arriving`, not logged).
    static std::unique_ptr<OggStream> open(const std::filesystem::path& file);
    /// Whether the file is still being fetched. The desktop has every song on disk: never. The web
    /// page carries only the menu theme and the stings in its data file, so that it starts fast,
    /// and fetches a track's song next to the page the first time it is asked for.
    static bool arriving(const std::filesystem::path& file);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Up to `frames` interleaved 16-bit frames; at the end it starts over from the first
    /// sample when `loop` (no gap: the seek is sample-exact), else returns fewer (none at the end).
    std::vector<std::int16_t> read(std::size_t frames, bool loop);

  private:
    OggStream() = default;
    struct File;
    std::unique_ptr<File> file_;
    int sampleRate_ = 0;
    int channels_ = 0;
};

} // namespace platform
