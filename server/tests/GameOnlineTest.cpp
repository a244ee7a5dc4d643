// The game itself against a score server: signs in, submits the five scores of a scripted run
// and shows them with the player's rank, on both backends.
#include "ServerFixture.hpp"
#include "ServerProcess.hpp"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>

namespace scores::test {
namespace {

using nlohmann::json;

// What one run of the game leaves for a test to check: how it ended, what it printed and the scene
// it dumped. playLeaderboards fills it and shown reads the dump. exitCode stays -1 unless the
// command ended by a normal exit, so a test checks it before trusting the rest.
struct GameRun {
    int exitCode = -1;
    std::string output;
    // Null when leaderboards.json could not be opened and a discarded value when it is not valid
    // JSON. Neither is an object, so shown must not be given one: value() throws on it.
    json dump;
};

/// banana-racer headless with the level-screen leaderboard script, from `folder`.
GameRun playLeaderboards(const std::filesystem::path& folder, const std::string& url,
                         const std::string& script = std::string(BANANA_SOURCE_DIR) +
                                                     "/tests/scripts/leaderboards-online.script")
{
    // The cd makes the relative data directory land inside `folder`, so two runs with the same
    // folder share their settings and the kept token. The paths stand in single quotes and must
    // not contain one themselves. Errors are merged into the output so that one string holds all
    // the tests search.
    const std::string command = "cd '" + folder.string() + "' && '" + BANANA_BINARY +
                                "' --headless --seed 1 --data-dir data --services-url '" + url +
                                "' --script '" + script + "' 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> chunk{};
    // fgets returns at most 4095 characters at a time and keeps the newline, so appending the
    // pieces rebuilds long lines unchanged. Reading to the end before pclose also keeps the game
    // from blocking on a full pipe.
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
        run.output += chunk.data();
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // This name is read whatever script ran, and a file from an earlier run in the same folder
    // would be read again. The dump therefore speaks only for a script that writes
    // leaderboards.json.
    std::ifstream in(folder / "leaderboards.json");
    run.dump = in ? json::parse(in, nullptr, false) : json();
    return run;
}

// Returns the text of the first active object at `path`. No value means that there is no such
// object or that it is inactive, while an active object without text gives an empty string. The
// result can thus also serve as a plain test of visibility.
std::optional<std::string> shown(const json& dump, const std::string& path)
{
    for (const auto& object : dump.value("objects", json::array())) {
        if (object.value("path", "") == path && object.value("active", false)) {
            return object.value("text", "");
        }
    }
    return std::nullopt;
}

// Holds no state of its own: the parameter picks the database backend, and each test builds its
// own database and server from it.
class GameOnlineTest : public testing::TestWithParam<Backend> {};

TEST_P(GameOnlineTest, TheGameSignsInSubmitsItsFiveScoresAndShowsItsRank)
{
    FreshDatabase database(GetParam());
    // Declared after the database, so it is destroyed before it.
    ServerProcess server({"--db", database.db()});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    // A rival already ahead on the beach, behind everywhere else.
    ApiClient api(server.port());
    // The rival must sign in before the game runs: it takes id 1 in the empty database, which
    // makes the game player 2 in the checks below.
    const json rival = api.signIn("Rival Rider");
    const std::string beach = defaultBoards()[2];
    api.post("/v1/boards/" + beach + "/scores", R"({"score":30})", rival["token"]);
    api.post("/v1/boards/" + defaultBoards()[0] + "/scores", R"({"score":2})", rival["token"]);

    const GameRun run = playLeaderboards(database.folder(), url);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("services: signed in as player 2"));
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("leaderboardError ")));

    // The scores the player's levels 12, 5 and 1 give: all levels 18, top level 12, then the
    // beach 12, the log 5 and the cave 1.
    const std::array<std::int64_t, 5> expected{18, 12, 12, 5, 1};
    const std::string boards = "LeaderboardInterface/boards/board";
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(defaultBoards()[i]);
        const std::string board = boards + std::to_string(i);
        // Each score is checked twice, as the game shows it and as the server kept it, so a score
        // that was only displayed locally would not pass.
        EXPECT_EQ(shown(run.dump, board + "/own/score"), std::to_string(expected[i]));
        const Reply kept = api.get("/v1/boards/" + defaultBoards()[i]);
        // A reference into `kept`, which has to stay alive while the entries are searched.
        const json& top = kept.body["entries"];
        const auto mine =
            std::find_if(top.begin(), top.end(), [](const json& e) { return e["player"] == 2; });
        // Stops the test here if the player is missing, because the next line dereferences the
        // iterator.
        ASSERT_NE(mine, top.end());
        EXPECT_EQ((*mine)["score"], expected[i]);
    }
    // On board 0 the player's 18 beats the rival's 2. On board 2 the rival's 30 beats the player's
    // 12, so the rival fills entry0 and the player entry1.
    EXPECT_EQ(shown(run.dump, boards + "0/own/rank"), "1st");
    EXPECT_EQ(shown(run.dump, boards + "2/own/rank"), "2nd");
    EXPECT_EQ(shown(run.dump, boards + "2/entry0/name"), "Rival Rider");
    EXPECT_EQ(shown(run.dump, boards + "2/entry0/score"), "30");
    EXPECT_EQ(shown(run.dump, boards + "2/entry1/score"), "12");

    // The token is kept for the next run (in services.sqlite3 here: no keyring in tests) and
    // never appears in the game's output.
    const std::string services = (database.folder() / "data" / "services.sqlite3").string();
    // The mode must be exactly 0600; the mask leaves out only the set-id and sticky bits.
    EXPECT_EQ(std::filesystem::status(services).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Same folder and same url, so the kept token is found and no sign-in is logged. A second
    // account would have raised the total on the beach from 2 to 3.
    const GameRun again = playLeaderboards(database.folder(), url);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_THAT(again.output, testing::Not(testing::HasSubstr("signed in as player")));
    EXPECT_EQ(api.get("/v1/boards/" + beach).body["total"], 2) << "the same player again";
}

