/*
 * Checks that type numbers turn into the expected sprite names and that those names match pictures
 * in the source tree. A rider's name is joined from a colour and a pose, while a fan's name
 * depends on its size and number. The drawn() helper ties both kinds to the SVG art, so renaming a
 * picture or changing a name on one side alone makes a test fail.
 */
#include "scenery/BananasTypes.hpp"
#include "scenery/BananasTypesFans.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using scenery::BananasTypes;
using scenery::BananasTypesFans;

TEST(BananasTypes, PoseNamesJoinTheColourAndAnExactPose)
{
    struct Case {
        int type;
        const char* pose;
        const char* sprite;
    };
    // Only the exact spellings turnLeft and turnRight give a side. Another letter case, a trailing
    // space or an empty pose falls back to Neutral, so type 2 with "turnRight " gives
    // RedNeutralBanan.
    const Case cases[] = {
        {0, "turnLeft", "YellowLeftBanan"},   {0, "turnRight", "YellowRightBanan"},
        {0, "neutral", "YellowNeutralBanan"}, {5, "neutral", "DarkBrNeutralBanan"},
        {5, "turnLeft", "DarkBrLeftBanan"},   {5, "turnRight", "DarkBrRightBanan"},
        {2, "TurnLeft", "RedNeutralBanan"},   {2, "turnleft", "RedNeutralBanan"},
        {2, "turnRight ", "RedNeutralBanan"}, {7, "", "GrayNeutralBanan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BananasTypes::getBananSpriteName(c.type, c.pose), c.sprite)
            << c.type << " '" << c.pose << "'";
    }
}

/// Whether the art has a picture of that name in that sheet (assets/sprites/SHEET/NAME.svg).
bool drawn(const char* sheet, const std::string& name)
{
    // A missing file gives false, so a wrong name fails in the caller, which prints the name it
    // looked for.
    return std::filesystem::is_regular_file(std::filesystem::path(BANANA_SOURCE_DIR) / "assets" /
                                            "sprites" / sheet / (name + ".svg"));
}

// A colour's name is only good for the pictures it finds: each of the eight has its rider drawn
// in every pose.
TEST(BananasTypes, EveryColourHasItsRiderDrawnInEveryPose)
{
    // A different count ends the test here, because the loop below is written for types 0 to 7.
    ASSERT_EQ(BananasTypes::getBananasTypes().size(), 8u);
    for (int type = 0; type < 8; ++type) {
        for (const char* pose : {"turnLeft", "turnRight", "neutral"}) {
            const std::string sprite(BananasTypes::getBananSpriteName(type, pose));
            EXPECT_TRUE(drawn("riders", sprite)) << type << " " << pose << ": " << sprite;
        }
    }
}

TEST(BananasTypesFans, SpriteNamesByTypeIncludingTheGreyAndGraySpellings)
{
    // The index is the type number, so the order matters; type 7 is spelled Grey here and Gray in
    // the small list.
    const char* big[] = {"fanBigYellow", "fanBigGreen",     "fanBigRed",    "fanBigBrown",
                         "fanBigAqua",   "fanBigDarkBrown", "fanBigViolet", "fanBigGrey"};
    const char* small[] = {"fanSmallYellow", "fanSmallGreen",     "fanSmallRed",    "fanSmallBrown",
                           "fanSmallAqua",   "fanSmallDarkBrown", "fanSmallViolet", "fanSmallGray"};
    ASSERT_EQ(BananasTypesFans::getFansBigTypes().size(), 8u);
    ASSERT_EQ(BananasTypesFans::getFansSmallTypes().size(), 8u);
    for (int type = 0; type < 8; ++type) {
        EXPECT_EQ(BananasTypesFans::getFanBigName(type), big[type]);
        EXPECT_EQ(BananasTypesFans::getFanSmallName(type), small[type]);
        EXPECT_TRUE(drawn("fans", big[type])) << big[type];
        EXPECT_TRUE(drawn("fans", small[type])) << small[type];
    }
}

TEST(BananasTypesFans, NumbersPastTheLastTypeGiveTheLastOne)
{
    // The last type is 7, so 8 is the first number beyond it.
    for (const int number : {8, 9, 100}) {
        EXPECT_EQ(BananasTypesFans::getFanBigName(number), "fanBigGrey") << number;
        EXPECT_EQ(BananasTypesFans::getFanSmallName(number), "fanSmallGray") << number;
    }
}

} // namespace
