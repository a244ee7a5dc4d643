// The real banana-racer-scores program: killed under load, stopped by SIGTERM, on TLS.
#include "ServerFixture.hpp"
#include "ServerProcess.hpp"

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace scores::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Runs the score server as a separate process and checks that scores it answered with 200 survive
// a kill or a SIGTERM, then checks the command line's exit codes and TLS. The crash tests sign
// players in once, let a Load submit rising scores from one thread per player, signal the server
// mid-load, and compare each player's acknowledged score with what a new server on the same
// database returns. The Player vector is shared between the load threads and the checks, so a Load
// must be finished before the vector is read.
const std::string board = defaultBoards()[1];

struct Player {
    // Sent as the bearer token with each submission. It is obtained once and reused across server
    // restarts, so the sign-in has to survive in the database too.
    std::string token;
    std::int64_t acknowledged = 0; ///< highest score the server answered 200 for
};

/// Clients that submit ever higher scores, one player each, until told to stop; every 200
/// answer is an acknowledgement the server must keep.
class Load {
  public:
    // Each thread keeps a reference to its own element of players, so the vector must outlive the
    // Load and must not grow or shrink meanwhile. No lock is needed because no two threads write
    // the same Player.
    Load(int port, std::vector<Player>& players, std::int64_t base)
    {
        for (Player& player : players) {
            threads_.emplace_back([this, port, &player, base] {
                httplib::Client client("127.0.0.1", port);
                client.set_connection_timeout(2, 0);
                client.set_read_timeout(5, 0);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                const httplib::Headers auth = {{"Authorization", "Bearer " + player.token}};
                // The base separates the rounds: base 1 covers scores 1 to 5000 and base 5001
                // covers 5001 to 10000, so a later round always submits higher scores than an
                // earlier one.
                for (std::int64_t score = base; !stop_ && score < base + 5000; ++score) {
                    const auto result =
                        client.Post(("/v1/boards/" + board + "/scores").c_str(), auth,
                                    json{{"score", score}}.dump(), "application/json");
                    if (!result) {
                        break; // the server is gone: nothing acknowledged
                    }
                    if (result->status == 200) {
                        player.acknowledged = json::parse(result->body)["score"];
                        ++acknowledged_;
                    } else {
                        // An answer other than 200 is counted apart from a lost connection, since
                        // a killed or stopping server may drop connections but is not expected to
                        // turn a submission down.
                        ++refused_;
                    }
                }
            });
        }
    }
    ~Load() { finish(); }
    // The flag is read only between requests, so joining can wait for a request in flight, bounded
    // by the client's timeouts. The joinable check makes a second call harmless, as when the
    // destructor follows an explicit finish.
    void finish()
    {
        stop_ = true;
        for (std::thread& thread : threads_) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }
    int acknowledged() const { return acknowledged_; }
    int refused() const { return refused_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<int> acknowledged_{0};
    std::atomic<int> refused_{0};
    std::vector<std::thread> threads_;
};

std::vector<Player> signInPlayers(int port, int count)
{
    ApiClient api(port);
    std::vector<Player> players;
    for (int i = 0; i < count; ++i) {
        players.push_back({api.signIn("Crash " + std::to_string(i))["token"], 0});
    }
    return players;
}

/// Every player's kept score is at least the last one acknowledged to it.
void expectNothingAcknowledgedLost(int port, const std::vector<Player>& players)
{
    ApiClient api(port);
    for (const Player& player : players) {
        const Reply reply = api.get("/v1/boards/" + board, player.token);
        ASSERT_EQ(reply.status, 200);
        // A player with no entry on the board counts as 0, which passes only if nothing was ever
        // acknowledged to that player.
        const std::int64_t kept =
            reply.body["me"].is_null() ? 0 : reply.body["me"]["score"].get<std::int64_t>();
        // Not an equality: the server may have stored a score and died before its answer reached
        // the client, which leaves kept above acknowledged.
        EXPECT_GE(kept, player.acknowledged);
    }
}

class ProcessTest : public testing::TestWithParam<Backend> {};

TEST_P(ProcessTest, KilledUnderLoadItLosesNoAcknowledgedSubmission)
{
    FreshDatabase database(GetParam());
    const int rounds = GetParam() == Backend::Sqlite ? 25 : 12;
    std::vector<Player> players;
    // The fixed seed gives the same sequence of delays on each run.
    std::mt19937 random(7);
    int acknowledged = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ServerProcess server({"--db", database.db()});
        if (round == 0) {
            players = signInPlayers(server.port(), 12);
        } else {
            expectNothingAcknowledgedLost(server.port(), players);
        }
        Load load(server.port(), players, 1 + round * 5000);
        // Kills after 40 to 199 ms, so the signal lands at a different point of the load from
        // round to round.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + random() % 160));
        EXPECT_EQ(server.signalAndWait(SIGKILL), -SIGKILL);
        // Joins the threads before the counters are read and before the next round reads players.
        load.finish();
        EXPECT_EQ(load.refused(), 0);
        acknowledged += load.acknowledged();
    }
    ServerProcess last({"--db", database.db()});
    expectNothingAcknowledgedLost(last.port(), players);
    // The rounds really ran under load.
    EXPECT_GT(acknowledged, rounds * 5);
}

