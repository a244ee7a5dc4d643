/*
 * Exercises PlayerData directly on an in-memory store, without a scene. Each test starts the
 * component through the fixture, drives its setters, and then checks both what the getters return
 * and which keys and values reached the store. A second start over the same store shows what
 * survives a new launch. Several expectations depend on the selected track and level, because
 * these pick the keys that records are filed under, so the tests set the track first and the level
 * after it.
 */
#include "playerdata/PlayerData.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/store/MemoryStore.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using playerdata::PlayerData;

// Builds the key of one stored index, with the slot padded to three digits: "bigD" and 4 give
// "bigD004". The longest name used here, such as "smallD029", takes 10 bytes with its terminator,
// so the 16-byte buffer does not cut it.
std::string indexKey(const char* family, int slot)
{
    char key[16];
    std::snprintf(key, sizeof key, "%s%03d", family, slot);
    return key;
}

// The store and the random source are declared before the component that uses them. Members are
// destroyed in reverse order, so both outlive it.
class PlayerDataTest : public ::testing::Test {
  protected:
    /// A new component over the same store, as at the next launch of the game.
    PlayerData& restart()
    {
        // This destroys the previous component, so a reference returned by an earlier restart()
        // dangles from here on. Tests that restart in the middle go through the new reference or
        // through data.
        data = std::make_unique<PlayerData>(store, &random);
        // No scene runs here to start the component, so the load has to be called by hand before
        // any getter is used.
        data->checkKeyStore();
        return *data;
    }

    platform::MemoryStore store;
    platform::Random random;
    std::unique_ptr<PlayerData> data;
};

TEST_F(PlayerDataTest, FirstRunInitialisesTheStoreWithEveryDefault)
{
    random.seed(7);
    PlayerData& d = restart();

    EXPECT_EQ(store.getInt("checkFL", 0), 1);
    for (int slot = 0; slot < 30; ++slot) {
        for (const char* family : {"smallD", "bigD"}) {
            // The fallback of -1 lies outside 0 to 12, so a key that was never written fails the
            // range check instead of passing as a valid index.
            const std::int32_t index = store.getInt(indexKey(family, slot), -1);
            EXPECT_TRUE(index >= 0 && index <= 12) << indexKey(family, slot) << " = " << index;
        }
    }
    EXPECT_EQ(d.getActualTrack(), 0);
    EXPECT_EQ(d.getMinLvl(), 1);
    for (int track = 0; track < 3; ++track) {
        // The level and record getters without a track argument answer for the selected track, so
        // each pass selects its track first. A time of 9999 stands for no record yet.
        d.setActualTrack(track);
        EXPECT_EQ(d.getMaxLvl(), 1) << "track " << track;
        EXPECT_EQ(d.getMaxLvl(track), 1) << "track " << track;
        EXPECT_EQ(d.getActualLvl(), 1) << "track " << track;
        EXPECT_EQ(d.getLapRecord(), 9999.0f) << "track " << track;
        EXPECT_EQ(d.getActualLvlLapRecord(), 9999.0f);
        EXPECT_EQ(d.getActualLvlRecord(), 9999.0f);
        EXPECT_EQ(d.getNrOppRecord(), 9999.0f);
    }
    EXPECT_EQ(d.getMoney(), 0);
    EXPECT_EQ(d.getMassLvl(), 1);
    EXPECT_EQ(d.getEnginePowerLvl(), 1);
    EXPECT_EQ(d.getAdvPriceSmall(), 10);
    EXPECT_EQ(d.getAdvCnt(), 7);
    EXPECT_EQ(d.shopStuffGetActiveTrack(), "track01");
    EXPECT_EQ(d.shopStuffGetActiveLook(), "look01");
    EXPECT_EQ(d.shopStuffGetActiveSmoke(), "smoke01");
    EXPECT_EQ(d.shopStuffGetState("shp1002"), 0);
    EXPECT_EQ(d.getStartRaceCount(), 0);
    EXPECT_EQ(d.getEndRaceCount(), 0);
    EXPECT_EQ(d.getLapRaceCount(), 0);
    EXPECT_EQ(d.getLvlRaceCount(1), 0);
    EXPECT_FALSE(d.getLvlRaceCountFL(1));
    EXPECT_EQ(d.getPlaceRaceCount(1), 0);
    EXPECT_TRUE(d.getOptSoundSoundsAll());
    EXPECT_TRUE(d.getOptSoundSounds());
    EXPECT_TRUE(d.getOptGraDustOnRoad());
    EXPECT_TRUE(d.getOptGraTraceOfTires());
    EXPECT_FALSE(d.getOptGraTraceOfTiresColorLight());
    EXPECT_FALSE(d.getOptMoreStats());
    EXPECT_EQ(d.getDeltaTraceOfTiresColorDark(), 0.0f);
}

