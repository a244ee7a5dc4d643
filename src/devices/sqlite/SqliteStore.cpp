#include "devices/sqlite/SqliteStore.hpp"

#include "devices/sqlite/SqliteWriteQueue.hpp"
#include "devices/sqlite/WalPairing.hpp"
#include "engine/core/Log.hpp"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

constexpr const char* createTableSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK(kind IN ('int','float','text')),"
    " value NOT NULL)";

/// How long a read or write on the main thread waits for another program holding the file, in
/// milliseconds: a frame's worth at most. A write that still finds the file held is kept in
/// memory and committed by the write queue's worker.
constexpr int busyTimeoutMs = 15;

/// The log is copied into the main file once it holds this many pages (SQLite's own default).
constexpr int checkpointPages = 1000;

/// Whether the stored value's SQLite type fits the kind its row claims; anything else was
/// written from outside the game and reads as absent.
bool storageFits(ValueKind kind, int columnType)
{
    switch (kind) {
    case ValueKind::Int:
        return columnType == SQLITE_INTEGER;
    case ValueKind::Float:
        return columnType == SQLITE_FLOAT || columnType == SQLITE_INTEGER;
    case ValueKind::Text:
        break;
    }
    return columnType == SQLITE_TEXT;
}

/// Errors that blame the file's content rather than the disk or the folder.
SqliteStore::Problem problemOf(int rc)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT) {
        return SqliteStore::Problem::Damaged;
    }
    return SqliteStore::Problem::Unusable;
}

std::string textOf(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    if (text == nullptr || bytes <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

/// What the check of an opened file found.
struct FileCheck {
    SqliteStore::Problem problem = SqliteStore::Problem::None;
    std::string reason;
    /// A brand-new or empty database: the table still has to be made.
    bool fresh = false;
};

FileCheck failed(sqlite3* db, int rc, std::string_view doing)
{
    return {problemOf(rc), std::string(doing) + ": " + sqlite3_errmsg(db), false};
}

/// Runs one query and hands each row to `row`; returns the SQLite result (SQLITE_DONE when all went
/// well).
template <class RowFn> int eachRow(sqlite3* db, const char* sql, RowFn&& row)
{
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw, &sqlite3_finalize);
    if (prepared != SQLITE_OK) {
        return prepared;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        row(statement.get());
    }
    return rc;
}

/// Reads the file without writing to it: it must be empty, or hold the prefs table with
/// the save file's columns and pass SQLite's integrity check.
FileCheck checkFile(sqlite3* db)
{
    int objects = 0;
    bool hasPrefs = false;
    int rc = eachRow(db, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* s) {
        ++objects;
        hasPrefs = hasPrefs || (textOf(s, 0) == "table" && textOf(s, 1) == "prefs");
    });
    if (rc != SQLITE_DONE) {
        return failed(db, rc, "reading its tables");
    }
    // A file without tables is still checked whole: a damaged header (say, a wrong count of
    // free pages) hides nothing yet but breaks the file as soon as the game writes to it.
    const bool fresh = objects == 0;
    if (!fresh && !hasPrefs) {
        return {SqliteStore::Problem::Damaged, "it holds no prefs table", false};
    }

    struct Column {
        const char* name;
        const char* type;
        bool primaryKey;
    };
    constexpr std::array<Column, 3> expected{
        {{"key", "TEXT", true}, {"kind", "TEXT", false}, {"value", "", false}}};
    std::size_t seen = 0;
    bool matches = true;
    rc = eachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        // Columns of table_info: cid, name, type, notnull, dflt_value, pk.
        if (seen < expected.size()) {
            const Column& want = expected[seen];
            matches = matches && textOf(s, 1) == want.name && textOf(s, 2) == want.type &&
                      sqlite3_column_int(s, 3) == 1 &&
                      (sqlite3_column_int(s, 5) != 0) == want.primaryKey;
        }
        ++seen;
    });
    if (rc != SQLITE_DONE) {
        return failed(db, rc, "reading the prefs columns");
    }
    if (!fresh && (!matches || seen != expected.size())) {
        return {SqliteStore::Problem::Damaged, "its prefs table has other columns", false};
    }

    std::string verdict;
    rc = eachRow(db, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        if (verdict.empty()) {
            verdict = textOf(s, 0);
        }
    });
    if (rc != SQLITE_DONE) {
        return failed(db, rc, "checking its integrity");
    }
    if (verdict != "ok") {
        // The verdict can list thousands of broken cells; the log line needs only the start.
        constexpr std::size_t shown = 160;
        for (char& c : verdict) {
            c = c == '\n' ? ' ' : c;
        }
        if (verdict.size() > shown) {
            verdict = verdict.substr(0, shown) + "...";
        }
        return {SqliteStore::Problem::Damaged, "integrity check failed: " + verdict, false};
    }
    return {SqliteStore::Problem::None, {}, fresh};
}

