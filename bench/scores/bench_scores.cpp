// Load benchmark of banana-racer-scores on loopback, for each backend: acknowledged
// submissions per second with p50/p99 latency at 64 clients, and the latency of a board read
// with the caller's rank on a board of 1,000,000 players.
//
//   bench_scores [--pg postgresql://...] [--only sqlite|pg|cluster] [--seconds S] [--clients N]
//                [--players N] [--cluster DIR] [--client-counts 1,16,64,256] [--direct yes]
//
// With --cluster (a running server/deploy/cluster.sh) the side-by-side table follows: Redis
// alone, the cluster through nginx at each client count, and the cluster with one of its four
// processes killed.
//
// Without --pg only SQLite runs (bench/scores/run.sh starts a throwaway PostgreSQL cluster
// and passes it). All clients share one address, so the server is started with the
// per-address and per-player limits raised to 1,000,000 a second, a stated setting.
#include "scores/ScoreStore.hpp"
#include "scores/ServerConfig.hpp"
#include "scores/Token.hpp"

#include <hiredis/hiredis.h>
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
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string pg;
    double seconds = 5;
    int clients = 64;
    std::int64_t players = 1'000'000;
    std::string only; ///< "sqlite" or "pg" runs one backend
    /// The folder of a running server/deploy/cluster.sh cluster: it and Redis alone run too.
    std::string cluster;
    std::vector<int> clientCounts = {1, 16, 64, 256};
    std::string server;  ///< --server BINARY: another build for the single-process runs
    bool direct = false; ///< --direct yes: the cluster's first process, past nginx
};

/// The one secret every seeded player shares: each still has its own id, so each token is its
/// own, and seeding needs one hash instead of a million.
const std::string seedSecret(64, 'b');

const std::string submitBoard = scores::defaultBoards()[0];
const std::string rankBoard = scores::defaultBoards()[1];

