#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace platform {

/// Pictures rasterised from the art, kept on disk between runs so that a launch reads them
/// instead of rasterising every SVG again (the art changes only with the game). Each picture is
/// one file named by its key, which covers the file's bytes, the size it is rasterised at, the
/// rasteriser and the game's version, so a changed picture or a new version never meets an old
/// entry. Entries are written to a temporary file and renamed, so a crash never leaves half a
/// picture; one that fails its check sum or size is ignored and rasterised again. Safe to use
/// from several threads at once for different keys.
class RasterCache {
  public:
    struct Picture {
        int width = 0;
        int height = 0;
        float pixelsPerUnit = 0.0f;
        /// RGBA, rows from the top.
        std::vector<std::uint8_t> rgba;
    };

    /// A cache in `dir`, made on the first store; an empty path is no cache at all.
    explicit RasterCache(std::filesystem::path dir);

    /// $BANANA_RASTER_CACHE when set ("off" for none), else $XDG_CACHE_HOME/banana-racer, else
    /// $HOME/.cache/banana-racer; empty when there is no home either.
    static std::filesystem::path defaultDir();

    /// The key of a picture: its file's bytes and what it is rasterised into.
    static std::uint64_t key(std::string_view fileBytes, int kind, int width, int height);

    bool enabled() const { return !dir_.empty(); }
    /// The entry for `key`, or nothing when absent or damaged.
    std::optional<Picture> load(std::uint64_t key) const;
    /// Whether an entry of a `width` x `height` picture is there for `key`, by its size on disk
    /// (its check sum is checked by `load`); counts as a use for pruning.
    bool contains(std::uint64_t key, int width, int height) const;
    /// Stores the picture under `key`; failures (a full disk, no rights) are silent: the game
    /// rasterises again next time.
    void store(std::uint64_t key, const Picture& picture) const;
    /// Removes the entries whose keys are not in `used` and that no run has used for a week
    /// (pictures changed or removed since; other folders of art, such as tests', share it).
    void prune(const std::set<std::uint64_t>& used) const;

  private:
    std::filesystem::path fileOf(std::uint64_t key) const;

    std::filesystem::path dir_;
};

} // namespace platform
