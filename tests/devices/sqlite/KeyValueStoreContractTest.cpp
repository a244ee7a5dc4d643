// What every save store must do, run against both the memory store and the save file.
#include "TempDir.hpp"

#include "devices/sqlite/SqliteStore.hpp"
#include "engine/store/MemoryStore.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using platform::KeyValueStore;

struct MemoryFactory {
    std::unique_ptr<KeyValueStore> make() { return std::make_unique<platform::MemoryStore>(); }
};

struct SqliteFactory {
    platform::storetest::TempDir dir;
    std::unique_ptr<KeyValueStore> make()
    {
        auto opened = platform::SqliteStore::open(dir.path() / "prefs.sqlite3");
        // A failed open is reported here with the store's own reason. ASSERT_EQ cannot be used
        // because it leaves the function with a plain return, and make() has to return a value.
        EXPECT_EQ(opened.problem, platform::SqliteStore::Problem::None) << opened.reason;
        return std::move(opened.store);
    }
};

template <class Factory> class KeyValueStoreContract : public ::testing::Test {
  protected:
    // Declared ahead of `store` because members are built in this order and destroyed in reverse:
    // make() needs a finished factory, and the save file is closed before the factory's TempDir is
    // destroyed.
    Factory factory;
    std::unique_ptr<KeyValueStore> store = factory.make();
};

using Stores = ::testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(KeyValueStoreContract, Stores);

TYPED_TEST(KeyValueStoreContract, AbsentKeysGiveTheFallback)
{
    // `this->` is needed because a typed test body sits in a class template, where inherited names
    // are not found without it.
    KeyValueStore& s = *this->store;
    EXPECT_EQ(s.getInt("money", -1), -1);
    EXPECT_EQ(s.getFloat("lapRecord", 9999.0f), 9999.0f);
    EXPECT_EQ(s.getText("shpActiveLook", "look01"), "look01");
    EXPECT_FALSE(s.hasKey("money"));
}

TYPED_TEST(KeyValueStoreContract, EveryKindKeepsItsValuesExactly)
{
    KeyValueStore& s = *this->store;
    const std::int32_t ints[] = {0, -1, 7, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t v : ints) {
        s.setInt("i", v);
        // The fallback 12345 is none of the tested values, so a lost write cannot pass as a stored
        // one.
        EXPECT_EQ(s.getInt("i", 12345), v);
    }
    const float floats[] = {0.0f,
                            0.1f,
                            0.81f,
                            -3.4e38f,
                            std::numeric_limits<float>::denorm_min(),
                            9999.0f,
                            std::numeric_limits<float>::infinity()};
    for (const float v : floats) {
        s.setFloat("f", v);
        EXPECT_EQ(s.getFloat("f", 1.5f), v);
    }
    // The length 10 (3 + 1 + 6 bytes) keeps the text from ending at its NUL byte, and one literal
    // is split so that the \xa9 escape does not swallow the hex digits d and a of "dales".
    const std::string texts[] = {"", "track02", "it's \"quoted\"",
                                 "banane \xc3\xa0 p\xc3\xa9"
                                 "dales",
                                 std::string("nul\0inside", 10)};
    for (const std::string& v : texts) {
        s.setText("t", v);
        EXPECT_EQ(s.getText("t", "fallback"), v);
    }
}

TYPED_TEST(KeyValueStoreContract, ReadingAnotherKindGivesTheFallback)
{
    KeyValueStore& s = *this->store;
    s.setInt("key", 5);
    // The stored 5 is not converted to 5.0 or "5": a read of another kind counts as absent.
    EXPECT_EQ(s.getFloat("key", 1.5f), 1.5f);
    EXPECT_EQ(s.getText("key", "none"), "none");

    // The last write decides the kind.
    s.setText("key", "5");
    EXPECT_EQ(s.getInt("key", -1), -1);
    EXPECT_EQ(s.getText("key", "none"), "5");
    s.setFloat("key", 2.5f);
    EXPECT_EQ(s.getText("key", "none"), "none");
    EXPECT_EQ(s.getFloat("key", 0.0f), 2.5f);
    EXPECT_TRUE(s.hasKey("key"));
}

TYPED_TEST(KeyValueStoreContract, IntsWrittenTogetherReplaceAnyKind)
{
    KeyValueStore& s = *this->store;
    s.setText("money", "lots");
    s.setInts({{"money", 250}, {"SmoneyS", -17}, {"checkFL", 1}});
    EXPECT_EQ(s.getInt("money", 0), 250);
    EXPECT_EQ(s.getInt("SmoneyS", 0), -17);
    EXPECT_EQ(s.getInt("checkFL", 0), 1);
    EXPECT_EQ(s.getText("money", "none"), "none");
    // An empty batch is allowed and leaves earlier values alone.
    s.setInts({});
    EXPECT_EQ(s.getInt("money", 0), 250);
}

TYPED_TEST(KeyValueStoreContract, KeysAreDataNotCommands)
{
    KeyValueStore& s = *this->store;
    s.setInt("money", 10);
    // Pasted unescaped into an SQL statement, this key would end the string and empty the table;
    // the money value read further down shows that it did not.
    const std::string hostile = "x'); DELETE FROM prefs; --";
    s.setInt(hostile, 3);
    s.setText("%_*?", "wild");
    EXPECT_EQ(s.getInt(hostile, -1), 3);
    EXPECT_EQ(s.getText("%_*?", ""), "wild");
    // As a LIKE pattern "%_" would match any non-empty key, so this fails if keys are not compared
    // literally.
    EXPECT_FALSE(s.hasKey("%_"));
    EXPECT_EQ(s.getInt("money", -1), 10);
    // Names differ by letter case only: "maxLvl1" and "MaxLvl1" are two keys.
    s.setInt("MONEY", 99);
    EXPECT_EQ(s.getInt("money", -1), 10);
}

TYPED_TEST(KeyValueStoreContract, DeleteAllEmptiesTheStoreAndWritesGoOn)
{
    KeyValueStore& s = *this->store;
    s.setInt("checkFL", 1);
    s.setFloat("lapRecord", 12.5f);
    s.setText("shpActiveTrack", "track03");
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("checkFL"));
    EXPECT_FALSE(s.hasKey("lapRecord"));
    EXPECT_FALSE(s.hasKey("shpActiveTrack"));
    s.setInt("checkFL", 1);
    EXPECT_EQ(s.getInt("checkFL", 0), 1);
}

} // namespace
