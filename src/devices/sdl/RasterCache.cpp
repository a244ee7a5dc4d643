#include "devices/sdl/RasterCache.hpp"

#include <SDL_image.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#if BANANA_RASTER_ZSTD
#include <zstd.h>
#endif

namespace platform {

namespace {

namespace fs = std::filesystem;

/// Bumped whenever what a cached picture holds or how it is made changes.
constexpr std::uint32_t kFormat = 3;
/// How an entry's pixels are stored: as they are, or compressed with Zstandard (the desktop's
/// entries: the art's flat colours and clear margins shrink them about ten times, and a warm
/// start reads a tenth of the bytes).
enum class Codec : std::uint32_t { Raw = 0, Zstd = 1 };
#if BANANA_RASTER_ZSTD
constexpr Codec kCodec = Codec::Zstd;
/// Zstandard's fastest ordinary level: a cold start compresses every picture once, and a
/// higher level saves little on flat art while slowing both ways.
constexpr int kZstdLevel = 1;
#else
constexpr Codec kCodec = Codec::Raw;
#endif
constexpr std::array<char, 8> kMagic{'B', 'R', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr const char* kSuffix = ".picture";
/// Far above any picture of ours (8192 px a side); a header claiming more is damaged.
constexpr std::uint64_t kLargestPayload = 8192ull * 8192ull * 4ull;

#ifndef BANANA_VERSION
#define BANANA_VERSION "dev"
#endif

/// FNV-1a, 64 bits: cheap, and a collision only costs a wrong-looking picture until the next
/// art change, never a crash (sizes are checked separately).
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = 1469598103934665603ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

/// The check sum of a picture's bytes: FNV-1a's step on 64-bit words in four lanes, eight times
/// faster than byte by byte (a launch checks every picture it draws); a damaged entry is
/// rasterised again, so it needs to catch damage, not withstand an attacker.
std::uint64_t payloadSum(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::array<std::uint64_t, 4> lanes{1469598103934665603ull, 0x9e3779b97f4a7c15ull,
                                       0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (std::size_t l = 0; l < lanes.size(); ++l) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + i + l * 8, sizeof word);
            lanes[l] = (lanes[l] ^ word) * kPrime;
        }
    }
    std::uint64_t hash = fnv1a(data + i, size - i, static_cast<std::uint64_t>(size));
    for (std::uint64_t lane : lanes) {
        hash = (hash ^ (lane ^ (lane >> 29))) * kPrime;
    }
    return hash;
}

struct Header {
    std::array<char, 8> magic{};
    std::uint32_t format = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float pixelsPerUnit = 0.0f;
    std::uint64_t key = 0;
    /// The pixels' size once unpacked: width x height x 4.
    std::uint64_t payloadSize = 0;
    /// The check sum of the bytes as stored (compressed ones: damage shows before unpacking).
    std::uint64_t storedHash = 0;
    /// The bytes that follow the header, as stored.
    std::uint64_t storedSize = 0;
    Codec codec = Codec::Raw;
    std::uint32_t reserved = 0;
};

/// Whether a header read from an entry is one of ours for `key`.
bool plausible(const Header& h, std::uint64_t key)
{
    const std::uint64_t expected = static_cast<std::uint64_t>(h.width) * h.height * 4u;
    const bool codecKnown = h.codec == Codec::Raw ? h.storedSize == h.payloadSize
                                                  : h.codec == kCodec && h.storedSize > 0 &&
                                                        h.storedSize <= kLargestPayload;
    return h.magic == kMagic && h.format == kFormat && h.key == key && h.width > 0 &&
           h.height > 0 && h.payloadSize == expected && h.payloadSize <= kLargestPayload &&
           h.pixelsPerUnit > 0.0f && codecKnown;
}

std::string hex(std::uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

/// Whether the entry was written in an earlier format of the cache (raw pixels before they were
/// compressed): no run of this game reads it again, so it goes at once instead of in a week.
bool olderFormat(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<char, 8> magic{};
    std::uint32_t format = 0;
    in.read(magic.data(), static_cast<std::streamsize>(magic.size()));
    in.read(reinterpret_cast<char*>(&format), sizeof format);
    return in && magic == kMagic && format < kFormat;
}

} // namespace

RasterCache::RasterCache(fs::path dir) : dir_(std::move(dir)) {}

fs::path RasterCache::defaultDir()
{
    if (const char* own = std::getenv("BANANA_RASTER_CACHE"); own != nullptr && *own != '\0') {
        return std::string(own) == "off" ? fs::path() : fs::path(own);
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/') {
        return fs::path(xdg) / "banana-racer";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return fs::path(home) / ".cache" / "banana-racer";
    }
    return {};
}

std::uint64_t RasterCache::key(std::string_view fileBytes, int kind, int width, int height)
{
    // The rasteriser's own version counts: another SDL_image may draw the same file otherwise.
    const SDL_version* image = IMG_Linked_Version();
    const std::array<std::int64_t, 8> sizes{kFormat,      kind,         width,        height,
                                            image->major, image->minor, image->patch, 0};
    std::uint64_t hash = fnv1a(sizes.data(), sizeof sizes);
    hash = fnv1a(BANANA_VERSION, std::strlen(BANANA_VERSION), hash);
    return fnv1a(fileBytes.data(), fileBytes.size(), hash);
}

fs::path RasterCache::fileOf(std::uint64_t key) const
{
    return dir_ / (hex(key) + kSuffix);
}

std::optional<RasterCache::Picture> RasterCache::load(std::uint64_t key) const
{
    if (!enabled()) {
        return std::nullopt;
    }
    std::ifstream in(fileOf(key), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Header h;
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    if (!in || !plausible(h, key)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> stored(static_cast<std::size_t>(h.storedSize));
    in.read(reinterpret_cast<char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
    if (!in || in.peek() != std::ifstream::traits_type::eof() ||
        payloadSum(stored.data(), stored.size()) != h.storedHash) {
        return std::nullopt;
    }
    Picture picture;
    picture.width = static_cast<int>(h.width);
    picture.height = static_cast<int>(h.height);
    picture.pixelsPerUnit = h.pixelsPerUnit;
    if (h.codec == Codec::Raw) {
        picture.rgba = std::move(stored);
    } else {
#if BANANA_RASTER_ZSTD
        picture.rgba.resize(static_cast<std::size_t>(h.payloadSize));
        const std::size_t unpacked =
            ZSTD_decompress(picture.rgba.data(), picture.rgba.size(), stored.data(), stored.size());
        if (ZSTD_isError(unpacked) != 0 || unpacked != picture.rgba.size()) {
            return std::nullopt;
        }
#else
        return std::nullopt;
#endif
    }
    // The entry's time is its last use, for pruning.
    std::error_code ec;
    fs::last_write_time(fileOf(key), fs::file_time_type::clock::now(), ec);
    return picture;
}

bool RasterCache::contains(std::uint64_t key, int width, int height) const
{
    if (!enabled() || width <= 0 || height <= 0) {
        return false;
    }
    // Its header and size on disk; the check sum waits for `load`.
    std::ifstream in(fileOf(key), std::ios::binary);
    Header h;
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h) || !plausible(h, key) ||
        h.width != static_cast<std::uint32_t>(width) ||
        h.height != static_cast<std::uint32_t>(height)) {
        return false;
    }
    in.close();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(fileOf(key), ec);
    if (ec || size != sizeof(Header) + h.storedSize) {
        return false;
    }
    fs::last_write_time(fileOf(key), fs::file_time_type::clock::now(), ec);
    return true;
}

void RasterCache::store(std::uint64_t key, const Picture& picture) const
{
    if (!enabled() || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    static std::atomic<unsigned> counter{0};
    const fs::path final = fileOf(key);
    const fs::path temporary =
        dir_ / (hex(key) + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    Header h;
    h.magic = kMagic;
    h.format = kFormat;
    h.width = static_cast<std::uint32_t>(picture.width);
    h.height = static_cast<std::uint32_t>(picture.height);
    h.pixelsPerUnit = picture.pixelsPerUnit;
    h.key = key;
    h.payloadSize = picture.rgba.size();
    const std::uint8_t* bytes = picture.rgba.data();
    std::size_t byteCount = picture.rgba.size();
    h.codec = Codec::Raw;
#if BANANA_RASTER_ZSTD
    std::vector<std::uint8_t> packed(ZSTD_compressBound(picture.rgba.size()));
    const std::size_t packedSize = ZSTD_compress(packed.data(), packed.size(), picture.rgba.data(),
                                                 picture.rgba.size(), kZstdLevel);
    if (ZSTD_isError(packedSize) == 0) {
        h.codec = Codec::Zstd;
        bytes = packed.data();
        byteCount = packedSize;
    }
#endif
    h.storedSize = byteCount;
    h.storedHash = payloadSum(bytes, byteCount);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(byteCount));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            return;
        }
    }
    fs::rename(temporary, final, ec);
    if (ec) {
        fs::remove(temporary, ec);
    }
}

void RasterCache::prune(const std::set<std::uint64_t>& used) const
{
    if (!enabled()) {
        return;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        const std::string name = entry.path().filename().string();
        const bool picture = name.size() == 16 + std::strlen(kSuffix) &&
                             name.compare(16, std::string::npos, kSuffix) == 0;
        // Temporary files a killed run left behind go too; a live run's are young.
        const bool stale = name.size() > 20 && name.compare(16, 4, ".tmp") == 0 &&
                           fs::last_write_time(entry.path(), ec) <
                               fs::file_time_type::clock::now() - std::chrono::minutes(10);
        if (picture) {
            const std::uint64_t key = std::strtoull(name.substr(0, 16).c_str(), nullptr, 16);
            const bool unusedForAWeek =
                fs::last_write_time(entry.path(), ec) <
                fs::file_time_type::clock::now() - std::chrono::hours(24 * 7);
            if (used.count(key) == 0 && (unusedForAWeek || olderFormat(entry.path())) && !ec) {
                fs::remove(entry.path(), ec);
            }
        } else if (stale) {
            fs::remove(entry.path(), ec);
        }
    }
}

} // namespace platform
