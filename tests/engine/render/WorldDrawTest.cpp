/*
 * Each test builds a small scene, draws it and compares single screen pixels with expected
 * colours. Sprites go in through place() or by hand under scene_, drawFrame() renders, and pixel()
 * then reads the frame, while drawnAt() stands where a test needs a fresh frame before its
 * reading. Most probes sit a few pixels inside or outside a computed edge, so a wrong size, turn,
 * order or mask changes a colour. Parameterized suites cover turning, drawing order and camera
 * depth, and MaskTest lays a road and a bridge that its tests share.
 */
#include "TestNames.hpp"
#include "engine/render/DrawFixture.hpp"

#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/SpriteMask.hpp"

#include <ostream>

namespace platform::test {
namespace {

// The main camera shows world x -3.6..3.6 and y -6.4..6.4 at 100 pixels a unit:
// world (x, y) lands on screen pixel (360 + 100 x, 640 - 100 y).

class WorldDrawTest : public DrawFixture {};

TEST_F(WorldDrawTest, PaintedRoadPixelsShowOnlyAfterUpload)
{
    // At 100 pixels a unit the texture is 7.2 x 12.8 units, exactly the camera's view. Texture
    // rows count from the bottom and screen rows from the top, so texture pixel (x, y) is screen
    // pixel (x, 1279 - y); row 200 is read at 1079.
    auto road = std::make_shared<Texture>(720, 1280);
    road->fill(kWhite);
    road->upload();
    place(spriteOf(road, 100.0f), {0.0f, 0.0f});
    // This first draw matters beyond its colour: the paint below then meets a texture that has
    // already been drawn once.
    ASSERT_TRUE(near(drawnAt(100, 1279 - 200), kWhite));

    // Texture pixel (100, 200) is world (-2.6, -4.4): near the bottom-left of the screen.
    road->setPixel(100, 200, kBlack);
    EXPECT_TRUE(near(drawnAt(100, 1279 - 200), kWhite)) << "painted but not uploaded";

    road->upload();
    EXPECT_TRUE(near(drawnAt(100, 1279 - 200), kBlack)) << "uploaded";
    // Read from the same frame as the line above: the upload must change the painted pixel and
    // leave its neighbour white.
    EXPECT_TRUE(near(pixel(101, 1279 - 200), kWhite));

    // A second round, because the texture has now been changed and uploaded after being drawn. The
    // new paint must wait for upload() just as the first did.
    road->setPixel(101, 200, kBlack);
    EXPECT_TRUE(near(drawnAt(101, 1279 - 200), kWhite)) << "a streaming texture leaked paint";
    road->upload();
    EXPECT_TRUE(near(drawnAt(101, 1279 - 200), kBlack));
}

TEST_F(WorldDrawTest, PaintBeforeTheFirstDrawStaysHiddenUntilUpload)
{
    auto road = std::make_shared<Texture>(720, 1280);
    road->fill(kWhite);
    road->upload();
    // Painted after upload() but before any draw. A renderer that copies the texture only at its
    // first draw must still show the contents as they were at upload(), not as they are now.
    road->setPixel(0, 0, kRed);
    place(spriteOf(road, 100.0f), {0.0f, 0.0f});
    EXPECT_TRUE(near(drawnAt(0, 1279), kWhite));
    road->upload();
    EXPECT_TRUE(near(drawnAt(0, 1279), kRed));
}

// One turn, with the colour expected at the upper and at the lower end of the upright bar.
struct TurnCase {
    float degrees;
    Color above;
    Color below;
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure;
// without it the struct would be printed as raw bytes.
void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.degrees << " degrees";
}

class TurnTest : public DrawFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, ASpriteTurnsCounterClockwiseAboutItsCentre)
{
    // A 1 x 0.2 bar, red on its left half and blue on its right, at world (1, 2).
    const Sprite& bar = twoToneSprite(100, 20, kRed, kBlue);
    // A positive angle turns counter-clockwise, so at 90 degrees the right-hand blue half swings
    // up and the red half down; -90 gives the reverse.
    place(bar, {1.0f, 2.0f}, GetParam().degrees);
    drawFrame();
    // Turned a quarter, the bar stands upright on screen x 450..470, y 390..490.
    EXPECT_TRUE(near(pixel(460, 415), GetParam().above));
    EXPECT_TRUE(near(pixel(460, 465), GetParam().below));
    // An unturned bar would cover x 410..510 and y 430..450, so these two side points would not be
    // black if the angle were ignored.
    EXPECT_TRUE(near(pixel(440, 440), kBlack));
    EXPECT_TRUE(near(pixel(480, 440), kBlack));
    // These lie 10 pixels beyond the upright bar's ends at y 390 and 490; a bar turned about one
    // end instead of its centre would reach past one of them.
    EXPECT_TRUE(near(pixel(460, 380), kBlack));
    EXPECT_TRUE(near(pixel(460, 500), kBlack));
}

// 450 degrees is a full turn plus 90, so it must look the same as the first case.
INSTANTIATE_TEST_SUITE_P(QuarterTurns, TurnTest,
                         ::testing::Values(TurnCase{90.0f, kBlue, kRed},
                                           TurnCase{-90.0f, kRed, kBlue},
                                           TurnCase{450.0f, kBlue, kRed}),
                         [](const auto& testCase) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name and needs it unique within the suite, so a minus sign cannot
                             // go in as it is.
                             return "turn" + nameOf(testCase.param.degrees);
                         });