TEST_P(GameOnlineTest, TiedPlayersLightOneRowAndNamesOfEveryScriptAreShownOrRefused)
{
    FreshDatabase database(GetParam());
    ServerProcess server({"--db", database.db()});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    // This run has to come before the rivals' scores: equal scores are listed by who reached them
    // first, and the checks below expect the player in entry0.
    ASSERT_EQ(playLeaderboards(database.folder(), url).exitCode, 0) << "the player's scores";
    // Three others reach the player's scores on every board after the player did.
    ApiClient api(server.port());
    // The same five scores the scripted run submits, in board order, so that every board ends in a
    // four-way tie.
    const std::array<std::int64_t, 5> scores{18, 12, 12, 5, 1};
    for (const char* name : {"WWWWWWWWWWWWWWWWWWWWWWWW", "سباق موز", "Ελένη"}) {
        const json rival = api.signIn(name);
        ASSERT_EQ(rival["name"], name);
        for (std::size_t i = 0; i < 5; ++i) {
            api.post("/v1/boards/" + defaultBoards()[i] + "/scores",
                     "{\"score\":" + std::to_string(scores[i]) + "}", rival["token"]);
        }
    }
    // A name of a script the game cannot draw is refused by the server too.
    EXPECT_EQ(api.post("/v1/players", "{\"name\":\"\xe1\x9a\xa0\"}").status, 400);

    const GameRun run =
        playLeaderboards(database.folder(), url,
                         std::string(BANANA_SOURCE_DIR) + "/tests/scripts/boards-names.script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // This script's dump has its own name. run.dump would still hold leaderboards.json from the
    // first run.
    std::ifstream in(database.folder() / "boards-names.json");
    const json dump = in ? json::parse(in, nullptr, false) : json();
    const std::string boards = "LeaderboardInterface/boards/board";
    for (std::size_t b = 0; b < 5; ++b) {
        SCOPED_TRACE(defaultBoards()[b]);
        const std::string board = boards + std::to_string(b);
        // Counts the lit rows among the first three. A highlight chosen by rank instead of by
        // player would light all three, since each has rank 1.
        int lit = 0;
        for (int i = 0; i < 3; ++i) {
            const std::string row = board + "/entry" + std::to_string(i);
            EXPECT_EQ(shown(dump, row + "/rank"), "1.") << row;
            lit += shown(dump, row + "/highlight") ? 1 : 0;
        }
        EXPECT_EQ(lit, 1) << "four players share rank 1; one row is the player's";
        EXPECT_TRUE(shown(dump, board + "/entry0/highlight")) << "the player got there first";
        EXPECT_EQ(shown(dump, board + "/entry0/name"), "香蕉赛车");
        EXPECT_EQ(shown(dump, board + "/entry1/name"), "WWWWWWWWWWWWWWWWWWWWWWWW");
        EXPECT_EQ(shown(dump, board + "/entry2/name"), "سباق موز");
        EXPECT_EQ(shown(dump, board + "/own/rank"), "1st");
    }
    EXPECT_EQ(api.get("/v1/boards/" + defaultBoards()[0]).body["entries"][0]["name"], "香蕉赛车")
        << "the new name reached the server";
}

/// The token the game keeps for `url` in its services file (no keyring in tests), or empty.
std::string keptToken(const std::filesystem::path& folder, const std::string& url)
{
    sqlite3* db = nullptr;
    const std::string file = (folder / "data" / "services.sqlite3").string();
    std::string token;
    // Opened read-only, so a missing file is an error and is not created; the token then stays
    // empty.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &statement,
                           nullptr);
        // Tokens are kept per server address, so the url must match the one given to the game
        // character for character.
        const std::string key = "onlineToken " + url;
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // Copied into the string before the statement is finalized, which ends the life of
            // SQLite's own buffer.
            token = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    // Outside the if because a failed open can still hand back a handle that must be closed.
    // Closing a null handle does nothing.
    sqlite3_close(db);
    return token;
}

