#include "devices/sdl/AssetLoader.hpp"

#include "devices/sdl/RasterCache.hpp"
#include "engine/core/Log.hpp"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

/// Art is drawn 100 px to a world unit and rasterised at twice its size for crisp pictures on
/// high-density screens.
constexpr int kArtScale = 2;
constexpr float kArtPixelsPerUnit = 100.0f;
/// Pictures with a side longer than this (full-screen backgrounds) are rasterised at their own
/// size: they are drawn one to one on the 720 x 1280 screen, and at twice the size they would
/// cost four times the memory and loading time for no gain at the usual window sizes.
constexpr float kLargestDoubledSide = 1024.0f;
/// Size of the placeholder for a picture whose own size is unknown, in texture pixels.
constexpr int kPlaceholderSide = 128;
/// The largest side of a rasterised picture in px; larger ones are refused with a log line.
constexpr int kLargestSide = 8192;

/// A length read from the art, or nothing when it does not fit a float.
std::optional<float> toLength(const std::string& digits)
{
    try {
        return std::stof(digits);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
/// Road pictures are painted pixel by pixel at 100 pixels a unit: exactly the screen's size.
constexpr int kRoadWidth = 720;
constexpr int kRoadHeight = 1280;
/// Packed pages stay within what every renderer accepts.
constexpr int kPageSize = 1024;
/// Transparent pixels around each packed picture, so smooth scaling does not bleed neighbours.
constexpr int kPadding = 2;

enum class Kind { Art, Road };

struct Job {
    std::string sheet;
    std::string name;
    fs::path path;
    Kind kind = Kind::Art;
    // Filled in before rasterising:
    std::string data;
    bool svg = false;
    /// Size to rasterise at, texture pixels (SVG only).
    int width = 0;
    int height = 0;
    float pixelsPerUnit = kArtPixelsPerUnit * kArtScale;
    std::string error;
    /// The raster cache's key for an SVG that can be rasterised; 0 for none.
    std::uint64_t cacheKey = 0;
};

/// A rasterised picture: RGBA bytes, rows from the top, as files store them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// Texture pixels per world unit.
    float pixelsPerUnit = kArtPixelsPerUnit * kArtScale;
    std::string error;
    /// In the raster cache: read when its texture is first drawn, not at loading.
    bool deferred = false;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

/// The value of `attribute="12.5"` (or "12.5px", either quote) in an element's tag; the name must
/// stand on its own (after white space), so "stroke-width" is not "width".
std::optional<float> parseLength(std::string_view tag, std::string_view attribute)
{
    for (std::size_t at = tag.find(attribute); at != std::string_view::npos;
         at = tag.find(attribute, at + 1)) {
        if (at == 0 || !isSpace(tag[at - 1])) {
            continue;
        }
        std::size_t i = at + attribute.size();
        const auto skipSpaces = [&] {
            while (i < tag.size() && isSpace(tag[i])) {
                ++i;
            }
        };
        skipSpaces();
        if (i >= tag.size() || tag[i] != '=') {
            continue;
        }
        ++i;
        skipSpaces();
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) {
            continue;
        }
        const char quote = tag[i++];
        skipSpaces();
        const std::size_t start = i;
        while (i < tag.size() && isNumberChar(tag[i])) {
            ++i;
        }
        const std::string digits(tag.substr(start, i - start));
        if (tag.substr(i, 2) == "px") {
            i += 2;
        }
        skipSpaces();
        if (digits.empty() || i >= tag.size() || tag[i] != quote ||
            digits.find_first_of("0123456789") == std::string::npos) {
            continue;
        }
        return toLength(digits);
    }
    return std::nullopt;
}

/// The third and fourth numbers of the tag's viewBox: its width and height.
std::optional<std::pair<float, float>> viewBoxSize(std::string_view tag)
{
    const std::size_t at = tag.find("viewBox");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t i = at + 7;
    while (i < tag.size() && isSpace(tag[i])) {
        ++i;
    }
    if (i >= tag.size() || tag[i] != '=') {
        return std::nullopt;
    }
    ++i;
    while (i < tag.size() && isSpace(tag[i])) {
        ++i;
    }
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) {
        return std::nullopt;
    }
    ++i;
    std::array<std::string, 4> numbers;
    for (std::size_t n = 0; n < numbers.size(); ++n) {
        while (i < tag.size() && (isSpace(tag[i]) || (n > 0 && tag[i] == ','))) {
            ++i;
        }
        const std::size_t start = i;
        while (i < tag.size() && (isNumberChar(tag[i]) || (n < 2 && tag[i] == '-'))) {
            ++i;
        }
        numbers[n] = std::string(tag.substr(start, i - start));
        if (numbers[n].empty()) {
            return std::nullopt;
        }
    }
    const auto w = toLength(numbers[2]);
    const auto h = toLength(numbers[3]);
    if (w && h) {
        return std::pair{*w, *h};
    }
    return std::nullopt;
}

