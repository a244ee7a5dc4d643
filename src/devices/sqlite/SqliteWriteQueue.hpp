#pragma once

#include "engine/store/KeyValueStore.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// One value written to the save file, or (`clear`) every key removed.
struct StoreWrite {
    bool clear = false;
    std::string key;
    ValueKind kind = ValueKind::Int;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
    std::string textValue;
};

/// The save file's `kind` column for a value kind: "int", "float" or "text".
const char* storeKindName(ValueKind kind);

/// Writes committed together, in one transaction.
using StoreBatch = std::vector<StoreWrite>;

/// Runs a batch as one transaction on `db` with its prepared upsert and clear statements:
/// SQLITE_OK when committed, else the SQLite result (busy, locked, full...) with `failure` set
/// and nothing of the batch kept.
int commitBatch(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* clear, const StoreBatch& batch,
                std::string& failure);

/// The save file's writes that found it held by another program (busy or locked): they are kept
/// in memory, in order, where reads see them, and a worker thread with its own connection
/// commits them, oldest first, as soon as the file is free. Writes made while any are waiting
/// join the queue behind them, so the file never sees them out of order. A wait of over
/// `noticeAfter` raises one notice for the player.
///
/// Pushing and reading happen on the main thread; the worker only commits.
class SqliteWriteQueue {
  public:
    /// The time a wait is measured by: the steady clock, or a test's own.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// An empty `clock` is the steady clock. It is read on the worker thread too.
    explicit SqliteWriteQueue(std::filesystem::path file,
                              std::chrono::milliseconds noticeAfter = std::chrono::seconds(3),
                              Clock clock = {});
    /// Waits a little (at most `drainLimit`) for the last writes, then stops the worker; what
    /// is still waiting then is logged as lost.
    ~SqliteWriteQueue();
    SqliteWriteQueue(const SqliteWriteQueue&) = delete;
    SqliteWriteQueue& operator=(const SqliteWriteQueue&) = delete;

    bool empty() const;
    void push(StoreBatch batch);

    /// What the waiting writes say about `key`.
    enum class Pending {
        None,    ///< nothing waiting touches it: read the file
        Cleared, ///< a waiting clear removed it (and nothing wrote it since)
        Written, ///< the newest waiting value is in `out`
    };
    Pending find(const std::string& key, StoreWrite& out) const;

    /// The player's notice about a long wait, once per wait; else empty.
    std::string takeNotice();
    /// Seconds until the waiting writes have waited long enough for that notice; infinity when
    /// none wait or the notice of this wait was raised.
    double secondsUntilNotice();

    /// How long the destructor waits for the last writes.
    static constexpr std::chrono::milliseconds drainLimit{2000};

  private:
    void run();

    const std::filesystem::path file_;
    const std::chrono::milliseconds noticeAfter_;
    const Clock clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<StoreBatch> batches_;
    std::chrono::steady_clock::time_point frontSince_;
    bool noticeRaised_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace platform
