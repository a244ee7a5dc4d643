#include "engine/render/DrawFixture.hpp"

#include "engine/render/Texture.hpp"

namespace platform::test {
namespace {

// A picture the display device loads itself (the web page's art) holds nothing in the game's
// memory: the texture is a size and a name. On the desktop no device loads such pictures, so
// one draws nothing while the rest of the frame is drawn as ever.

TEST(DevicePicture, ATextureOnTheDeviceHoldsNoPixelsAndTakesNoPaint)
{
    const std::shared_ptr<Texture> page = Texture::onDevice(64, 32, "art/3x/p0.webp");
    EXPECT_EQ(page->width(), 64);
    EXPECT_EQ(page->height(), 32);
    EXPECT_EQ(page->devicePicture(), "art/3x/p0.webp");
    EXPECT_TRUE(page->deviceOnly());
    EXPECT_TRUE(page->released());
    EXPECT_EQ(page->uploadedPixels(), nullptr);
    page->setPixel(1, 1, kWhite);
    page->upload();
    EXPECT_EQ(page->getPixel(1, 1), (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(page->uploadedPixels(), nullptr);
    EXPECT_TRUE(Texture(4, 4).devicePicture().empty()) << "every other texture has no name";
}

class DevicePictureDraw : public DrawFixture {};

TEST_F(DevicePictureDraw, OnTheDesktopADevicePictureDrawsNothingAndTheFrameGoesOn)
{
    // World (-1, 0) is screen (260, 640); world (1, 0) is screen (460, 640).
    place(spriteOf(Texture::onDevice(40, 40, "art/3x/p0.webp"), 100.0f), {-1.0f, 0.0f});
    place(solidSprite(40, 40, kRed), {1.0f, 0.0f});
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_TRUE(near(drawnAt(260, 640), kBlack)) << "frame " << frame;
        EXPECT_TRUE(near(pixel(460, 640), kRed)) << "frame " << frame;
    }
}

} // namespace
} // namespace platform::test
