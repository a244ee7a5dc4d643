/*
 * Keeps race recordings in an SQLite table with one row per slot: one for the latest race and one
 * for the best of each track and level. Opening checks an existing file before changing it, moves
 * a damaged or foreign one aside, and falls back to a database in memory when the file cannot be
 * used. Keeping a race encodes it once and writes the same bytes to one or both slots; reading
 * fetches a slot's bytes and decodes them. The store owns the connection and closes it when
 * destroyed.
 */
#include "devices/sqlite/ReplayStore.hpp"

#include "devices/sqlite/SaveStoreOpener.hpp"
#include "engine/core/Log.hpp"

#include <sqlite3.h>

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The primary key on `slot` is what lets a later write replace the row instead of adding a second
// one.
constexpr const char* schemaSql =
    "CREATE TABLE IF NOT EXISTS replays(slot TEXT PRIMARY KEY NOT NULL, track INTEGER NOT NULL,"
    " level INTEGER NOT NULL, race_ms INTEGER NOT NULL, data BLOB NOT NULL);";

// How long SQLite keeps retrying when another connection holds a lock, before the call fails as
// busy.
constexpr int busyTimeoutMs = 1000;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Gives an empty Statement on failure, after logging the reason, so callers must test it before
// use. Otherwise the statement is finalized when it goes out of scope, which has to happen before
// its connection is closed.
Statement prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        Log::line(std::string("replays: cannot prepare a statement: ") + sqlite3_errmsg(db));
        sqlite3_finalize(raw);
        raw = nullptr;
    }
    return Statement(raw, &sqlite3_finalize);
}

/// Whether the file is ours: empty, or holding the replays table alone, and passing the check.
bool looksSound(sqlite3* db, std::string& reason)
{
    // Opening a connection does not yet read the file, so a file that is not a database shows
    // itself here.
    Statement tables = prepare(db, "SELECT count(*), sum(name = 'replays') FROM sqlite_schema");
    if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW) {
        reason = std::string("reading its tables: ") + sqlite3_errmsg(db);
        return false;
    }
    const sqlite3_int64 objects = sqlite3_column_int64(tables.get(), 0);
    // In a new file the sum over no rows is NULL, which reads as 0; the test below lets that
    // through because `objects` is 0 too.
    const sqlite3_int64 ours = sqlite3_column_int64(tables.get(), 1);
    // The table and its primary key's index.
    if (objects > 0 && (ours != 1 || objects > 2)) {
        reason = "it holds tables that are not the replays'";
        return false;
    }
    Statement check = prepare(db, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
        reason = "it fails its integrity check";
        return false;
    }
    const unsigned char* result = sqlite3_column_text(check.get(), 0);
    // A sound file gives the single row "ok"; otherwise the rows describe problems, so the first
    // row is enough to decide.
    if (result == nullptr || std::string(reinterpret_cast<const char*>(result)) != "ok") {
        reason = "it fails its integrity check";
        return false;
    }
    return true;
}

sqlite3* openDatabase(const std::string& file, std::string& reason, bool& damaged)
{
    damaged = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. Its message is copied
        // before the close, which frees it.
        reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // This comes before the setup below, so a foreign file is turned away before the journal mode
    // or the table is written into it.
    if (!looksSound(db, reason)) {
        damaged = true;
        sqlite3_close(db);
        return nullptr;
    }
    char* error = nullptr;
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + schemaSql;
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        reason = error != nullptr ? error : "cannot make its table";
        // The low byte is the primary code, so an extended one such as 267 still reads as
        // SQLITE_CORRUPT (11). Errors other than these two leave `damaged` false, and the file
        // stays where it is.
        const int primary = sqlite3_errcode(db) & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        sqlite3_free(error);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The dashes keep the numbers apart: track 1, level 12 gives "best-1-12", while track 11, level 2
// gives "best-11-2".
std::string bestSlot(std::int32_t track, std::int32_t level)
{
    return "best-" + std::to_string(track) + "-" + std::to_string(level);
}

} // namespace

ReplayStore::ReplayStore(sqlite3* db) : db_(db) {}

ReplayStore::~ReplayStore()
{
    sqlite3_close(db_);
}

