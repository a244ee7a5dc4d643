/*
 * Draws interface elements through the headless display and checks the pixels they land on:
 * stacking, stretching, canvas order, the pressed look of a button, and text placement and fading.
 * Images are tested at single pixels just inside or outside their computed edges. Text is measured
 * by the box around its lit pixels, since its exact glyph shapes are not fixed here. After a
 * change the scene has to be drawn again before pixels are read.
 */
#include "engine/render/DrawFixture.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace platform::test {
namespace {

// Interface units map one to one onto the 720 x 1280 screen: canvas (x, y) is screen pixel
// (360 + x, 640 - y).

class InterfaceDrawTest : public DrawFixture {
  protected:
    InterfaceDrawTest() : canvas_(scene_.root().addChild("Canvas")) { canvas_.add<Canvas>(); }

    // With no parent given, the image goes under the fixture's canvas. No sprite is set, and the
    // tests expect a plain rectangle of the colour. Call order matters, because later siblings
    // cover earlier ones.
    Image& image(Vec2 at, Vec2 size, Color color, Object* parent = nullptr)
    {
        Object& o = (parent != nullptr ? *parent : canvas_).addChild("image");
        o.setLocalPosition({at.x, at.y, 0.0f});
        auto& img = o.add<Image>();
        img.setSize(size);
        img.setColor(color);
        return img;
    }

    /// The box of pixels brighter than half grey, or an empty box.
    struct Box {
        // The starting values are beyond any screen edge, so the first lit pixel sets all four
        // sides; right stays -1 when none is found.
        int left = 1 << 20;
        int top = 1 << 20;
        int right = -1;
        int bottom = -1;
        bool empty() const { return right < 0; }
    };
    // Scans x0..x1 and y0..y1 without the end values, while the returned sides are inclusive. Only
    // the green channel is tested, so green and white count but pure red and blue do not. It reads
    // the last frame drawn.
    Box litBox(int x0, int y0, int x1, int y1) const
    {
        Box b;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (pixel(x, y).g > 0.5f) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
            }
        }
        return b;
    }

    Object& canvas_;
};

TEST_F(InterfaceDrawTest, ImagesLieOverTheWorldAndLaterSiblingsOverEarlierOnes)
{
    // Draw order 1000 in the world must still leave this sprite beneath the interface.
    place(solidSprite(720, 1280, kBlue), {0.0f, 0.0f}, 0.0f, 1000);
    // The red square covers screen x 435..485 and the green one 465..475, so 460 and 480 fall on
    // red either side of green, and 430 is outside both.
    Image& back = image({100.0f, 200.0f}, {50.0f, 50.0f}, kRed);
    image({110.0f, 200.0f}, {10.0f, 10.0f}, kGreen);
    drawFrame();
    EXPECT_TRUE(near(pixel(460, 440), kRed));
    EXPECT_TRUE(near(pixel(470, 440), kGreen));
    EXPECT_TRUE(near(pixel(480, 440), kRed));
    EXPECT_TRUE(near(pixel(430, 440), kBlue));

    back.object().setActive(false);
    EXPECT_TRUE(near(drawnAt(460, 440), kBlue));
}

TEST_F(InterfaceDrawTest, AnImageStretchesItsSpriteOverItsRectangle)
{
    const Sprite& twoTone = twoToneSprite(10, 10, kRed, kGreen, 2.0f);
    // Covers screen x 260..460 and y 620..660 whatever the sprite's own size; 255 and 617 lie just
    // outside.
    Image& img = image({0.0f, 0.0f}, {200.0f, 40.0f}, kWhite);
    img.setSprite(&twoTone);
    drawFrame();
    EXPECT_TRUE(near(pixel(265, 640), kRed));
    EXPECT_TRUE(near(pixel(455, 640), kGreen));
    EXPECT_TRUE(near(pixel(255, 640), kBlack));
    EXPECT_TRUE(near(pixel(360, 617), kBlack));
}

