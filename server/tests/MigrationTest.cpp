// A database made by an earlier server, with players and scores in it, is upgraded by a start of
// today's server and serves the same boards, tokens included.
#include "ServerFixture.hpp"

#include "scores/Token.hpp"

#include <pqxx/pqxx>
#include <sqlite3.h>

namespace scores::test {
namespace {

using nlohmann::json;

const std::string beach = defaultBoards()[2];

/// Runs a script of statements on the database, outside any server.
void runSql(Backend backend, const std::string& db, const std::string& sql)
{
    if (backend == Backend::Postgres) {
        pqxx::connection link(db);
        pqxx::work tx(link);
        tx.exec(sql);
        tx.commit();
        return;
    }
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(handle);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

/// The schema of version 1 exactly as servers before schema versions made it (no
/// schema_version table), for each backend.
std::string version1Schema(Backend backend)
{
    if (backend == Backend::Postgres) {
        return R"sql(
CREATE TABLE players(id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL,
  created_ms BIGINT NOT NULL);
CREATE TABLE scores(board TEXT NOT NULL, player BIGINT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL, achieved_ms BIGINT NOT NULL, PRIMARY KEY(board, player));
CREATE INDEX scores_by_rank ON scores(board, score DESC, achieved_ms, player);
CREATE TABLE score_counts(board TEXT NOT NULL, score BIGINT NOT NULL, players BIGINT NOT NULL,
  PRIMARY KEY(board, score));
CREATE TABLE bucket_counts(board TEXT NOT NULL, bucket BIGINT NOT NULL, players BIGINT NOT NULL,
  PRIMARY KEY(board, bucket));
)sql";
    }
    return R"sql(
CREATE TABLE players(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,
  token_hash TEXT NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE scores(board TEXT NOT NULL, player INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL, achieved_ms INTEGER NOT NULL, PRIMARY KEY(board, player)) WITHOUT ROWID;
CREATE INDEX scores_by_rank ON scores(board, score DESC, achieved_ms, player);
CREATE TABLE score_counts(board TEXT NOT NULL, score INTEGER NOT NULL, players INTEGER NOT NULL,
  PRIMARY KEY(board, score)) WITHOUT ROWID;
CREATE TABLE bucket_counts(board TEXT NOT NULL, bucket INTEGER NOT NULL,
  players INTEGER NOT NULL, PRIMARY KEY(board, bucket)) WITHOUT ROWID;
)sql";
}

/// The secrets of the three players a version-1 database holds.
std::string secretOf(int player)
{
    return std::string(63, static_cast<char>('a' + player)) + "0";
}

/// A version-1 database with three players, two of them tied, as an earlier server left it.
void makeVersion1(Backend backend, const std::string& db)
{
    std::string sql = version1Schema(backend);
    const char* names[] = {"Ann", "Bob", "Cid"};
    for (int i = 1; i <= 3; ++i) {
        sql += "INSERT INTO players(name, token_hash, created_ms) VALUES('" +
               std::string(names[i - 1]) + "', '" + sha256Hex(secretOf(i)) + "', 1000);\n";
    }
    sql += "INSERT INTO scores VALUES('" + beach + "', 1, 12, 2000), ('" + beach +
           "', 2, 30, 2001), ('" + beach + "', 3, 12, 1999);\n";
    sql += "INSERT INTO score_counts VALUES('" + beach + "', 12, 2), ('" + beach + "', 30, 1);\n";
    sql += "INSERT INTO bucket_counts VALUES('" + beach + "', 0, 3);\n";
    if (backend == Backend::Postgres) {
        sql += "SELECT setval('players_id_seq', 3);\n";
    }
    runSql(backend, db, sql);
}

/// A version-2 database as a server before lap ghosts left it: the version-1 players and
/// scores, token lifetimes, and a lap on a lap board (kept as 1,000,001 - ms).
void makeVersion2(Backend backend, const std::string& db, std::int64_t tokenUsedMs)
{
    makeVersion1(backend, db);
    const std::string bigint = backend == Backend::Postgres ? "BIGINT" : "INTEGER";
    runSql(backend, db,
           "ALTER TABLE players ADD COLUMN token_used_ms " + bigint +
               " NOT NULL DEFAULT 0;\n"
               "UPDATE players SET token_used_ms = " +
               std::to_string(tokenUsedMs) +
               ";\n"
               "CREATE TABLE schema_version(version INTEGER NOT NULL);\n"
               "INSERT INTO schema_version(version) VALUES(2);\n"
               "INSERT INTO scores VALUES('lapTrack0', 2, 958751, 3000);\n"
               "INSERT INTO score_counts VALUES('lapTrack0', 958751, 1);\n"
               "INSERT INTO bucket_counts VALUES('lapTrack0', 936, 1);\n");
}

std::string tokenOf(int player)
{
    return formatToken(Token{player, secretOf(player)});
}

class MigrationTest : public testing::TestWithParam<Backend> {};

TEST_P(MigrationTest, AVersion1DatabaseWithDataIsUpgradedAndServesTheSameBoards)
{
    FreshDatabase database(GetParam());
    makeVersion1(GetParam(), database.db());
    const auto before = std::chrono::system_clock::now();
    HandClock clock;
    clock.advance(std::chrono::hours(24 * 89));
    RunningServer server(testConfig(database.db()), clock.function());
    const auto after = std::chrono::system_clock::now();
    EXPECT_EQ(server.store().schemaVersion(), currentSchemaVersion);

    ApiClient api(server.port());
    const Reply board = api.get("/v1/boards/" + beach + "?limit=10", tokenOf(1));
    ASSERT_EQ(board.status, 200) << board.body.dump();
    EXPECT_EQ(board.body["entries"], json::parse(R"([
        {"name":"Bob","player":2,"rank":1,"score":30},
        {"name":"Cid","player":3,"rank":2,"score":12},
        {"name":"Ann","player":1,"rank":2,"score":12}])"));
    EXPECT_EQ(board.body["me"], json::parse(R"({"name":"Ann","player":1,"rank":2,"score":12})"));
    EXPECT_EQ(board.body["total"], 3);

    // Tokens issued before lifetimes existed count theirs from the migration: 89 days on, they
    // still work.
    const auto used = server.store().findPlayer(2)->tokenUsedMs;
    const auto ms = [](auto at) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    };
    EXPECT_GE(used, ms(before) / 1000 * 1000);
    EXPECT_LE(used, ms(after));
    EXPECT_EQ(api.get("/v1/players/me", tokenOf(2)).status, 200);

