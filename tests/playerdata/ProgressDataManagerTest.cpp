/*
 * Checks prizes, upgrade prices, unlocking and record keeping with ProgressDataManager and
 * PlayerData running together in a scene. The rules object reaches the player data through
 * playerDataObj, takes the selected track and level from it, and writes money, unlocked levels and
 * records back through it into a shared memory store. Tests therefore select a track and level
 * first, then call a rule, and read the outcome from its return value, the player data or the raw
 * store keys.
 */
#include "playerdata/ProgressDataManager.hpp"

#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using playerdata::PlayerData;
using playerdata::ProgressDataManager;

/// The store and the economy rules on their scene objects, started as in the game.
class Economy : public ::testing::Test {
  protected:
    // Everything is wired before runFrame, because the first frame starts the components and
    // PlayerData loads from the store at that point.
    Economy()
    {
        context.store = &store;
        platform::Object& holder = scene.root().addChild("playerData");
        data = &holder.add<PlayerData>();
        rules = &scene.root().addChild("ProgressData").add<ProgressDataManager>();
        rules->playerDataObj = &holder;
        scene.runFrame(1.0f / 60.0f);
    }

    /// Track `track` with `selected` chosen and levels up to `highest` unlocked.
    void select(int track, std::int32_t selected, std::int32_t highest)
    {
        // The track has to be set first, since the highest and the chosen level are kept per track
        // and the next two calls write to the selected one.
        data->setActualTrack(track);
        data->setMaxLvl(highest);
        data->setActualLvl(selected);
    }

    platform::MemoryStore store;
    platform::EngineContext context;
    platform::Scene scene{context};
    PlayerData* data = nullptr;
    ProgressDataManager* rules = nullptr;
};

TEST_F(Economy, PrizesGrowWithTheSquareOfTheLevelAndTracksContinueTheSeries)
{
    struct Case {
        int track;
        std::int32_t level;
        std::int32_t prize;
    };
    // The prize is the triangular number n * (n + 1) / 2, where n is the level plus 15 for each
    // track before it. Level 1 of track 1 has n = 16 and pays 136; level 1 of track 2 has n = 31
    // and pays 496.
    const Case cases[] = {
        {0, 1, 1},   {0, 2, 3},    {0, 3, 6},     {0, 5, 15},     {0, 10, 55},
        {0, 11, 66}, {0, 20, 210}, {0, 50, 1275}, {0, 100, 5050}, {1, 1, 136},
        {1, 2, 153}, {1, 10, 325}, {1, 20, 630},  {1, 100, 6670}, {2, 1, 496},
        {2, 3, 561}, {2, 11, 861}, {2, 50, 3240}, {2, 100, 8515},
    };
    for (const Case& c : cases) {
        data->setActualTrack(c.track);
        EXPECT_EQ(rules->moneyForWinLvl(c.level), c.prize)
            << "track " << c.track << " level " << c.level;
    }
}

TEST_F(Economy, PrizeSeriesStartsFromItsBaseBelowLevelOneAndNeverOverflows)
{
    EXPECT_EQ(rules->hwMnMoneyForLvl(0, 7, 3), 7);
    EXPECT_EQ(rules->hwMnMoneyForLvl(-4, 7, 3), 7);
    data->setActualTrack(1);
    // Level 0 of track 1 is level 15 of the series, not below its start.
    EXPECT_EQ(rules->hwMnMoneyForLvl(0, 0, 1), 120);
    // The formula gives about 500 billion here, far beyond 32 bits, so the result has to be capped
    // and not wrapped.
    EXPECT_EQ(rules->moneyForWinLvl(1000000), std::numeric_limits<std::int32_t>::max());
}

TEST_F(Economy, UpgradeStepsCostTheirTriangularPrice)
{
    // The price is 225 times the triangular number of the level: 225 * 3 = 675 at level 2 and 225
    // * 55 = 12375 at level 10. Levels below 1 cost nothing.
    const std::pair<std::int32_t, std::int32_t> prices[] = {
        {-1, 0},   {0, 0},    {1, 225},    {2, 675},    {3, 1350},
        {4, 2250}, {5, 3375}, {10, 12375}, {25, 73125}, {30, 104625},
    };
    for (const auto& [level, price] : prices) {
        EXPECT_EQ(rules->moneyForUpgrade(level), price) << "from level " << level;
    }
    std::int64_t engine = 0;
    for (std::int32_t level = 1; level <= 30; ++level) {
        engine += rules->moneyForUpgrade(level);
    }
    std::int64_t mass = 0;
    for (std::int32_t level = 1; level <= 25; ++level) {
        mass += rules->moneyForUpgrade(level);
    }
    EXPECT_EQ(engine, 1116000);
    EXPECT_EQ(mass, 658125);
}

TEST_F(Economy, OnlyAWinPays)
{
    select(0, 4, 6);
    data->addMoney(40);
    const std::int32_t advPrize = data->getAdvPriceSmall();

    EXPECT_FALSE(rules->endRace(2));
    EXPECT_FALSE(rules->endRace(11));
    EXPECT_EQ(data->getMoney(), 40);
    EXPECT_EQ(data->getActualLvl(), 4);
    EXPECT_EQ(data->getMaxLvl(), 6);
    EXPECT_EQ(data->getAdvPriceSmall(), advPrize);
}