class ServerProcess {
  public:
    /// `other` runs another build of the server instead (one from before the connection caps,
    /// to compare against).
    explicit ServerProcess(const std::string& db, const std::string& other = {})
    {
        std::vector<std::string> args = {
            other.empty() ? SCORES_BINARY : other, "--db", db, "--listen", "127.0.0.1:0", "--quiet",
            "--threads", "160", "--db-connections", "48", "--address-rate", "1000000",
            "--address-burst", "1000000", "--token-rate", "1000000", "--token-burst", "1000000",
            "--signin-rate", "1000000", "--signin-burst", "1000000",
            // Every client shares one address here.
            "--connections-per-address", "100000"};
        if (!other.empty()) {
            args.resize(args.size() - 2);
        }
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
            _exit(127);
        }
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

void seedSqlite(const std::string& path, std::int64_t players)
{
    scores::openStore(path, 1); // makes the schema
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const std::string hash = scores::sha256Hex(seedSecret);
    const std::string sql =
        "BEGIN;"
        "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < " +
        std::to_string(players) +
        ") INSERT INTO players(id, name, token_hash, created_ms, token_used_ms)"
        " SELECT x, 'Seed ' || x, '" +
        hash +
        "', 0, CAST(strftime('%s', 'now') AS INTEGER) * 1000 FROM g;"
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

void seedPostgres(const std::string& connection, std::int64_t players)
{
    scores::openStore(connection, 1);
    pqxx::connection c(connection);
    pqxx::work tx(c);
    // Tokens used just now: a token unused for its lifetime would be refused.
    tx.exec_params("INSERT INTO players(id, name, token_hash, created_ms, token_used_ms)"
                   " SELECT g, 'Seed ' || g, $1, 0, (EXTRACT(EPOCH FROM now()) * 1000)::BIGINT"
                   " FROM generate_series(1, $2) g",
                   scores::sha256Hex(seedSecret), players);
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
    pqxx::nontransaction(c).exec("VACUUM ANALYZE");
}

struct Figures {
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    std::size_t count = 0;
    int failures = 0;
};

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

/// Where the load goes: a server's own port, or the cluster's nginx over HTTPS.
struct Endpoint {
    std::string url;
    std::string ca; ///< the certificate to trust for HTTPS
};

/// Runs `clients` threads doing `request(client, thread, i)` for `seconds`; times each call.
template <typename Request>
Figures drive(const Endpoint& endpoint, int clients, double seconds, Request request)
{
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client(endpoint.url);
            if (!endpoint.ca.empty()) {
                client.set_ca_cert_path(endpoint.ca.c_str());
                client.enable_server_certificate_verification(true);
            }
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10, 0);
            auto& mine = latencies[static_cast<std::size_t>(t)];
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

template <typename Request> Figures drive(int port, int clients, double seconds, Request request)
{
    return drive(Endpoint{"http://127.0.0.1:" + std::to_string(port), {}}, clients, seconds,
                 request);
}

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
    ServerProcess server(db, options.server);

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
                  const auto reply = client.Post(
                      ("/v1/boards/" + submitBoard + "/scores").c_str(),
                      {{"Authorization", "Bearer " + tokens[static_cast<std::size_t>(t)]}},
                      json{{"score", 1 + i % 999999}}.dump(), "application/json");
                  if (!reply || reply->status != 200) {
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
                std::mt19937_64 random(static_cast<std::uint64_t>(t * 1'000'003 + i));
                const std::int64_t player =
                    1 + static_cast<std::int64_t>(random() %
                                                  static_cast<std::uint64_t>(options.players));
                const auto reply = client.Get(
                    ("/v1/boards/" + rankBoard + "?limit=10").c_str(),
                    {{"Authorization", "Bearer " + scores::formatToken({player, seedSecret})}});
                return reply && reply->status == 200 &&
                       reply->body.find("\"rank\"") != std::string::npos;
            });
        std::printf("rank reads on %lld players, %d clients: %.0f/s, p50 %.2f ms, p99 %.2f ms "
                    "(%d failed)\n",
                    static_cast<long long>(options.players), clients, reads.perSecond, reads.p50,
                    reads.p99, reads.failures);
    }
}

/// One line of the side-by-side table.
void row(const std::string& target, std::int64_t players, int clients, const Figures& submits,
         const Figures& reads)
{
    std::printf("| %s | %lld | %d | %.0f | %.2f | %.2f | %.0f | %.2f | %.2f | %d |\n",
                target.c_str(), static_cast<long long>(players), clients, submits.perSecond,
                submits.p50, submits.p99, reads.perSecond, reads.p50, reads.p99,
                submits.failures + reads.failures);
    std::fflush(stdout);
}

void tableHead()
{
    std::printf("| target | players | clients | submissions/s | p50 ms | p99 ms | rank reads/s "
                "| p50 ms | p99 ms | failed |\n|---|---|---|---|---|---|---|---|---|---|\n");
}

struct RedisReplyFree {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};