/// An open connection, or null with `reason` set.
Connection connect(const std::string& name, int flags, std::string& reason)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Connection db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) {
        reason = std::string("opening it: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return Connection(nullptr, &sqlite3_close);
    }
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    return db;
}

/// Renames the -wal beside `file` to `NAME-wal.foreign-YYYYMMDD-HHMMSS` (a name not yet taken)
/// and removes its -shm index; the new name, or empty when the rename failed.
std::filesystem::path setStrayLogAside(const std::filesystem::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + "-wal.foreign-" + stamp.data();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file.string() + "-wal", target, ec);
    if (ec) {
        return {};
    }
    std::filesystem::remove(file.string() + "-shm", ec);
    return target;
}

/// Percent-encodes a path for an SQLite file: URI.
std::string uriOf(const std::filesystem::path& file)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' ||
                           c == '.' || c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0x0f];
        }
    }
    return uri;
}

} // namespace

SqliteStore::Opened SqliteStore::open(const std::filesystem::path& file)
{
    // Look first without write access: a read-write connection that finds a damaged file
    // deletes or replays the -wal file beside it on closing, and the kept file must stay as found.
    FileCheck check;
    bool checked = false;
    std::error_code ec;
    const WalPairing::Verdict logVerdict = WalPairing::check(file);
    if (logVerdict == WalPairing::Verdict::Foreign) {
        // Before any connection: opening would replay that log into the save.
        return {nullptr,
                Problem::Damaged,
                "its write-ahead log " + file.filename().string() +
                    "-wal was written on another save file",
                {}};
    }
    std::string notice;
    if (logVerdict == WalPairing::Verdict::StrayLog) {
        // The save is whole: only the log (and its index) goes aside, and the game says so.
        const std::filesystem::path kept = setStrayLogAside(file);
        if (kept.empty()) {
            return {nullptr,
                    Problem::Damaged,
                    "its write-ahead log " + file.filename().string() +
                        "-wal was written on another save file and cannot be moved",
                    {}};
        }
        Log::line("save store: a write-ahead log from another save file lay beside the cleanly "
                  "closed " +
                  file.string() + "; kept it as " + kept.string());
        notice = "A log file from another save was found beside yours and was not used; it was "
                 "kept in " +
                 kept.parent_path().string() + " as " + kept.filename().string() +
                 ". Your progress is as you left it.";
    }
    if (std::filesystem::exists(file, ec)) {
        std::string reason;
        Connection reader = connect(file.string(), SQLITE_OPEN_READONLY, reason);
        if (reader) {
            check = checkFile(reader.get());
            if (check.problem == Problem::Damaged) {
                return {nullptr, check.problem, check.reason, {}};
            }
            // Anything else (say, a rollback journal only a writer can undo) is for the writer to
            // judge.
            checked = check.problem == Problem::None;
        }
    }

    std::string reason;
    Connection db = connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
    if (!db) {
        return {nullptr, Problem::Unusable, reason, {}};
    }
    if (!checked) {
        check = checkFile(db.get());
        if (check.problem != Problem::None) {
            return {nullptr, check.problem, check.reason, {}};
        }
    }

    // Set on every open: the journal mode sticks to the file, but synchronous does not, and a
    // file copied in from elsewhere may come in another journal mode.
    std::string mode;
    int step =
        eachRow(db.get(), "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = textOf(s, 0); });
    if (step != SQLITE_DONE) {
        return {nullptr,
                problemOf(step),
                std::string("switching to a write-ahead log: ") + sqlite3_errmsg(db.get()),
                {}};
    }
    if (mode != "wal") {
        return {nullptr,
                Problem::Unusable,
                "it cannot keep a write-ahead log here (journal mode " + mode + ")",
                {}};
    }
    step = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (step == SQLITE_OK && check.fresh) {
        step = sqlite3_exec(db.get(), createTableSql, nullptr, nullptr, nullptr);
    }
    if (step != SQLITE_OK) {
        return {
            nullptr, problemOf(step), std::string("preparing it: ") + sqlite3_errmsg(db.get()), {}};
    }

    // SQLite quietly opens a file it may read but not write (a read-only file, or a -wal it
    // cannot write beside) as read-only; every write would then fail while the game went on as
    // if they were kept. Find that out now, with a write transaction that changes nothing.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return {nullptr, Problem::Unusable, "the file can be read but not written", {}};
    }
    step = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (step == SQLITE_OK) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    } else if ((step & 0xff) != SQLITE_BUSY && (step & 0xff) != SQLITE_LOCKED) {
        return {nullptr,
                Problem::Unusable,
                std::string("it cannot be written: ") + sqlite3_errmsg(db.get()),
                {}};
    }

    std::unique_ptr<SqliteStore> store(new SqliteStore(db.release(), file));
    if (!store->prepare(reason)) {
        return {nullptr, Problem::Unusable, reason, {}};
    }
    store->startLogGeneration();
    return {std::move(store), Problem::None, {}, notice};
}