TEST_F(Economy, WinningTheHighestLevelUnlocksAndSelectsTheNext)
{
    select(0, 1, 1);
    // The result says whether a level was unlocked, not whether the race was won; a win on an
    // earlier level returns false although it pays.
    EXPECT_TRUE(rules->endRace(1));
    EXPECT_EQ(data->getMoney(), 1);
    EXPECT_EQ(store.getInt("maxLvl", 0), 2);
    EXPECT_EQ(store.getInt("actualLvl", 0), 2);
}

TEST_F(Economy, WinningAnEarlierLevelPaysAgainButUnlocksNothing)
{
    select(0, 5, 9);
    EXPECT_FALSE(rules->endRace(1));
    // Level 5 of track 0 pays 5 * 6 / 2 = 15.
    EXPECT_EQ(data->getMoney(), 15);
    EXPECT_EQ(data->getActualLvl(), 5);
    EXPECT_EQ(data->getMaxLvl(), 9);
    EXPECT_FALSE(rules->endRace(1));
    EXPECT_EQ(data->getMoney(), 30) << "every win of it pays";
}

TEST_F(Economy, UnlockingWorksPerTrackAndBigPrizesRaiseTheVideoPrize)
{
    select(2, 1, 1);
    EXPECT_TRUE(rules->endRace(1));
    EXPECT_EQ(data->getMoney(), 496);
    EXPECT_EQ(data->getMaxLvl(), 2);
    EXPECT_EQ(data->getMaxLvl(0), 1) << "track 0 stays as it was";
    // An eighth of the prize, 62, is more than the first video prize of 10.
    EXPECT_EQ(data->getAdvPriceSmall(), 62);
}

// The first time on a key is stored, but the check returns false, so a caller that announces
// records on true stays quiet when there was nothing to beat.
TEST_F(Economy, FirstFinishFilesEveryRecordSilently)
{
    select(0, 1, 1);
    EXPECT_FALSE(rules->checkLapRecordEver(20.1f));
    EXPECT_FALSE(rules->checkLapRecordThisLvlPlayerData(20.1f));
    EXPECT_FALSE(rules->checkRaceRecordThisLvlPlayerData(62.5f));
    EXPECT_FALSE(rules->checkRaceRecordNrOppPlayerData(62.5f));
    EXPECT_FLOAT_EQ(store.getFloat("lapRecord", 0.0f), 20.1f);
    EXPECT_FLOAT_EQ(store.getFloat("actualLvlLapRecord0V1", 0.0f), 20.1f);
    EXPECT_FLOAT_EQ(store.getFloat("actualLvlRecord0V1", 0.0f), 62.5f);
    EXPECT_FLOAT_EQ(store.getFloat("numberOpponentsRaceRecord0V1", 0.0f), 62.5f);
}

TEST_F(Economy, ATieIsNoRecordAndABetterTimeIsReported)
{
    select(0, 1, 1);
    rules->checkRaceRecordThisLvlPlayerData(62.5f);
    rules->checkRaceRecordNrOppPlayerData(62.5f);

    // Only a strictly lower time counts, so an equal one returns false and a slower one leaves the
    // stored 62.5 alone.
    EXPECT_FALSE(rules->checkRaceRecordThisLvlPlayerData(62.5f));
    EXPECT_FALSE(rules->checkRaceRecordNrOppPlayerData(62.5f));
    EXPECT_FALSE(rules->checkRaceRecordThisLvlPlayerData(70.0f));
    EXPECT_FLOAT_EQ(store.getFloat("actualLvlRecord0V1", 0.0f), 62.5f);

    EXPECT_TRUE(rules->checkRaceRecordThisLvlPlayerData(61.0f));
    EXPECT_TRUE(rules->checkRaceRecordNrOppPlayerData(61.0f));
    EXPECT_FLOAT_EQ(store.getFloat("actualLvlRecord0V1", 0.0f), 61.0f);
    EXPECT_FLOAT_EQ(store.getFloat("numberOpponentsRaceRecord0V1", 0.0f), 61.0f);
}

TEST_F(Economy, RecordsFollowTheSelectedTrackAndLevel)
{
    select(1, 3, 20);
    rules->checkLapRecordEver(30.0f);
    // Filed under the opponents key ending in 3, which level 13 shares. This is the 90 that the 80
    // has to beat further down.
    rules->checkRaceRecordNrOppPlayerData(90.0f);
    EXPECT_FLOAT_EQ(store.getFloat("lapRecord1V", 0.0f), 30.0f);
    EXPECT_EQ(store.getFloat("lapRecord", 9999.0f), 9999.0f) << "track 0 keeps its own";

    // Level 13 has the same field size as level 3: three computer riders.
    data->setActualLvl(13);
    EXPECT_TRUE(rules->checkRaceRecordNrOppPlayerData(80.0f));
    EXPECT_FALSE(rules->checkRaceRecordThisLvlPlayerData(80.0f)) << "level 13 had no record";
    // Levels 10 and 20 share the field of ten.
    data->setActualLvl(10);
    // The return value is ignored because this call only files a first time for the field of ten,
    // giving level 20 something to beat.
    rules->checkRaceRecordNrOppPlayerData(100.0f);
    data->setActualLvl(20);
    EXPECT_TRUE(rules->checkRaceRecordNrOppPlayerData(99.0f));
    EXPECT_FLOAT_EQ(store.getFloat("numberOpponentsRaceRecord1V10", 0.0f), 99.0f);
}

} // namespace