TEST_F(WorldDrawTest, AnUnturnedSpriteCoversExactlyItsSize)
{
    // The probes keep one to three pixels from the edges: close enough to catch a wrong size,
    // without fixing how a pixel right on the edge is rounded.
    const Sprite& bar = twoToneSprite(100, 20, kRed, kBlue);
    place(bar, {1.0f, 2.0f});
    drawFrame();
    // Screen x 410..510, y 430..450; red left of 460, blue right of it.
    EXPECT_TRUE(near(pixel(411, 431), kRed));
    EXPECT_TRUE(near(pixel(508, 448), kBlue));
    EXPECT_TRUE(near(pixel(408, 440), kBlack));
    EXPECT_TRUE(near(pixel(512, 440), kBlack));
    EXPECT_TRUE(near(pixel(460, 427), kBlack));
    EXPECT_TRUE(near(pixel(460, 452), kBlack));
}

TEST_F(WorldDrawTest, FlipAndNegativeScaleMirrorThePicture)
{
    // The two bars are centred on screen (460, 440) and (260, 840) and probed 30 pixels to either
    // side. A negative x scale also reverses the winding of the picture's corners, so back-face
    // culling would make the second bar vanish.
    const Sprite& bar = twoToneSprite(100, 20, kRed, kBlue);
    SpriteRenderer& flipped = place(bar, {1.0f, 2.0f});
    flipped.setFlipX(true);
    SpriteRenderer& scaled = place(bar, {-1.0f, -2.0f});
    scaled.object().setLocalScale({-1.0f, 1.0f, 1.0f});
    drawFrame();
    EXPECT_TRUE(near(pixel(430, 440), kBlue));
    EXPECT_TRUE(near(pixel(490, 440), kRed));
    EXPECT_TRUE(near(pixel(230, 840), kBlue));
    EXPECT_TRUE(near(pixel(290, 840), kRed));
}

TEST_F(WorldDrawTest, ScaleOfParentsSizesThePicture)
{
    Object& parent = scene_.root().addChild("parent");
    parent.setLocalScale({2.0f, 2.0f, 1.0f});
    Object& child = parent.addChild("child");
    // Without the parent's scale the sprite would cover only x 350..370 and y 630..650, and both
    // green probes below would read black.
    child.add<SpriteRenderer>().setSprite(&solidSprite(20, 20, kGreen));
    drawFrame();
    // 0.2 units doubled: screen x 340..380, y 620..660.
    EXPECT_TRUE(near(pixel(342, 622), kGreen));
    EXPECT_TRUE(near(pixel(377, 657), kGreen));
    EXPECT_TRUE(near(pixel(337, 640), kBlack));
    EXPECT_TRUE(near(pixel(360, 663), kBlack));
}

TEST_F(WorldDrawTest, ColourAndAlphaMultiplyThePicture)
{
    SpriteRenderer& r = place(solidSprite(40, 40, kWhite), {0.0f, 0.0f});
    r.setColor({1.0f, 0.5f, 0.0f, 0.5f});
    // White times the colour gives (1, 0.5, 0). At alpha 0.5 over the black background that halves
    // to (0.5, 0.25, 0).
    EXPECT_TRUE(near(drawnAt(360, 640), {0.5f, 0.25f, 0.0f, 1.0f}));
}

TEST_F(WorldDrawTest, HiddenPicturesAreNotDrawn)
{
    // Two separate switches are tried: one turns off the whole object, the other only its
    // renderer.
    SpriteRenderer& off = place(solidSprite(40, 40, kWhite), {0.0f, 0.0f});
    off.object().setActive(false);
    SpriteRenderer& disabled = place(solidSprite(40, 40, kRed), {1.0f, 0.0f});
    disabled.setEnabled(false);
    drawFrame();
    EXPECT_TRUE(near(pixel(360, 640), kBlack));
    EXPECT_TRUE(near(pixel(460, 640), kBlack));
}

