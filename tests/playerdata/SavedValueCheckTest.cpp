/*
 * Checks how PlayerData guards its stored integers with a check value built from two table
 * numbers, whose table indices lie in the store under smallD and bigD keys. The tests work the
 * check value out on their own, edit the store behind PlayerData's back, and then look for a wipe:
 * the default comes back, unrelated progress is gone and the indices are drawn anew. The fixture
 * keeps one store and one random generator while PlayerData is rebuilt, so a rebuild acts as a
 * game restart on the same saved data. checkKeyStore has to run after each rebuild, because it
 * fills in the indices the check depends on.
 */
#include "engine/core/Random.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <set>

namespace {

using playerdata::PlayerData;

// Pads the slot to three digits, so "smallD" and 4 give "smallD004". That is nine characters plus
// the terminator, well inside the 16 bytes, and snprintf would cut a longer family name rather
// than overrun.
std::string indexKey(const char* family, int slot)
{
    char key[16];
    std::snprintf(key, sizeof key, "%s%03d", family, slot);
    return key;
}

/// The check value worked out independently: the exact product, brought into the signed
/// 32-bit range modulo 2^32, then C++'s truncating remainder.
std::int32_t expectedCheck(platform::KeyValueStore& store, std::int32_t value, int slot)
{
    // A missing index reads as -1, which the cast turns into a huge number, so at() throws instead
    // of reading outside the table.
    const auto m = PlayerData::safeArrSmallD.at(
        static_cast<std::size_t>(store.getInt(indexKey("smallD", slot), -1)));
    const auto d = PlayerData::safeArrBigD.at(
        static_cast<std::size_t>(store.getInt(indexKey("bigD", slot), -1)));
    constexpr std::int64_t twoTo32 = std::int64_t{1} << 32;
    // The first % keeps the sign of the product, so adding 2^32 and reducing again is needed to
    // land in 0 to 2^32 - 1. With value -3 and m 5, the product -15 becomes 4294967281, and the
    // subtraction below brings it back to -15.
    std::int64_t wrapped = ((std::int64_t{value} * m) % twoTo32 + twoTo32) % twoTo32;
    if (wrapped >= twoTo32 / 2) {
        wrapped -= twoTo32;
    }
    // The remainder takes the sign of the wrapped product, so a check value may be negative: -15 %
    // 4 is -3.
    return static_cast<std::int32_t>(wrapped % d);
}

// Returns 60 entries in a fixed order, the smallD slots first, so two snapshots can be compared
// position by position. An absent slot shows up as -1 and fails the 0 to 12 range checks.
std::vector<std::int32_t> allIndices(platform::KeyValueStore& store)
{
    std::vector<std::int32_t> indices;
    for (const char* family : {"smallD", "bigD"}) {
        for (int slot = 0; slot < 30; ++slot) {
            indices.push_back(store.getInt(indexKey(family, slot), -1));
        }
    }
    return indices;
}

class SavedValueCheckTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The seed has to be set before restart(), which draws the indices from this generator; a
        // fixed seed makes the draws repeat from run to run.
        random.seed(2024);
        restart();
    }

    PlayerData& restart()
    {
        // The new object shares the store but none of the old caches, so whatever it returns was
        // read from saved data. References to the former object are dangling after this.
        data = std::make_unique<PlayerData>(store, &random);
        data->checkKeyStore();
        return *data;
    }

    /// Progress outside the guarded values, to tell whether a wipe happened.
    void leaveMarks()
    {
        data->addStartRaceCount();
        data->setOptMoreStats(true);
        data->shopStuffSetState("shp2002", 1);
        data->setLapRecord(31.0f);
    }
    // True only when each of the four marks is back at its default, so a single surviving mark
    // counts as no wipe.
    bool marksGone()
    {
        return data->getStartRaceCount() == 0 && !data->getOptMoreStats() &&
               data->shopStuffGetState("shp2002") == 0 && data->getLapRecord() == 9999.0f;
    }

    platform::MemoryStore store;
    platform::Random random;
    // Declared last and so destroyed first, while the store and generator it points to still
    // exist.
    std::unique_ptr<PlayerData> data;
};

