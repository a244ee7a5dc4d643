/*
 * Runs one parameterised check of the static cashForAdv for every row of a table, so no scene or
 * store is needed. A row holds the finishing place, level, prize and expected cash, and reaches
 * the test body through GetParam.
 */
#include "playerdata/ProgressDataManager.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Offer {
    const char* name;
    int place;
    int level;
    int prize;
    int cash;
};

struct CashOffers : ::testing::TestWithParam<Offer> {};

TEST_P(CashOffers, FollowThePlaceTheFieldAndThePrize)
{
    const Offer o = GetParam();
    EXPECT_EQ(playerdata::ProgressDataManager::cashForAdv(o.place, o.level, o.prize), o.cash);
}

// Middle places are paid for the share of the field behind them: third of eleven gets (11 - 3) /
// 11 of 1100, which is 800. The last place has nobody behind it and gets an eleventh, 400 / 11 =
// 36 after truncation.
INSTANTIATE_TEST_SUITE_P(EndRace, CashOffers,
                         ::testing::Values(
                             // 250 x 0.99 = 247.5, truncated.
                             Offer{"WinnerOfPrize250Gets247", 1, 5, 250, 247},
                             Offer{"WinnerOfPrize8GetsTheLeast10", 1, 8, 8, 10},
                             Offer{"WinnerOfPrize10Gets9AsNinetyNinePercent", 1, 9, 10, 9},
                             // Level 23: 4 riders.
                             Offer{"SecondOfFourAtLevel23GetsHalf", 2, 23, 400, 200},
                             Offer{"LastOfFourAtLevel23GetsAnEleventh", 4, 23, 400, 36},
                             // Level 30: 11 riders; 100 / 11 = 9.09 is below the least offer.
                             Offer{"LastOfElevenAtLevel30Gets10", 11, 30, 100, 10},
                             Offer{"ThirdOfElevenAtLevel20", 3, 20, 1100, 800},
                             Offer{"NinthOfTenGetsATenthWhichIs10", 9, 9, 100, 10}),
                         [](const ::testing::TestParamInfo<Offer>& offer) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(offer.param.name);
                         });

} // namespace
