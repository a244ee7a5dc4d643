/*
 * Keeps save writes in memory while another connection holds the file, and commits them from a
 * worker thread. push appends a batch and wakes run, which copies the front batch, commits it with
 * the mutex released, and pops it only afterwards, so find can answer from memory in the meantime.
 * A busy or locked result leaves the batch in front for another try, while another error logs and
 * drops it. The mutex guards the queue, the start of the current wait and both flags.
 */
#include "devices/sqlite/SqliteWriteQueue.hpp"

#include "engine/core/Log.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

/// Steps one bound statement; SQLITE_OK when it ran.
int stepOnce(sqlite3_stmt* statement)
{
    // The step's result is kept before the reset readies the statement for reuse. Clearing the
    // bindings drops the pointers into the caller's strings.
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int applyOne(sqlite3_stmt* upsert, sqlite3_stmt* clear, const StoreWrite& write)
{
    if (write.clear) {
        return stepOnce(clear);
    }
    // SQLITE_STATIC makes SQLite read the strings in place, so write must outlive the step;
    // stepOnce unbinds them before it returns.
    sqlite3_bind_text(upsert, 1, write.key.data(), static_cast<int>(write.key.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, storeKindName(write.kind), -1, SQLITE_STATIC);
    switch (write.kind) {
    case ValueKind::Int:
        sqlite3_bind_int64(upsert, 3, write.intValue);
        break;
    case ValueKind::Float:
        sqlite3_bind_double(upsert, 3, write.floatValue);
        break;
    case ValueKind::Text:
        sqlite3_bind_text(upsert, 3, write.textValue.data(),
                          static_cast<int>(write.textValue.size()), SQLITE_STATIC);
        break;
    }
    return stepOnce(upsert);
}

bool heldElsewhere(int rc)
{
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff gives 5, SQLITE_BUSY.
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

/// How long the worker waits between two tries while the file is held.
constexpr auto retryPause = std::chrono::milliseconds(50);

} // namespace

const char* storeKindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::Text:
        break;
    }
    return "text";
}

int commitBatch(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* clear, const StoreBatch& batch,
                std::string& failure)
{
    // A single statement is atomic by itself, so a batch of one needs no BEGIN or COMMIT. For
    // other sizes IMMEDIATE takes the write lock at once, so a held file shows before a row is
    // touched.
    int rc = batch.size() == 1 ? SQLITE_OK
                               : sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto write = batch.begin(); rc == SQLITE_OK && write != batch.end(); ++write) {
        rc = applyOne(upsert, clear, *write);
    }
    if (rc == SQLITE_OK && batch.size() != 1) {
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // Read before the ROLLBACK, whose own result would replace the message.
        failure = sqlite3_errmsg(db);
        // A failed statement normally rolls itself back; an I/O error or a refused COMMIT can
        // leave the transaction open, and the next write must not join it.
        if (sqlite3_get_autocommit(db) == 0) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    return rc;
}

// worker_ is the last member declared, so the queue, mutex and flags exist before run starts using
// them.
SqliteWriteQueue::SqliteWriteQueue(std::filesystem::path file,
                                   std::chrono::milliseconds noticeAfter, Clock clock)
    : file_(std::move(file)), noticeAfter_(noticeAfter),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      worker_([this] { run(); })
{
}

SqliteWriteQueue::~SqliteWriteQueue()
{
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, drainLimit, [this] { return batches_.empty(); });
        if (!batches_.empty()) {
            Log::line("save store: the save file stayed held by another program; " +
                      std::to_string(batches_.size()) + " writes were not kept");
        }
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool SqliteWriteQueue::empty() const
{
    const std::lock_guard lock(mutex_);
    return batches_.empty();
}

void SqliteWriteQueue::push(StoreBatch batch)
{
    {
        const std::lock_guard lock(mutex_);
        // Only a push into an empty queue starts the wait: with a 3 s limit, pushes at 10 s and 12
        // s make the notice due at 13 s if the first batch is still there.
        if (batches_.empty()) {
            frontSince_ = clock_();
            noticeRaised_ = false;
        }
        batches_.push_back(std::move(batch));
    }
    wake_.notify_all();
}

SqliteWriteQueue::Pending SqliteWriteQueue::find(const std::string& key, StoreWrite& out) const
{
    const std::lock_guard lock(mutex_);
    // Newest first, so the latest word on a key wins. With a=1, clear, b=2 waiting, b is Written
    // and a is Cleared; out changes only for Written.
    for (auto batch = batches_.rbegin(); batch != batches_.rend(); ++batch) {
        for (auto write = batch->rbegin(); write != batch->rend(); ++write) {
            if (write->clear) {
                return Pending::Cleared;
            }
            if (write->key == key) {
                out = *write;
                return Pending::Written;
            }
        }
    }
    return Pending::None;
}

std::string SqliteWriteQueue::takeNotice()
{
    const std::lock_guard lock(mutex_);
    if (batches_.empty() || noticeRaised_ || clock_() - frontSince_ < noticeAfter_) {
        return {};
    }
    noticeRaised_ = true;
    return "Another program is holding your save file, so your latest progress waits in memory. "
           "It is saved as soon as the file is free; quitting now may lose it.";
}

double SqliteWriteQueue::secondsUntilNotice()
{
    const std::lock_guard lock(mutex_);
    if (batches_.empty() || noticeRaised_) {
        return std::numeric_limits<double>::infinity();
    }
    const std::chrono::duration<double> left = noticeAfter_ - (clock_() - frontSince_);
    return std::max(0.0, left.count());
}

void SqliteWriteQueue::run()
{
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* clear = nullptr;
    const auto connect = [&]() {
        if (db != nullptr) {
            return true;
        }
        if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, so it is closed before the
            // next try.
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        sqlite3_busy_timeout(db, 200);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // The main connection checkpoints and keeps the log's pairing record.
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
                           " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind,"
                           " value = excluded.value",
                           -1, &upsert, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &clear, nullptr);
        return upsert != nullptr && clear != nullptr;
    };

    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !batches_.empty(); });
        if (stopping_) {
            break;
        }
        // The batch is copied and stays in front during the commit: push and find can run
        // meanwhile, and find still sees these values.
        const StoreBatch batch = batches_.front();
        lock.unlock();
        std::string failure;
        // A failed connection counts as busy, so the batch is kept and tried again.
        int rc = connect() ? commitBatch(db, upsert, clear, batch, failure) : SQLITE_BUSY;
        lock.lock();
        if (heldElsewhere(rc)) {
            // Only stopping cuts the pause short; a push does not.
            wake_.wait_for(lock, retryPause, [this] { return stopping_; });
            continue;
        }
        if (rc != SQLITE_OK) {
            Log::line("save store: a write that waited for the file failed: " + failure);
        }
        batches_.pop_front();
        // The next batch's wait is measured from here, not from when it was pushed.
        frontSince_ = clock_();
        noticeRaised_ = false;
        wake_.notify_all();
    }
    lock.unlock();
    // Statements go before their connection, since sqlite3_close refuses while one is unfinalized.
    // Null is harmless to all three calls.
    sqlite3_finalize(upsert);
    sqlite3_finalize(clear);
    sqlite3_close(db);
}

} // namespace platform