TEST(SavedValueCheckTables, HoldDistinctPositiveNumbersInTheirRanges)
{
    const std::set<std::int32_t> small(PlayerData::safeArrSmallD.begin(),
                                       PlayerData::safeArrSmallD.end());
    const std::set<std::int32_t> big(PlayerData::safeArrBigD.begin(),
                                     PlayerData::safeArrBigD.end());
    // A set drops duplicates, so 13 entries mean 13 distinct numbers, matching the indices 0 to
    // 12. It also sorts, which makes begin and rbegin the smallest and largest.
    EXPECT_EQ(small.size(), 13u);
    EXPECT_EQ(big.size(), 13u);
    EXPECT_GT(*small.begin(), 0);
    EXPECT_LT(*small.rbegin(), 1 << 19);
    EXPECT_GT(*big.begin(), 0);
    EXPECT_LT(*big.rbegin(), 1 << 21);
}

TEST_F(SavedValueCheckTest, CheckValueIsTheRemainderOfTheWrappedProduct)
{
    const std::int32_t m =
        PlayerData::safeArrSmallD.at(static_cast<std::size_t>(store.getInt("smallD004", -1)));
    // Just past 2^31 / m the product leaves the positive range and wraps negative.
    const std::int32_t wrapsNegative = std::numeric_limits<std::int32_t>::max() / m + 1;
    // Integer division rounds down, so adding 1 passes the limit by at most m. With m = 100000 the
    // value is 21475, the product 2147500000, and it wraps to -2147467296.
    ASSERT_LT(expectedCheck(store, wrapsNegative, 4), 0)
        << "case must exercise a negative wrapped product";

    // Zero is left out because it is the default for money and passes with any check value, so it
    // would prove nothing about the sum.
    for (const std::int32_t money :
         {1, 7, 999999, wrapsNegative, 123456789, 2'000'000'000, -3, -2'000'000'000,
          std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        ASSERT_TRUE(data->safeDataVariableSet("money", money, "int", 0, 4)) << money;
        EXPECT_EQ(store.getInt("SmoneyS", 0), expectedCheck(store, money, 4)) << money;
        EXPECT_EQ(restart().getMoney(), money) << "read back without a wipe";
    }
}

TEST_F(SavedValueCheckTest, EveryGuardedValueReadsBackAndWipesWhenEditedOutside)
{
    struct Guarded {
        const char* key;
        std::function<void(PlayerData&)> write; // a non-default value through the game's own setter
        std::function<std::int32_t(PlayerData&)> read;
        std::int32_t written;
        std::int32_t fallback;
    };
    const Guarded cases[] = {
        {"maxLvl", [](PlayerData& d) { d.setMaxLvl(9); },
         [](PlayerData& d) { return d.getMaxLvl(0); }, 9, 1},
        {"maxLvl1",
         [](PlayerData& d) {
             // The track is chosen first because setMaxLvl takes none and writes under the key of
             // the current one.
             d.setActualTrack(1);
             d.setMaxLvl(8);
         },
         [](PlayerData& d) { return d.getMaxLvl(1); }, 8, 1},
        {"maxLvl2",
         [](PlayerData& d) {
             d.setActualTrack(2);
             d.setMaxLvl(7);
         },
         [](PlayerData& d) { return d.getMaxLvl(2); }, 7, 1},
        {"actualLvl", [](PlayerData& d) { d.setActualLvl(6); },
         [](PlayerData& d) { return d.getActualLvl(); }, 6, 1},
        {"actualLvl1",
         [](PlayerData& d) {
             d.setActualTrack(1);
             d.setActualLvl(5);
         },
         [](PlayerData& d) {
             d.setActualTrack(1);
             return d.getActualLvl();
         },
         5, 1},
        {"actualLvl2",
         [](PlayerData& d) {
             d.setActualTrack(2);
             d.setActualLvl(4);
         },
         [](PlayerData& d) {
             d.setActualTrack(2);
             return d.getActualLvl();
         },
         4, 1},
        {"massLvl", [](PlayerData& d) { d.setMassLvl(3); },
         [](PlayerData& d) { return d.getMassLvl(); }, 3, 1},
        {"enginePowerLvl", [](PlayerData& d) { d.setEnginePowerLvlLvl(4); },
         [](PlayerData& d) { return d.getEnginePowerLvl(); }, 4, 1},
        {"money", [](PlayerData& d) { d.addMoney(1234); },
         [](PlayerData& d) { return d.getMoney(); }, 1234, 0},
        {"advPriceSmall", [](PlayerData& d) { d.setAdvPriceSmall(400); },
         [](PlayerData& d) { return d.getAdvPriceSmall(); }, 50, 10},
    };
    // In the last row the written value differs from the argument: the setter stores an eighth, so
    // 400 becomes 50.
    for (const Guarded& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptying the store before the restart gives each case its own fresh indices and no
        // leftovers from the case before.
        store.deleteAll();
        restart();
        c.write(*data);
        leaveMarks();
        EXPECT_EQ(c.read(restart()), c.written);
        EXPECT_FALSE(marksGone());

        const std::vector<std::int32_t> before = allIndices(store);
        // Only the value changes, so its stored check still belongs to the old one. The edited
        // number must not equal the fallback, since a default passes without a matching check; 9
        // becomes 10 here, not 1.
        store.setInt(c.key, c.written + 1);
        EXPECT_EQ(c.read(*data), c.fallback);
        EXPECT_TRUE(marksGone());
        EXPECT_EQ(store.getInt("checkFL", 0), 1);
        const std::vector<std::int32_t> after = allIndices(store);
        for (const std::int32_t index : after) {
            EXPECT_TRUE(index >= 0 && index <= 12);
        }
        EXPECT_NE(after, before) << "a wipe draws new check indices";
    }
}

TEST_F(SavedValueCheckTest, TheDefaultPassesWithAnyCheckValueOrNone)
{
    leaveMarks();
    store.setInt("money", 0);
    EXPECT_EQ(data->getMoney(), 0);
    store.setInt("SmoneyS", 12345);
    EXPECT_EQ(data->getMoney(), 0);
    store.setInt("maxLvl", 1);
    EXPECT_EQ(data->getMaxLvl(0), 1);
    EXPECT_FALSE(marksGone());
}

TEST_F(SavedValueCheckTest, AddingMoneyAfterAnOutsideEditWipesFirstThenPays)
{
    data->addMoney(500);
    leaveMarks();
    store.setInt("money", 99999);
    // The balance is read before the sum is made. That read finds 99999 with the check for 500 and
    // wipes, so the payment starts from 0 and ends at 50.
    EXPECT_TRUE(data->addMoney(50));
    EXPECT_TRUE(marksGone());
    EXPECT_EQ(store.getInt("money", 0), 50);
    EXPECT_EQ(store.getInt("SmoneyS", 0), expectedCheck(store, 50, 4));
    EXPECT_EQ(restart().getMoney(), 50);
}

TEST_F(SavedValueCheckTest, AWriteOverAnEditedValueWipesAndStoresNothing)
{
    leaveMarks();
    store.setInt("massLvl", 9);
    // The value already stored is checked before the new one is written. The edited 9 fails, so
    // the call returns false and the 2 is dropped along with it.
    EXPECT_FALSE(data->safeDataVariableSet("massLvl", 2, "int", 1, 2));
    EXPECT_FALSE(store.hasKey("massLvl"));
    EXPECT_TRUE(marksGone());

    // The setters re-read after writing, so their caches show the default.
    store.setInt("enginePowerLvl", 6);
    EXPECT_FALSE(data->setEnginePowerLvlLvl(2));
    EXPECT_EQ(data->getEnginePowerLvl(), 1);
}

TEST_F(SavedValueCheckTest, OnlyIntsAreGuarded)
{
    // Any type but "int" is accepted with true and yet nothing is stored, so the return value
    // alone does not prove a write.
    EXPECT_TRUE(data->safeDataVariableSet("money", 5, "float", 0, 4));
    EXPECT_FALSE(store.hasKey("money"));
    EXPECT_FALSE(store.hasKey("SmoneyS"));
}

TEST_F(SavedValueCheckTest, AnIndexEditedOutOfRangeFailsTheCheck)
{
    // The balance must differ from 0, because a default would pass whatever the index says.
    data->addMoney(70);
    leaveMarks();
    // 13 is one past the last table index. Value and check value are both untouched, so the index
    // alone causes the failure.
    store.setInt("smallD004", 13);
    EXPECT_EQ(data->getMoney(), 0);
    EXPECT_TRUE(marksGone());
    EXPECT_GE(store.getInt("smallD004", -1), 0);
    EXPECT_LE(store.getInt("smallD004", -1), 12);
}

TEST_F(SavedValueCheckTest, IndicesCoverTheWholeTable)
{
    std::set<std::int32_t> seen;
    for (int run = 0; run < 10; ++run) {
        store.deleteAll();
        restart();
        for (const std::int32_t index : allIndices(store)) {
            ASSERT_TRUE(index >= 0 && index <= 12) << index;
            seen.insert(index);
        }
    }
    // Ten runs of 60 draws give 600 indices, so a draw that left out either end of the table would
    // show up as fewer than 13.
    EXPECT_EQ(seen.size(), 13u);
}

} // namespace
