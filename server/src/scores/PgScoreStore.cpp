/*
 * Keeps players, scores and ghosts in PostgreSQL, and works out ranks from count tables instead of
 * walking a board. Construction migrates the schema, fills a pool of connections and starts the
 * writer thread. Plain calls borrow a pooled connection through Lease and run inside guarded, so
 * database failures reach callers as StoreError. Submissions take another path: submit queues a
 * job, and writerLoop runs a group of jobs in one transaction on its own connection, then answers
 * them after the commit. Scores and the counts made from them must change in the same transaction,
 * or ranks and totals drift.
 */
#include "scores/PgScoreStore.hpp"

#include <pqxx/pqxx>

#include <array>
#include <chrono>

namespace scores {

namespace {

/// The schema step by step: entry N-1 takes a database from version N-1 to N. A step that has
/// shipped is never edited; a change is a new step. Databases from before versions were kept
/// hold exactly version 1 and no schema_version table.
constexpr std::array<const char*, currentSchemaVersion> migrations = {
    // 1: players, each player's best score per board, and the rank counts.
    R"sql(
CREATE TABLE IF NOT EXISTS players(
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  token_hash TEXT NOT NULL,
  created_ms BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player BIGINT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  achieved_ms BIGINT NOT NULL,
  PRIMARY KEY(board, player));
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board, score DESC, achieved_ms, player);
CREATE TABLE IF NOT EXISTS score_counts(
  board TEXT NOT NULL, score BIGINT NOT NULL, players BIGINT NOT NULL,
  PRIMARY KEY(board, score));
CREATE TABLE IF NOT EXISTS bucket_counts(
  board TEXT NOT NULL, bucket BIGINT NOT NULL, players BIGINT NOT NULL,
  PRIMARY KEY(board, bucket));
)sql",
    // 2: token lifetimes. Tokens issued before count their lifetime from this migration.
    R"sql(
ALTER TABLE players ADD COLUMN token_used_ms BIGINT NOT NULL DEFAULT 0;
UPDATE players SET token_used_ms = (EXTRACT(EPOCH FROM now()) * 1000)::BIGINT;
)sql",
    // 3: each player's best-lap ghost per lap board.
    R"sql(
CREATE TABLE IF NOT EXISTS ghosts(
  board TEXT NOT NULL,
  player BIGINT NOT NULL REFERENCES players(id),
  ghost TEXT NOT NULL,
  PRIMARY KEY(board, player));
)sql",
};

/// Any number that all servers of one database agree on: it keeps two servers starting at once
/// from making the schema at the same time.
constexpr long schemaLockKey = 0x42616e61;

/// A write that lost a deadlock or a race with a concurrent write of the same player is tried
/// again this many times.
constexpr int writeAttempts = 5;

/// Most submissions one transaction takes: keeps a commit's latency bounded under a flood.
constexpr std::size_t maxGroup = 512;