/// The svg's own size in px from the width/height attributes of its root element, else from
/// its viewBox.
std::optional<std::pair<float, float>> svgSize(const std::string& text)
{
    const auto open = text.find("<svg");
    if (open == std::string::npos) {
        return std::nullopt;
    }
    const auto close = text.find('>', open);
    const std::string_view tag =
        std::string_view(text).substr(open, close == std::string::npos ? 2000 : close - open);
    const auto w = parseLength(tag, "width");
    const auto h = parseLength(tag, "height");
    if (w && h) {
        return std::pair{*w, *h};
    }
    return viewBoxSize(tag);
}

/// "track<digits>_road": a road picture.
bool isRoadName(std::string_view stem)
{
    if (stem.size() <= 10 || stem.substr(0, 5) != "track" ||
        stem.substr(stem.size() - 5) != "_road") {
        return false;
    }
    for (char c : stem.substr(5, stem.size() - 10)) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

/// Copies any surface into tightly packed RGBA bytes.
bool surfaceToRgba(SDL_Surface* surface, Picture& out)
{
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba == nullptr) {
            out.error = SDL_GetError();
            return false;
        }
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const auto row = static_cast<std::size_t>(out.width) * 4u;
    out.rgba.resize(row * static_cast<std::size_t>(out.height));
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row],
                    src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
    }
    if (rgba != surface) {
        SDL_FreeSurface(rgba);
    }
    return true;
}

/// A magenta and black checker that no one can mistake for finished art.
void makePlaceholder(Picture& out, int width, int height)
{
    out.width = std::max(8, width);
    out.height = std::max(8, height);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) *
                    4u);
    const int cell = std::max(4, std::min(out.width, out.height) / 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            std::uint8_t* p =
                &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                           static_cast<std::size_t>(x)) *
                          4u];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
}

void keyFor(Job& job)
{
    if (job.svg && job.error.empty() && job.width > 0 && job.height > 0) {
        job.cacheKey =
            RasterCache::key(job.data, static_cast<int>(job.kind), job.width, job.height);
    }
}

/// Reads the file and works out the size to rasterise it at.
void prepare(Job& job, float artScale)
{
    std::ifstream in(job.path, std::ios::binary);
    job.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    job.svg = job.path.extension() == ".svg";
    if (!in && job.data.empty()) {
        job.error = "cannot read the file";
        return;
    }
    if (!job.svg) {
        job.pixelsPerUnit = kArtPixelsPerUnit;
        return;
    }
    const auto size = svgSize(job.data);
    if (!size) {
        job.error = "no width/height on the <svg> element";
        return;
    }
    if (job.kind == Kind::Road) {
        job.width = kRoadWidth;
        job.height = kRoadHeight;
        job.pixelsPerUnit = kArtPixelsPerUnit;
        keyFor(job);
        return;
    }
    const float scale = std::max(size->first, size->second) > kLargestDoubledSide ? 1.0f : artScale;
    const double width = std::ceil(static_cast<double>(size->first) * scale);
    const double height = std::ceil(static_cast<double>(size->second) * scale);
    if (!(width <= kLargestSide && height <= kLargestSide)) {
        // SDL2_image's rasteriser crashes on absurd sizes, and no picture of ours comes near.
        job.error = "the picture would be " + std::to_string(static_cast<long long>(width)) +
                    " x " + std::to_string(static_cast<long long>(height)) +
                    " px, above the largest side of " + std::to_string(kLargestSide) + " px";
        return;
    }
    job.width = std::max(1, static_cast<int>(width));
    job.height = std::max(1, static_cast<int>(height));
    job.pixelsPerUnit = kArtPixelsPerUnit * scale;
    keyFor(job);
}

