/*
 * Checks the save store against a real SQLite file in a temporary directory: what survives a
 * reopen, how rows are laid out, and how calls behave when the file is edited or locked from
 * outside or the disk refuses writes. Raw SQLite connections read or disturb the same file, so
 * results can be compared with what the store itself answers. Because writes can wait in memory
 * while another connection holds the lock, the tests that inspect the final file first release
 * that lock and then destroy the store.
 */
#include "FileSizeLimit.hpp"
#include "TempDir.hpp"

#include "devices/sqlite/SqliteStore.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using platform::SqliteStore;

class SqliteStoreTest : public ::testing::Test {
  protected:
    // Hands ownership to the test, which closes the store by dropping the pointer. A failed open
    // marks the test as failed but does not stop it here.
    std::unique_ptr<SqliteStore> openStore()
    {
        auto opened = SqliteStore::open(file);
        EXPECT_EQ(opened.problem, SqliteStore::Problem::None) << opened.reason;
        return std::move(opened.store);
    }

    /// Runs SQL on a second connection, as an outside editor of the save file would.
    void outside(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // SQLite allocates the message, so it is copied before being freed. The connection is also
        // closed before the assertion, because a failing ASSERT returns at once and would leave it
        // open.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    /// First column of the first row of a query on a second connection.
    std::string query(const std::string& sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        // A failed query or one without rows gives "<error>", while a row holding SQL NULL gives
        // "<null>", so neither can pass for a stored value.
        std::string result = "<error>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // This pointer belongs to the statement and dies with sqlite3_finalize, hence the copy
            // into result first.
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    platform::storetest::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialized in declaration
    // order.
    std::filesystem::path file = dir.path() / "prefs.sqlite3";
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening)
{
    {
        auto store = openStore();
        store->setInt("money", 1234);
        store->setFloat("lapRecord", 12.345f);
        store->setText("shpActiveLook", "look03");
        store->setInt("doomed", 1);
        store->setInt("money", 1300);
    }
    {
        auto store = openStore();
        EXPECT_EQ(store->getInt("money", 0), 1300);
        // Exact comparison is fine: a 32-bit float widens to SQLite's 64-bit real and narrows back
        // without loss.
        EXPECT_EQ(store->getFloat("lapRecord", 9999.0f), 12.345f);
        EXPECT_EQ(store->getText("shpActiveLook", "look01"), "look03");
        store->deleteAll();
    }
    auto store = openStore();
    EXPECT_FALSE(store->hasKey("money"));
    EXPECT_FALSE(store->hasKey("doomed"));
}

TEST_F(SqliteStoreTest, FileHasTheSaveLayoutInWriteAheadMode)
{
    auto store = openStore();
    store->setInt("money", 5);
    store->setFloat("lapRecord", 1.5f);
    store->setText("shpActiveTrack", "track02");

    // Write-ahead mode is recorded in the file itself, so a second connection reports it too.
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
    // The inner query sorts by key to give the joined text a fixed order. typeof shows how each
    // value is really stored, beside the kind the row claims.
    EXPECT_EQ(query("SELECT group_concat(key || ':' || kind || ':' || typeof(value), ',') FROM "
                    "(SELECT * FROM prefs ORDER BY key)"),
              "lapRecord:float:real,money:int:integer,shpActiveTrack:text:text");
    // The table refuses kinds the game does not know.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES('x', 'blob', 1)", nullptr, nullptr, nullptr),
        SQLITE_CONSTRAINT);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, OutsideEditsThatDoNotFitTheirKindReadAsAbsent)
{
    auto store = openStore();
    store->setInt("money", 5);
    store->setInt("maxLvl", 5);
    store->setFloat("lapRecord", 5.0f);
    store->setInt("advCnt", 5);
    outside(
        "UPDATE prefs SET value = 'lots' WHERE key = 'money';"
        "UPDATE prefs SET value = 1099511627776 WHERE key = 'maxLvl';" // 2^40: no 32-bit int
        "UPDATE prefs SET value = 17 WHERE key = 'lapRecord';" // a whole number is still a float
        "UPDATE prefs SET kind = 'text' WHERE key = 'advCnt';");
    EXPECT_EQ(store->getInt("money", -1), -1);
    // Cutting 2^40 down to 32 bits would give 0, so getting the default -1 back shows the value
    // was rejected rather than truncated.
    EXPECT_EQ(store->getInt("maxLvl", -1), -1);
    EXPECT_EQ(store->getFloat("lapRecord", 9999.0f), 17.0f);
    // Only the kind was changed, so the row now says text over the integer 5. It fits neither
    // getter, and both return their defaults.
    EXPECT_EQ(store->getInt("advCnt", 7), 7);
    EXPECT_EQ(store->getText("advCnt", "none"), "none");
}

TEST_F(SqliteStoreTest, WritesRefusedByAFullDiskAreLoggedAndPlayGoesOn)
{
    auto store = openStore();
    store->setInt("money", 100);
    {
        platform::LogCapture log;
        // Lasts until the end of the block, so the write of 300 further down runs without the
        // limit.
        const platform::storetest::FileSizeLimit diskFull(0);
        store->setInt("money", 200);
        store->setText("shpActiveLook", std::string(100000, 'x'));
        store->setInts({{"maxLvl", 4}, {"SmaxLvlS", 99}});
        store->deleteAll();
        EXPECT_TRUE(log.contains("save store: could not write \"money\""));
        EXPECT_TRUE(log.contains("save store: could not write 2 keys together"));
        EXPECT_TRUE(log.contains("save store: could not delete every key"));
        // Nothing half-written: the store still answers with what was last committed.
        EXPECT_EQ(store->getInt("money", 0), 100);
        EXPECT_FALSE(store->hasKey("shpActiveLook"));
        // Both keys of the refused pair are checked, since finding just one would mean the pair
        // had been split.
        EXPECT_FALSE(store->hasKey("maxLvl"));
        EXPECT_FALSE(store->hasKey("SmaxLvlS"));
    }
    store->setInt("money", 300);
    store.reset();
    EXPECT_EQ(openStore()->getInt("money", 0), 300);
}

} // namespace