// Wall-clock milliseconds since the Unix epoch: the value is stored and compared across processes
// and restarts, which a steady clock does not allow.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Prepared statements belong to one connection, so connect runs this for each new one. The tables
// must already have the columns named here, because PostgreSQL checks a statement when it is
// prepared.
void prepareStatements(pqxx::connection& c)
{
    // $3 fills both times, so the token's lifetime starts when the player is created.
    c.prepare("create_player", "INSERT INTO players(name, token_hash, created_ms, token_used_ms)"
                               " VALUES($1, $2, $3, $3) RETURNING id");
    c.prepare("rename_player", "UPDATE players SET name = $2 WHERE id = $1");
    c.prepare("find_player", "SELECT name, token_hash, token_used_ms FROM players WHERE id = $1");
    // The comparison lets the time only move forward: with 5000 stored, a late call with 4000
    // matches no row.
    c.prepare("touch_token",
              "UPDATE players SET token_used_ms = $2 WHERE id = $1 AND token_used_ms < $2");
    c.prepare("revoke_token", "UPDATE players SET token_hash = '' WHERE id = $1");
    c.prepare("names", "SELECT id, name FROM players WHERE id = ANY($1::BIGINT[])");
    // FOR UPDATE holds the row until the transaction ends, so the old score that submit takes out
    // of the counts cannot change underneath it.
    c.prepare("lock_score", "SELECT score FROM scores WHERE board = $1 AND player = $2 FOR UPDATE");
    // Returns a row only when it inserted one. An existing score gives an empty result instead of
    // an error, which would abort the transaction of the whole group.
    c.prepare("insert_score", "INSERT INTO scores(board, player, score, achieved_ms)"
                              " VALUES($1, $2, $3, $4) ON CONFLICT DO NOTHING RETURNING 1");
    c.prepare("update_score",
              "UPDATE scores SET score = $3, achieved_ms = $4 WHERE board = $1 AND player = $2");
    // $3 is a signed change that creates the row or adds to it. A count that falls to 0 keeps its
    // row, which adds nothing to the sums.
    c.prepare("count_score", "INSERT INTO score_counts(board, score, players) VALUES($1, $2, $3)"
                             " ON CONFLICT(board, score) DO UPDATE"
                             " SET players = score_counts.players + EXCLUDED.players");
    c.prepare("count_bucket", "INSERT INTO bucket_counts(board, bucket, players) VALUES($1, $2, $3)"
                              " ON CONFLICT(board, bucket) DO UPDATE"
                              " SET players = bucket_counts.players + EXCLUDED.players");
    c.prepare("total", "SELECT COALESCE(SUM(players), 0) FROM bucket_counts WHERE board = $1");
    // Buckets above the player's own are summed whole, and only the rest of the own bucket score
    // by score. $4 is the first score of the next bucket and is excluded, since the first sum
    // already holds it.
    c.prepare("above", "SELECT (SELECT COALESCE(SUM(players), 0) FROM bucket_counts"
                       "  WHERE board = $1 AND bucket > $2)"
                       " + (SELECT COALESCE(SUM(players), 0) FROM score_counts"
                       "  WHERE board = $1 AND score > $3 AND score < $4)");
    // The order is that of the scores_by_rank index. The earlier achievement wins a tie and the
    // player id settles what is left, so pages of an unchanged board neither overlap nor skip a
    // row.
    c.prepare("page", "SELECT s.player, p.name, s.score FROM scores s"
                      " JOIN players p ON p.id = s.player WHERE s.board = $1"
                      " ORDER BY s.score DESC, s.achieved_ms, s.player LIMIT $2 OFFSET $3");
    // The total, the caller's score and the players above it, in one round trip.
    c.prepare("head",
              "WITH own AS (SELECT score FROM scores WHERE board = $1 AND player = $2)"
              " SELECT (SELECT COALESCE(SUM(players), 0) FROM bucket_counts WHERE board = $1),"
              " (SELECT score FROM own),"
              " (SELECT COALESCE(SUM(players), 0) FROM bucket_counts"
              "  WHERE board = $1 AND bucket > (SELECT score FROM own) / $3)"
              " + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = $1"
              "  AND score > (SELECT score FROM own)"
              "  AND score < ((SELECT score FROM own) / $3 + 1) * $3)");
}

// Counts the players strictly above a score, so a rank is this plus one. If a bucket spanned 100
// scores, 250 would fall in bucket 2: the result is buckets 3 and up, plus the scores 251 to 299.
template <typename Tx> std::int64_t countAbove(Tx& tx, const std::string& board, std::int64_t score)
{
    const std::int64_t bucket = score / scoreBucketSize;
    return tx.exec_prepared1("above", board, bucket, score, (bucket + 1) * scoreBucketSize)[0]
        .template as<std::int64_t>();
}