TEST_P(GameOnlineTest, SigningOutOnTheBoardsScreenRevokesTheTokenAtOnce)
{
    FreshDatabase database(GetParam());
    ServerProcess server({"--db", database.db()});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    httplib::Client probe("127.0.0.1", server.port());
    const auto route = probe.Delete("/v1/players/me/token", {{"Authorization", "Bearer 1.x"}});
    // Only a 404 skips the test. Any other status means that the route exists and turned down the
    // made-up token.
    if (route && route->status == 404) {
        GTEST_SKIP() << "this server has no revoke route yet";
    }
    ASSERT_EQ(playLeaderboards(database.folder(), url).exitCode, 0);
    // Read before signing out, as the game's copy is gone afterwards. It must not be empty, or the
    // search for it in the output at the end would match any text.
    const std::string token = keptToken(database.folder(), url);
    ASSERT_FALSE(token.empty());
    ApiClient api(server.port());
    // Shows that the token works beforehand, so the 401 later is the result of signing out.
    ASSERT_EQ(api.get("/v1/players/me", token).status, 200);

    const std::string script = (database.folder() / "sign-out.script").string();
    // The sign-out button is pressed twice: the first press only changes its text to SURE?, the
    // second carries it out. The temporary stream is closed at the end of this statement, so the
    // script is complete on disk before the game starts.
    std::ofstream(script) << "wait 1\npress startBtn\nuntil LvlNrInterface 5\nwait 1\n"
                             "press leaderboardBtn\nuntil-log leaderboards: show 600\nwait 1\n"
                             "press signOutBtn\nexpect-text signOutText SURE?\n"
                             "press signOutBtn\nuntil-log signOut: done 600\nwait 0.2\nquit\n";
    const GameRun out = playLeaderboards(database.folder(), url, script);
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_THAT(out.output, testing::HasSubstr("signOut: done\n")) << "the server confirmed it";
    EXPECT_EQ(api.get("/v1/players/me", token).status, 401) << "the token still works";
    EXPECT_EQ(keptToken(database.folder(), url), "");
    EXPECT_THAT(out.output, testing::Not(testing::HasSubstr(token)));

    // The next press signs in a new player; the old one keeps its scores.
    const GameRun again = playLeaderboards(database.folder(), url);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_THAT(again.output, testing::HasSubstr("services: signed in as player 2"));
    // The scores of player 1 and of the new player 2.
    EXPECT_EQ(api.get("/v1/boards/" + defaultBoards()[2]).body["total"], 2);
}