Picture rasterise(const Job& job, const RasterCache& cache)
{
    Picture out;
    out.pixelsPerUnit = job.pixelsPerUnit;
    out.error = job.error;
    if (job.cacheKey != 0) {
        if (std::optional<RasterCache::Picture> cached = cache.load(job.cacheKey)) {
            out.width = cached->width;
            out.height = cached->height;
            out.rgba = std::move(cached->rgba);
            return out;
        }
    }
    if (out.error.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(job.data.data(), static_cast<int>(job.data.size()));
        SDL_Surface* surface =
            job.svg ? IMG_LoadSizedSVG_RW(rw, job.width, job.height) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
        if (surface == nullptr) {
            out.error = IMG_GetError();
        } else {
            surfaceToRgba(surface, out);
            SDL_FreeSurface(surface);
            if (out.error.empty() && job.kind == Kind::Road &&
                (out.width != kRoadWidth || out.height != kRoadHeight)) {
                out.error = "the road picture is not 720 x 1280";
            }
        }
    }
    if (!out.error.empty()) {
        const bool known = job.width > 0 && job.height > 0;
        makePlaceholder(out, known ? job.width : kPlaceholderSide,
                        known ? job.height : kPlaceholderSide);
    } else if (job.cacheKey != 0) {
        cache.store(job.cacheKey, {out.width, out.height, out.pixelsPerUnit, out.rgba});
    }
    return out;
}

/// Copies a picture (rows from the top) into a texture buffer (rows from the bottom) so that it
/// covers buffer rows y .. y + height - 1 from column x.
void blitFlipped(const Picture& pic, std::vector<std::uint8_t>& page, int pageWidth, int x, int y)
{
    const auto row = static_cast<std::size_t>(pic.width) * 4u;
    for (int r = 0; r < pic.height; ++r) {
        const int destRow = y + (pic.height - 1 - r);
        std::memcpy(&page[(static_cast<std::size_t>(destRow) * static_cast<std::size_t>(pageWidth) +
                           static_cast<std::size_t>(x)) *
                          4u],
                    &pic.rgba[static_cast<std::size_t>(r) * row], row);
    }
}

struct Placed {
    std::size_t job;
    int page;
    int x;
    int y;
};

/// A picture of a page made when the page is first drawn.
struct LatePicture {
    std::shared_ptr<const Job> job;
    int x = 0;
    int y = 0;
};

/// The picture the cache holds for `job`, rasterised again when its entry has gone bad since
/// loading; a placeholder of the job's size when neither works.
Picture readLate(const Job& job, const RasterCache& cache)
{
    Picture pic = rasterise(job, cache);
    if (!pic.error.empty()) {
        Log::line("assets: cannot load " + job.path.string() + ": " + pic.error +
                  " (drawn as a placeholder)");
    }
    if (pic.width != job.width || pic.height != job.height) {
        makePlaceholder(pic, job.width, job.height);
    }
    return pic;
}