/// Brings the database to this server's schema version in one transaction, under a lock that
/// every server of the database takes first: of several starting at once, one migrates and the
/// others then find the work done.
void migrate(pqxx::connection& link)
{
    // PostgreSQL rolls back schema changes too, so a step that fails leaves the database at its
    // old version.
    pqxx::work tx(link);
    // Held until the transaction ends, so no path has to unlock it. It comes before the first look
    // at the schema; otherwise two servers could both read the old version and both migrate.
    tx.exec_params("SELECT pg_advisory_xact_lock($1)", schemaLockKey);
    tx.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    int version = 0;
    const pqxx::result stored = tx.exec("SELECT version FROM schema_version");
    if (!stored.empty()) {
        version = stored[0][0].as<int>();
    } else {
        // No stored version means a new database or one from before versions were kept; the
        // players table tells them apart. to_regclass gives null for a missing table, where
        // querying the table itself would fail and abort the transaction.
        version = tx.exec1("SELECT to_regclass('players') IS NOT NULL")[0].as<bool>() ? 1 : 0;
    }
    if (version > currentSchemaVersion) {
        throw StoreError("the database is at schema version " + std::to_string(version) +
                         ", newer than this server's " + std::to_string(currentSchemaVersion));
    }
    // The index is the version a step starts from: a database at version 1 begins with
    // migrations[1], the step to version 2. At the current version nothing runs.
    for (int step = version; step < currentSchemaVersion; ++step) {
        tx.exec(migrations[static_cast<std::size_t>(step)]);
    }
    // Leaves exactly one row whether or not there was one before; schemaVersion reads it with
    // exec1, which throws on any other count.
    tx.exec("DELETE FROM schema_version");
    tx.exec_params("INSERT INTO schema_version(version) VALUES($1)", currentSchemaVersion);
    tx.commit();
}

} // namespace

// Wraps the libpqxx connection so that the header can do without the libpqxx include.
struct PgScoreStore::Connection {
    explicit Connection(const std::string& text) : link(text) {}
    pqxx::connection link;
};