TEST_F(PlayerDataTest, KeysLeftWithoutTheInitialisedFlagAreWipedAtTheFirstRun)
{
    // Only checkFL marks a store as initialised. These values are written without it, so the next
    // start counts as a first run and must drop them.
    store.setInt("money", 500);
    store.setFloat("lapRecord", 3.0f);
    store.setText("shpActiveLook", "look04");
    PlayerData& d = restart();
    EXPECT_FALSE(store.hasKey("money"));
    EXPECT_FALSE(store.hasKey("lapRecord"));
    EXPECT_EQ(d.shopStuffGetActiveLook(), "look01");
}

TEST_F(PlayerDataTest, LaterStartsKeepProgressAndIndicesButResetTheDarkening)
{
    restart();
    data->addMoney(300);
    data->setActualTrack(2);
    data->setActualLvl(4);
    data->setOptMoreStats(true);
    data->deltaTraceOfTiresColorDarkOdd(0.01f, 0.8f);
    const std::int32_t index = store.getInt("bigD004", -1);

    PlayerData& d = restart();
    EXPECT_EQ(d.getMoney(), 300);
    EXPECT_EQ(d.getActualTrack(), 2);
    // The key name is built from the cached track and level. It is checked before any call to
    // getActualLvl, which would refresh the cache and hide a load that had left it unfilled.
    EXPECT_EQ(d.determineKeyNameActualLvlRecord(), "actualLvlRecord2V4")
        << "the load fills the level cache";
    EXPECT_TRUE(d.getOptMoreStats());
    EXPECT_EQ(store.getInt("bigD004", -1), index);
    EXPECT_EQ(d.getDeltaTraceOfTiresColorDark(), 0.0f);
}

TEST_F(PlayerDataTest, RecordKeyNamesFollowTrackAndLevel)
{
    struct Case {
        int track;
        std::int32_t level;
        const char* lapEver;
        const char* levelLap;
        const char* levelRace;
        const char* opponents;
    };
    // The number at the end of the opponents key runs from 1 to 10 and repeats every ten levels,
    // as (level - 1) % 10 + 1 does: level 12 gives 2, level 20 gives 10 and level 21 gives 1
    // again.
    const Case cases[] = {
        {0, 12, "lapRecord0V", "actualLvlLapRecord0V12", "actualLvlRecord0V12",
         "numberOpponentsRaceRecord0V2"},
        {1, 20, "lapRecord1V", "actualLvlLapRecord1V20", "actualLvlRecord1V20",
         "numberOpponentsRaceRecord1V10"},
        {1, 21, "lapRecord1V", "actualLvlLapRecord1V21", "actualLvlRecord1V21",
         "numberOpponentsRaceRecord1V1"},
        {2, 100, "lapRecord2V", "actualLvlLapRecord2V100", "actualLvlRecord2V100",
         "numberOpponentsRaceRecord2V10"},
        {2, 1, "lapRecord2V", "actualLvlLapRecord2V1", "actualLvlRecord2V1",
         "numberOpponentsRaceRecord2V1"},
    };
    PlayerData& d = restart();
    for (const Case& c : cases) {
        d.setActualTrack(c.track);
        // Levels up to 100 are accepted although the highest unlocked level is still 1, so
        // setActualLvl does not enforce the unlock limit.
        d.setActualLvl(c.level);
        EXPECT_EQ(d.determineKeyNameLapRecordEver(), c.lapEver);
        EXPECT_EQ(d.determineKeyNameActualLvlLapRecord(), c.levelLap);
        EXPECT_EQ(d.determineKeyNameActualLvlRecord(), c.levelRace);
        EXPECT_EQ(d.determineKeyNameNumberOpponentsLapRecord(), c.opponents);

        // These times are exact in binary, so they can be compared with EXPECT_EQ. Reading the
        // store by the literal names then shows that the setters file under the same names that
        // the determineKeyName methods return.
        d.setActualLvlLapRecord(21.5f);
        d.setActualLvlRecord(64.25f);
        d.setNrOppRecord(63.0f);
        EXPECT_EQ(store.getFloat(c.levelLap, 0.0f), 21.5f);
        EXPECT_EQ(store.getFloat(c.levelRace, 0.0f), 64.25f);
        EXPECT_EQ(store.getFloat(c.opponents, 0.0f), 63.0f);
        EXPECT_EQ(d.getActualLvlRecord(), 64.25f);
    }
}

