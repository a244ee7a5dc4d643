/*
 * Checks that sprites are found by sheet and name, report their sizes, and give null when absent.
 */
#include "engine/render/Assets.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SpriteSheetTest, LooksUpSpritesByNameAndGivesNullWhenAbsent)
{
    Assets assets;
    auto texture = std::make_shared<Texture>(60, 96);
    SpriteSheet& riders = assets.sheetForWriting("riders");
    riders.add(
        std::make_unique<Sprite>("YellowLeftBanan", texture, PixelRect{0, 0, 60, 96}, 200.0f));
    EXPECT_EQ(&assets.sheetForWriting("riders"), &riders);

    const Sprite* s = assets.sprite("riders", "YellowLeftBanan");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "YellowLeftBanan");
    // 60 x 96 pixels at 200 per unit is 0.3 x 0.48 units; the interface size is 100 times that.
    EXPECT_FLOAT_EQ(s->size().x, 0.3f);
    EXPECT_FLOAT_EQ(s->size().y, 0.48f);
    EXPECT_FLOAT_EQ(s->interfaceSize().x, 30.0f);
    EXPECT_FLOAT_EQ(s->interfaceSize().y, 48.0f);

    EXPECT_EQ(assets.sprite("riders", "RedLeftBanan"), nullptr);
    EXPECT_EQ(assets.sprite("ui", "YellowLeftBanan"), nullptr);
    // Runs after the failed sprite lookup in "ui", so it also shows that looking up creates no
    // sheet.
    EXPECT_EQ(assets.sheet("ui"), nullptr);
}

} // namespace
} // namespace platform
