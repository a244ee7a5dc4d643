/*
 * Checks the two pictures a texture keeps: the master copy that painting changes, and the uploaded
 * one that is drawn. Paint reaches the drawn picture only through upload, which also raises the
 * version. With a multiply base, the master copy is a layer and the drawn picture is base times
 * layer. Pictures may also come from a filler function, which has to run at most once and only
 * when the bytes are needed.
 */
#include "engine/render/Texture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace platform {
namespace {

TEST(TextureTest, PixelsKeepTheirChannelsInEightBitsAndIgnoreOutsidePositions)
{
    Texture t(4, 3);
    EXPECT_EQ(t.getPixel(0, 0), (Color{0.0f, 0.0f, 0.0f, 0.0f}));

    t.setPixel(3, 2, {0.9f, 0.5f, 2.0f, -1.0f});
    const Color c = t.getPixel(3, 2);
    // Rounding to 8 bits is off by up to half a step: 0.9 is 229.5 of 255, stored as a
    // neighbouring whole number. Values outside 0..1 are clamped instead.
    EXPECT_NEAR(c.r, 0.9f, 0.6f / 255.0f);
    EXPECT_NEAR(c.g, 0.5f, 0.6f / 255.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.a, 0.0f);

    // One position just past each edge of the 4 x 3 texture; writes are dropped and reads give
    // transparent black.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
        t.setPixel(x, y, {1.0f, 1.0f, 1.0f, 1.0f});
        EXPECT_EQ(t.getPixel(x, y), (Color{0.0f, 0.0f, 0.0f, 0.0f})) << x << "," << y;
    }
}

TEST(TextureTest, RepeatedDarkeningOfAWhitePixelFollowsTheStoredValues)
{
    // A tire pass multiplies by 0.9 each frame: stored in 8 bits, the steps stay close to the
    // exact 0.9, 0.81.
    Texture t(1, 1);
    t.setPixel(0, 0, {1.0f, 1.0f, 1.0f, 1.0f});
    Color c = t.getPixel(0, 0);
    // Starts from the value read back, so rounding can build up. If 229.5 is stored as 230, the
    // next step is 207, or 0.812 against the exact 0.81.
    t.setPixel(0, 0, {c.r * 0.9f, c.g * 0.9f, c.b * 0.9f, 1.0f});
    EXPECT_NEAR(t.getPixel(0, 0).r, 0.9f, 0.004f);
    c = t.getPixel(0, 0);
    t.setPixel(0, 0, {c.r * 0.9f, c.g * 0.9f, c.b * 0.9f, 1.0f});
    EXPECT_NEAR(t.getPixel(0, 0).r, 0.81f, 0.006f);
}

TEST(TextureTest, TheDrawnPictureChangesOnlyOnUpload)
{
    Texture t(2, 1);
    t.fill({1.0f, 1.0f, 1.0f, 1.0f});
    t.upload();
    const std::uint32_t v = t.version();

    t.setPixel(0, 0, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(t.version(), v);
    EXPECT_EQ(t.uploadedPixels()[0], 255) << "paint leaked into the drawn picture";
    EXPECT_EQ(t.pixels()[0], 0);

    t.upload();
    EXPECT_EQ(t.version(), v + 1);
    EXPECT_EQ(t.uploadedPixels()[0], 0);

    t.setPixel(1, 0, {0.0f, 0.0f, 0.0f, 1.0f});
    // Four bytes per pixel, so index 4 is the red of the second pixel, still white until the next
    // upload.
    EXPECT_EQ(t.uploadedPixels()[4], 255);
    EXPECT_EQ(t.uploadedPixels()[0], 0) << "the earlier upload must stay";
}

TEST(TextureTest, EveryTextureHasItsOwnIdentity)
{
    Texture a(1, 1);
    Texture b(1, 1);
    EXPECT_NE(a.id(), b.id());
}

} // namespace
} // namespace platform