/// A pooled connection, returned on scope exit; dropped instead when it broke.
class PgScoreStore::Lease {
  public:
    // Waits without a time limit for a slot. A slot may hold null: it stands for the right to a
    // connection, so the number of slots stays the same however many connections break.
    explicit Lease(PgScoreStore& store) : store_(store)
    {
        {
            std::unique_lock lock(store.mutex_);
            store.free_.wait(lock, [&] { return !store.idle_.empty(); });
            connection_ = std::move(store.idle_.back());
            store.idle_.pop_back();
        }
        // Connecting happens after the mutex is released, so a slow connect does not hold up
        // threads taking or returning other slots.
        if (!connection_ || !connection_->link.is_open()) {
            try {
                connection_ = store.connect();
            } catch (...) {
                // A constructor that throws gets no destructor call, so the slot goes back by
                // hand. Without this each failed connect would shrink the pool, until callers
                // waited forever.
                connection_.reset();
                giveBack();
                throw;
            }
        }
    }
    ~Lease() { giveBack(); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() { return connection_->link; }

  private:
    // A broken connection becomes null but its slot still returns, and the Lease that draws it
    // next connects again. One slot was freed, so waking one waiter is enough.
    void giveBack()
    {
        if (connection_ && !connection_->link.is_open()) {
            connection_.reset();
        }
        {
            std::lock_guard lock(store_.mutex_);
            store_.idle_.push_back(std::move(connection_));
        }
        store_.free_.notify_one();
    }
    PgScoreStore& store_;
    std::unique_ptr<Connection> connection_;
};

/// Runs a database call, turning every libpqxx failure into the store's own error.
template <typename F> auto guarded(F&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const StoreError&) {
        // Already the store's own error, for example from connect inside a Lease: wrapping it
        // again would repeat the prefix.
        throw;
    } catch (const std::exception& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

PgScoreStore::PgScoreStore(const std::string& connection, int connections)
    : writes_(maxGroup), connection_(connection)
{
    guarded([&] {
        {
            // The statements are prepared against the migrated schema, so this connection
            // comes first and alone.
            pqxx::connection first(connection_);
            migrate(first);
        }
        for (int i = 0; i < connections; ++i) {
            idle_.push_back(connect());
        }
        writer_ = connect();
        return 0;
    });
    // Started last, when the writer's connection exists. If the constructor threw after this
    // point, it would destroy a joinable thread, which ends the process.
    writerThread_ = std::thread([this] { writerLoop(); });
}

PgScoreStore::~PgScoreStore()
{
    // writerLoop returns only when takeGroup gives an empty group, so the queue is closed before
    // the join. The members go after the join, when the thread no longer uses them.
    writes_.close();
    writerThread_.join();
}

// Hands a connection out only once its statements are prepared; when preparing fails, the
// connection is closed and StoreError leaves.
std::unique_ptr<PgScoreStore::Connection> PgScoreStore::connect()
{
    return guarded([&] {
        auto c = std::make_unique<Connection>(connection_);
        prepareStatements(c->link);
        return c;
    });
}

std::int64_t PgScoreStore::createPlayer(const std::string& name, const std::string& tokenHash,
                                        std::int64_t nowMs)
{
    return guarded([&] {
        // Declared before the transaction so that it is destroyed after it: the transaction must
        // end before another thread can get the connection. The other calls keep the same order.
        Lease c(*this);
        pqxx::work tx(*c);
        const auto id =
            tx.exec_prepared1("create_player", name, tokenHash, nowMs)[0].as<std::int64_t>();
        tx.commit();
        return id;
    });
}

std::optional<StoredPlayer> PgScoreStore::findPlayer(std::int64_t id)
{
    return guarded([&]() -> std::optional<StoredPlayer> {
        Lease c(*this);
        // One statement commits by itself, so nontransaction saves the round trips of a BEGIN and
        // a COMMIT.
        pqxx::nontransaction tx(*c);
        const pqxx::result rows = tx.exec_prepared("find_player", id);
        if (rows.empty()) {
            return std::nullopt;
        }
        return StoredPlayer{id, rows[0][0].as<std::string>(), rows[0][1].as<std::string>(),
                            rows[0][2].as<std::int64_t>()};
    });
}

void PgScoreStore::touchToken(std::int64_t id, std::int64_t nowMs)
{
    guarded([&] {
        Lease c(*this);
        pqxx::nontransaction tx(*c);
        tx.exec_prepared("touch_token", id, nowMs);
        return 0;
    });
}

// The player's row, name and scores stay. An unknown id updates no row and is no error.
void PgScoreStore::revokeToken(std::int64_t id)
{
    guarded([&] {
        Lease c(*this);
        pqxx::nontransaction tx(*c);
        tx.exec_prepared("revoke_token", id);
        return 0;
    });
}

void PgScoreStore::renamePlayer(std::int64_t id, const std::string& name)
{
    guarded([&] {
        Lease c(*this);
        pqxx::work tx(*c);
        tx.exec_prepared("rename_player", id, name);
        tx.commit();
        return 0;
    });
}

// Replaces the ghost the player had on this board, so the last call wins. The player must exist,
// or the foreign key refuses the row and StoreError leaves.
void PgScoreStore::keepGhost(std::int64_t player, const std::string& board,
                             const std::string& ghost)
{
    guarded([&] {
        Lease c(*this);
        pqxx::work tx(*c);
        tx.exec_params("INSERT INTO ghosts(board, player, ghost) VALUES($1, $2, $3)"
                       " ON CONFLICT(board, player) DO UPDATE SET ghost = EXCLUDED.ghost",
                       board, player, ghost);
        tx.commit();
        return 0;
    });
}

std::optional<std::string> PgScoreStore::findGhost(std::int64_t player, const std::string& board)
{
    return guarded([&]() -> std::optional<std::string> {
        Lease c(*this);
        pqxx::nontransaction tx(*c);
        const pqxx::result rows = tx.exec_params(
            "SELECT ghost FROM ghosts WHERE board = $1 AND player = $2", board, player);
        if (rows.empty()) {
            return std::nullopt;
        }
        return rows[0][0].as<std::string>();
    });
}

// Keeps only a player's best score. The job holds references to this call's locals, so runWrite
// must not return while the job can still run. A retried group runs it again, so it touches
// nothing but the transaction, the counts it is given and outcome, which the later run overwrites.
SubmitOutcome PgScoreStore::submit(std::int64_t player, const std::string& board,
                                   std::int64_t score)
{
    SubmitOutcome outcome;
    // Read once before queueing: waiting or a retry would otherwise make the achievement later and
    // could cost the player a tie.
    const std::int64_t reachedMs = nowMs();
    runWrite([&](pqxx::dbtransaction& tx, CountChanges& counts) {
        for (int attempt = 1;; ++attempt) {
            const pqxx::result current = tx.exec_prepared("lock_score", board, player);
            if (!current.empty()) {
                const auto old = current[0][0].as<std::int64_t>();
                // An equal score is no improvement, so the earlier achievement time stands and no
                // count changes.
                if (score <= old) {
                    outcome = {old, false};
                    return;
                }
                tx.exec_prepared("update_score", board, player, score, reachedMs);
                // The player leaves the old counts here and joins the new ones below. With buckets
                // of 100, going from 120 to 180 gives -1 for score 120 and +1 for 180, while
                // bucket 1 gets both and nets 0, which writerLoop skips.
                counts.scores[{board, old}] -= 1;
                counts.buckets[{board, old / scoreBucketSize}] -= 1;
            } else if (tx.exec_prepared("insert_score", board, player, score, reachedMs).empty()) {
                // Another server stored this player's first score a moment ago: lock that one.
                if (attempt >= writeAttempts) {
                    // writerLoop does not retry a StoreError, so this one reaches every caller in
                    // the group.
                    throw StoreError("postgresql: submission kept colliding");
                }
                continue;
            }
            counts.scores[{board, score}] += 1;
            counts.buckets[{board, score / scoreBucketSize}] += 1;
            outcome = {score, true, reachedMs};
            return;
        }
    });
    return outcome;
}

void PgScoreStore::runWrite(Job job)
{
    writes_.run(std::move(job));
}

// Once construction is over, only this thread uses writer_, so that connection needs no lock. A
// group is one transaction: either its jobs commit together or its callers all get the same error.
void PgScoreStore::writerLoop()
{
    for (;;) {
        auto group = writes_.takeGroup();
        if (group.empty()) {
            return;
        }
        std::exception_ptr error;
        for (int attempt = 1; attempt <= writeAttempts; ++attempt) {
            error = nullptr;
            try {
                if (!writer_ || !writer_->link.is_open()) {
                    writer_ = connect();
                }
                pqxx::work tx(writer_->link);
                // New for each attempt: changes left from a run that was rolled back would be
                // counted twice.
                CountChanges counts;
                // The jobs share a transaction, so with two submissions of one player in a group
                // the second finds the first one's score as the old one.
                for (auto& pending : group) {
                    pending.job(tx, counts);
                }
                // In key order, so that the groups of several servers never wait on each
                // other's count rows in a cycle.
                for (const auto& [key, change] : counts.scores) {
                    if (change != 0) {
                        tx.exec_prepared("count_score", key.first, key.second, change);
                    }
                }
                for (const auto& [key, change] : counts.buckets) {
                    if (change != 0) {
                        tx.exec_prepared("count_bucket", key.first, key.second, change);
                    }
                }
                tx.commit();
                break;
            } catch (const pqxx::transaction_rollback&) {
                // A deadlock or a serialisation failure against another server: the whole group
                // rolled back, so it can run again as it was.
                error = std::current_exception();
            } catch (const StoreError&) {
                error = std::current_exception();
                break;
            } catch (const std::exception& e) {
                error = std::make_exception_ptr(StoreError(std::string("postgresql: ") + e.what()));
                // A null writer_ makes the next group connect again.
                if (writer_ && !writer_->link.is_open()) {
                    writer_.reset();
                }
                break;
            }
        }
        // Each promise is set once, after the attempts are over; setting one inside them could
        // happen twice, which throws.
        for (auto& pending : group) {
            if (error) {
                pending.done.set_exception(error);
            } else {
                pending.done.set_value();
            }
        }
    }
}

// Tied players share a rank and the next score skips ahead: from offset 0, scores 90, 90 and 80
// get ranks 1, 1 and 3.
BoardPage PgScoreStore::readBoard(const std::string& board, std::int64_t limit, std::int64_t offset,
                                  std::optional<std::int64_t> player)
{
    return guarded([&] {
        Lease c(*this);
        // Three statements without a transaction around them (a board read is three round
        // trips instead of seven): a submission committed between them can show in one and
        // not yet in another, which a moment later reads consistently again.
        pqxx::nontransaction tx(*c);
        BoardPage page;
        const pqxx::row head =
            tx.exec_prepared1("head", board, player.value_or(0), scoreBucketSize);
        page.total = head[0].as<std::int64_t>();
        // A player without a score on this board gives a null here, and own stays empty. The count
        // alone could not tell: it is 0 both for them and for the leader.
        if (player && !head[1].is_null()) {
            page.own = OwnPlace{1 + head[2].as<std::int64_t>(), head[1].as<std::int64_t>()};
        }
        std::int64_t position = offset;
        // libpqxx fetches the result whole before the loop starts, so countAbove can query the
        // same connection inside it.
        for (const auto& row : tx.exec_prepared("page", board, limit, offset)) {
            BoardEntry entry{0, row[0].as<std::int64_t>(), row[1].as<std::string>(),
                             row[2].as<std::int64_t>()};
            ++position;
            if (page.entries.empty()) {
                // A page can begin inside a tie, so the offset does not give the first rank: with
                // 90, 90, 80 and offset 1, the position is 2 but the rank is 1. At offset 0 the
                // query is not needed.
                entry.rank = offset == 0 ? 1 : 1 + countAbove(tx, board, entry.score);
            } else if (entry.score == page.entries.back().score) {
                entry.rank = page.entries.back().rank;
            } else {
                // The score dropped, so everyone before this entry is strictly above it and its
                // position is its rank.
                entry.rank = position;
            }
            page.entries.push_back(std::move(entry));
        }
        return page;
    });
}

// Rows come in no promised order. The callback runs while a pooled connection and a transaction
// are held, so a slow one keeps both. A standard exception from it rolls back and leaves as
// StoreError.
void PgScoreStore::forEachScore(
    const std::string& board,
    const std::function<void(std::int64_t, std::int64_t, std::int64_t)>& row)
{
    guarded([&] {
        Lease c(*this);
        // A cursor in one snapshot: a board of ten million rows never sits in memory whole.
        pqxx::work tx(*c);
        tx.exec_params("DECLARE board_rows NO SCROLL CURSOR FOR SELECT player, score, achieved_ms"
                       " FROM scores WHERE board = $1",
                       board);
        for (;;) {
            const pqxx::result rows = tx.exec("FETCH 10000 FROM board_rows");
            for (const auto& r : rows) {
                row(r[0].as<std::int64_t>(), r[1].as<std::int64_t>(), r[2].as<std::int64_t>());
            }
            // A short batch is the last: 25000 rows take three fetches, and exactly 20000 also
            // take three, the third being empty.
            if (rows.size() < 10000) {
                break;
            }
        }
        tx.commit();
        return 0;
    });
}

std::unordered_map<std::int64_t, std::string>
PgScoreStore::names(const std::vector<std::int64_t>& players)
{
    return guarded([&] {
        // Builds an array literal such as {7,12}. The entries are integers, so none needs quoting;
        // no players gives {} and an empty map.
        std::string list = "{";
        for (std::size_t i = 0; i < players.size(); ++i) {
            list += (i == 0 ? "" : ",") + std::to_string(players[i]);
        }
        list += "}";
        Lease c(*this);
        pqxx::nontransaction tx(*c);
        std::unordered_map<std::int64_t, std::string> found;
        for (const auto& r : tx.exec_prepared("names", list)) {
            found.emplace(r[0].as<std::int64_t>(), r[1].as<std::string>());
        }
        return found;
    });
}

int PgScoreStore::schemaVersion()
{
    return guarded([&] {
        Lease c(*this);
        pqxx::nontransaction tx(*c);
        return tx.exec1("SELECT version FROM schema_version")[0].as<int>();
    });
}

// Waits for a pool slot like the other calls, so the answer comes late while the connections are
// all busy.
bool PgScoreStore::healthy()
{
    try {
        return guarded([&] {
            Lease c(*this);
            pqxx::nontransaction tx(*c);
            return tx.exec("SELECT 1")[0][0].as<int>() == 1;
        });
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace scores
