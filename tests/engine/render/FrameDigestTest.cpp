/*
 * Checks that the frame digest changes with whatever alters the picture and stays the same when
 * nothing does. The fixture builds one small scene and keeps references to its sprite, canvas,
 * image and text. Each entry in the table of changes alters one thing in a fresh copy of that
 * scene, and the digest is compared before and after. A separate test runs and draws idle frames
 * and expects an equal digest.
 */
#include "engine/render/FrameDigest.hpp"
#include "DrawFixture.hpp"
#include "TestNames.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace platform::test {
namespace {

/// A small screen: a sprite in the world under the camera, and an interface with a picture and
/// a label.
class FrameDigestTest : public DrawFixture {
  protected:
    // Members are initialised in declaration order, and image_ and text_ are created under
    // canvas_, so canvas_ must stay declared before them.
    FrameDigestTest()
        : sprite_(place(solidSprite(20, 20, kRed), {1.0f, 1.0f})),
          canvas_(scene_.root().addChild("Canvas")),
          image_(canvas_.addChild("picture").add<Image>()),
          text_(canvas_.addChild("label").add<Text>())
    {
        canvas_.add<Canvas>();
        image_.setSprite(&solidSprite(10, 10, kGreen));
        image_.setSize({100.0f, 100.0f});
        text_.setText("PLAY");
        text_.setFontSize(40);
        // One frame runs first, so that digests are taken from a scene that has already been
        // stepped.
        scene_.runFrame(1.0f / 60.0f);
    }

    SpriteRenderer& sprite_;
    Object& canvas_;
    Image& image_;
    Text& text_;
};

struct Change {
    std::string name;
    // The fixed signature gives the generic lambdas in the table their argument types; each names
    // only the argument it alters.
    std::function<void(SpriteRenderer&, Image&, Text&, Camera&)> make;
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class DigestChanges : public FrameDigestTest, public ::testing::WithParamInterface<Change> {};

/// Each thing the renderer draws from changes the digest when it changes, so no change on the
/// screen goes undrawn.
TEST_P(DigestChanges, AChangeOnTheScreenChangesTheDigest)
{
    // No frame is run or drawn between the two digests, so the change has to be picked up from the
    // scene's current state.
    const std::uint64_t before = frameDigest(scene_);
    GetParam().make(sprite_, image_, text_, *camera_);
    EXPECT_NE(frameDigest(scene_), before);
}

// Every new value must differ from what the fixture set up, or the test fails for no reason: font
// size goes from 40 to 41, the image from 100 to 90 wide. The names become test name suffixes, so
// they must be unique and made of letters, digits or underscores.
const Change changes[] = {
    {"SpriteMoves",
     [](auto& s, auto&, auto&, auto&) {
         s.object().setPosition({1.01f, 1, 0});
     }},
    {"SpriteTurns", [](auto& s, auto&, auto&, auto&) { s.object().setRotation(1.0f); }},
    {"SpriteGrows",
     [](auto& s, auto&, auto&, auto&) {
         s.object().setLocalScale({1.1f, 1, 1});
     }},
    {"SpriteFades",
     [](auto& s, auto&, auto&, auto&) {
         s.setColor({1, 0, 0, 0.5f});
     }},
    {"SpriteHides", [](auto& s, auto&, auto&, auto&) { s.object().setActive(false); }},
    {"SpriteOff", [](auto& s, auto&, auto&, auto&) { s.setEnabled(false); }},
    {"SpriteFlips", [](auto& s, auto&, auto&, auto&) { s.setFlipX(true); }},
    {"SpriteReorders", [](auto& s, auto&, auto&, auto&) { s.setDrawOrder(5); }},
    {"PictureRepainted",
     [](auto& s, auto&, auto&, auto&) {
         // No pixel is altered here: the upload by itself must change the digest.
         Texture& t = s.sprite()->texture();
         t.upload();
     }},
    {"CameraPans",
     [](auto&, auto&, auto&, auto& c) {
         c.object().setPosition({0.5f, 0, -10});
     }},
    {"CameraZooms", [](auto&, auto&, auto&, auto& c) { c.setHalfHeight(3.0f); }},
    {"CameraClearColour",
     [](auto&, auto&, auto&, auto& c) {
         c.setClearColor({0, 0, 1, 1});
     }},
    {"ImageMoves",
     [](auto&, auto& i, auto&, auto&) {
         i.object().setLocalPosition({0, 1, 0});
     }},
    {"ImageTint",
     [](auto&, auto& i, auto&, auto&) {
         i.setColor({1, 1, 1, 0.9f});
     }},
    {"ImageSize",
     [](auto&, auto& i, auto&, auto&) {
         i.setSize({90.0f, 100.0f});
     }},
    {"ImageSprite", [](auto&, auto& i, auto&, auto&) { i.setSprite(nullptr); }},
    {"TextString", [](auto&, auto&, auto& t, auto&) { t.setText("PLAY!"); }},
    {"TextColour",
     [](auto&, auto&, auto& t, auto&) {
         t.setColor({1, 1, 0, 1});
     }},
    {"TextSize", [](auto&, auto&, auto& t, auto&) { t.setFontSize(41); }},
    {"TextOutline",
     [](auto&, auto&, auto& t, auto&) {
         t.setOutline(Color{0, 0, 0, 1});
     }},
    {"TextScaled",
     [](auto&, auto&, auto& t, auto&) {
         // Only the height changes, by one percent, so a digest that looked at horizontal scale
         // alone would miss it.
         t.object().setLocalScale({1, 1.01f, 1});
     }},
    {"CanvasOrder", [](auto&, auto& i, auto&,
                       auto&) { i.object().parent()->template get<Canvas>()->setSortingOrder(3); }},
};
INSTANTIATE_TEST_SUITE_P(Screen, DigestChanges, ::testing::ValuesIn(changes),
                         [](const auto& c) { return c.param.name; });

/// Frames in which nothing moves keep the digest: the window draws nothing again.
TEST_F(FrameDigestTest, FramesWhereNothingMovesKeepTheDigest)
{
    const std::uint64_t before = frameDigest(scene_);
    for (int i = 0; i < 5; ++i) {
        scene_.runFrame(1.0f / 60.0f);
    }
    // Drawing comes before the second digest as well, so a draw that altered digested state would
    // show up here.
    drawFrame();
    EXPECT_EQ(frameDigest(scene_), before);
}

} // namespace
} // namespace platform::test