ReplayStore::Opened ReplayStore::open(const fs::path& dataDir)
{
    const auto memory = [](std::string message) {
        std::string reason;
        bool damaged = false;
        sqlite3* db = openDatabase(":memory:", reason, damaged);
        return Opened{std::unique_ptr<ReplayStore>(new ReplayStore(db)), std::move(message)};
    };
    if (dataDir.empty()) {
        return memory("");
    }
    std::error_code ec;
    // A failure here is not tested: opening the file below then fails as well, and that is
    // handled.
    fs::create_directories(dataDir, ec);
    const fs::path file = dataDir / fileName;
    std::string reason;
    bool damaged = false;
    sqlite3* db = nullptr;
    // The first test does not follow links and the second does. A link that leads nowhere
    // therefore counts as something in the way, while a link to a regular file is opened as usual.
    if (fs::exists(fs::symlink_status(file, ec)) && !fs::is_regular_file(fs::status(file, ec))) {
        damaged = true;
        reason = "something other than a file is in its place";
    } else {
        db = openDatabase(file.string(), reason, damaged);
    }
    if (db == nullptr && damaged) {
        Log::line("replays: " + file.string() + " is damaged (" + reason + ")");
        std::string failure;
        const fs::path kept = SaveStoreOpener::moveAside(file, failure);
        // With the old file still in place no new one can be made under its name, so this run
        // works in memory.
        if (kept.empty()) {
            Log::line("replays: could not move the damaged file aside (" + failure +
                      "); no race is kept this time");
            return memory("The race recordings could not be loaded and were left untouched.");
        }
        Log::line("replays: kept the damaged file as " + kept.string() +
                  " and started a fresh one");
        // The name is free again, so this creates a new file. If that fails too, control drops to
        // the memory fallback below.
        db = openDatabase(file.string(), reason, damaged);
        if (db != nullptr) {
            return {std::unique_ptr<ReplayStore>(new ReplayStore(db)),
                    "The race recordings were damaged, so they start afresh. The old file was "
                    "kept as " +
                        kept.filename().string() + "."};
        }
    }
    if (db == nullptr) {
        Log::line("replays: cannot use " + file.string() + " (" + reason +
                  "); no race is kept this time");
        return memory("");
    }
    return {std::unique_ptr<ReplayStore>(new ReplayStore(db)), {}};
}

bool ReplayStore::write(const std::string& slot, const RaceRecording& recording,
                        const std::string& bytes)
{
    // Replaces the slot's row if there is one. No transaction is opened around it, so SQLite
    // commits the row as the step finishes.
    Statement statement = prepare(db_, "INSERT OR REPLACE INTO replays(slot, track, level, race_ms,"
                                       " data) VALUES(?, ?, ?, ?, ?)");
    if (!statement) {
        return false;
    }
    sqlite3_bind_text(statement.get(), 1, slot.data(), static_cast<int>(slot.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(statement.get(), 2, recording.track);
    sqlite3_bind_int(statement.get(), 3, recording.level);
    sqlite3_bind_int64(statement.get(), 4, recording.raceMs);
    sqlite3_bind_blob(statement.get(), 5, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        Log::line(std::string("replays: a write was refused: ") + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool ReplayStore::keep(const RaceRecording& recording)
{
    const std::string bytes = recording.encode();
    // The last race is written whatever its time; a failure is remembered but does not stop the
    // attempt at the best slot.
    bool ok = write("last", recording, bytes);
    const std::string slot = bestSlot(recording.track, recording.level);
    Statement faster = prepare(db_, "SELECT race_ms FROM replays WHERE slot = ?");
    bool better = true;
    if (faster) {
        sqlite3_bind_text(faster.get(), 1, slot.data(), static_cast<int>(slot.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(faster.get()) == SQLITE_ROW) {
            // A tie keeps the older race: against a kept 61200, a new 61200 is not better but
            // 61199 is. With no row yet, `better` stays true and the first race becomes the best.
            better = recording.raceMs < sqlite3_column_int64(faster.get(), 0);
        }
    }
    if (better) {
        // The write stands before `&& ok` on purpose: the other way round, a failed "last" write
        // would skip it.
        ok = write(slot, recording, bytes) && ok;
    }
    return ok;
}

std::optional<RaceRecording> ReplayStore::read(const std::string& slot)
{
    Statement statement = prepare(db_, "SELECT data FROM replays WHERE slot = ?");
    if (!statement) {
        return std::nullopt;
    }
    sqlite3_bind_text(statement.get(), 1, slot.data(), static_cast<int>(slot.size()),
                      SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    // The pointer belongs to the statement and is good until that is stepped or finalized, so the
    // bytes are copied into a string while it is still alive.
    const void* blob = sqlite3_column_blob(statement.get(), 0);
    const int bytes = sqlite3_column_bytes(statement.get(), 0);
    if (blob == nullptr || bytes <= 0) {
        return std::nullopt;
    }
    std::string error;
    std::optional<RaceRecording> recording = RaceRecording::decode(
        std::string(static_cast<const char*>(blob), static_cast<std::size_t>(bytes)), error);
    // A recording that does not decode is logged and its row left as it is; the caller gets the
    // same empty result as for a slot never filled.
    if (!recording) {
        Log::line("replays: the recording kept as " + slot + " cannot be read: " + error);
    }
    return recording;
}

std::optional<RaceRecording> ReplayStore::last()
{
    return read("last");
}

std::optional<RaceRecording> ReplayStore::best(std::int32_t track, std::int32_t level)
{
    return read(bestSlot(track, level));
}

} // namespace platform