/// Makes a page's bytes from the cache when the page is first drawn.
Texture::Filler latePage(std::vector<LatePicture> members, int width, int height,
                         const RasterCache& cache)
{
    return [members = std::move(members), width, height, cache] {
        std::vector<std::uint8_t> page(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
        for (const LatePicture& m : members) {
            blitFlipped(readLate(*m.job, cache), page, width, m.x, m.y);
        }
        return page;
    };
}

/// Shelf-packs one sheet's pictures into pages, tallest first; pictures too big for a page
/// get a texture of their own. A page whose pictures are all in the raster cache is read from
/// it when first drawn.
void packSheet(SpriteSheet& sheet, const std::vector<std::size_t>& members,
               const std::vector<Job>& jobs, std::vector<Picture>& pictures,
               const RasterCache& cache)
{
    std::vector<std::size_t> order = members;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pictures[a].height > pictures[b].height;
    });

    struct Page {
        int width = 0;
        int height = 0;
    };
    std::vector<Page> pages;
    std::vector<Placed> placed;
    int shelfX = 0;
    int shelfY = 0;
    int shelfH = 0;
    for (std::size_t j : order) {
        const Picture& pic = pictures[j];
        const int w = pic.width + kPadding * 2;
        const int h = pic.height + kPadding * 2;
        if (w > kPageSize || h > kPageSize) {
            placed.push_back({j, -1, 0, 0});
            continue;
        }
        if (pages.empty() || shelfX + w > kPageSize) {
            shelfY += shelfH;
            shelfX = 0;
            shelfH = 0;
        }
        if (pages.empty() || shelfY + h > kPageSize) {
            pages.push_back({});
            shelfX = 0;
            shelfY = 0;
            shelfH = 0;
        }
        placed.push_back(
            {j, static_cast<int>(pages.size()) - 1, shelfX + kPadding, shelfY + kPadding});
        shelfX += w;
        shelfH = std::max(shelfH, h);
        Page& page = pages.back();
        page.width = std::max(page.width, shelfX);
        page.height = std::max(page.height, shelfY + shelfH);
    }

    std::vector<bool> late(pages.size(), true);
    std::vector<std::vector<LatePicture>> lateMembers(pages.size());
    for (const Placed& p : placed) {
        if (p.page >= 0) {
            const auto page = static_cast<std::size_t>(p.page);
            late[page] = late[page] && pictures[p.job].deferred;
            lateMembers[page].push_back({std::make_shared<const Job>(jobs[p.job]), p.x, p.y});
        }
    }
    std::vector<std::vector<std::uint8_t>> buffers(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!late[i]) {
            buffers[i].assign(static_cast<std::size_t>(pages[i].width) *
                                  static_cast<std::size_t>(pages[i].height) * 4u,
                              0);
        }
    }
    for (const Placed& p : placed) {
        if (p.page >= 0 && !late[static_cast<std::size_t>(p.page)]) {
            const auto page = static_cast<std::size_t>(p.page);
            if (pictures[p.job].deferred) {
                blitFlipped(readLate(jobs[p.job], cache), buffers[page], pages[page].width, p.x,
                            p.y);
            } else {
                blitFlipped(pictures[p.job], buffers[page], pages[page].width, p.x, p.y);
            }
            // Once on its page the picture's own bytes go, so loading never holds both.
            std::vector<std::uint8_t>().swap(pictures[p.job].rgba);
        }
    }
    std::vector<std::shared_ptr<Texture>> textures;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (late[i]) {
            textures.push_back(std::make_shared<Texture>(
                pages[i].width, pages[i].height,
                latePage(std::move(lateMembers[i]), pages[i].width, pages[i].height, cache)));
        } else {
            textures.push_back(
                std::make_shared<Texture>(pages[i].width, pages[i].height, std::move(buffers[i])));
        }
    }

    // Sprites go into the sheet in file order, whatever the packing order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.job < b.job; });
    for (const Placed& p : placed) {
        const Picture& pic = pictures[p.job];
        std::shared_ptr<Texture> texture;
        PixelRect rect{p.x, p.y, pic.width, pic.height};
        if (p.page < 0 && pic.deferred) {
            std::vector<LatePicture> alone{{std::make_shared<const Job>(jobs[p.job]), 0, 0}};
            texture = std::make_shared<Texture>(
                pic.width, pic.height, latePage(std::move(alone), pic.width, pic.height, cache));
            rect = {0, 0, pic.width, pic.height};
        } else if (p.page < 0) {
            std::vector<std::uint8_t> bytes(pic.rgba.size());
            blitFlipped(pic, bytes, pic.width, 0, 0);
            std::vector<std::uint8_t>().swap(pictures[p.job].rgba);
            texture = std::make_shared<Texture>(pic.width, pic.height, std::move(bytes));
            rect = {0, 0, pic.width, pic.height};
        } else {
            texture = textures[static_cast<std::size_t>(p.page)];
        }
        sheet.add(std::make_unique<Sprite>(jobs[p.job].name, std::move(texture), rect,
                                           pic.pixelsPerUnit));
    }
}

