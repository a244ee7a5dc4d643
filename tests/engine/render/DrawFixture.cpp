/*
 * Builds the scene, camera and headless display that the drawing tests share. A test makes a
 * sprite, places it under the scene root, draws a frame and compares pixels with a tolerance. The
 * fixture owns the sprites while renderers are handed their addresses, and pixels show the last
 * frame drawn.
 */
#include "engine/render/DrawFixture.hpp"

#include <cmath>
#include <sstream>

namespace platform::test {

DrawFixture::DrawFixture()
{
    // A constructor cannot use the fatal ASSERT macros, so a failed open is recorded as a failure
    // and display_ and camera_ stay null.
    std::string error;
    display_ = HeadlessDisplay::open(error);
    if (!display_) {
        ADD_FAILURE() << error;
        return;
    }
    Object& cam = scene_.root().addChild("MainCamera");
    camera_ = &cam.add<Camera>();
    camera_->setClearColor(kBlack);
}

const Sprite& DrawFixture::solidSprite(int w, int h, Color color, float pixelsPerUnit)
{
    auto texture = std::make_shared<Texture>(w, h);
    texture->fill(color);
    texture->upload();
    return spriteOf(std::move(texture), pixelsPerUnit);
}

const Sprite& DrawFixture::twoToneSprite(int w, int h, Color left, Color right, float pixelsPerUnit)
{
    auto texture = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The split uses integer division, so an odd width gives the right side the extra
            // column: w = 5 is 2 left, 3 right.
            texture->setPixel(x, y, x < w / 2 ? left : right);
        }
    }
    texture->upload();
    return spriteOf(std::move(texture), pixelsPerUnit);
}

const Sprite& DrawFixture::spriteOf(std::shared_ptr<Texture> texture, float pixelsPerUnit)
{
    // Taken before the texture pointer is moved from. Holding sprites by unique_ptr keeps returned
    // references valid when the vector grows.
    const PixelRect rect{0, 0, texture->width(), texture->height()};
    sprites_.push_back(std::make_unique<Sprite>("test" + std::to_string(sprites_.size()),
                                                std::move(texture), rect, pixelsPerUnit));
    return *sprites_.back();
}

SpriteRenderer& DrawFixture::place(const Sprite& sprite, Vec2 at, float degrees, int order)
{
    Object& o = scene_.root().addChild("picture");
    o.setPosition({at.x, at.y, 0.0f});
    o.setRotation(degrees);
    auto& r = o.add<SpriteRenderer>();
    r.setSprite(&sprite);
    r.setDrawOrder(order);
    return r;
}

void DrawFixture::drawFrame()
{
    display_->draw(scene_);
}

Color DrawFixture::drawnAt(int x, int y)
{
    // Draws a whole frame per call; to check several pixels of one frame, call drawFrame once and
    // then pixel.
    drawFrame();
    return pixel(x, y);
}

::testing::AssertionResult near(Color actual, Color expected, float tolerance)
{
    // Alpha is not compared.
    const bool ok = std::fabs(actual.r - expected.r) <= tolerance &&
                    std::fabs(actual.g - expected.g) <= tolerance &&
                    std::fabs(actual.b - expected.b) <= tolerance;
    std::ostringstream text;
    text << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") vs expected ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
    return ok ? ::testing::AssertionSuccess() << text.str()
              : ::testing::AssertionFailure() << text.str();
}

} // namespace platform::test