TEST_P(GameOnlineTest, ATokenTheServerNoLongerKnowsSignsInAgainOnce)
{
    FreshDatabase first(GetParam());
    std::string url;
    {
        // A port below the ephemeral range: the many client connections of other tests
        // running at the same time could otherwise take it before the second server binds it.
        ServerProcess server(
            {"--db", first.db(), "--listen", "127.0.0.1:" + std::to_string(quietLoopbackPort())});
        url = "http://127.0.0.1:" + std::to_string(server.port());
        ASSERT_EQ(playLeaderboards(first.folder(), url).exitCode, 0);
    }
    // A new, empty database behind the same address: the kept token means nothing there.
    FreshDatabase second(GetParam());
    const auto port = url.substr(url.rfind(':') + 1);
    // The first server went out of scope with its block, which frees the port. The same port keeps
    // the url the same, and with it the key of the kept token.
    ServerProcess server({"--db", second.db(), "--listen", "127.0.0.1:" + port});
    // Uses the first folder, where the old token is, against the second database. That database is
    // empty, so the new account is player 1 again.
    const GameRun run = playLeaderboards(first.folder(), url);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("services: signed in as player 1"));
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("leaderboardError ")));
    EXPECT_EQ(shown(run.dump, "LeaderboardInterface/boards/board0/own/score"), "18");
}

TEST(GameOnline, AServerThatIsDownFailsWithoutStallingAndPlainHttpElsewhereIsRefused)
{
    // No server uses this database; the test only needs its folder.
    FreshDatabase database(Backend::Sqlite);
    const std::string script = (database.folder() / "error.script").string();
    std::ofstream(script) << "wait 1\npress startBtn\nuntil LvlNrInterface 5\nwait 1\n"
                             "press leaderboardBtn\nuntil-log leaderboardError 600\nquit\n";
    // Nothing listens on port 1 of this machine.
    const GameRun down = playLeaderboards(database.folder(), "http://127.0.0.1:1", script);
    ASSERT_EQ(down.exitCode, 0) << down.output;
    EXPECT_THAT(down.output, testing::HasSubstr("leaderboardError "));
    // Plain http is accepted for the loopback address in the other tests, but not for another
    // host.
    const GameRun clear = playLeaderboards(database.folder(), "http://scores.example.org", script);
    ASSERT_EQ(clear.exitCode, 0) << clear.output;
    EXPECT_THAT(clear.output, testing::HasSubstr("must use https"));
    EXPECT_THAT(clear.output, testing::HasSubstr("leaderboardError "));
}

TEST(GameOnline, AServerThatNeverAnswersTimesOutIntoTheErrorAnimation)
{
    FreshDatabase database(Backend::Sqlite);
    // A socket that listens but never accepts: connecting works, no answer ever comes.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one. getsockname then writes the chosen
    // port back, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The system completes connections up to the backlog by itself, so the game connects although
    // accept is never called.
    ASSERT_EQ(listen(silent, 16), 0);
    socklen_t length = sizeof(address);
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string script = (database.folder() / "error.script").string();
    std::ofstream(script) << "wait 1\npress startBtn\nuntil LvlNrInterface 5\nwait 1\n"
                             "press leaderboardBtn\nuntil-log leaderboardError 86400\nquit\n";
    const auto start = std::chrono::steady_clock::now();
    const GameRun run = playLeaderboards(
        database.folder(), "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)), script);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Closed before the first assertion on the run, since a failing ASSERT returns from the test
    // at once.
    close(silent);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("leaderboardError "));
    // The frames went on meanwhile (the script ran on to its end), and the answer was a
    // failure after the provider's timeout rather than never.
    EXPECT_GE(waited, std::chrono::seconds(3));
    // The time covers the whole run, start-up and script waits included. The lower bound tells a
    // timeout from a connection refused at once, and the upper one from a hang.
    EXPECT_LT(waited, std::chrono::seconds(30));
}

// Runs each TEST_P above once per backend; the two plain GameOnline tests run once, on SQLite.
INSTANTIATE_TEST_SUITE_P(Backends, GameOnlineTest,
                         testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

} // namespace
} // namespace scores::test
