/*
 * Keeps players, best scores, ghosts and rank counts in one SQLite file. Writes go as jobs through
 * a queue to one thread, which owns the write connection and commits them in groups; reads borrow
 * a read-only connection from a pool and must give it back on every path, thrown errors included.
 * Both sides run their SQL through a per-connection cache of prepared statements, so a connection
 * may serve one thread at a time and its statements must be finalised before it is closed. Ranks
 * come from two count tables that are updated in the same savepoint as the score they describe.
 */
#include "scores/SqliteScoreStore.hpp"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <unordered_map>

namespace scores {

namespace {

/// The schema step by step: entry N-1 takes a database from version N-1 to N. A step that has
/// shipped is never edited; a change is a new step. Databases from before versions were kept
/// hold exactly version 1 and no schema_version table.
constexpr std::array<const char*, currentSchemaVersion> migrations = {
    // 1: players, each player's best score per board, and the rank counts.
    R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  token_hash TEXT NOT NULL,
  created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  achieved_ms INTEGER NOT NULL,
  PRIMARY KEY(board, player)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board, score DESC, achieved_ms, player);
CREATE TABLE IF NOT EXISTS score_counts(
  board TEXT NOT NULL, score INTEGER NOT NULL, players INTEGER NOT NULL,
  PRIMARY KEY(board, score)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS bucket_counts(
  board TEXT NOT NULL, bucket INTEGER NOT NULL, players INTEGER NOT NULL,
  PRIMARY KEY(board, bucket)) WITHOUT ROWID;
)sql",
    // 2: token lifetimes. Tokens issued before count their lifetime from this migration.
    R"sql(
ALTER TABLE players ADD COLUMN token_used_ms INTEGER NOT NULL DEFAULT 0;
UPDATE players SET token_used_ms = CAST(strftime('%s', 'now') AS INTEGER) * 1000;
)sql",
    // 3: each player's best-lap ghost per lap board.
    R"sql(
CREATE TABLE IF NOT EXISTS ghosts(
  board TEXT NOT NULL,
  player INTEGER NOT NULL REFERENCES players(id),
  ghost TEXT NOT NULL,
  PRIMARY KEY(board, player)) WITHOUT ROWID;
)sql",
};

/// Most writes one transaction takes: keeps a commit's latency bounded under a flood.
constexpr std::size_t maxGroup = 1024;

/// How long a connection waits on a lock held by another connection, in milliseconds.
constexpr int busyTimeoutMs = 5000;

// Wall-clock time, because the value is stored and has to keep its meaning across restarts.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// sqlite3_errmsg describes the latest call on the connection, so this has to run before any other
// SQLite call on `db` can replace the message.
[[noreturn]] void fail(sqlite3* db, const std::string& what)
{
    throw StoreError(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no connection"));
}

// Runs SQL without the statement cache, and accepts several statements in one string, as the
// migration steps need. It leaves nothing to finalise, so openConnection can close a connection
// straight after a failed call.
void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is memory SQLite allocated: it is copied first, then freed, and the throw
        // comes last so that nothing leaks.
        std::string text = message != nullptr ? message : "unknown";
        sqlite3_free(message);
        throw StoreError(std::string("sqlite: ") + text);
    }
}

/// Statements prepared once per connection and kept: a board read runs several, and parsing
/// them again on every request cost more than running them.
std::unordered_map<const char*, sqlite3_stmt*>& statementCache(sqlite3* db)
{
    // The lock covers finding or adding a connection's entry, not the use of what is returned. The
    // reference stays valid after unlocking because unordered_map never moves its elements, even
    // when another connection's entry causes a rehash.
    static std::mutex mutex;
    static std::unordered_map<sqlite3*, std::unordered_map<const char*, sqlite3_stmt*>> caches;
    std::lock_guard lock(mutex);
    return caches[db];
}

// Must run before sqlite3_close, which refuses to close a connection that still has unfinalised
// statements.
void forgetStatements(sqlite3* db)
{
    for (auto& [sql, statement] : statementCache(db)) {
        sqlite3_finalize(statement);
    }
    // The entry outlives the connection, and a later connection may get the same address; emptying
    // it keeps that one from finding finalised statements.
    statementCache(db).clear();
}