/// Redis alone, as the floor of what the ranks can cost: ZADD and a ZREVRANK of a random
/// player on a set of `players`, from `clients` connections of their own.
void runRedisAlone(const std::string& socket, std::int64_t players, const Options& options)
{
    const std::string key = "bench:alone";
    {
        redisContext* c = redisConnectUnix(socket.c_str());
        redisCommand(c, "DEL %s", key.c_str());
        for (std::int64_t i = 1; i <= players; ++i) {
            redisAppendCommand(c, "ZADD %s %lld p%lld", key.c_str(),
                               static_cast<long long>(i % 1000000), static_cast<long long>(i));
            if (i % 10000 == 0 || i == players) {
                for (std::int64_t k = (i - 1) / 10000 * 10000; k < i; ++k) {
                    void* reply = nullptr;
                    redisGetReply(c, &reply);
                    freeReplyObject(reply);
                }
            }
        }
        redisFree(c);
    }
    for (const int clients : options.clientCounts) {
        const auto run = [&](bool write) {
            std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
            std::vector<std::thread> threads;
            const auto start = Clock::now();
            const auto end = start + std::chrono::duration<double>(options.seconds);
            for (int t = 0; t < clients; ++t) {
                threads.emplace_back([&, t] {
                    redisContext* c = redisConnectUnix(socket.c_str());
                    std::mt19937_64 random(static_cast<std::uint64_t>(t + 1));
                    for (std::int64_t i = 0; Clock::now() < end && i < 10'000'000; ++i) {
                        const auto player = 1 + static_cast<long long>(
                                                    random() % static_cast<std::uint64_t>(players));
                        const auto before = Clock::now();
                        std::unique_ptr<redisReply, RedisReplyFree> reply(static_cast<redisReply*>(
                            write ? redisCommand(c, "ZADD %s %lld p%lld", key.c_str(),
                                                 static_cast<long long>(random() % 1000000), player)
                                  : redisCommand(c, "ZREVRANK %s p%lld", key.c_str(), player)));
                        latencies[static_cast<std::size_t>(t)].push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - before)
                                .count());
                    }
                    redisFree(c);
                });
            }
            for (auto& thread : threads) {
                thread.join();
            }
            std::vector<double> all;
            for (auto& each : latencies) {
                all.insert(all.end(), each.begin(), each.end());
            }
            Figures f;
            f.count = all.size();
            f.perSecond = static_cast<double>(all.size()) /
                          std::chrono::duration<double>(Clock::now() - start).count();
            f.p50 = percentile(all, 0.5);
            f.p99 = percentile(all, 0.99);
            return f;
        };
        const Figures writes = run(true);
        const Figures reads = run(false);
        row("Redis alone (ZADD / ZREVRANK)", players, clients, writes, reads);
    }
    redisContext* c = redisConnectUnix(socket.c_str());
    redisCommand(c, "DEL %s", key.c_str());
    redisFree(c);
}