namespace {

/// Another program holding the save file's write lock until it lets go.
class OutsideWriter {
  public:
    // BEGIN IMMEDIATE takes the write lock straight away instead of at the first write. Tests must
    // check held() before relying on it, as a failed open or lock shows up only there.
    explicit OutsideWriter(const std::filesystem::path& file)
    {
        sqlite3_open(file.c_str(), &db_);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OutsideWriter()
    {
        letGo();
        sqlite3_close(db_);
    }
    bool held() const { return held_; }
    void letGo()
    {
        // The flag makes a second call harmless, so a test may let go early and the destructor can
        // still call this. The transaction changed nothing, so rolling back just frees the lock.
        if (held_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            held_ = false;
        }
    }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

TEST_F(SqliteStoreTest, WritesThatFindTheFileHeldWaitInMemoryAndLandInOrderOnceItIsFree)
{
    auto store = openStore();
    store->setInt("money", 100);
    store->setInt("maxLvl", 1);
    OutsideWriter other(file);
    ASSERT_TRUE(other.held());

    platform::LogCapture log;
    store->setInt("money", 200);
    store->setInts({{"maxLvl", 4}, {"SmaxLvlS", 99}});
    store->setText("shpActiveLook", "look02");
    // A second waiting write to the same key: reads must give 250, and replaying in order must
    // leave 250 in the file, not 200.
    store->setInt("money", 250);
    EXPECT_TRUE(log.contains("held by another program"));
    // The game sees its progress at once, though the file does not have it yet.
    EXPECT_EQ(store->getInt("money", 0), 250);
    EXPECT_EQ(store->getInt("maxLvl", 0), 4);
    EXPECT_EQ(store->getText("shpActiveLook", ""), "look02");
    EXPECT_TRUE(store->hasKey("SmaxLvlS"));
    EXPECT_EQ(store->getFloat("money", -1.0f), -1.0f) << "a pending int is no float";
    // In write-ahead mode a reader is not blocked by the lock holder and sees the last committed
    // value, still 100.
    EXPECT_EQ(query("SELECT value FROM prefs WHERE key='money'"), "100");

    other.letGo();
    EXPECT_TRUE(store->takeNotice().empty()) << "a short wait needs no notice";
    store.reset(); // closing waits for the last writes
    EXPECT_EQ(query("SELECT value FROM prefs WHERE key='money'"), "250");
    EXPECT_EQ(query("SELECT value FROM prefs WHERE key='maxLvl'"), "4");
    EXPECT_EQ(query("SELECT value FROM prefs WHERE key='SmaxLvlS'"), "99");
    EXPECT_EQ(query("SELECT value FROM prefs WHERE key='shpActiveLook'"), "look02");
}

TEST_F(SqliteStoreTest, AFileHeldForLongRaisesOneNoticeAndAClearWaitsLikeAnyWrite)
{
    auto store = openStore();
    // The wait is timed by a clock of the test's own, moved on by hand.
    std::atomic<std::int64_t> nowMs{0};
    store->setClock([&nowMs] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(nowMs.load()));
    });
    store->setInt("money", 100);
    OutsideWriter other(file);
    store->deleteAll();
    // Queued after the clear, so it must outlive it. Replayed the other way round, the clear would
    // remove level too and the final count would be 0 instead of 1.
    store->setInt("level", 3);
    EXPECT_FALSE(store->hasKey("money")) << "the waiting clear already hides it";
    EXPECT_EQ(store->getInt("level", 0), 3);
    EXPECT_TRUE(store->takeNotice().empty());
    // A window asleep on the menu wakes when the notice is due.
    EXPECT_GT(store->secondsUntilNotice(), 1.0);
    EXPECT_LE(store->secondsUntilNotice(), 3.0);
    // 3200 ms is past the 3 second upper bound checked above, so the notice is due without any
    // real waiting.
    nowMs += 3200;
    EXPECT_EQ(store->secondsUntilNotice(), 0.0);
    const std::string notice = store->takeNotice();
    EXPECT_NE(notice.find("holding your save file"), std::string::npos) << notice;
    EXPECT_TRUE(store->takeNotice().empty()) << "once per wait";
    EXPECT_GT(store->secondsUntilNotice(), 1e9) << "no second notice to wake for";
    other.letGo();
    store.reset(); // closing waits for the last writes
    EXPECT_EQ(query("SELECT count(*) FROM prefs"), "1");
    EXPECT_EQ(query("SELECT value FROM prefs WHERE key='level'"), "3");
}

} // namespace
