#pragma once

#include "devices/sqlite/SqliteWriteQueue.hpp"
#include "engine/store/KeyValueStore.hpp"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// The save file: one SQLite database holding the table
/// `prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN ('int','float','text')),
/// value NOT NULL)`.
///
/// Every open sets journal_mode=WAL and synchronous=FULL, and every write (or `setInts`
/// group) is its own transaction, so an acknowledged write survives a crash or a power
/// loss. A write that finds the file held by another program waits in memory (reads see it)
/// and is committed in order by a worker (`SqliteWriteQueue`), so the game never stalls on it. Keys
/// and values only ever travel as bound parameters of prepared statements.
class SqliteStore final : public KeyValueStore {
  public:
    /// Why a save file could not be used.
    enum class Problem {
        None,    ///< opened; the store is ready
        Damaged, ///< not a database, not ours, or failing its integrity check: the file is at fault
        Unusable, ///< the file or its folder cannot be opened or written: the place is at fault
    };

    /// The outcome of `open`: a store, or a problem and a one-line reason for the log.
    struct Opened {
        std::unique_ptr<SqliteStore> store;
        Problem problem = Problem::None;
        std::string reason;
        /// When the store opened after setting something aside (a stray log), what the player
        /// should be told; empty otherwise.
        std::string notice;
    };

    /// Opens the save file at `file`, creating it when absent. The file is checked (its
    /// tables and an integrity check) before anything is written to it, so a damaged or
    /// foreign file is left exactly as it was found. Never throws.
    static Opened open(const std::filesystem::path& file);

    /// Copies every value of a sound save file into `target` without writing to the file or
    /// its folder (for a save folder that cannot be written); false, with `reason` set, when
    /// the file cannot be read or fails its checks.
    static bool copyReadOnly(const std::filesystem::path& file, KeyValueStore& target,
                             std::string& reason);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t getInt(const std::string& key, std::int32_t fallback) override;
    float getFloat(const std::string& key, float fallback) override;
    std::string getText(const std::string& key, const std::string& fallback) override;
    void setInt(const std::string& key, std::int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setText(const std::string& key, const std::string& value) override;
    void setInts(const IntEntries& entries) override;
    bool hasKey(const std::string& key) override;
    void deleteAll() override;
    std::string takeNotice() override;
    double secondsUntilNotice() override;

    /// The clock a wait for the file is timed by (the steady clock unless a test sets its own
    /// before the wait begins).
    void setClock(SqliteWriteQueue::Clock clock) { clock_ = std::move(clock); }

  private:
    SqliteStore(sqlite3* db, std::filesystem::path file);

    /// Prepares the statements; false (with `reason`) when the database refuses.
    bool prepare(std::string& reason);
    /// Finds the row of `key` with the given kind; true leaves `select_` on that row
    /// (column 1 is the value) until `endRead` is called.
    bool beginRead(const std::string& key, ValueKind kind);
    void endRead();
    /// What the writes still waiting for the file say about `key`.
    SqliteWriteQueue::Pending pendingValue(const std::string& key, StoreWrite& out) const;
    /// Takes over checkpoints and starts this run's log generation with its pairing record.
    void startLogGeneration();
    /// SQLite's hook after each commit: checkpoints a long log and renews the pairing record
    /// when the log started a new generation.
    static int walCommitted(void* self, sqlite3* db, const char* name, int pages);
    void recordLogPairing(bool always);
    /// Commits the batch at once; when another program holds the file, keeps it in the write
    /// queue instead (reads see it) and goes on.
    void write(StoreBatch batch);

    sqlite3* db_;
    std::filesystem::path file_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    /// Made the first time the file is found held; its worker commits what waits.
    std::unique_ptr<SqliteWriteQueue> queue_;
    SqliteWriteQueue::Clock clock_;
    /// The log generation the pairing record names.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> recordedSalts_;
    /// Pages in the log after the last commit; the most an int holds when not known.
    int logPages_ = std::numeric_limits<int>::max();
};

} // namespace platform