TEST_F(WorldDrawTest, ParticlesAreDrawnTurnedAtTheirSizeAndColour)
{
    const Sprite& speck = solidSprite(20, 20, kWhite);
    Object& o = scene_.root().addChild("sparks");
    o.setPosition({1.0f, 1.0f, 0.0f});
    auto& ps = o.add<ParticleSystem>();
    // The start size is in world units and replaces the speck's own 20-pixel size: 0.4 units are
    // 40 pixels. With speed 0 the particle stays on its emitter, where the probes expect it.
    ps.main().startSize = FloatRange::constant(0.4f);
    ps.main().startSpeed = FloatRange::constant(0.0f);
    ps.main().startColor = kGreen;
    ps.renderer().material = &speck;
    ps.emit(1);
    // Upright: a 40-pixel square round (460, 540).
    drawFrame();
    // The two probes are chosen to swap colours with the turn. (478, 558) is 18 pixels off on both
    // axes, inside the upright square's 20 but outside the turned one, where the offsets may add
    // up to only about 28. (484, 540) is 24 off on one axis, which is the opposite case.
    EXPECT_TRUE(near(pixel(478, 558), kGreen));
    EXPECT_TRUE(near(pixel(484, 540), kBlack));

    // Turned by 45 degrees the square stands on a corner, reaching 28 pixels along each axis.
    ps.clear();
    // The first particle had to be cleared, as its upright square would still paint (478, 558)
    // green. The rotation is set before emit() because it is a start value of new particles.
    ps.main().startRotation = FloatRange::constant(45.0f);
    ps.emit(1);
    drawFrame();
    EXPECT_TRUE(near(pixel(460, 540), kGreen));
    EXPECT_TRUE(near(pixel(484, 540), kGreen));
    EXPECT_TRUE(near(pixel(478, 558), kBlack));
}

// The drawing orders of the red square, placed first, and the green one, placed second, with the
// colour expected on top.
struct OrderCase {
    int firstOrder;
    int secondOrder;
    Color onTop;
};
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << "orders " << c.firstOrder << " then " << c.secondOrder;
}

class DrawOrderTest : public DrawFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrderTest, HigherOrderLiesOnTopAndEqualOrdersKeepSceneOrder)
{
    place(solidSprite(40, 40, kRed), {0.0f, 0.0f}, 0.0f, GetParam().firstOrder);
    place(solidSprite(40, 40, kGreen), {0.0f, 0.0f}, 0.0f, GetParam().secondOrder);
    EXPECT_TRUE(near(drawnAt(360, 640), GetParam().onTop));
}

// {1, 0} shows that the order outranks the scene order, {5, 5} that on a tie the later object
// wins, and {-3, -7} that negative orders compare as signed numbers.
INSTANTIATE_TEST_SUITE_P(Orders, DrawOrderTest,
                         ::testing::Values(OrderCase{0, 1, kGreen}, OrderCase{1, 0, kRed},
                                           OrderCase{5, 5, kGreen}, OrderCase{-3, -7, kRed}),
                         [](const auto& testCase) {
                             return "first" + nameOf(testCase.param.firstOrder) + "_second" +
                                    nameOf(testCase.param.secondOrder);
                         });

// A scene in layers: road at order 0, deck at 1, riders at 10. Each layer has its own colour, so
// one pixel tells which of them is on top.
class MaskTest : public DrawFixture {
  protected:
    MaskTest()
    {
        // A grey road, and a brown bridge deck 2 x 1 units at the origin (screen 260..460 x
        // 590..690) that is both drawn and a mask.
        place(solidSprite(720, 1280, kGrey), {0.0f, 0.0f}, 0.0f, 0);
        // The picture and the mask share one sprite, so the area hidden by the mask is exactly the
        // deck that is seen.
        const Sprite& deckSprite = solidSprite(200, 100, kBrown);
        SpriteRenderer& deckLook = place(deckSprite, {0.0f, 0.0f}, 0.0f, 1);
        deckLook.object().add<SpriteMask>().setSprite(&deckSprite);
    }

    // Order 10 puts a rider above the deck, so where the deck covers it the mask must be the
    // cause, not the drawing order.
    SpriteRenderer& rider(Vec2 at, MaskInteraction interaction, Color color = kRed)
    {
        SpriteRenderer& r = place(solidSprite(40, 40, color), at, 0.0f, 10);
        r.setMaskInteraction(interaction);
        return r;
    }

    static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr Color kBrown{0.5f, 0.3f, 0.1f, 1.0f};
};

TEST_F(MaskTest, ARiderUnderTheBridgeIsHiddenWhereTheDeckLies)
{
    // Straddling the deck's right edge (x 460): screen 440..480.
    rider({1.0f, 0.0f}, MaskInteraction::VisibleOutsideMask);
    drawFrame();
    // Both sides of the deck's edge are read, since the rider must be cut at x 460, not hidden or
    // shown as a whole.
    EXPECT_TRUE(near(pixel(450, 640), kBrown));
    EXPECT_TRUE(near(pixel(470, 640), kRed));
}