/// A cached prepared statement with its values bound by position; reset on scope exit. Each
/// connection is used by one thread at a time, so its cache needs no lock of its own.
class Statement {
  public:
    // The cache key is the address of the SQL text, not its content, so `sql` must be a string
    // literal or otherwise live as long as the cache. Two live Statements from the same literal on
    // one connection would share one sqlite3_stmt and disturb each other's bindings and rows.
    Statement(sqlite3* db, const char* sql) : db_(db)
    {
        auto& cache = statementCache(db);
        const auto found = cache.find(sql);
        if (found != cache.end()) {
            statement_ = found->second;
            return;
        }
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK) {
            fail(db, "prepare");
        }
        // Stored only after a successful prepare, so a failed one is tried again at the next use.
        cache.emplace(sql, statement_);
    }
    ~Statement()
    {
        // The reset comes first, since SQLite rejects changes to the bindings of a statement that
        // is still running. It also ends the read a half-stepped SELECT holds open. Its return
        // code repeats an error step() has already thrown, so it is ignored.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read by integer() and text() count from 0.
    Statement& bind(int index, std::int64_t value)
    {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Statement& bind(int index, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may die
        // before step(). The explicit length keeps any zero bytes inside it.
        check(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    /// Steps once: true while a row is available.
    bool step()
    {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        // Anything but a row or a normal end throws, including a broken constraint or a lock still
        // held after the busy timeout.
        if (rc != SQLITE_DONE) {
            fail(db_, "step");
        }
        return false;
    }
    std::int64_t integer(int column) { return sqlite3_column_int64(statement_, column); }
    std::string text(int column)
    {
        // The text is fetched before its length, because fetching may convert the value and change
        // the byte count. A NULL column comes back as an empty string.
        const auto* chars = sqlite3_column_text(statement_, column);
        const int bytes = sqlite3_column_bytes(statement_, column);
        return chars != nullptr ? std::string(reinterpret_cast<const char*>(chars),
                                              static_cast<std::size_t>(bytes))
                                : std::string();
    }

  private:
    void check(int rc)
    {
        if (rc != SQLITE_OK) {
            fail(db_, "bind");
        }
    }
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Returns a connection the caller owns and must close; on failure it closes the handle itself
// before throwing.
sqlite3* openConnection(const std::string& path, bool write)
{
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, which is why a connection must
    // never be used by two threads at once. A read-only open does not create a missing file, so
    // the writer has to be opened first.
    const int flags = (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
                      SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the reason and must be closed.
        // The reason is copied out before the close frees it.
        std::string reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("cannot open " + path + ": " + reason);
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    try {
        if (write) {
            exec(db, "PRAGMA journal_mode=WAL");
        }
        // Every acknowledged write is on disk before the answer leaves: a crash or power loss
        // loses nothing that a player was told was saved.
        exec(db, "PRAGMA synchronous=FULL");
        exec(db, "PRAGMA foreign_keys=ON");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

// Adds `delta` players to the count of one exact score and to that of its bucket. Both tables must
// change together, since countAbove adds them up. A count that drops to 0 keeps its row, which
// does no harm to a sum.
void changeCount(sqlite3* db, const std::string& board, std::int64_t score, std::int64_t delta)
{
    Statement(db, "INSERT INTO score_counts(board, score, players) VALUES(?1, ?2, ?3)"
                  " ON CONFLICT(board, score) DO UPDATE SET players = players + ?3")
        .bind(1, board)
        .bind(2, score)
        .bind(3, delta)
        .step();
    Statement(db, "INSERT INTO bucket_counts(board, bucket, players) VALUES(?1, ?2, ?3)"
                  " ON CONFLICT(board, bucket) DO UPDATE SET players = players + ?3")
        .bind(1, board)
        .bind(2, score / scoreBucketSize)
        .bind(3, delta)
        .step();
}

/// Players with a strictly higher score than `score` on the board.
std::int64_t countAbove(sqlite3* db, const std::string& board, std::int64_t score)
{
    // Sums whole buckets above the score's own, then the exact scores above it inside that bucket,
    // so few rows are read even on a large board. If buckets were 100 wide, score 250 would lie in
    // bucket 2: buckets 3 and up are summed, then scores 251 to 299.
    const std::int64_t bucket = score / scoreBucketSize;
    Statement buckets(db, "SELECT COALESCE(SUM(players), 0) FROM bucket_counts"
                          " WHERE board = ?1 AND bucket > ?2");
    buckets.bind(1, board).bind(2, bucket).step();
    Statement inBucket(db, "SELECT COALESCE(SUM(players), 0) FROM score_counts"
                           " WHERE board = ?1 AND score > ?2 AND score < ?3");
    inBucket.bind(1, board).bind(2, score).bind(3, (bucket + 1) * scoreBucketSize).step();
    return buckets.integer(0) + inBucket.integer(0);
}

/// Brings the database to this server's schema version in one transaction; every server start
/// runs it, and a second server opening the file at the same moment waits for the first.
void migrate(sqlite3* db)
{
    // Takes the write lock before the version is read, so a server that had to wait sees the
    // version the first one left and repeats no step. It stands outside the try because a failed
    // BEGIN leaves nothing to roll back.
    exec(db, "BEGIN IMMEDIATE");
    try {
        exec(db, "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
        int version = 0;
        {
            Statement stored(db, "SELECT version FROM schema_version");
            if (stored.step()) {
                version = static_cast<int>(stored.integer(0));
            } else {
                // Without a version row, an existing players table means version 1 and its absence
                // a new file at 0.
                Statement players(db, "SELECT COUNT(*) FROM sqlite_master"
                                      " WHERE type = 'table' AND name = 'players'");
                players.step();
                version = players.integer(0) > 0 ? 1 : 0;
            }
        }
        // Refuses a newer database before touching it; the throw rolls back even the table created
        // above.
        if (version > currentSchemaVersion) {
            throw StoreError("the database is at schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(currentSchemaVersion));
        }
        // Entry `step` leads from version `step` to the next: a database at version 1 starts with
        // migrations[1], the token lifetimes, and a new one with migrations[0].
        for (int step = version; step < currentSchemaVersion; ++step) {
            exec(db, migrations[static_cast<std::size_t>(step)]);
        }
        // Delete and insert leave exactly one row, whether or not there was one before.
        exec(db, "DELETE FROM schema_version");
        Statement(db, "INSERT INTO schema_version(version) VALUES(?1)")
            .bind(1, std::int64_t{currentSchemaVersion})
            .step();
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

// Opens the writer, migrates, then opens the readers, so that they find an existing file with the
// current schema. `readers` must be at least 1, or the first read would wait forever in
// acquireReader.
SqliteScoreStore::SqliteScoreStore(const std::string& path, int readers)
    : path_(path), writes_(maxGroup)
{
    // SQLite's allocation statistics take one process-wide lock on every allocation, which
    // serialised all readers; nothing here reads them.
    static std::once_flag quietAllocations;
    // SQLite accepts this setting only before it is initialised, which the first open does, so it
    // has to precede openConnection.
    std::call_once(quietAllocations, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    writer_ = openConnection(path, true);
    try {
        migrate(writer_);
        for (int i = 0; i < readers; ++i) {
            sqlite3* reader = openConnection(path, false);
            allReaders_.push_back(reader);
            idleReaders_.push_back(reader);
        }
    } catch (...) {
        // The migration's cached statements hold the connection open until they are finalised.
        for (sqlite3* reader : allReaders_) {
            forgetStatements(reader);
            sqlite3_close(reader);
        }
        forgetStatements(writer_);
        sqlite3_close(writer_);
        throw;
    }
    // Started last, once nothing more can throw: a constructor that fails skips the destructor,
    // and destroying a running std::thread without joining it ends the program.
    writerThread_ = std::thread([this] { writerLoop(); });
}

SqliteScoreStore::~SqliteScoreStore()
{
    // Closing the queue lets the writer loop end, and the join must come before the writer
    // connection is closed under it. No read may still be running, since borrowed readers are
    // closed here as well.
    writes_.close();
    writerThread_.join();
    for (sqlite3* reader : allReaders_) {
        forgetStatements(reader);
        sqlite3_close(reader);
    }
    forgetStatements(writer_);
    sqlite3_close(writer_);
}

void SqliteScoreStore::runWrite(Job job)
{
    writes_.run(std::move(job));
}

void SqliteScoreStore::writerLoop()
{
    for (;;) {
        // An empty group is the signal to stop.
        auto group = writes_.takeGroup();
        if (group.empty()) {
            return;
        }
        // Each write runs under its own savepoint, so one failing write leaves the others of
        // the group intact; all of them are answered only once the commit is on disk.
        std::vector<std::exception_ptr> errors(group.size());
        std::exception_ptr commitError;
        try {
            exec(writer_, "BEGIN IMMEDIATE");
            for (std::size_t i = 0; i < group.size(); ++i) {
                exec(writer_, "SAVEPOINT one");
                try {
                    group[i].job(writer_);
                    exec(writer_, "RELEASE one");
                } catch (...) {
                    // The job's own Statements are already reset here by unwinding. ROLLBACK TO
                    // undoes the job's changes but leaves the savepoint open, so RELEASE is still
                    // needed to remove it. If either of them throws, the outer catch fails the
                    // whole group.
                    errors[i] = std::current_exception();
                    exec(writer_, "ROLLBACK TO one");
                    exec(writer_, "RELEASE one");
                }
            }
            exec(writer_, "COMMIT");
        } catch (...) {
            // Reached when BEGIN, a savepoint command or COMMIT fails. Nothing of the group was
            // kept, so each job gets this error, even one that had succeeded or had failed for a
            // reason of its own.
            commitError = std::current_exception();
            sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (commitError) {
                group[i].done.set_exception(commitError);
            } else if (errors[i]) {
                group[i].done.set_exception(errors[i]);
            } else {
                group[i].done.set_value();
            }
        }
    }
}

// Blocks without a time limit until a reader is idle. Each call needs exactly one releaseReader,
// or the pool shrinks for good.
sqlite3* SqliteScoreStore::acquireReader()
{
    std::unique_lock lock(readersMutex_);
    readerFree_.wait(lock, [this] { return !idleReaders_.empty(); });
    sqlite3* reader = idleReaders_.back();
    idleReaders_.pop_back();
    return reader;
}

void SqliteScoreStore::releaseReader(sqlite3* reader)
{
    {
        std::lock_guard lock(readersMutex_);
        idleReaders_.push_back(reader);
    }
    // One connection came back, so one waiter is woken, after the lock is dropped so that it need
    // not wait for it again.
    readerFree_.notify_one();
}

std::int64_t SqliteScoreStore::createPlayer(const std::string& name, const std::string& tokenHash,
                                            std::int64_t nowMs)
{
    std::int64_t id = 0;
    // The job writes to `id` on this function's stack from the writer thread, so runWrite must not
    // return before the job has finished. The same holds for `outcome` in submit. ?3 is used
    // twice: a new token counts as used at the moment of creation.
    runWrite([&](sqlite3* db) {
        Statement(db, "INSERT INTO players(name, token_hash, created_ms, token_used_ms)"
                      " VALUES(?1, ?2, ?3, ?3)")
            .bind(1, name)
            .bind(2, tokenHash)
            .bind(3, nowMs)
            .step();
        // The id belongs to the insert just made, as jobs run one after another on this
        // connection.
        id = sqlite3_last_insert_rowid(db);
    });
    return id;
}

void SqliteScoreStore::touchToken(std::int64_t id, std::int64_t nowMs)
{
    runWrite([&](sqlite3* db) {
        // The comparison keeps the time from moving backwards when an older request is written
        // after a newer one. An unknown id matches no row and is no error.
        Statement(db, "UPDATE players SET token_used_ms = ?2 WHERE id = ?1 AND token_used_ms < ?2")
            .bind(1, id)
            .bind(2, nowMs)
            .step();
    });
}

void SqliteScoreStore::revokeToken(std::int64_t id)
{
    runWrite([&](sqlite3* db) {
        // Replaces only the hash. The player's row has to stay, because scores and ghosts refer to
        // it.
        Statement(db, "UPDATE players SET token_hash = '' WHERE id = ?1").bind(1, id).step();
    });
}

void SqliteScoreStore::renamePlayer(std::int64_t id, const std::string& name)
{
    runWrite([&](sqlite3* db) {
        // Boards pick up the new name at once, since readBoard joins it from players. The schema
        // does not require names to be unique.
        Statement(db, "UPDATE players SET name = ?2 WHERE id = ?1")
            .bind(1, id)
            .bind(2, name)
            .step();
    });
}

void SqliteScoreStore::keepGhost(std::int64_t player, const std::string& board,
                                 const std::string& ghost)
{
    runWrite([&](sqlite3* db) {
        // Replaces an earlier ghost without comparing anything, so whether the new one deserves to
        // be kept is for the caller to decide. An unknown player breaks the foreign key and the
        // write fails.
        Statement(db, "INSERT INTO ghosts(board, player, ghost) VALUES(?1, ?2, ?3)"
                      " ON CONFLICT(board, player) DO UPDATE SET ghost = excluded.ghost")
            .bind(1, board)
            .bind(2, player)
            .bind(3, ghost)
            .step();
    });
}

std::optional<std::string> SqliteScoreStore::findGhost(std::int64_t player,
                                                       const std::string& board)
{
    sqlite3* db = acquireReader();
    std::optional<std::string> found;
    try {
        // Declared inside the try so that it is reset before the connection goes back to the pool,
        // where another thread may take it at once. The other reads follow the same pattern.
        Statement query(db, "SELECT ghost FROM ghosts WHERE board = ?1 AND player = ?2");
        query.bind(1, board).bind(2, player);
        if (query.step()) {
            found = query.text(0);
        }
    } catch (...) {
        releaseReader(db);
        throw;
    }
    releaseReader(db);
    return found;
}

// Stores `score` if it beats the player's best on the board, and returns the best that now stands
// with whether it changed. Reading, comparing and writing happen in one job on the single writer
// thread, so two submissions cannot both compare against the same old score.
SubmitOutcome SqliteScoreStore::submit(std::int64_t player, const std::string& board,
                                       std::int64_t score)
{
    SubmitOutcome outcome;
    runWrite([&](sqlite3* db) {
        Statement current(db, "SELECT score FROM scores WHERE board = ?1 AND player = ?2");
        current.bind(1, board).bind(2, player);
        if (current.step()) {
            const std::int64_t old = current.integer(0);
            // An equal score changes nothing either, so the earlier achieved_ms and with it the
            // place among ties are kept. With 500 stored, submitting 400 or 500 gives {500,
            // false}.
            if (score <= old) {
                outcome = {old, false};
                return;
            }
            Statement(db, "UPDATE scores SET score = ?3, achieved_ms = ?4"
                          " WHERE board = ?1 AND player = ?2")
                .bind(1, board)
                .bind(2, player)
                .bind(3, score)
                .bind(4, nowMs())
                .step();
            // The player moves from the old score's count to the new one's: going from 500 to 700
            // takes one from 500 here and adds one to 700 below. A first score has only the
            // addition. Leaving either out would shift ranks and totals for good.
            changeCount(db, board, old, -1);
        } else {
            Statement(db, "INSERT INTO scores(board, player, score, achieved_ms)"
                          " VALUES(?1, ?2, ?3, ?4)")
                .bind(1, board)
                .bind(2, player)
                .bind(3, score)
                .bind(4, nowMs())
                .step();
        }
        changeCount(db, board, score, 1);
        outcome = {score, true};
    });
    return outcome;
}

std::optional<StoredPlayer> SqliteScoreStore::findPlayer(std::int64_t id)
{
    sqlite3* db = acquireReader();
    std::optional<StoredPlayer> found;
    try {
        Statement query(db, "SELECT name, token_hash, token_used_ms FROM players WHERE id = ?1");
        query.bind(1, id);
        if (query.step()) {
            found = StoredPlayer{id, query.text(0), query.text(1), query.integer(2)};
        }
    } catch (...) {
        releaseReader(db);
        throw;
    }
    releaseReader(db);
    return found;
}

BoardPage SqliteScoreStore::readBoard(const std::string& board, std::int64_t limit,
                                      std::int64_t offset, std::optional<std::int64_t> player)
{
    sqlite3* db = acquireReader();
    BoardPage page;
    try {
        // One read transaction: the page, the total and the own rank see the same commit.
        exec(db, "BEGIN");
        // Each player has at most one score per board, so the sum of the bucket counts is the
        // number of players on it, without a scan of scores.
        Statement total(db, "SELECT COALESCE(SUM(players), 0) FROM bucket_counts WHERE board = ?1");
        total.bind(1, board).step();
        page.total = total.integer(0);

        // The order matches the scores_by_rank index, and the player id as last key makes it
        // total, so consecutive pages neither repeat nor skip a player while the data stays the
        // same.
        Statement entries(db, "SELECT s.player, p.name, s.score FROM scores s"
                              " JOIN players p ON p.id = s.player WHERE s.board = ?1"
                              " ORDER BY s.score DESC, s.achieved_ms, s.player LIMIT ?2 OFFSET ?3");
        entries.bind(1, board).bind(2, limit).bind(3, offset);
        std::int64_t position = offset;
        while (entries.step()) {
            BoardEntry entry{0, entries.integer(0), entries.text(1), entries.integer(2)};
            ++position;
            // Ties share a rank, and a tie may begin on an earlier page, so the first entry's rank
            // is counted rather than taken from its position. With scores 900, 800, 800, 700 and
            // offset 2, the first entry is the second 800 with rank 1 + 1 = 2; then 700 is at
            // position 4 and gets rank 4.
            if (page.entries.empty()) {
                entry.rank = 1 + countAbove(db, board, entry.score);
            } else if (entry.score == page.entries.back().score) {
                entry.rank = page.entries.back().rank;
            } else {
                entry.rank = position;
            }
            page.entries.push_back(std::move(entry));
        }
        // Looked up apart from the page, as the player may be outside it; `own` stays unset for a
        // player with no score on the board.
        if (player) {
            Statement own(db, "SELECT score FROM scores WHERE board = ?1 AND player = ?2");
            own.bind(1, board).bind(2, *player);
            if (own.step()) {
                const std::int64_t score = own.integer(0);
                page.own = OwnPlace{1 + countAbove(db, board, score), score};
            }
        }
        exec(db, "COMMIT");
    } catch (...) {
        // Without this the connection would return to the pool inside a transaction and the next
        // BEGIN on it would fail. The plain call ignores the error SQLite gives when no
        // transaction is open.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        releaseReader(db);
        throw;
    }
    releaseReader(db);
    return page;
}

int SqliteScoreStore::schemaVersion()
{
    sqlite3* db = acquireReader();
    std::int64_t version = 0;
    try {
        Statement stored(db, "SELECT version FROM schema_version");
        if (stored.step()) {
            version = stored.integer(0);
        }
    } catch (...) {
        releaseReader(db);
        throw;
    }
    releaseReader(db);
    return static_cast<int>(version);
}

// Waits for an idle reader like any other read, then runs a query that touches no table, so it
// tests a pooled connection and not the writer. The inner catch swallows the error so that the
// reader is still released and the answer is false.
bool SqliteScoreStore::healthy()
{
    try {
        sqlite3* db = acquireReader();
        bool ok = false;
        try {
            Statement probe(db, "SELECT 1");
            ok = probe.step();
        } catch (...) {
        }
        releaseReader(db);
        return ok;
    } catch (...) {
        return false;
    }
}

} // namespace scores
