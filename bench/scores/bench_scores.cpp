// Load benchmark of banana-racer-scores on loopback, for each backend: acknowledged
// submissions per second with p50/p99 latency at 64 clients, and the latency of a board read
// with the caller's rank on a board of 1,000,000 players.
//
//   bench_scores [--pg postgresql://...] [--only sqlite|pg] [--seconds S] [--clients N]
//                [--players N]
//
// Without --pg only SQLite runs (bench/scores/run.sh starts a throwaway PostgreSQL cluster
// and passes it). All clients share one address, so the server is started with the
// per-address and per-player limits raised to 1,000,000 a second, a stated setting.
#include "scores/ScoreStore.hpp"
#include "scores/ServerConfig.hpp"
#include "scores/Token.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The read phase draws ids modulo `players`, so `players` must be at least 1. `clients` is both
// the number of load threads and the number of accounts made for them.
struct Options {
    std::string pg;
    // Length of one measured run, not of the whole benchmark: each backend does three runs
    // (submissions, reads with 16 clients, reads with `clients`), so 5 means about 15 seconds of
    // load per backend besides seeding.
    double seconds = 5;
    int clients = 64;
    std::int64_t players = 1'000'000;
    std::string only; ///< "sqlite" or "pg" runs one backend
};

/// The one secret every seeded player shares: each still has its own id, so each token is its
/// own, and seeding needs one hash instead of a million.
const std::string seedSecret(64, 'b');

// Two different boards, so the submissions of the first phase do not change the seeded board that
// the second phase reads.
const std::string submitBoard = scores::defaultBoards()[0];
const std::string rankBoard = scores::defaultBoards()[1];

// Owns one server child process: the constructor returns only once the server has said which port
// it listens on, and the destructor stops it and waits. A failed start is thrown from the
// constructor.
class ServerProcess {
  public:
    explicit ServerProcess(const std::string& db)
    {
        // Port 0 lets the kernel pick a free one, and the server's listening line tells which. The
        // strings must outlive the argv pointers taken from them in the child.
        std::vector<std::string> args = {SCORES_BINARY, "--db", db, "--listen", "127.0.0.1:0",
                                         "--quiet", "--threads", "160", "--db-connections", "48",
                                         "--address-rate", "1000000", "--address-burst", "1000000",
                                         "--token-rate", "1000000", "--token-burst", "1000000",
                                         "--signin-rate", "1000000", "--signin-burst", "1000000",
                                         // Every client shares one address here.
                                         "--connections-per-address", "100000"};
        int ends[2];
        if (pipe(ends) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(ends[1], STDERR_FILENO);
            close(ends[0]);
            close(ends[1]);
            std::vector<char*> argv;
            for (auto& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
            // from the parent; the pipe then closes, which ends the parent's read loop.
            _exit(127);
        }
        // The parent's copy of the write end has to go: while it is open, a child that dies early
        // would never give fgets an end of file and the constructor would hang.
        close(ends[1]);
        out_ = fdopen(ends[0], "r");
        std::array<char, 512> line{};
        while (std::fgets(line.data(), line.size(), out_) != nullptr) {
            const std::string text(line.data());
            const auto at = text.find("127.0.0.1:");
            if (text.find("listening") != std::string::npos && at != std::string::npos) {
                port_ = std::stoi(text.substr(at + 10));
                return;
            }
            std::cerr << text;
        }
        throw std::runtime_error("server did not start");
    }
    ~ServerProcess()
    {
        // waitpid holds the caller until the server has finished, so main() deletes the database
        // folder only after that. The pipe is closed last because the server still writes to it
        // while stopping.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        std::fclose(out_);
    }
    int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int port_ = 0;
};

// Fills the tables with plain SQL instead of a million requests. The score_counts and
// bucket_counts rows are derived from the scores in the same transaction, so the totals agree with
// the board when the server opens it.
void seedSqlite(const std::string& path, std::int64_t players)
{
    scores::openStore(path, 1); // makes the schema
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const std::string hash = scores::sha256Hex(seedSecret);
    // Ids run from 1 to `players`, which lets the read phase name any player by number. Scores
    // fall in 1 to 1,000,000, and achieved_ms is the id, so players with equal scores still have
    // different times. The bucket is an integer division: with a bucket size of 1,000, scores
    // 3,000 to 3,999 would share bucket 3.
    const std::string sql =
        "BEGIN;"
        "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < " +
        std::to_string(players) +
        ") INSERT INTO players(id, name, token_hash, created_ms)"
        " SELECT x, 'Seed ' || x, '" +
        hash +
        "', 0 FROM g;"
        "INSERT INTO scores(board, player, score, achieved_ms)"
        " SELECT '" +
        rankBoard +
        "', id, abs(random()) % 1000000 + 1, id FROM players;"
        "INSERT INTO score_counts SELECT board, score, COUNT(*) FROM scores GROUP BY board, score;"
        "INSERT INTO bucket_counts SELECT board, score / " +
        std::to_string(scores::scoreBucketSize) +
        ", COUNT(*) FROM scores GROUP BY board, score / " +
        std::to_string(scores::scoreBucketSize) + "; COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        throw std::runtime_error(error);
    }
    sqlite3_close(db);
}