bool SqliteStore::copyReadOnly(const std::filesystem::path& file, KeyValueStore& target,
                               std::string& reason)
{
    // Read-only first; a WAL file in a folder where its shared-memory file cannot be made only
    // opens as immutable, which reads the main file as it stands.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        Connection db = connect(uriOf(file) + mode, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, reason);
        if (!db) {
            continue;
        }
        const FileCheck check = checkFile(db.get());
        if (check.problem == Problem::Damaged) {
            reason = check.reason;
            return false;
        }
        if (check.problem != Problem::None) {
            reason = check.reason;
            continue;
        }
        if (check.fresh) {
            return true;
        }
        const int copied =
            eachRow(db.get(), "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
                const std::string key = textOf(s, 0);
                const std::string kind = textOf(s, 1);
                const int type = sqlite3_column_type(s, 2);
                if (kind == storeKindName(ValueKind::Int) && storageFits(ValueKind::Int, type)) {
                    const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                    if (v >= std::numeric_limits<std::int32_t>::min() &&
                        v <= std::numeric_limits<std::int32_t>::max()) {
                        target.setInt(key, static_cast<std::int32_t>(v));
                    }
                } else if (kind == storeKindName(ValueKind::Float) &&
                           storageFits(ValueKind::Float, type)) {
                    target.setFloat(key, static_cast<float>(sqlite3_column_double(s, 2)));
                } else if (kind == storeKindName(ValueKind::Text) &&
                           storageFits(ValueKind::Text, type)) {
                    target.setText(key, textOf(s, 2));
                }
            });
        if (copied == SQLITE_DONE) {
            return true;
        }
        reason = std::string("reading its values: ") + sqlite3_errmsg(db.get());
    }
    return false;
}

SqliteStore::SqliteStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file))
{
}