// For track 0 determineKeyNameLapRecordEver returns "lapRecord0V", but the value itself is filed
// under plain "lapRecord". Tracks 1 and 2 use the returned name for both. The last check makes
// sure that no second copy appears under the numbered name.
TEST_F(PlayerDataTest, BestLapEverUsesTheBareNameOnTrackZeroOnly)
{
    PlayerData& d = restart();
    const std::pair<int, const char*> cases[] = {
        {0, "lapRecord"}, {1, "lapRecord1V"}, {2, "lapRecord2V"}};
    for (const auto& [track, key] : cases) {
        d.setActualTrack(track);
        d.setLapRecord(10.0f + static_cast<float>(track));
        EXPECT_EQ(store.getFloat(key, 0.0f), 10.0f + static_cast<float>(track)) << key;
        EXPECT_EQ(d.getLapRecord(), 10.0f + static_cast<float>(track));
    }
    EXPECT_FALSE(store.hasKey("lapRecord0V"));
}

TEST_F(PlayerDataTest, CounterKeysHaveFixedWidths)
{
    PlayerData& d = restart();
    // Levels are padded to five digits and places to three, so level 12 ends in 00012 and place 10
    // in 010. Changing a width would leave the counts already stored under keys that are no longer
    // read.
    d.addLvlRaceCount(12);
    d.addLvlRaceCount(12);
    d.setLvlRaceCountFL(12, true);
    d.addPlaceRaceCount(1);
    d.addPlaceRaceCount(10);
    d.addStartRaceCount();
    d.addEndRaceCount();
    d.addLapRaceCount();
    d.shopStuffSetState("shp2003", 2);
    const std::pair<const char*, std::int32_t> expected[] = {
        {"lvlRaceCount00012", 2}, {"lvlRaceCountFL00012", 1},
        {"placeRaceCount001", 1}, {"placeRaceCount010", 1},
        {"startRaceCount", 1},    {"endRaceCount", 1},
        {"lapRaceCount", 1},      {"shp2003", 2},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(store.getInt(key, -1), value) << key;
    }
    EXPECT_EQ(d.getLvlRaceCount(12), 2);
    EXPECT_TRUE(d.getLvlRaceCountFL(12));
    EXPECT_EQ(d.getPlaceRaceCount(10), 1);
}

TEST_F(PlayerDataTest, TheWonFlagIsNeverCleared)
{
    PlayerData& d = restart();
    EXPECT_FALSE(d.setLvlRaceCountFL(5, false));
    EXPECT_FALSE(store.hasKey("lvlRaceCountFL00005"));
    EXPECT_TRUE(d.setLvlRaceCountFL(5, true));
    // The result tells what this call did and not how the flag stands: it is false here while the
    // flag stays set. Passing false also creates no key, as the first call shows.
    EXPECT_FALSE(d.setLvlRaceCountFL(5, false));
    EXPECT_TRUE(d.getLvlRaceCountFL(5));
}

TEST_F(PlayerDataTest, SmallAdvertisementPrizeIsAnEighthOfTheBestPrizeAndOnlyGrows)
{
    struct Step {
        std::int32_t prize;
        std::int32_t stored;
    };
    // The division truncates: 87 / 8 gives 10 and 88 / 8 gives 11. A prize of 79 would give 9,
    // below the starting 10, and 100 would give 12, below the 15 already reached, so neither
    // changes the stored value.
    const Step steps[] = {{79, 10},  {87, 10},  {88, 11},    {91, 11},
                          {120, 15}, {100, 15}, {8000, 1000}};
    PlayerData& d = restart();
    for (const Step& s : steps) {
        d.setAdvPriceSmall(s.prize);
        EXPECT_EQ(d.getAdvPriceSmall(), s.stored) << "after a prize of " << s.prize;
    }
    EXPECT_TRUE(store.hasKey("SadvPriceSmallS"));
    EXPECT_EQ(restart().getAdvPriceSmall(), 1000)
        << "a guarded value must read back on the next start";
}