namespace {

// The position must lie inside the texture and uploadedPixels must not be null. In a 2 x 2
// texture, (1, 1) starts at byte (1 * 2 + 1) * 4 = 12.
std::array<int, 4> drawnPixel(const platform::Texture& t, int x, int y)
{
    const std::uint8_t* p = t.uploadedPixels() + (y * t.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(TextureTest, APaintedLayerMultipliesItsBasePictureAtEveryUpload)
{
    // A 2 x 2 picture: orange, blue, half-transparent grey, white; given at once, or made when
    // first drawn over a white layer that is made when first painted (a road as loaded).
    const std::vector<std::uint8_t> picture{255, 128, 0,   255, 0,   0,   255, 255,
                                            100, 100, 100, 128, 255, 255, 255, 255};
    // Both ways of giving the base must pass the same checks; the trace tells which one failed.
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "picture made when first drawn" : "picture given at once");
        // A white layer multiplies by one, so the base shows unchanged until something is painted.
        platform::Texture t(2, 2, std::vector<std::uint8_t>(16, 255u));
        int made = 0;
        if (late) {
            t.setMultiplyBase(platform::Texture::Filler([&] {
                ++made;
                return picture;
            }));
            EXPECT_EQ(t.getPixel(1, 0), (platform::Color{1.0f, 1.0f, 1.0f, 1.0f}));
            EXPECT_EQ(made, 0) << "reading the white layer needs no picture";
        } else {
            t.setMultiplyBase(picture);
        }
        EXPECT_EQ(drawnPixel(t, 0, 0), (std::array<int, 4>{255, 128, 0, 255}));
        EXPECT_EQ(drawnPixel(t, 0, 1), (std::array<int, 4>{100, 100, 100, 128}));

        t.setPixel(0, 0, {0.5f, 0.5f, 0.5f, 1.0f});
        EXPECT_EQ(drawnPixel(t, 0, 0), (std::array<int, 4>{255, 128, 0, 255}))
            << "before the upload";
        t.upload();
        // 0.5 is stored as 128, so 255 becomes 128 and 128 becomes 128 * 128 / 255, about 64.
        EXPECT_EQ(drawnPixel(t, 0, 0), (std::array<int, 4>{128, 64, 0, 255}));

        // A later upload keeps what was composed before and adds the new paint.
        t.setPixel(1, 1, {0.0f, 1.0f, 0.5f, 1.0f});
        t.upload();
        // Multiplying the already drawn pixel again would have halved it to about 64, 32.
        EXPECT_EQ(drawnPixel(t, 0, 0), (std::array<int, 4>{128, 64, 0, 255}));
        EXPECT_EQ(drawnPixel(t, 1, 1), (std::array<int, 4>{0, 255, 128, 255}));
        EXPECT_EQ(drawnPixel(t, 1, 0), (std::array<int, 4>{0, 0, 255, 255}));

        // The master copy is the layer, not the picture.
        EXPECT_EQ(t.getPixel(1, 0), (platform::Color{1.0f, 1.0f, 1.0f, 1.0f}));
        t.fill({0.0f, 0.0f, 0.0f, 1.0f});
        t.upload();
        EXPECT_EQ(drawnPixel(t, 1, 0), (std::array<int, 4>{0, 0, 0, 255}));
        // The layer's alpha is 1, so the base keeps its alpha of 128 under black paint.
        EXPECT_EQ(drawnPixel(t, 0, 1), (std::array<int, 4>{0, 0, 0, 128}));
        EXPECT_EQ(made, late ? 1 : 0);
    }
}

TEST(TextureTest, APictureMadeWhenFirstReadIsMadeOnceAndAWrongSizeIsTransparent)
{
    int made = 0;
    platform::Texture t(2, 1, platform::Texture::Filler([&] {
                            ++made;
                            return std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 128};
                        }));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(made, 0) << "nothing is made before the picture is needed";
    // Reading the uploaded bytes is what runs the filler; the width was known without it.
    EXPECT_EQ(drawnPixel(t, 1, 0), (std::array<int, 4>{40, 50, 60, 128}));
    EXPECT_EQ(t.getPixel(0, 0).a, 1.0f);
    t.setPixel(0, 0, {0.0f, 0.0f, 0.0f, 0.0f});
    t.upload();
    EXPECT_EQ(drawnPixel(t, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    // Still one after a read, a paint and an upload.
    EXPECT_EQ(made, 1);

    // The filler returns 3 bytes where 2 x 2 x 4 = 16 are needed, so the texture is transparent
    // black in both copies.
    platform::Texture wrong(
        2, 2, platform::Texture::Filler([] { return std::vector<std::uint8_t>(3, 255u); }));
    EXPECT_EQ(drawnPixel(wrong, 1, 1), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(wrong.getPixel(0, 0), (platform::Color{0.0f, 0.0f, 0.0f, 0.0f}));

    // A device-only picture released before it was ever drawn never makes its bytes.
    int late = 0;
    platform::Texture gone(1, 1, platform::Texture::Filler([&] {
                               ++late;
                               return std::vector<std::uint8_t>(4, 255u);
                           }));
    gone.setDeviceOnly(true);
    gone.releaseMasterCopy();
    // After the release, asking for the bytes gives null and does not run the filler.
    EXPECT_EQ(gone.uploadedPixels(), nullptr);
    EXPECT_EQ(late, 0);
}
