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

namespace platform {

namespace {

namespace fs = std::filesystem;

/// Bumped whenever what a cached picture holds or how it is made changes.
constexpr std::uint32_t kFormat = 2;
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
    std::uint64_t payloadSize = 0;
    std::uint64_t payloadHash = 0;
};

std::string hex(std::uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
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
    const std::uint64_t expected = static_cast<std::uint64_t>(h.width) * h.height * 4u;
    if (!in || h.magic != kMagic || h.format != kFormat || h.key != key || h.width == 0 ||
        h.height == 0 || h.payloadSize != expected || h.payloadSize > kLargestPayload ||
        !(h.pixelsPerUnit > 0.0f)) {
        return std::nullopt;
    }
    Picture picture;
    picture.width = static_cast<int>(h.width);
    picture.height = static_cast<int>(h.height);
    picture.pixelsPerUnit = h.pixelsPerUnit;
    picture.rgba.resize(static_cast<std::size_t>(h.payloadSize));
    in.read(reinterpret_cast<char*>(picture.rgba.data()),
            static_cast<std::streamsize>(picture.rgba.size()));
    if (!in || in.peek() != std::ifstream::traits_type::eof() ||
        payloadSum(picture.rgba.data(), picture.rgba.size()) != h.payloadHash) {
        return std::nullopt;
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
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(fileOf(key), ec);
    const std::uint64_t expected = sizeof(Header) + static_cast<std::uint64_t>(width) *
                                                        static_cast<std::uint64_t>(height) * 4u;
    if (ec || size != expected) {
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
    h.payloadHash = payloadSum(picture.rgba.data(), picture.rgba.size());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(picture.rgba.data()),
                  static_cast<std::streamsize>(picture.rgba.size()));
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
            if (used.count(key) == 0 && unusedForAWeek && !ec) {
                fs::remove(entry.path(), ec);
            }
        } else if (stale) {
            fs::remove(entry.path(), ec);
        }
    }
}

} // namespace platform