// Same data shape as seedSqlite(), in one transaction. The cast to bigint rounds random() * 999999
// to 0 through 999,999, so adding 1 gives scores from 1 to 1,000,000.
void seedPostgres(const std::string& connection, std::int64_t players)
{
    scores::openStore(connection, 1);
    pqxx::connection c(connection);
    pqxx::work tx(c);
    tx.exec_params("INSERT INTO players(id, name, token_hash, created_ms)"
                   " SELECT g, 'Seed ' || g, $1, 0 FROM generate_series(1, $2) g",
                   scores::sha256Hex(seedSecret), players);
    // The ids above were given explicitly, which does not move the sequence. Without this the
    // server's first new player would be handed id 1 again; after it the next id is players + 1.
    tx.exec_params("SELECT setval('players_id_seq', $1)", players);
    tx.exec_params("INSERT INTO scores(board, player, score, achieved_ms)"
                   " SELECT $1, id, (random() * 999999)::bigint + 1, id FROM players",
                   rankBoard);
    tx.exec_params("INSERT INTO score_counts SELECT board, score, COUNT(*) FROM scores"
                   " GROUP BY board, score");
    tx.exec_params("INSERT INTO bucket_counts SELECT board, score / $1, COUNT(*) FROM scores"
                   " GROUP BY board, score / $1",
                   scores::scoreBucketSize);
    tx.commit();
    // VACUUM cannot run inside a transaction block, hence the separate nontransaction after the
    // commit. ANALYZE gives the planner statistics that fit the bulk load.
    pqxx::nontransaction(c).exec("VACUUM ANALYZE");
}

// Times are in milliseconds. `count`, the rate and the percentiles cover successful requests only;
// failed ones appear in `failures` alone.
struct Figures {
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    std::size_t count = 0;
    int failures = 0;
};

// Picks the element at rank fraction * (n - 1), rounded down: for 100 values and 0.99 that is
// 98.01, so index 98, the 99th smallest. nth_element reorders the caller's vector but loses
// nothing, so several percentiles can be taken from it in turn.
double percentile(std::vector<double>& values, double fraction)
{
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

/// Runs `clients` threads doing `request(client, thread, i)` for `seconds`; times each call.
template <typename Request> Figures drive(int port, int clients, double seconds, Request request)
{
    // One vector per thread, all created before the threads start, so each thread appends to its
    // own without a lock and the references to them stay valid.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    for (int t = 0; t < clients; ++t) {
        // `t` is captured by value because the loop changes it while threads are starting; the
        // rest is captured by reference, which holds because all threads are joined before this
        // function returns.
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10, 0);
            auto& mine = latencies[static_cast<std::size_t>(t)];
            // The end time is checked only between requests, so a run can outlast `seconds` by one
            // slow request. The client connects on its first request, so that one's latency
            // includes the connection setup.
            for (std::int64_t i = 0; Clock::now() < end && i < 10'000'000; ++i) {
                const auto before = Clock::now();
                if (!request(client, t, i)) {
                    ++failures;
                    continue;
                }
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Measured after the joins rather than taken from `seconds`, so requests that finished late
    // are divided by the time they really took.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& each : latencies) {
        all.insert(all.end(), each.begin(), each.end());
    }
    Figures figures;
    figures.count = all.size();
    figures.perSecond = static_cast<double>(all.size()) / elapsed;
    figures.p50 = percentile(all, 0.50);
    figures.p99 = percentile(all, 0.99);
    figures.failures = failures;
    return figures;
}

