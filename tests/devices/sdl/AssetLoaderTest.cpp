/*
 * Writes small pictures into a temporary asset folder, loads them and checks the sprites by size,
 * pixel colour and log lines. The raster cache is tested by tampering with its entries: a cached
 * picture is replaced by one of another colour, cut short or deleted, and the colour then drawn
 * tells whether it came from the cache or from the art. For this the tests compute the same key as
 * the loader, from the file's text and its size in pixels. The last test rasterises loaded art
 * again at another scale while a scene is using it.
 */
#include "devices/sdl/AssetLoader.hpp"
#include "devices/sdl/RasterCache.hpp"

#include "devices/headless/HeadlessDisplay.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <array>

#include <fstream>
#include <random>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Replaces a file that already exists, which the cache tests use to change a picture. The stream
// is a temporary, so the text is flushed and the file closed before the function returns.
void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

/// A picture of one colour, `w` x `h` px; `unit` is written after the numbers ("px" or "").
std::string rectSvg(int w, int h, const std::string& fill, const std::string& unit = "px")
{
    // The same arguments give the same text, which the cache tests rely on when they compute a key
    // from it. Width is quoted with double and height with single quotes, so the loader meets both
    // forms.
    const std::string ws = std::to_string(w);
    const std::string hs = std::to_string(h);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ws + unit + "\" height='" + hs +
           unit + "' viewBox=\"0 0 " + ws + " " + hs + "\"><rect width=\"" + ws + "\" height=\"" +
           hs + "\" fill=\"" + fill + "\"/></svg>";
}