std::vector<fs::path> sortedEntries(const fs::path& dir)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool isPicture(const fs::path& p)
{
    // A link that loops or points nowhere is no picture, and no reason to stop.
    std::error_code ec;
    return fs::is_regular_file(p, ec) && (p.extension() == ".svg" || p.extension() == ".png");
}

} // namespace

std::unique_ptr<Assets> loadAssets(const fs::path& assetDir)
{
    return loadAssets(assetDir, RasterCache::defaultDir());
}

float artScaleFor(float drawScale)
{
    return drawScale > 1.0f ? static_cast<float>(kArtScale) : 1.0f;
}

namespace {

/// Every picture under sprites/ (a sheet per folder) and tracks/ (the roads apart), in name
/// order.
std::vector<Job> collectJobs(const fs::path& assetDir)
{
    std::vector<Job> jobs;
    for (const fs::path& dir : sortedEntries(assetDir / "sprites")) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            continue;
        }
        for (const fs::path& file : sortedEntries(dir)) {
            if (isPicture(file)) {
                Job job;
                job.sheet = dir.filename().string();
                job.name = file.stem().string();
                job.path = file;
                jobs.push_back(std::move(job));
            }
        }
    }
    for (const fs::path& file : sortedEntries(assetDir / "tracks")) {
        if (isPicture(file)) {
            const std::string stem = file.stem().string();
            const bool road = isRoadName(stem) && file.extension() == ".svg";
            Job job;
            job.sheet = road ? "roads" : "tracks";
            job.name = stem;
            job.path = file;
            job.kind = road ? Kind::Road : Kind::Art;
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

/// The pictures of the prepared jobs, in the jobs' order. Rasterising is the slow part: it is
/// spread over the machine's cores, biggest pictures first so that no large one is left alone
/// at the end. A picture the cache holds is left to be read when first drawn.
std::vector<Picture> rasteriseAll(const std::vector<Job>& jobs, const RasterCache& cache)
{
    std::vector<std::size_t> byCost(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        byCost[i] = i;
    }
    std::stable_sort(byCost.begin(), byCost.end(), [&jobs](std::size_t a, std::size_t b) {
        return static_cast<long>(jobs[a].width) * jobs[a].height >
               static_cast<long>(jobs[b].width) * jobs[b].height;
    });
    std::vector<Picture> pictures(jobs.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t k = next++; k < byCost.size(); k = next++) {
            const Job& job = jobs[byCost[k]];
            Picture& pic = pictures[byCost[k]];
            if (job.cacheKey != 0 && cache.contains(job.cacheKey, job.width, job.height)) {
                // Read when first drawn: a run that never opens a screen never holds its art.
                pic.width = job.width;
                pic.height = job.height;
                pic.pixelsPerUnit = job.pixelsPerUnit;
                pic.deferred = true;
            } else {
                pic = rasterise(job, cache);
            }
        }
    };
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < cores && t < jobs.size(); ++t) {
        threads.emplace_back(worker);
    }
    worker();
    for (auto& t : threads) {
        t.join();
    }
    return pictures;
}