    // New writes go on from the old ids, beside the old scores.
    const json newcomer = api.signIn("Dee");
    EXPECT_EQ(newcomer["player"], 4);
    EXPECT_EQ(api.post("/v1/boards/" + beach + "/scores", R"({"score":40})", newcomer["token"])
                  .body["improved"],
              true);
    EXPECT_EQ(api.get("/v1/boards/" + beach).body["entries"][3]["rank"], 3);

    // A second start finds the work done and changes nothing.
    server.stop();
    const json page = [&] {
        RunningServer again(testConfig(database.db()), clock.function());
        EXPECT_EQ(again.store().schemaVersion(), currentSchemaVersion);
        return ApiClient(again.port()).get("/v1/boards/" + beach).body;
    }();
    EXPECT_EQ(page["total"], 4);
    EXPECT_EQ(page["entries"][0]["name"], "Dee");
}

TEST_P(MigrationTest, AVersion2DatabaseWithDataGainsGhostsAndServesTheSameBoards)
{
    FreshDatabase database(GetParam());
    HandClock clock;
    const std::int64_t usedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch())
            .count();
    makeVersion2(GetParam(), database.db(), usedMs);
    RunningServer server(testConfig(database.db()), clock.function());
    EXPECT_EQ(server.store().schemaVersion(), currentSchemaVersion);
    // The tokens keep the times they were used at.
    EXPECT_EQ(server.store().findPlayer(3)->tokenUsedMs, usedMs);

    ApiClient api(server.port());
    const Reply board = api.get("/v1/boards/" + beach + "?limit=10", tokenOf(1));
    ASSERT_EQ(board.status, 200) << board.body.dump();
    EXPECT_EQ(board.body["entries"], json::parse(R"([
        {"name":"Bob","player":2,"rank":1,"score":30},
        {"name":"Cid","player":3,"rank":2,"score":12},
        {"name":"Ann","player":1,"rank":2,"score":12}])"));
    EXPECT_EQ(board.body["me"], json::parse(R"({"name":"Ann","player":1,"rank":2,"score":12})"));
    const Reply laps = api.get("/v1/boards/lapTrack0");
    EXPECT_EQ(laps.body["entries"],
              json::parse(R"([{"name":"Bob","player":2,"rank":1,"score":41250}])"));

    // The lap kept before the ghosts existed takes its ghost, and others read it.
    const std::string ghost = "ghost1 41250 1 0a1bfff002c4";
    ASSERT_EQ(
        api.put("/v1/boards/lapTrack0/ghost", json{{"ghost", ghost}}.dump(), tokenOf(2)).status,
        200);
    EXPECT_EQ(api.get("/v1/boards/lapTrack0/leader/ghost", tokenOf(1)).body["ghost"], ghost);

    // A second start finds the work done and keeps the ghost.
    server.stop();
    RunningServer again(testConfig(database.db()), clock.function());
    EXPECT_EQ(again.store().schemaVersion(), currentSchemaVersion);
    EXPECT_EQ(ApiClient(again.port()).get("/v1/boards/lapTrack0/leader/ghost").body["ghost"],
              ghost);
}

TEST_P(MigrationTest, TokensFromBeforeTheMigrationExpireALifetimeAfterIt)
{
    FreshDatabase database(GetParam());
    makeVersion1(GetParam(), database.db());
    HandClock clock;
    clock.advance(std::chrono::hours(24 * 91));
    RunningServer server(testConfig(database.db()), clock.function());
    ApiClient api(server.port());
    EXPECT_EQ(api.get("/v1/players/me", tokenOf(1)).status, 401);
    // The scores stay on the board.
    EXPECT_EQ(api.get("/v1/boards/" + beach).body["total"], 3);
}

TEST_P(MigrationTest, ADatabaseOfANewerVersionIsRefusedUntouched)
{
    FreshDatabase database(GetParam());
    openStore(database.db(), 1).reset();
    runSql(GetParam(), database.db(), "UPDATE schema_version SET version = 99");
    EXPECT_THROW(openStore(database.db(), 1), StoreError);
    runSql(GetParam(), database.db(), "UPDATE schema_version SET version = 2");
    EXPECT_NO_THROW(openStore(database.db(), 1));
}

INSTANTIATE_TEST_SUITE_P(Backends, MigrationTest,
                         testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

} // namespace
} // namespace scores::test