TEST_F(PlayerDataTest, DarkeningGrowsToAboutPointEightOneAndStartsOverEachRun)
{
    PlayerData& d = restart();
    // The limit is compared with the value before the step is added. A sum just under 0.8
    // therefore still takes a whole step and ends near 0.81, after which further calls change
    // nothing.
    for (int race = 1; race <= 80; ++race) {
        d.deltaTraceOfTiresColorDarkOdd(0.01f, 0.8f);
    }
    // Single-precision steps leave the eightieth sum just under 0.8, so one more is added.
    EXPECT_LT(d.getDeltaTraceOfTiresColorDark(), 0.8f);
    d.deltaTraceOfTiresColorDarkOdd(0.01f, 0.8f);
    const float after81 = d.getDeltaTraceOfTiresColorDark();
    EXPECT_NEAR(after81, 0.81f, 1e-4f);
    for (int race = 0; race < 20; ++race) {
        d.deltaTraceOfTiresColorDarkOdd(0.01f, 0.8f);
    }
    EXPECT_EQ(d.getDeltaTraceOfTiresColorDark(), after81);

    EXPECT_EQ(restart().getDeltaTraceOfTiresColorDark(), 0.0f);
}

TEST_F(PlayerDataTest, EachRiderDrawsItsDarkeningFromTheTenthBelowTheStoredValue)
{
    PlayerData& d = restart();
    for (int race = 0; race < 50; ++race) {
        d.deltaTraceOfTiresColorDarkOdd(0.01f, 0.8f);
    }
    const float dark = d.getDeltaTraceOfTiresColorDark();
    // Each extreme starts at the opposite end of the allowed range, so the draws themselves have
    // to move it. After 50 steps the stored value is about 0.5 and the range about 0.4 to 0.5.
    float lowest = dark;
    float highest = dark - 0.1f;
    for (int rider = 0; rider < 2000; ++rider) {
        const float drawn = d.getDeltaTraceOfTiresColorDarkRandom();
        ASSERT_GE(drawn, dark - 0.1f);
        ASSERT_LE(drawn, dark);
        lowest = std::min(lowest, drawn);
        highest = std::max(highest, drawn);
    }
    // With 2000 draws spread evenly over the range, missing the outer tenth at either end is
    // practically impossible, so these checks catch a range that is too narrow.
    EXPECT_LT(lowest, dark - 0.09f);
    EXPECT_GT(highest, dark - 0.01f);
}

TEST_F(PlayerDataTest, ActivatingATrackItemAlsoChoosesTheTrackButLeavesTheLevelCache)
{
    PlayerData& d = restart();
    // Each track keeps its own chosen level. Track 2 is left with 3 and track 0 with 7, so the
    // number in the key name below tells which track's level is cached.
    d.setActualTrack(2);
    d.setActualLvl(3);
    d.setActualTrack(0);
    d.setActualLvl(7);

    d.shopStuffSetActive("track", "track03");
    EXPECT_EQ(store.getText("shpActiveTrack", ""), "track03");
    EXPECT_EQ(store.getInt("actualTrack", -1), 2);
    EXPECT_EQ(d.getActualTrack(), 2);
    EXPECT_EQ(d.determineKeyNameActualLvlRecord(), "actualLvlRecord2V7")
        << "level cache is the old track's";
    // Called only for its side effect: it reads the level stored for the newly selected track, 3,
    // into the cache that the key name is built from.
    d.getActualLvl();
    EXPECT_EQ(d.determineKeyNameActualLvlRecord(), "actualLvlRecord2V3");

    // Item numbers start at 1 and track indices at 0, so "track02" selects track 1.
    d.shopStuffSetActive("track", "track02");
    EXPECT_EQ(d.getActualTrack(), 1);
}

TEST_F(PlayerDataTest, LooksAndDustStylesAreStoredAsTheirImageNames)
{
    PlayerData& d = restart();
    d.shopStuffSetActive("look", "look03");
    d.shopStuffSetActive("smoke", "smoke04");
    EXPECT_EQ(d.shopStuffGetActive("look"), "look03");
    EXPECT_EQ(d.shopStuffGetActive("smoke"), "smoke04");
    EXPECT_EQ(d.shopStuffGetActive("track"), "track01");
    EXPECT_EQ(d.getActualTrack(), 0);
}