/// Adds a road to its sheet. Each road is its own texture: the riders paint it and it is
/// uploaded alone. The riders paint a white layer over the picture, which multiplies it: a
/// trace darkens sand, planks and stone alike instead of laying its own grey on them. The
/// picture is read when the road is first drawn, and the white layer is made when first
/// painted: the roads of other tracks cost nothing in a race.
void addRoad(SpriteSheet& sheet, const Job& job, Picture& pic, const RasterCache& cache)
{
    Texture::Filler base;
    if (pic.deferred) {
        base = [late = std::make_shared<const Job>(job), cache] {
            const Picture read = readLate(*late, cache);
            std::vector<std::uint8_t> bytes(read.rgba.size());
            blitFlipped(read, bytes, read.width, 0, 0);
            return bytes;
        };
    } else {
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(pic.rgba.size());
        blitFlipped(pic, *bytes, pic.width, 0, 0);
        std::vector<std::uint8_t>().swap(pic.rgba);
        base = [bytes] { return std::move(*bytes); };
    }
    auto texture = std::make_shared<Texture>(pic.width, pic.height, Texture::Filler{});
    texture->setMultiplyBase(std::move(base));
    sheet.add(std::make_unique<Sprite>(job.name, std::move(texture),
                                       PixelRect{0, 0, pic.width, pic.height}, pic.pixelsPerUnit));
}

} // namespace

std::unique_ptr<Assets> loadAssets(const fs::path& assetDir, const fs::path& cacheDir,
                                   float artScale)
{
    const RasterCache cache(cacheDir);
    std::vector<Job> jobs = collectJobs(assetDir);
    if (jobs.empty()) {
        Log::line("assets: no pictures found under " + assetDir.string());
    }
    for (Job& job : jobs) {
        prepare(job, artScale);
    }
    std::vector<Picture> pictures = rasteriseAll(jobs, cache);

    std::set<std::uint64_t> used;
    for (const Job& job : jobs) {
        if (job.cacheKey != 0) {
            used.insert(job.cacheKey);
        }
    }
    cache.prune(used);

    auto assets = std::make_unique<Assets>();
    std::vector<std::string> sheetOrder;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!pictures[i].error.empty()) {
            Log::line("assets: cannot load " + jobs[i].path.string() + ": " + pictures[i].error +
                      " (drawn as a placeholder)");
        }
        if (std::find(sheetOrder.begin(), sheetOrder.end(), jobs[i].sheet) == sheetOrder.end()) {
            sheetOrder.push_back(jobs[i].sheet);
        }
    }
    for (const std::string& name : sheetOrder) {
        SpriteSheet& sheet = assets->sheetForWriting(name);
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (jobs[i].sheet == name && jobs[i].kind == Kind::Art) {
                members.push_back(i);
            }
        }
        packSheet(sheet, members, jobs, pictures, cache);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (jobs[i].sheet == name && jobs[i].kind == Kind::Road) {
                addRoad(sheet, jobs[i], pictures[i], cache);
            }
        }
    }
#ifdef __GLIBC__
    // Rasterising and packing freed many large blocks: give them back to the system.
    malloc_trim(0);
#endif
    return assets;
}

void rasteriseAgain(Assets& assets, const fs::path& assetDir, const fs::path& cacheDir,
                    float artScale)
{
    const std::unique_ptr<Assets> fresh = loadAssets(assetDir, cacheDir, artScale);
    for (const auto& sheet : assets.sheets()) {
        if (sheet->name() == "roads") {
            continue;
        }
        const SpriteSheet* from = fresh->sheet(sheet->name());
        if (from == nullptr) {
            continue;
        }
        for (const auto& sprite : sheet->sprites()) {
            if (const Sprite* picture = from->find(sprite->name())) {
                sprite->takePictureOf(*picture);
            }
        }
    }
}

} // namespace platform