void SqliteStore::startLogGeneration()
{
    // Checkpoints are ours (see walCommitted), so the pairing record follows each of them.
    sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    sqlite3_wal_hook(db_, &SqliteStore::walCommitted, this);
    // The record of the last clean close goes first: a crash right after this run's first
    // commit must find a record that takes the log it started.
    recordLogPairing(true);
    // A write that changes nothing starts this run's log now and records it, so the player's
    // first real write of the run never lands in a log the record does not know.
    std::int32_t version = 0;
    eachRow(db_, "PRAGMA user_version",
            [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    const std::string same = "PRAGMA user_version=" + std::to_string(version);
    if (sqlite3_exec(db_, same.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        recordLogPairing(true);
    }
}

int SqliteStore::walCommitted(void* self, sqlite3* db, const char* /*name*/, int pages)
{
    auto* store = static_cast<SqliteStore*>(self);
    if (pages >= checkpointPages) {
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        store->recordLogPairing(true);
        store->logPages_ = std::numeric_limits<int>::max();
    } else {
        // The log only starts a new generation when it restarts from its beginning, which
        // shows as fewer pages than after the commit before: only then is its header read.
        if (pages <= store->logPages_) {
            store->recordLogPairing(false);
        }
        store->logPages_ = pages;
    }
    return SQLITE_OK;
}

void SqliteStore::recordLogPairing(bool always)
{
    const auto salts = WalPairing::logSalts(file_);
    if (always || salts != recordedSalts_) {
        WalPairing::record(file_);
        recordedSalts_ = salts;
    }
}

SqliteStore::~SqliteStore()
{
    // The waiting writes go first: their worker has a connection of its own.
    queue_.reset();
    // Emptied and recorded now, closing has nothing left to copy into the main file. Only a
    // checkpoint that emptied the log may say the save was closed with none: while another
    // program holds the file, the log still carries commits of ours.
    const int emptied =
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (emptied == SQLITE_OK && !WalPairing::logSalts(file_)) {
        WalPairing::record(file_, true);
    } else {
        recordLogPairing(true);
    }
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(exists_);
    sqlite3_finalize(clear_);
    sqlite3_close(db_);
}

bool SqliteStore::prepare(std::string& reason)
{
    const std::array<std::pair<sqlite3_stmt**, const char*>, 4> statements{{
        {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
                   " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&exists_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&clear_, "DELETE FROM prefs"},
    }};
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v2(db_, sql, -1, slot, nullptr) != SQLITE_OK) {
            reason = std::string("preparing its statements: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool SqliteStore::beginRead(const std::string& key, ValueKind kind)
{
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && textOf(select_, 0) == storeKindName(kind) &&
        storageFits(kind, sqlite3_column_type(select_, 1))) {
        return true;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::line("save store: could not read \"" + key + "\": " + sqlite3_errmsg(db_));
    }
    endRead();
    return false;
}

void SqliteStore::endRead()
{
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
}

std::int32_t SqliteStore::getInt(const std::string& key, std::int32_t fallback)
{
    StoreWrite pending;
    switch (pendingValue(key, pending)) {
    case SqliteWriteQueue::Pending::Written:
        return pending.kind == ValueKind::Int ? static_cast<std::int32_t>(pending.intValue)
                                              : fallback;
    case SqliteWriteQueue::Pending::Cleared:
        return fallback;
    case SqliteWriteQueue::Pending::None:
        break;
    }
    if (!beginRead(key, ValueKind::Int)) {
        return fallback;
    }
    const sqlite3_int64 value = sqlite3_column_int64(select_, 1);
    endRead();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return fallback;
    }
    return static_cast<std::int32_t>(value);
}

float SqliteStore::getFloat(const std::string& key, float fallback)
{
    StoreWrite pending;
    switch (pendingValue(key, pending)) {
    case SqliteWriteQueue::Pending::Written:
        return pending.kind == ValueKind::Float ? static_cast<float>(pending.floatValue) : fallback;
    case SqliteWriteQueue::Pending::Cleared:
        return fallback;
    case SqliteWriteQueue::Pending::None:
        break;
    }
    if (!beginRead(key, ValueKind::Float)) {
        return fallback;
    }
    const double value = sqlite3_column_double(select_, 1);
    endRead();
    return static_cast<float>(value);
}

std::string SqliteStore::getText(const std::string& key, const std::string& fallback)
{
    StoreWrite pending;
    switch (pendingValue(key, pending)) {
    case SqliteWriteQueue::Pending::Written:
        return pending.kind == ValueKind::Text ? pending.textValue : fallback;
    case SqliteWriteQueue::Pending::Cleared:
        return fallback;
    case SqliteWriteQueue::Pending::None:
        break;
    }
    if (!beginRead(key, ValueKind::Text)) {
        return fallback;
    }
    std::string value = textOf(select_, 1);
    endRead();
    return value;
}

SqliteWriteQueue::Pending SqliteStore::pendingValue(const std::string& key, StoreWrite& out) const
{
    return queue_ != nullptr ? queue_->find(key, out) : SqliteWriteQueue::Pending::None;
}

void SqliteStore::write(StoreBatch batch)
{
    if (queue_ != nullptr && !queue_->empty()) {
        // Behind the writes still waiting, so the file sees them in order.
        queue_->push(std::move(batch));
        return;
    }
    std::string failure;
    const int rc = commitBatch(db_, upsert_, clear_, batch, failure);
    if (rc == SQLITE_OK) {
        return;
    }
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        if (queue_ == nullptr) {
            queue_ = std::make_unique<SqliteWriteQueue>(file_, std::chrono::seconds(3), clock_);
        }
        Log::line("save store: the save file is held by another program; the write waits in "
                  "memory until it is free");
        queue_->push(std::move(batch));
        return;
    }
    const StoreWrite& first = batch.front();
    std::string what = "could not write \"" + first.key + "\"";
    if (first.clear) {
        what = "could not delete every key";
    } else if (batch.size() > 1) {
        what = "could not write " + std::to_string(batch.size()) + " keys together (from \"" +
               first.key + "\")";
    }
    Log::line("save store: " + what + ": " + failure);
}

void SqliteStore::setInt(const std::string& key, std::int32_t value)
{
    StoreWrite w;
    w.key = key;
    w.kind = ValueKind::Int;
    w.intValue = value;
    write({std::move(w)});
}

void SqliteStore::setFloat(const std::string& key, float value)
{
    StoreWrite w;
    w.key = key;
    w.kind = ValueKind::Float;
    w.floatValue = static_cast<double>(value);
    write({std::move(w)});
}

void SqliteStore::setText(const std::string& key, const std::string& value)
{
    StoreWrite w;
    w.key = key;
    w.kind = ValueKind::Text;
    w.textValue = value;
    write({std::move(w)});
}

void SqliteStore::setInts(const IntEntries& entries)
{
    if (entries.empty()) {
        return;
    }
    StoreBatch batch;
    for (const auto& [key, value] : entries) {
        StoreWrite w;
        w.key = key;
        w.kind = ValueKind::Int;
        w.intValue = value;
        batch.push_back(std::move(w));
    }
    // A batch runs as one transaction, so a guarded value and its check value never part.
    write(std::move(batch));
}

std::string SqliteStore::takeNotice()
{
    return queue_ != nullptr ? queue_->takeNotice() : std::string();
}

double SqliteStore::secondsUntilNotice()
{
    return queue_ != nullptr ? queue_->secondsUntilNotice()
                             : std::numeric_limits<double>::infinity();
}

bool SqliteStore::hasKey(const std::string& key)
{
    StoreWrite pending;
    switch (pendingValue(key, pending)) {
    case SqliteWriteQueue::Pending::Written:
        return true;
    case SqliteWriteQueue::Pending::Cleared:
        return false;
    case SqliteWriteQueue::Pending::None:
        break;
    }
    sqlite3_bind_text(exists_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(exists_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::line("save store: could not look up \"" + key + "\": " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(exists_);
    sqlite3_clear_bindings(exists_);
    return rc == SQLITE_ROW;
}

void SqliteStore::deleteAll()
{
    StoreWrite w;
    w.clear = true;
    write({std::move(w)});
}

} // namespace platform
