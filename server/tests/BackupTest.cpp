// The documented backup and restore of PostgreSQL (docs/scores-api.md): a dump of a live
// database, restored into a fresh cluster, serves the same boards and the same tokens.
#include "ServerFixture.hpp"

#include <cstdlib>
#include <fstream>

namespace scores::test {
namespace {

using nlohmann::json;

// Picks the highest installed version: sort -V compares version numbers, so 16 comes after 9.6,
// where a plain sort would put it before. With nothing installed the result is empty, and the
// commands built from it fail at their exit status checks.
std::string pgBin()
{
    FILE* pipe = popen("ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1", "r");
    char line[512] = {};
    const bool got = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    std::string bin = got ? line : "";
    while (!bin.empty() && bin.back() == '\n') {
        bin.pop_back();
    }
    return bin;
}

/// A second throwaway cluster, made by the same script as the test run's.
class FreshCluster {
  public:
    // The script writes the connection string to the state file, so the file is read after a start
    // that returned 0. Its first line is the whole string.
    explicit FreshCluster(const std::filesystem::path& folder) : state_(folder / "restore.state")
    {
        if (run("start") != 0) {
            throw std::runtime_error("the restore cluster did not start");
        }
        std::ifstream in(state_);
        std::getline(in, connection_);
    }
    ~FreshCluster() { run("stop"); }
    FreshCluster(const FreshCluster&) = delete;
    FreshCluster& operator=(const FreshCluster&) = delete;
    const std::string& connection() const { return connection_; }

  private:
    int run(const std::string& action)
    {
        // The state path is what ties a later stop to this start. Standard output is dropped,
        // while errors still reach the test's output.
        const std::string command = std::string(BANANA_SOURCE_DIR) +
                                    "/server/tests/pg-cluster.sh " + action + " '" +
                                    state_.string() + "' > /dev/null";
        return std::system(command.c_str());
    }
    std::filesystem::path state_;
    std::string connection_;
};

TEST(Backup, ADumpRestoredIntoAFreshClusterServesTheSameBoardsAndTokens)
{
    FreshDatabase database(Backend::Postgres);
    std::vector<json> players;
    json before;
    {
        // This scope ends the first server before the restored one starts. The players and the
        // board answers are declared outside it because the second half compares against them.
        RunningServer server(testConfig(database.db()));
        ApiClient api(server.port());
        for (int i = 0; i < 30; ++i) {
            players.push_back(api.signIn("Kept " + std::to_string(i)));
            for (const std::string& board : defaultBoards()) {
                // Scores run from 1 to 9, so thirty players must share some, and the comparison
                // also covers the order within a tie. For i = 3 and a board name of 5 letters: 26
                // % 9 = 8, so the score is 9.
                api.post("/v1/boards/" + board + "/scores",
                         json{{"score", 1 + (i * 7 + static_cast<int>(board.size())) % 9}}.dump(),
                         players.back()["token"]);
            }
        }
        api.del("/v1/players/me/token", players[3]["token"]);
        for (const std::string& board : defaultBoards()) {
            before[board] = api.get("/v1/boards/" + board + "?limit=100", players[0]["token"]).body;
        }
        // The dump is taken while the server runs: pg_dump reads one consistent snapshot.
        const std::string dump = "'" + pgBin() + "/pg_dump' --format=custom --file '" +
                                 (database.folder() / "scores.dump").string() + "' '" +
                                 database.db() + "'";
        ASSERT_EQ(std::system(dump.c_str()), 0);
    }

    // The state file lives in the database's folder. Destruction runs in reverse order, so this
    // cluster is stopped while that folder's owner still exists.
    FreshCluster fresh(database.folder());
    const std::string restored = [&] {
        // Swaps the database name and keeps the parameters: "/postgres" is 9 characters, so the
        // tail starts at the question mark and ".../postgres?x=1" becomes ".../restored?x=1".
        const auto at = fresh.connection().find("/postgres?");
        return fresh.connection().substr(0, at) + "/restored" + fresh.connection().substr(at + 9);
    }();
    const std::string create =
        "'" + pgBin() + "/createdb' --maintenance-db='" + fresh.connection() + "' restored";
    ASSERT_EQ(std::system(create.c_str()), 0);
    // Without --exit-on-error, pg_restore carries on past a failed statement. With --no-owner the
    // restored objects belong to the connecting role, so the old owner need not exist here.
    const std::string restore = "'" + pgBin() +
                                "/pg_restore' --no-owner --exit-on-error --dbname '" + restored +
                                "' '" + (database.folder() / "scores.dump").string() + "'";
    ASSERT_EQ(std::system(restore.c_str()), 0);

    RunningServer server(testConfig(restored));
    ApiClient api(server.port());
    for (const std::string& board : defaultBoards()) {
        EXPECT_EQ(api.get("/v1/boards/" + board + "?limit=100", players[0]["token"]).body,
                  before[board])
            << board;
    }
    EXPECT_EQ(api.get("/v1/players/me", players[7]["token"]).body["name"], "Kept 7");
    // A signed-out token stays signed out, and new players go on from the old ids.
    EXPECT_EQ(api.get("/v1/players/me", players[3]["token"]).status, 401);
    // The thirty sign-ins above took 1 to 30. A counter that was not carried over by the dump
    // would not give 31.
    EXPECT_EQ(api.signIn("After")["player"], 31);
}

} // namespace
} // namespace scores::test
