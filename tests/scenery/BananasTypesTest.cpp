/*
 * Checks the names that turn a colour type from 0 to 7 into a sprite, for the riding bananas and
 * for the big and small fans. The banana names also depend on a pose, where an unknown pose falls
 * back to neutral. These strings are used to find sprites, so their uneven spellings are fixed
 * here on purpose.
 */
#include "scenery/BananasTypes.hpp"
#include "scenery/BananasTypesFans.hpp"

#include <gtest/gtest.h>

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
    // A pose has to match exactly, including case and spaces: "TurnLeft" and "turnRight " both end
    // up as the neutral picture.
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

TEST(BananasTypes, ColourNamesByType)
{
    const char* expected[] = {"Yellow", "Green",  "Red",    "Brown",
                              "Aqua",   "DarkBr", "Violet", "Gray"};
    // The size is asserted first because the names are then looked up for each type up to 7.
    ASSERT_EQ(BananasTypes::getBananasTypes().size(), 8u);
    for (int type = 0; type < 8; ++type) {
        EXPECT_EQ(BananasTypes::getBananaName(type), expected[type]);
    }
    // Addresses are compared, so the getter must hand out the one shared table and not a copy.
    EXPECT_EQ(&BananasTypes::getBananasTypes(), &BananasTypes::getBananasTypes());
    EXPECT_EQ(&BananasTypes::getBananasTypes(), &BananasTypes::bananas);
}

// Type 7 is spelled Grey for the big fan and Gray for the small one. Making them alike would break
// the lookup in a sheet that uses these names.
TEST(BananasTypesFans, SpriteNamesByTypeIncludingTheGreyAndGraySpellings)
{
    const char* big[] = {"fanBigYellow", "fanBigGreen",     "fanBigRed",    "fanBigBrown",
                         "fanBigAqua",   "fanBigDarkBrown", "fanBigViolet", "fanBigGrey"};
    const char* small[] = {"fanSmallYellow", "fanSmallGreen",     "fanSmallRed",    "fanSmallBrown",
                           "fanSmallAqua",   "fanSmallDarkBrown", "fanSmallViolet", "fanSmallGray"};
    ASSERT_EQ(BananasTypesFans::getFansBigTypes().size(), 8u);
    ASSERT_EQ(BananasTypesFans::getFansSmallTypes().size(), 8u);
    for (int type = 0; type < 8; ++type) {
        EXPECT_EQ(BananasTypesFans::getFanBigName(type), big[type]);
        EXPECT_EQ(BananasTypesFans::getFanSmallName(type), small[type]);
    }
}

TEST(BananasTypesFans, NumbersPastTheLastTypeGiveTheLastOne)
{
    // Numbers above 7 are held at 7, so 8 and 100 give the same grey fan.
    for (const int number : {8, 9, 100}) {
        EXPECT_EQ(BananasTypesFans::getFanBigName(number), "fanBigGrey") << number;
        EXPECT_EQ(BananasTypesFans::getFanSmallName(number), "fanSmallGray") << number;
    }
}

} // namespace