/// A fresh asset folder for each test, removed afterwards.
class AssetLoaderTest : public ::testing::Test {
  protected:
    // The random suffix keeps test runs going on at the same time out of each other's folders.
    AssetLoaderTest()
        : root_(fs::temp_directory_path() /
                ("banana-assets-" + std::to_string(std::random_device{}())))
    {
        fs::create_directories(root_);
    }
    // The cache folders of the tests lie below this root and go with it.
    ~AssetLoaderTest() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(AssetLoaderTest, SvgArtIsRasterisedAtTwiceItsSizeIntoNamedSheets)
{
    // The folder under sprites becomes the name of the sheet, and the file name without its
    // extension that of the sprite.
    write(root_ / "sprites/riders/YellowLeftBanan.svg", rectSvg(30, 48, "#ff0000"));
    write(root_ / "sprites/ui/playBtn.svg", rectSvg(240, 120, "#00ff00", ""));
    const auto assets = loadAssets(root_);

    const Sprite* rider = assets->sprite("riders", "YellowLeftBanan");
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->rect().w, 60);
    EXPECT_EQ(rider->rect().h, 96);
    // The doubled resolution does not make the sprite larger: 60 px measure 0.3 units, 200 px to
    // the unit, so 30 art pixels count at 100 to the unit.
    EXPECT_FLOAT_EQ(rider->size().x, 0.3f);
    EXPECT_FLOAT_EQ(rider->size().y, 0.48f);
    const PixelRect r = rider->rect();
    const Color centre = rider->texture().getPixel(r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_EQ(centre, (Color{1.0f, 0.0f, 0.0f, 1.0f}));

    const Sprite* play = assets->sprite("ui", "playBtn");
    ASSERT_NE(play, nullptr);
    // Interface sizes are in art pixels: 240, not the 480 px of the rasterised picture.
    EXPECT_FLOAT_EQ(play->interfaceSize().x, 240.0f);
    EXPECT_FLOAT_EQ(play->interfaceSize().y, 120.0f);
}

TEST_F(AssetLoaderTest, PicturesOfASheetShareOnePackedTextureWithoutOverlapping)
{
    // The widths run from 20 to 70 art pixels, so the packer has to place unequal pictures. Even
    // numbers are blue and odd ones yellow.
    for (int i = 0; i < 6; ++i) {
        write(root_ / ("sprites/fans/fan" + std::to_string(i) + ".svg"),
              rectSvg(20 + 10 * i, 40, i % 2 == 0 ? "#0000ff" : "#ffff00"));
    }
    const auto assets = loadAssets(root_);
    const SpriteSheet* fans = assets->sheet("fans");
    ASSERT_NE(fans, nullptr);
    ASSERT_EQ(fans->sprites().size(), 6u);
    const Texture* shared = &fans->sprites()[0]->texture();
    for (const auto& a : fans->sprites()) {
        EXPECT_EQ(&a->texture(), shared);
        for (const auto& b : fans->sprites()) {
            if (a == b) {
                continue;
            }
            const PixelRect p = a->rect();
            const PixelRect q = b->rect();
            // Two rectangles are apart if one ends where the other begins, or earlier, along
            // either axis. Touching edges are allowed.
            const bool apart =
                p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
            EXPECT_TRUE(apart) << a->name() << " overlaps " << b->name();
        }
    }
    // Each picture's own pixels are where its rectangle says.
    const Sprite* yellow = fans->find("fan1");
    const PixelRect r = yellow->rect();
    // One pixel in from two opposite corners: a rectangle that is shifted or too large would hit
    // something other than yellow.
    EXPECT_EQ(yellow->texture().getPixel(r.x + 1, r.y + 1), (Color{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(yellow->texture().getPixel(r.x + r.w - 2, r.y + r.h - 2),
              (Color{1.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(AssetLoaderTest, ARoadIsA720By1280PaintableTextureWithRowZeroAtTheBottom)
{
    // Red along the top of the picture, blue along its bottom.
    write(root_ / "tracks/track0_road.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"1280\">"
          "<rect width=\"720\" height=\"1280\" fill=\"#ffffff\"/>"
          "<rect width=\"720\" height=\"10\" fill=\"#ff0000\"/>"
          "<rect y=\"1270\" width=\"720\" height=\"10\" fill=\"#0000ff\"/></svg>");
    const auto assets = loadAssets(root_);
    const Sprite* road = assets->sprite("roads", "track0_road");
    ASSERT_NE(road, nullptr);
    // Unlike the sprites, a road is not doubled. It keeps one pixel per art pixel, so 720 px at
    // 100 to the unit make 7.2 units.
    EXPECT_EQ(road->texture().width(), 720);
    EXPECT_EQ(road->texture().height(), 1280);
    EXPECT_FLOAT_EQ(road->pixelsPerUnit(), 100.0f);
    EXPECT_FLOAT_EQ(road->size().x, 7.2f);
    // What is drawn is the picture, row 0 at the bottom.
    const auto drawn = [&](int x, int y) {
        // Four bytes a pixel, rows from the bottom up. The pointer is fetched at each call, so the
        // pixels read after upload() are the current ones.
        const std::uint8_t* p = road->texture().uploadedPixels() + (y * 720 + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // Row 2 lies in the blue strip along the bottom of the picture, row 1277 in the red one along
    // its top.
    EXPECT_EQ(drawn(5, 2), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(drawn(5, 1277), (std::array<int, 4>{255, 0, 0, 255}));
    // What the riders paint is a white layer over it: a trace darkens whatever lies below.
    EXPECT_EQ(road->texture().getPixel(5, 2), (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    Texture& paintable = road->texture();
    paintable.setPixel(5, 2, {0.5f, 0.5f, 0.5f, 1.0f});
    // Painting alone changes nothing that is drawn until upload() is called.
    EXPECT_EQ(drawn(5, 2), (std::array<int, 4>{0, 0, 255, 255}));
    paintable.upload();
    // The paint multiplies the picture: 255 * 0.5 = 127.5, rounded to 128, while the channels at 0
    // stay there and alpha stays full.
    EXPECT_EQ(drawn(5, 2), (std::array<int, 4>{0, 0, 128, 255}));
    EXPECT_EQ(drawn(5, 1277), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(AssetLoaderTest, ABrokenFileIsNamedInTheLogAndDrawnAsAPlaceholder)
{
    write(root_ / "sprites/ui/broken.svg", "<svg this is not a picture");
    write(root_ / "sprites/ui/sizeless.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>");
    write(root_ / "sprites/ui/fine.svg", rectSvg(10, 10, "#00ff00"));
    // Has to exist before the load, so that the loader's lines are captured.
    LogCapture log;
    const auto assets = loadAssets(root_);
    EXPECT_TRUE(log.contains("broken.svg"));
    EXPECT_TRUE(log.contains("sizeless.svg"));
    // The good picture in the same folder must not be blamed for its neighbours.
    EXPECT_FALSE(log.contains("fine.svg"));
    const Sprite* broken = assets->sprite("ui", "broken");
    ASSERT_NE(broken, nullptr) << "a placeholder keeps the game going";
    EXPECT_GT(broken->rect().w, 0);
    const PixelRect r = broken->rect();
    // An opaque corner means that the placeholder can be seen on screen.
    EXPECT_EQ(broken->texture().getPixel(r.x, r.y).a, 1.0f);
    ASSERT_NE(assets->sprite("ui", "fine"), nullptr);
}

TEST_F(AssetLoaderTest, AbsurdlyLargeOrUnreadableSizesAreRefusedWithALogLine)
{
    // 23,200 px a side once scaled: SDL2_image's rasteriser would crash on it.
    write(root_ / "sprites/ui/huge.svg", rectSvg(23200, 23200, "#ff0000"));
    // Swaps the width in the svg tag, 11 characters long, for sixty nines. The rect's own width
    // has no "px", so the search does not match it.
    write(root_ / "sprites/ui/endless.svg",
          rectSvg(1, 1, "#ff0000")
              .replace(rectSvg(1, 1, "#ff0000").find("width=\"1px\""), 11,
                       "width=\"" + std::string(60, '9') + "\""));
    // Doubled, this is exactly 8192 px wide: the limit itself is still accepted.
    write(root_ / "sprites/ui/fine.svg", rectSvg(4096, 10, "#00ff00"));
    LogCapture log;
    const auto assets = loadAssets(root_);
    EXPECT_TRUE(log.contains("huge.svg")) << "refused with its name";
    EXPECT_TRUE(log.contains("above the largest side of 8192 px"));
    EXPECT_NE(assets->sprite("ui", "endless"), nullptr) << "a width past a float's range";
    EXPECT_FALSE(log.contains("fine.svg"));
    const Sprite* huge = assets->sprite("ui", "huge");
    ASSERT_NE(huge, nullptr) << "a placeholder keeps the game going";
    // The placeholder has a modest size of its own instead of the one the file asked for.
    EXPECT_LE(huge->rect().w, 1024);
}

TEST_F(AssetLoaderTest, PngPicturesCountTheirPixelsAsArtPixels)
{
    // A headless screenshot is a handy 720 x 1280 PNG of one colour.
    EngineContext context;
    Scene scene(context);
    auto& camera = scene.root().addChild("camera").add<Camera>();
    camera.setClearColor({0.0f, 1.0f, 0.0f, 1.0f});
    std::string error;
    auto display = HeadlessDisplay::open(error);
    ASSERT_NE(display, nullptr) << error;
    // The screenshot does not go through write(), so its folder has to be made here.
    fs::create_directories(root_ / "sprites/backgrounds");
    // A result that tests true means the screenshot failed, hence ASSERT_FALSE.
    ASSERT_FALSE(display->screenshot(scene, (root_ / "sprites/backgrounds/green.png").string()));

    const auto assets = loadAssets(root_);
    const Sprite* green = assets->sprite("backgrounds", "green");
    ASSERT_NE(green, nullptr);
    // One pixel of the PNG is one unit of interface size; the factor of two for SVG art does not
    // show here.
    EXPECT_FLOAT_EQ(green->interfaceSize().x, 720.0f);
    EXPECT_FLOAT_EQ(green->interfaceSize().y, 1280.0f);
    const PixelRect r = green->rect();
    EXPECT_EQ(green->texture().getPixel(r.x + 10, r.y + 10), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(AssetLoaderTest, AMissingFolderLoadsNothing)
{
    LogCapture log;
    const auto assets = loadAssets(root_ / "nowhere");
    // The result is an object without sheets, not a null pointer, so a caller can go on asking it
    // for sprites.
    EXPECT_TRUE(assets->sheets().empty());
    EXPECT_TRUE(log.contains("no pictures"));
}

TEST(GameArtTest, EveryPictureOfTheGameLoadsWithoutPlaceholders)
{
    LogCapture log;
    const auto assets = loadAssets(fs::path(BANANA_SOURCE_DIR) / "assets");
    // Every captured line counts as a failure and is printed, so a picture that cannot be drawn
    // shows up by name.
    for (const std::string& line : log.lines()) {
        ADD_FAILURE() << line;
    }
    // The loops below would pass on an empty result, so one known sprite has to be there first.
    ASSERT_NE(assets->sprite("riders", "YellowNeutralBanan"), nullptr);
    for (const auto& sheet : assets->sheets()) {
        for (const auto& sprite : sheet->sprites()) {
            EXPECT_GT(sprite->rect().w, 0) << sheet->name() << "/" << sprite->name();
            EXPECT_GT(sprite->rect().h, 0) << sheet->name() << "/" << sprite->name();
        }
    }
}

} // namespace
} // namespace platform

namespace platform {
namespace {

/// The colour at the centre of the sprite's picture.
Color centreOf(const Assets& assets, const char* sheet, const char* name)
{
    // Reads the pixel through the sprite's texture, which also brings in art whose pixels have not
    // been read yet. A missing sprite gives a default colour, so the caller's comparison can
    // report it without a null pointer being followed.
    const Sprite* sprite = assets.sprite(sheet, name);
    if (sprite == nullptr) {
        return {};
    }
    const PixelRect r = sprite->rect();
    return sprite->texture().getPixel(r.x + r.w / 2, r.y + r.h / 2);
}

TEST_F(AssetLoaderTest, ALaterLoadReadsTheRasterCacheAndAChangedPictureIsRasterisedAgain)
{
    const fs::path cacheDir = root_ / "cache";
    const std::string red = rectSvg(30, 48, "#ff0000");
    write(root_ / "sprites/riders/rider.svg", red);
    // The assets live until the end of this statement, long enough for the colour to be copied
    // out. This first load also writes the cache entry.
    EXPECT_EQ(centreOf(*loadAssets(root_, cacheDir), "riders", "rider"),
              (Color{1.0f, 0.0f, 0.0f, 1.0f}));

    // The entry of that very file (art rasterised at twice its size) is what the next load
    // shows: overwrite it with a blue picture of the same size to see it read.
    const RasterCache cache(cacheDir);
    // The key covers the text of the file and the size in pixels, 30 x 48 doubled to 60 x 96.
    const std::uint64_t key = RasterCache::key(red, 0, 60, 96);
    // Proves that the key is the loader's own. With a wrong one, the store below would add an
    // entry that nobody reads.
    ASSERT_TRUE(cache.load(key).has_value());
    RasterCache::Picture blue{60, 96, 200.0f, {}};
    for (int i = 0; i < 60 * 96; ++i) {
        blue.rgba.insert(blue.rgba.end(), {0, 0, 255, 255});
    }
    cache.store(key, blue);
    EXPECT_EQ(centreOf(*loadAssets(root_, cacheDir), "riders", "rider"),
              (Color{0.0f, 0.0f, 1.0f, 1.0f}));

    // New art is a new key: rasterised, not read.
    write(root_ / "sprites/riders/rider.svg", rectSvg(30, 48, "#00ff00"));
    // The blue entry is still stored under the old text's key, so green shows that the text
    // decides which entry is used.
    EXPECT_EQ(centreOf(*loadAssets(root_, cacheDir), "riders", "rider"),
              (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    // Without a cache folder nothing is kept and the picture is still right.
    EXPECT_EQ(centreOf(*loadAssets(root_, fs::path()), "riders", "rider"),
              (Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(AssetLoaderTest, EntriesOfAnEarlierCacheFormatGoAtOnce)
{
    const fs::path cacheDir = root_ / "cache";
    write(root_ / "sprites/riders/rider.svg", rectSvg(30, 48, "#00ff00"));
    // An entry of the raw format before (format 2), unused but only an hour old, and one of a
    // later format (another build of the game sharing the folder), which stays.
    const auto old = cacheDir / "00000000000000aa.picture";
    const auto later = cacheDir / "00000000000000bb.picture";
    // The streams below do not create folders, and no load has made this one yet.
    fs::create_directories(cacheDir);
    // Both files get the same layout: eight bytes of signature, the format number in the machine's
    // byte order, then filler. They differ in the number alone, so that must decide which one
    // goes.
    for (const auto& [path, format] : {std::pair{old, 2u}, std::pair{later, 99u}}) {
        std::ofstream out(path, std::ios::binary);
        out.write("BRRASTER", 8);
        out.write(reinterpret_cast<const char*>(&format), sizeof format);
        out << std::string(64, '\0');
    }
    // Called for what it does to the cache folder; the assets are not needed.
    loadAssets(root_, cacheDir);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(later));
}

TEST_F(AssetLoaderTest, ADamagedRasterCacheEntryIsIgnoredAndWrittenAnew)
{
    const fs::path cacheDir = root_ / "cache";
    const std::string red = rectSvg(30, 48, "#ff0000");
    write(root_ / "sprites/riders/rider.svg", red);
    loadAssets(root_, cacheDir);
    const std::uint64_t key = RasterCache::key(red, 0, 60, 96);
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(cacheDir)) {
        entries.push_back(e.path());
    }
    // One picture makes one file. The path stays good for the rest of the test, because the entry
    // is written anew under the same key.
    ASSERT_EQ(entries.size(), 1u);

    // Cut short, then with one flipped byte: each is refused and the picture rasterised. (A
    // plain picture packs into a few bytes: the cut and the flip stay within them.)
    const auto size = fs::file_size(entries[0]);
    // Kept compressed: far smaller than its 60 x 96 pixels.
    EXPECT_LT(size, 60u * 96u * 4u / 4u);
    fs::resize_file(entries[0], size - 4);
    // A damaged entry counts as absent; no partial picture is handed out.
    EXPECT_FALSE(RasterCache(cacheDir).load(key).has_value());
    EXPECT_EQ(centreOf(*loadAssets(root_, cacheDir), "riders", "rider"),
              (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // The load has put a whole entry back in place of the cut one. The seek below counts from this
    // size, so a mismatch ends the test.
    ASSERT_EQ(fs::file_size(entries[0]), size);
    {
        // Opened for reading and writing, since opening for output alone would empty the file. The
        // block closes the stream, so the changed byte is on disk before the next load.
        std::fstream file(entries[0], std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(size) - 2);
        file.put('\x7f');
    }
    EXPECT_FALSE(RasterCache(cacheDir).load(key).has_value());
    EXPECT_EQ(centreOf(*loadAssets(root_, cacheDir), "riders", "rider"),
              (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // The load above has also replaced the second damaged entry with a readable one.
    EXPECT_TRUE(RasterCache(cacheDir).load(key).has_value());
}

TEST_F(AssetLoaderTest, ArtInTheCacheIsReadWhenFirstDrawnAndRasterisedAgainIfItsEntryWentBad)
{
    const fs::path cacheDir = root_ / "cache";
    write(root_ / "sprites/riders/red.svg", rectSvg(30, 48, "#ff0000"));
    write(root_ / "sprites/riders/green.svg", rectSvg(20, 20, "#00ff00"));
    write(root_ / "tracks/track0_road.svg", rectSvg(720, 1280, "#0000ff"));
    // This cold load fills the cache for the two warm ones that follow.
    loadAssets(root_, cacheDir);

    // A warm load reads no entry yet: one overwritten now, after the load, is what is drawn.
    const auto warm = loadAssets(root_, cacheDir);
    const RasterCache cache(cacheDir);
    const std::uint64_t redKey = RasterCache::key(rectSvg(30, 48, "#ff0000"), 0, 60, 96);
    RasterCache::Picture blue{60, 96, 200.0f, {}};
    for (int i = 0; i < 60 * 96; ++i) {
        blue.rgba.insert(blue.rgba.end(), {0, 0, 255, 255});
    }
    cache.store(redKey, blue);
    EXPECT_EQ(centreOf(*warm, "riders", "red"), (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    // Art whose entry was left alone still shows its own colour.
    EXPECT_EQ(centreOf(*warm, "riders", "green"), (Color{0.0f, 1.0f, 0.0f, 1.0f}));

    // Entries gone between the load and the first drawing: the art is rasterised again, the
    // road too, and each picture keeps its place and size.
    const auto late = loadAssets(root_, cacheDir);
    // The entry for red.svg holds the blue picture by now. Seeing red further down therefore means
    // that the art file was rasterised and the entry not used.
    fs::remove_all(cacheDir);
    const Sprite* red = late->sprite("riders", "red");
    ASSERT_NE(red, nullptr);
    // Place and size are known before any pixels are read, so a sprite can be laid out without its
    // art.
    EXPECT_EQ(red->rect().w, 60);
    EXPECT_EQ(red->rect().h, 96);
    EXPECT_EQ(centreOf(*late, "riders", "red"), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(centreOf(*late, "riders", "green"), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    const Sprite* road = late->sprite("roads", "track0_road");
    ASSERT_NE(road, nullptr);
    const std::uint8_t* drawn = road->texture().uploadedPixels();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ((std::array<int, 4>{drawn[0], drawn[1], drawn[2], drawn[3]}),
              (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(road->texture().getPixel(10, 10), (Color{1.0f, 1.0f, 1.0f, 1.0f}))
        << "the riders paint a white layer over the road";
}

TEST(RasterCacheDir, FollowsTheGamesVariableThenTheUsersCacheFolder)
{
    // Copies the value, because the pointer from getenv() may not survive the setenv() calls
    // below. An unset variable is kept apart from an empty one.
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto own = keep("BANANA_RASTER_CACHE");
    const auto xdg = keep("XDG_CACHE_HOME");
    const auto home = keep("HOME");
    ::setenv("BANANA_RASTER_CACHE", "/tmp/own-cache", 1);
    EXPECT_EQ(RasterCache::defaultDir(), fs::path("/tmp/own-cache"));
    ::setenv("BANANA_RASTER_CACHE", "off", 1);
    // The word "off" gives an empty path, which loadAssets() takes as no cache at all.
    EXPECT_EQ(RasterCache::defaultDir(), fs::path());
    ::unsetenv("BANANA_RASTER_CACHE");
    ::setenv("XDG_CACHE_HOME", "/tmp/xdg", 1);
    // The game's own variable names the folder itself, while the general cache folders get a
    // subfolder for the game.
    EXPECT_EQ(RasterCache::defaultDir(), fs::path("/tmp/xdg/banana-racer"));
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(RasterCache::defaultDir(), fs::path("/home/player/.cache/banana-racer"));
    // The environment belongs to the whole process, so later tests would see the changes. The
    // checks above are EXPECTs, which do not leave the test, so a failed one still gets here.
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            ::setenv(name, v->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    restore("BANANA_RASTER_CACHE", own);
    restore("XDG_CACHE_HOME", xdg);
    restore("HOME", home);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

/// A window grown past the interface's size gets its art rasterised again at 2x, and shrunk
/// back at 1x, through the raster cache: the scene's sprite pointers and sizes stay, the
/// pictures gain (or lose) pixels, what is drawn stays the same, and the painted road keeps
/// its texture and paint.
TEST_F(AssetLoaderTest, ArtRasterisedAgainInPlaceKeepsSpritesSizesPictureAndTheRoadsPaint)
{
    const fs::path cacheDir = root_ / "cache";
    // Two colours side by side, so a picture that is shifted or mirrored after rasterising would
    // show.
    const std::string twoTone =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" viewBox=\"0 0 40 "
        "40\"><rect width=\"20\" height=\"40\" fill=\"#ff0000\"/><rect x=\"20\" width=\"20\" "
        "height=\"40\" fill=\"#0000ff\"/></svg>";
    write(root_ / "sprites/riders/rider.svg", twoTone);
    write(root_ / "tracks/track0_road.svg", rectSvg(720, 1280, "#808080"));
    // Scale 1 gives one pixel per art pixel, hence the width of 40 below.
    const auto assets = loadAssets(root_, cacheDir, 1.0f);
    const Sprite* rider = assets->sprite("riders", "rider");
    const Sprite* road = assets->sprite("roads", "track0_road");
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(rider->rect().w, 40);
    // Paint that has to outlive both rasterisings.
    road->texture().setPixel(10, 10, Color{0.0f, 0.0f, 0.0f, 1.0f});
    const Texture* roadTexture = &road->texture();

    std::string error;
    auto display = HeadlessDisplay::open(error);
    ASSERT_NE(display, nullptr) << error;
    EngineContext context;
    Scene scene(context);
    scene.root().addChild("MainCamera").add<Camera>();
    scene.root().addChild("rider").add<SpriteRenderer>().setSprite(rider);
    const auto drawn = [&] {
        // The rider sits at the middle of the 720 x 1280 screen, so x = 350 and 370 fall 10 px to
        // either side of the seam at 360.
        display->draw(scene);
        // The picture's two halves either side of the screen's centre.
        return std::array<Color, 2>{display->pixel(350, 640), display->pixel(370, 640)};
    };
    // The picture as first drawn. The later checks compare both halves with it.
    const std::array<Color, 2> at1x = drawn();
    EXPECT_EQ(at1x[0], (Color{1.0f, 0.0f, 0.0f, 1.0f}));

    rasteriseAgain(*assets, root_, cacheDir, 2.0f);
    EXPECT_EQ(assets->sprite("riders", "rider"), rider) << "the scene's pointer stays valid";
    EXPECT_EQ(rider->rect().w, 80);
    // Still 0.4 units: 80 px at 200 to the unit instead of 40 px at 100.
    EXPECT_FLOAT_EQ(rider->size().x, 0.4f);
    EXPECT_EQ(drawn(), at1x);
    EXPECT_TRUE(RasterCache(cacheDir).load(RasterCache::key(twoTone, 0, 80, 80)).has_value())
        << "the 2x pictures went through the cache";
    // The road must keep the very same texture object; a new one would have lost the black pixel
    // checked next.
    EXPECT_EQ(&road->texture(), roadTexture);
    EXPECT_EQ(road->texture().getPixel(10, 10), (Color{0.0f, 0.0f, 0.0f, 1.0f}));

    rasteriseAgain(*assets, root_, cacheDir, 1.0f);
    EXPECT_EQ(rider->rect().w, 40);
    EXPECT_EQ(drawn(), at1x);
}

} // namespace
} // namespace platform