/// The cluster of server/deploy/cluster.sh: seeded in PostgreSQL, the ranks rebuilt in Redis
/// (timed), then submissions and rank reads through nginx (HTTPS) at each client count, and
/// the same at the most clients after one of the four processes is killed.
void runCluster(const std::string& dir, const Options& options)
{
    std::map<std::string, std::string> env;
    {
        std::ifstream in(dir + "/cluster.env");
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            std::string value = line.substr(eq + 1);
            if (!value.empty() && value.front() == '\'') {
                value = value.substr(1, value.size() - 2);
            }
            env[line.substr(0, eq)] = value;
        }
    }
    const std::string db = env["db"];
    const std::string redis = env["redis"];
    // --direct: one process's own port, past nginx and TLS, to tell their share apart.
    const Endpoint endpoint =
        options.direct
            ? Endpoint{"http://127.0.0.1:" + std::to_string(std::stoi(env["base"]) + 1), {}}
            : Endpoint{"https://127.0.0.1:" + env["nginx_port"], dir + "/cert.pem"};
    const auto seedStart = Clock::now();
    seedPostgres(db, options.players);
    std::cout << "seeded " << options.players << " players in the cluster's PostgreSQL in "
              << std::chrono::duration<double>(Clock::now() - seedStart).count() << " s"
              << std::endl;
    // Rebuild the ranks: remove the ready marks, as a Redis that came back empty would.
    const auto rebuildStart = Clock::now();
    {
        redisContext* c = redisConnectUnix(redis.c_str());
        for (const std::string& board : scores::defaultBoards()) {
            redisCommand(c, "DEL banana:ready:{%s}", board.c_str());
        }
        for (;;) {
            std::unique_ptr<redisReply, RedisReplyFree> ready(static_cast<redisReply*>(
                redisCommand(c, "EXISTS banana:ready:{%s}", rankBoard.c_str())));
            if (ready && ready->integer == 1) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        redisFree(c);
    }
    std::cout << "ranks of " << options.players << " players rebuilt in Redis in "
              << std::chrono::duration<double>(Clock::now() - rebuildStart).count() << " s"
              << std::endl;

    const int most = *std::max_element(options.clientCounts.begin(), options.clientCounts.end());
    std::vector<std::string> tokens;
    {
        httplib::Client client(endpoint.url);
        if (!endpoint.ca.empty()) {
            client.set_ca_cert_path(endpoint.ca.c_str());
            client.enable_server_certificate_verification(true);
        }
        for (int i = 0; i < most; ++i) {
            const auto reply = client.Post("/v1/players", "{}", "application/json");
            if (!reply || reply->status != 201) {
                throw std::runtime_error("sign-in through the cluster failed");
            }
            tokens.push_back(json::parse(reply->body)["token"]);
        }
    }
    std::atomic<std::int64_t> next{1};
    const auto submit = [&](httplib::Client& client, int t, std::int64_t) {
        const auto reply =
            client.Post(("/v1/boards/" + submitBoard + "/scores").c_str(),
                        {{"Authorization", "Bearer " + tokens[static_cast<std::size_t>(t)]}},
                        json{{"score", 1 + next++ % 999999}}.dump(), "application/json");
        return reply && reply->status == 200;
    };
    const auto read = [&](httplib::Client& client, int t, std::int64_t i) {
        std::mt19937_64 random(static_cast<std::uint64_t>(t * 1'000'003 + i));
        const std::int64_t player =
            1 + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(options.players));
        const auto reply =
            client.Get(("/v1/boards/" + rankBoard + "?limit=10").c_str(),
                       {{"Authorization", "Bearer " + scores::formatToken({player, seedSecret})}});
        return reply && reply->status == 200 && reply->body.find("\"rank\"") != std::string::npos;
    };
    for (const int clients : options.clientCounts) {
        const Figures submits = drive(endpoint, clients, options.seconds, submit);
        const Figures reads = drive(endpoint, clients, options.seconds, read);
        row(options.direct ? "one process of the cluster, directly (no nginx, no TLS)"
                           : "cluster: nginx, 4 processes, PostgreSQL, Redis",
            options.players, clients, submits, reads);
    }
    const std::string kill = "'" + std::string(CLUSTER_SCRIPT) + "' kill-server '" + dir + "' 4";
    if (!options.direct && std::system(kill.c_str()) == 0) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const Figures submits = drive(endpoint, most, options.seconds, submit);
        const Figures reads = drive(endpoint, most, options.seconds, read);
        row("cluster, one process killed", options.players, most, submits, reads);
        const std::string start =
            "'" + std::string(CLUSTER_SCRIPT) + "' start-server '" + dir + "' 4 > /dev/null";
        [[maybe_unused]] const int started = std::system(start.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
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
        } else if (flag == "--direct") {
            options.direct = std::string(argv[i + 1]) == "yes";
        } else if (flag == "--server") {
            options.server = argv[i + 1];
        } else if (flag == "--cluster") {
            options.cluster = argv[i + 1];
        } else if (flag == "--client-counts") {
            options.clientCounts.clear();
            std::stringstream list(argv[i + 1]);
            std::string item;
            while (std::getline(list, item, ',')) {
                options.clientCounts.push_back(std::stoi(item));
            }
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("banana-scores-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    try {
        if (options.only != "pg" && options.only != "cluster") {
            runBackend("SQLite (WAL, synchronous=FULL, group commit)",
                       (folder / "bench.sqlite3").string(), options);
        }
        if (!options.pg.empty() && options.only != "sqlite" && options.only != "cluster") {
            runBackend("PostgreSQL", options.pg, options);
        }
        if (!options.cluster.empty()) {
            std::cout << "== side by side ==" << std::endl;
            tableHead();
            runRedisAlone(options.cluster + "/redis.sock", options.players, options);
            runCluster(options.cluster, options);
        }
    } catch (const std::exception& e) {
        std::cerr << "bench_scores: " << e.what() << '\n';
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