TEST_F(InterfaceDrawTest, CanvasesDrawBySortingOrder)
{
    Object& top = scene_.root().addChild("TopCanvas");
    top.add<Canvas>().setSortingOrder(5);
    // The green image is made before the red one, so creation order alone would put red on top.
    image({0.0f, 0.0f}, {20.0f, 20.0f}, kGreen, &top);
    image({0.0f, 0.0f}, {20.0f, 20.0f}, kRed);
    EXPECT_TRUE(near(drawnAt(360, 640), kGreen));
}

TEST_F(InterfaceDrawTest, AHeldButtonShowsItsPressedLook)
{
    scene_.root().addChild("Ui").add<UiSystem>();
    Image& face = image({0.0f, 0.0f}, {200.0f, 100.0f}, kWhite);
    face.object().add<Button>().setSize({200.0f, 100.0f});
    scene_.runFrame(1.0f / 60.0f);
    drawFrame();
    // At full size the button spans screen x 260..460, so 262 is inside now and falls outside once
    // it shrinks.
    EXPECT_TRUE(near(pixel(262, 640), kWhite));

    scene_.input().beginFrame();
    // The press is queued before runFrame so that this frame sees it; (0, 0) is the button's
    // centre.
    scene_.input().addPointerEvent({PointerEvent::Kind::Down, {0.0f, 0.0f}});
    scene_.runFrame(1.0f / 60.0f);
    drawFrame();
    // Shrunk to 95 % (190 wide: screen 265..455) and tinted to 80 %.
    EXPECT_TRUE(near(pixel(262, 640), kBlack));
    EXPECT_TRUE(near(pixel(360, 640), {0.8f, 0.8f, 0.8f, 1.0f}));
}

TEST_F(InterfaceDrawTest, TextIsCentredInItsRectangleOrAlignedToItsSides)
{
    Object& o = canvas_.addChild("label");
    o.setLocalPosition({0.0f, 300.0f, 0.0f});
    auto& text = o.add<Text>();
    text.setText("1234");
    text.setFontSize(60);
    text.setColor(kGreen);
    text.setSize({600.0f, 100.0f});
    drawFrame();
    // The rectangle spans screen x 60..660 and y 290..390.
    const Box centred = litBox(0, 250, 720, 430);
    ASSERT_FALSE(centred.empty()) << "no text drawn";
    EXPECT_NEAR((centred.left + centred.right) / 2, 360, 4);
    // The vertical tolerance is wider, as digits need not fill their line evenly above and below.
    EXPECT_NEAR((centred.top + centred.bottom) / 2, 340, 8);
    EXPECT_GT(centred.right - centred.left, 60);

    text.setAlignment(TextAlign::Left);
    drawFrame();
    EXPECT_NEAR(litBox(0, 250, 720, 430).left, 60, 8);
    text.setAlignment(TextAlign::Right);
    drawFrame();
    EXPECT_NEAR(litBox(0, 250, 720, 430).right, 660, 8);
}

TEST_F(InterfaceDrawTest, LinesOfTextStackDownwards)
{
    Object& o = canvas_.addChild("label");
    auto& text = o.add<Text>();
    text.setFontSize(50);
    text.setColor(kGreen);
    text.setSize({600.0f, 300.0f});
    text.setText("8");
    drawFrame();
    const Box one = litBox(0, 400, 720, 880);
    text.setText("8\n8\n8");
    drawFrame();
    const Box three = litBox(0, 400, 720, 880);
    ASSERT_FALSE(one.empty());
    // Three lines 50 units apart, the block still centred on the same point.
    EXPECT_NEAR((three.bottom - three.top) - (one.bottom - one.top), 100, 4);
    // Top plus bottom is twice the middle, so a tolerance of 4 allows the middle to shift by 2
    // pixels.
    EXPECT_NEAR(three.top + three.bottom, one.top + one.bottom, 4);
}

TEST_F(InterfaceDrawTest, TextFadesWithItsAlpha)
{
    auto& text = canvas_.addChild("label").add<Text>();
    text.setFontSize(80);
    text.setText("IIII");
    text.setSize({600.0f, 100.0f});
    // Green is full and only alpha is zero, so text drawn without regard to alpha would be counted
    // by litBox.
    text.setColor({0.0f, 1.0f, 0.0f, 0.0f});
    drawFrame();
    EXPECT_TRUE(litBox(0, 540, 720, 740).empty());
}

} // namespace
} // namespace platform::test