TEST_F(MaskTest, ARiderOnTheBridgeIgnoresTheMask)
{
    rider({1.0f, 0.0f}, MaskInteraction::None);
    drawFrame();
    EXPECT_TRUE(near(pixel(450, 640), kRed));
    EXPECT_TRUE(near(pixel(470, 640), kRed));
}

TEST_F(MaskTest, ARiderOnTheBridgeLiesOverOneBelowIt)
{
    // Same place and drawing order; the one on the bridge was made first.
    rider({0.0f, 0.0f}, MaskInteraction::None, kGreen);
    // This rider covers x 350..390 and the green one 340..380. As the later of two equal orders it
    // would lie on top, so green at 360 shows that the mask removed it, and 385 looks just past
    // the green one's edge.
    rider({0.1f, 0.0f}, MaskInteraction::VisibleOutsideMask);
    drawFrame();
    EXPECT_TRUE(near(pixel(360, 640), kGreen));
    EXPECT_TRUE(near(pixel(385, 640), kBrown)) << "the rest of the hidden rider";
}

TEST_F(MaskTest, DustSetToHideUnderMasksIsHidden)
{
    const Sprite& speck = solidSprite(20, 20, kWhite);
    Object& hidden = scene_.root().addChild("dustUnder");
    hidden.setPosition({-0.5f, 0.0f, 0.0f});
    auto& under = hidden.add<ParticleSystem>();
    Object& shown = scene_.root().addChild("dustOutside");
    shown.setPosition({2.0f, 0.0f, 0.0f});
    auto& outside = shown.add<ParticleSystem>();
    for (ParticleSystem* ps : {&under, &outside}) {
        ps->main().startSize = FloatRange::constant(0.2f);
        ps->main().startSpeed = FloatRange::constant(0.0f);
        ps->renderer().material = &speck;
        // As with the riders, order 10 lies above the deck at 1, so only the mask can hide the
        // dust at x 310.
        ps->renderer().drawOrder = 10;
        ps->renderer().maskInteraction = MaskInteraction::VisibleOutsideMask;
        ps->emit(1);
    }
    drawFrame();
    EXPECT_TRUE(near(pixel(310, 640), kBrown));
    // This speck is outside the deck and must show; without it the test would also pass if no
    // particle were drawn at all.
    EXPECT_TRUE(near(pixel(560, 640), kWhite));
}

// The finish camera's depth, and the colour then seen at a point where only its own enlarged view
// shows the red sprite.
struct CameraCase {
    float finishDepth;
    Color atFinishView;
};
void PrintTo(const CameraCase& c, std::ostream* os)
{
    *os << "finish camera depth " << c.finishDepth;
}

class CameraTest : public DrawFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraTest, CamerasDrawByDepthIntoTheirViewports)
{
    // A finish camera close on world (2, 3) in the top-right quarter of the screen.
    Object& finish = scene_.root().addChild("FinishCamera");
    finish.setPosition({2.0f, 3.0f, 0.0f});
    auto& cam = finish.add<Camera>();
    cam.setHalfHeight(1.0f);
    // The viewport is in fractions of the screen measured from the bottom-left, so this is screen
    // x 360..720, y 0..640.
    cam.setViewport({0.5f, 0.5f, 0.5f, 0.5f});
    cam.setClearColor(kBlue);
    cam.setDepth(GetParam().finishDepth);
    place(solidSprite(20, 20, kRed), {2.0f, 3.0f});
    place(solidSprite(20, 20, kGreen), {-2.0f, -3.0f});
    drawFrame();
    // The finish view is 640 pixels high for 2 units: the 0.2 sprite is 64 pixels across,
    // centred on (540, 320).
    EXPECT_TRUE(near(pixel(540 + 28, 320), GetParam().atFinishView));
    // World (-2, -3) lies outside the finish viewport, so a finish camera drawn last must not
    // clear it.
    EXPECT_TRUE(near(pixel(160, 940), kGreen)) << "the main camera's view";
}

INSTANTIATE_TEST_SUITE_P(Depths, CameraTest,
                         ::testing::Values(CameraCase{1.0f, kRed}, CameraCase{-1.0f, kBlack}),
                         [](const auto& testCase) {
                             return "finishDepth" + nameOf(testCase.param.finishDepth);
                         });

TEST_F(WorldDrawTest, TheCameraCentresOnItsObject)
{
    // With the camera still at the origin the sprite would appear at (460, 540) and the screen's
    // centre would be black.
    camera_->object().setPosition({1.0f, 1.0f, 0.0f});
    place(solidSprite(20, 20, kGreen), {1.0f, 1.0f});
    EXPECT_TRUE(near(drawnAt(360, 640), kGreen));
}

} // namespace
} // namespace platform::test