TEST_P(ProcessTest, SigtermAnswersTheRequestsInFlightAndStopsCleanly)
{
    FreshDatabase database(GetParam());
    std::vector<Player> players;
    {
        ServerProcess server({"--db", database.db()});
        players = signInPlayers(server.port(), 8);
        Load load(server.port(), players, 1);
        std::this_thread::sleep_for(150ms);
        // Exit code 0 means the server handled the signal and ended by itself; death by the signal
        // would give a negative value, as in the SIGKILL test.
        EXPECT_EQ(server.signalAndWait(SIGTERM), 0);
        load.finish();
        EXPECT_EQ(load.refused(), 0);
        EXPECT_GT(load.acknowledged(), 0);
        EXPECT_THAT(server.remainingOutput(), testing::HasSubstr("banana-racer-scores: stopped"));
    }
    ServerProcess again({"--db", database.db()});
    expectNothingAcknowledgedLost(again.port(), players);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProcessTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

// Runs the program through the shell until its output ends, so it suits only arguments that make
// the server exit by itself. Arguments are wrapped in single quotes and must not contain one.
// Output is appended to the string, with stderr merged in because popen reads only stdout.
int runServer(const std::vector<std::string>& args, std::string& output)
{
    std::string command = SCORES_BINARY;
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
        output += chunk.data();
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScoresCommandLine, HelpBadArgumentsAndAnUnusableDatabase)
{
    std::string help;
    EXPECT_EQ(runServer({"--help"}, help), 0);
    EXPECT_THAT(help, testing::HasSubstr("--trusted-proxy ADDR"));
    std::string bad;
    EXPECT_EQ(runServer({"--listen", "nowhere"}, bad), 2);
    EXPECT_THAT(bad, testing::StartsWith("banana-racer-scores: --listen needs HOST:PORT"));
    std::string unusable;
    // Port 0 lets the system pick a free port, so a port already in use cannot be what makes this
    // run fail.
    EXPECT_EQ(
        runServer({"--db", "/nonexistent-folder/x.sqlite3", "--listen", "127.0.0.1:0"}, unusable),
        1);
    EXPECT_THAT(unusable, testing::HasSubstr("cannot open"));
}

TEST(ScoresTls, ServesHttpsWithTheGivenCertificate)
{
    FreshDatabase database(Backend::Sqlite);
    const std::string cert = (database.folder() / "cert.pem").string();
    const std::string key = (database.folder() / "key.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
                             " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key + "' -out '" + cert + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ServerConfig config = testConfig(database.db());
    config.cert = cert;
    config.key = key;
    RunningServer server(config);

    httplib::SSLClient tls("127.0.0.1", server.port());
    // The certificate is self-signed, so it acts as its own CA and verification can succeed.
    tls.set_ca_cert_path(cert.c_str());
    tls.enable_server_certificate_verification(true);
    const auto health = tls.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    // A client that checks against the system's CA store refuses the self-made certificate,
    // and plain HTTP gets no answer from the TLS port.
    httplib::SSLClient strict("127.0.0.1", server.port());
    strict.enable_server_certificate_verification(true);
    EXPECT_FALSE(strict.Get("/v1/health"));
    httplib::Client plain("127.0.0.1", server.port());
    plain.set_read_timeout(2, 0);
    const auto refused = plain.Get("/v1/health");
    EXPECT_TRUE(!refused || refused->status != 200);

    // The certificate file holds no private key, so starting with it as the key must throw.
    config.key = cert;
    EXPECT_THROW(RunningServer broken(config), std::runtime_error);
}

} // namespace
} // namespace scores::test