// Seeds, starts the server, signs up one player per client, then measures submissions and rank
// reads. Seeding writes the tables directly and therefore comes before the server opens them.
void runBackend(const std::string& label, const std::string& db, const Options& options)
{
    std::cout << "== " << label << " ==" << std::endl;
    const auto seedStart = Clock::now();
    if (scores::isPostgresUrl(db)) {
        seedPostgres(db, options.players);
    } else {
        seedSqlite(db, options.players);
    }
    std::cout << "seeded " << options.players << " players on " << rankBoard << " in "
              << std::chrono::duration<double>(Clock::now() - seedStart).count() << " s"
              << std::endl;
    ServerProcess server(db);

    std::vector<std::string> tokens;
    {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(10, 0);
        for (int i = 0; i < options.clients; ++i) {
            const auto reply = client.Post("/v1/players", "{}", "application/json");
            tokens.push_back(json::parse(reply->body)["token"]);
        }
    }
    const Figures submits =
        drive(server.port(), options.clients, options.seconds,
              [&](httplib::Client& client, int t, std::int64_t i) {
                  // Thread t uses token t, so each client submits as its own player. Scores climb
                  // by one per request, from 1 at i = 0 to 999,999 at i = 999,998, and then start
                  // over at 1.
                  const auto reply = client.Post(
                      ("/v1/boards/" + submitBoard + "/scores").c_str(),
                      {{"Authorization", "Bearer " + tokens[static_cast<std::size_t>(t)]}},
                      json{{"score", 1 + i % 999999}}.dump(), "application/json");
                  if (!reply || reply->status != 200) {
                      // Shared by all threads and by both backends, so at most three failures are
                      // printed in the whole run, however many are counted.
                      static std::atomic<int> shown{0};
                      if (shown++ < 3) {
                          std::cerr << "submission failed: "
                                    << (reply ? "status " + std::to_string(reply->status) + " " +
                                                    reply->body
                                              : "transport " + httplib::to_string(reply.error()))
                                    << '\n';
                      }
                      return false;
                  }
                  return true;
              });
    std::printf("submissions, %d clients: %.0f acknowledged/s, p50 %.2f ms, p99 %.2f ms "
                "(%zu acknowledged, %d failed)\n",
                options.clients, submits.perSecond, submits.p50, submits.p99, submits.count,
                submits.failures);

    for (const int clients : {16, options.clients}) {
        const Figures reads = drive(
            server.port(), clients, options.seconds,
            [&](httplib::Client& client, int t, std::int64_t i) {
                // Seeding from thread and request number makes the choice of players repeatable,
                // so both backends are asked for the same sequence. Request 0 of thread 1 has seed
                // 1,000,003, which thread 0 reaches only at its request 1,000,003.
                std::mt19937_64 random(static_cast<std::uint64_t>(t * 1'000'003 + i));
                const std::int64_t player =
                    1 + static_cast<std::int64_t>(random() %
                                                  static_cast<std::uint64_t>(options.players));
                // No sign-in is needed for a seeded player: a token is its id plus the shared
                // secret, whose hash seeding stored in every row.
                const auto reply = client.Get(
                    ("/v1/boards/" + rankBoard + "?limit=10").c_str(),
                    {{"Authorization", "Bearer " + scores::formatToken({player, seedSecret})}});
                // A 200 without a rank counts as a failure, since it would mean the costly part,
                // finding the caller's place, was not measured.
                return reply && reply->status == 200 &&
                       reply->body.find("\"rank\"") != std::string::npos;
            });
        std::printf("rank reads on %lld players, %d clients: %.0f/s, p50 %.2f ms, p99 %.2f ms "
                    "(%d failed)\n",
                    static_cast<long long>(options.players), clients, reads.perSecond, reads.p50,
                    reads.p99, reads.failures);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // Arguments are taken in pairs: an unknown flag is skipped together with its value, and a last
    // flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--pg") {
            options.pg = argv[i + 1];
        } else if (flag == "--seconds") {
            options.seconds = std::stod(argv[i + 1]);
        } else if (flag == "--clients") {
            options.clients = std::stoi(argv[i + 1]);
        } else if (flag == "--only") {
            options.only = argv[i + 1];
        } else if (flag == "--players") {
            options.players = std::stoll(argv[i + 1]);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("banana-scores-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    try {
        // With --only pg and no --pg neither branch runs, and the program ends with 0 and no
        // figures.
        if (options.only != "pg") {
            runBackend("SQLite (WAL, synchronous=FULL, group commit)",
                       (folder / "bench.sqlite3").string(), options);
        }
        if (!options.pg.empty() && options.only != "sqlite") {
            runBackend("PostgreSQL", options.pg, options);
        }
    } catch (const std::exception& e) {
        std::cerr << "bench_scores: " << e.what() << '\n';
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