TEST_F(PlayerDataTest, UnknownShopTypesAndTrackNamesAreLoggedAndChangeNothing)
{
    PlayerData& d = restart();
    platform::LogCapture log;
    EXPECT_EQ(d.shopStuffGetActive("hat"), "");
    EXPECT_TRUE(log.contains("data stuffActive get error..."));

    d.shopStuffSetActive("hat", "hat01");
    EXPECT_TRUE(log.contains("data stuffActive set error..."));
    EXPECT_FALSE(store.hasKey("shpActiveHat"));

    // Only "track01" to "track03" name a track; anything else would make a missing track current.
    for (const char* name : {"track00", "track04", "track3", "trackXY", "racer02", ""}) {
        d.shopStuffSetActiveTrack(name);
        EXPECT_EQ(d.getActualTrack(), 0) << name;
        EXPECT_EQ(d.shopStuffGetActiveTrack(), "track01") << name;
    }
}

TEST_F(PlayerDataTest, MoneyReReadsTheStoreAndMayGoNegative)
{
    PlayerData& d = restart();
    d.addMoney(100);
    // Its cache holds 100 while the store goes on to 150. Adding 1 to the cached value would write
    // 101 and lose the 50; the expected 151 needs a fresh read before each change, and also in
    // getMoney, as d last wrote 150 itself.
    PlayerData second(store); // another holder of a now stale cache
    second.checkKeyStore();
    d.addMoney(50);
    second.addMoney(1);
    EXPECT_EQ(d.getMoney(), 151);

    d.takeMoney(200);
    EXPECT_EQ(d.getMoney(), -49);
    EXPECT_EQ(restart().getMoney(), -49) << "a negative balance still passes its check";
}

TEST_F(PlayerDataTest, MoneyStopsAtTheEndsOfItsRangeInsteadOfWrapping)
{
    PlayerData& d = restart();
    // The two sums make 2,147,484,000, which is 353 more than a signed 32-bit integer can hold.
    // Taking a negative amount adds money, so takeMoney needs the same upper limit.
    d.addMoney(2'147'483'000);
    d.addMoney(1'000);
    EXPECT_EQ(d.getMoney(), 2'147'483'647);
    d.takeMoney(-5);
    EXPECT_EQ(d.getMoney(), 2'147'483'647);
}

TEST_F(PlayerDataTest, UpgradesCountUpAndTheResetPutsBothBackToOne)
{
    PlayerData& d = restart();
    d.updateEnginePowerLvl();
    d.updateEnginePowerLvl();
    d.updateMassLvl();
    d.addMoney(40);
    EXPECT_EQ(d.getEnginePowerLvl(), 3);
    EXPECT_EQ(d.getMassLvl(), 2);
    // The reset covers the two upgrade levels only; the money is left as it was.
    d.developResetBtn();
    EXPECT_EQ(d.getEnginePowerLvl(), 1);
    EXPECT_EQ(d.getMassLvl(), 1);
    EXPECT_EQ(d.getMoney(), 40);
}

TEST_F(PlayerDataTest, OptionsAreFlagsWhereAnyNonZeroCountsAsOn)
{
    PlayerData& d = restart();
    d.setOptSoundSoundsAll(false);
    d.setOptGraTraceOfTiresColorLight(true);
    EXPECT_EQ(store.getInt("optSoundSoundsAll", -1), 0);
    EXPECT_EQ(store.getInt("optGraTraceOfTiresColorLight", -1), 1);
    EXPECT_FALSE(d.getOptSoundSoundsAll());
    EXPECT_TRUE(d.getOptGraTraceOfTiresColorLight());
    // Written behind the component's back after its load, so the getter has to look at the store
    // again to see it.
    store.setInt("optMoreStats", 5);
    EXPECT_TRUE(d.getOptMoreStats());
}

TEST_F(PlayerDataTest, AdvertisementCountDownMayGoBelowZero)
{
    PlayerData& d = restart();
    for (int i = 0; i < 9; ++i) {
        d.oddAdvCnt();
    }
    // The count starts at 7 and nothing stops it at zero, so nine steps leave 7 - 9 = -2. Callers
    // have to treat negative counts as run out too.
    EXPECT_EQ(d.getAdvCnt(), -2);
    d.setAdvCnt(7);
    EXPECT_EQ(store.getInt("advCnt", 0), 7);
}

} // namespace
