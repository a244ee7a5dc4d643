// The cluster on one machine (server/deploy/cluster.sh): nginx, four server processes,
// PostgreSQL and Redis, run as an ordinary user. Each fault comes under load: one process
// killed, Redis killed and started empty, PostgreSQL restarted.
#include "ServerFixture.hpp"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace scores::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The load and the checks must use the same board, so its name is taken once. The index needs
// defaultBoards() to hold at least three names.
const std::string beach = defaultBoards()[2];

std::string script()
{
    return std::string(BANANA_SOURCE_DIR) + "/server/deploy/cluster.sh";
}

// Owns one running cluster: its folder, the log beside that folder and its block of ports. A test
// declares it before its Load, so the load's threads are joined before the cluster is stopped.
class Cluster {
  public:
    Cluster()
        : folder_(std::filesystem::temp_directory_path() /
                  ("banana-cluster-" + std::to_string(std::random_device{}())))
    {
        // Fifteen ports from a random base below the ephemeral range.
        std::mt19937 random(std::random_device{}());
        for (int attempt = 0; attempt < 4; ++attempt) {
            // Gives 20040 to 31040 in steps of 100, so two different draws cannot overlap in their
            // fifteen ports. A failed start is followed by a stop, which clears what did come up
            // before the next draw.
            base_ = std::uniform_int_distribution<int>(200, 310)(random) * 100 + 40;
            if (run("start", std::to_string(base_)) == 0) {
                break;
            }
            run("stop");
            base_ = 0;
        }
        // A constructor that throws gets no destructor call, so the cleanup happens here. The log
        // is read first because forget() deletes it.
        if (base_ == 0) {
            const std::string why = logs();
            forget();
            throw std::runtime_error("the cluster did not start: " + why);
        }
        std::ifstream env(folder_ / "cluster.env");
        std::string line;
        while (std::getline(env, line)) {
            if (line.rfind("db='", 0) == 0) {
                // Drops the four characters db=' and the closing quote: for db='abc', 8 characters
                // long, this is substr(4, 3), which gives abc.
                db_ = line.substr(4, line.size() - 5);
            }
        }
    }
    ~Cluster()
    {
        // The script finds the cluster through its folder, so the stop has to come before the
        // folder is removed.
        run("stop");
        forget();
    }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    // Returns what std::system gives, 0 for success. The argument is left unquoted so that an
    // empty one disappears from the command line. Output is appended to a log outside the folder,
    // which logs() quotes when the start fails.
    int run(const std::string& action, const std::string& argument = {})
    {
        // Every client of the test shares one address: the limits per address are raised, as
        // a stated setting of the test (the limits themselves are tested elsewhere).
        const std::string command =
            "SCORES_ARGS='--address-rate 1000000 --address-burst 1000000 --token-rate 1000000"
            " --token-burst 1000000 --signin-rate 1000000 --signin-burst 1000000"
            " --connections-per-address 100000' REQUEST_RATE=1000000 REQUEST_BURST=1000000"
            " CONNECTIONS_PER_ADDRESS=60000 SCORES_BINARY='" +
            std::string(SCORES_BINARY) + "' '" + script() + "' " + action + " '" +
            folder_.string() + "' " + argument + " >> '" + (folder_.string() + ".log") + "' 2>&1";
        return std::system(command.c_str());
    }
    std::string logs() const
    {
        std::ifstream in(folder_.string() + ".log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<httplib::SSLClient> client() const
    {
        // The base port is the TLS entrance to the whole cluster. The cluster's own certificate
        // serves as the CA, so verification stays on. A timeout comes back as an empty result, not
        // as an exception, and callers test for it.
        auto tls = std::make_unique<httplib::SSLClient>("127.0.0.1", base_);
        tls->set_ca_cert_path((folder_ / "cert.pem").c_str());
        tls->enable_server_certificate_verification(true);
        tls->set_connection_timeout(2, 0);
        tls->set_read_timeout(5, 0);
        return tls;
    }
    /// One process's /metrics line value, or -1.
    double metric(int process, const std::string& name) const
    {
        // Goes straight to one process over plain HTTP, past nginx. Processes count from 1: with
        // base 20040, process 2 answers on 20052.
        httplib::Client scrape("127.0.0.1", base_ + 10 + process);
        const auto answer = scrape.Get("/metrics");
        if (!answer) {
            return -1;
        }
        // The leading newline and the trailing space make the name match as a whole, not inside a
        // comment line or a longer name. The + 2 skips those two characters, and stod stops at the
        // end of the line.
        const auto at = answer->body.find("\n" + name + " ");
        return at == std::string::npos ? -1 : std::stod(answer->body.substr(at + name.size() + 2));
    }
    const std::string& db() const { return db_; }

  private:
    /// Removes the cluster's folder and the log of the script's runs.
    void forget()
    {
        // The error_code overloads keep a failed removal from throwing, which matters because the
        // destructor calls this.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::remove(folder_.string() + ".log", ignored);
    }

    std::filesystem::path folder_;
    // Zero means that no start has succeeded.
    int base_ = 0;
    std::string db_;
};

/// Players submitting ever higher scores through nginx from their own threads, remembering
/// every acknowledged score and every answer after a moment the test marks.
class Load {
  public:
    // Signs in all players before the first thread starts. The threads index into tokens_ and
    // acknowledged_, so neither vector may grow once they run, and tokens_ can then be read
    // without the lock.
    Load(const Cluster& cluster, int players) : cluster_(cluster)
    {
        auto tls = cluster.client();
        for (int i = 0; i < players; ++i) {
            const auto answer = tls->Post("/v1/players", "{}", "application/json");
            if (!answer || answer->status != 201) {
                throw std::runtime_error("sign-in through the cluster failed");
            }
            const json body = json::parse(answer->body);
            tokens_.push_back(body["token"]);
            acknowledged_.push_back(0);
        }
        for (int i = 0; i < players; ++i) {
            threads_.emplace_back([this, i] { play(i); });
        }
    }
    ~Load() { stop(); }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // May be called more than once: the tests call it before reading results and the destructor
    // calls it again, when no thread is joinable. It waits for requests in flight, so no score
    // changes after it returns.
    void stop()
    {
        running_ = false;
        for (std::thread& t : threads_) {
            if (t.joinable()) {
                t.join();
            }
        }
    }
    /// From now on, statuses are counted.
    void mark()
    {
        // Clears the statuses alone. The acknowledged scores and the running total go on from the
        // start of the load.
        std::lock_guard lock(mutex_);
        statuses_.clear();
    }
    std::map<int, int> statuses()
    {
        std::lock_guard lock(mutex_);
        return statuses_;
    }
    int acknowledged() const { return total_.load(); }
    const std::vector<std::string>& tokens() const { return tokens_; }
    // Reads without the lock, so call it after stop().
    std::int64_t acknowledgedOf(std::size_t i) const { return acknowledged_[i]; }

  private:
    void play(int i)
    {
        auto tls = cluster_.client();
        const httplib::Headers auth = {
            {"Authorization", "Bearer " + tokens_[static_cast<std::size_t>(i)]}};
        const auto until = Clock::now() + 60s;
        // Moves to the next score after a 200 and otherwise sends the same one again, so a
        // player's acknowledged scores have no gaps. The time limit ends the thread even if nobody
        // calls stop().
        for (std::int64_t score = 1; running_ && Clock::now() < until && score < 1'000'000;) {
            const auto answer = tls->Post("/v1/boards/" + beach + "/scores", auth,
                                          json{{"score", score}}.dump(), "application/json");
            // Status 0 stands for no HTTP answer at all, such as a refused connection or a
            // timeout. It is counted like the others, so the tests notice it.
            const int status = answer ? answer->status : 0;
            {
                std::lock_guard lock(mutex_);
                ++statuses_[status];
                if (status == 200) {
                    acknowledged_[static_cast<std::size_t>(i)] = score;
                }
            }
            if (status == 200) {
                ++total_;
                ++score;
            } else {
                // Keeps a failing cluster from being flooded with immediate retries.
                std::this_thread::sleep_for(20ms);
            }
        }
    }

    const Cluster& cluster_;
    std::vector<std::string> tokens_;
    // The last score answered with 200 for the player at the same index in tokens_, or 0 before
    // the first.
    std::vector<std::int64_t> acknowledged_;
    std::atomic<bool> running_{true};
    std::atomic<int> total_{0};
    std::mutex mutex_;
    std::map<int, int> statuses_;
    std::vector<std::thread> threads_;
};

// Returns silently whether the condition came true or the limit passed, so a caller that depends
// on the condition has to check it afterwards.
void waitUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto until = Clock::now() + limit;
    while (!done() && Clock::now() < until) {
        std::this_thread::sleep_for(100ms);
    }
}

/// Every acknowledged score is on the board, in PostgreSQL itself and as the cluster answers.
void expectNothingAcknowledgedLost(const Cluster& cluster, const Load& load)
{
    auto tls = cluster.client();
    // Opens the database directly, so the comparison does not rest on what the server processes or
    // Redis say.
    const auto record = openStore(cluster.db(), 1);
    for (std::size_t i = 0; i < load.tokens().size(); ++i) {
        const auto answer =
            tls->Get("/v1/boards/" + beach, {{"Authorization", "Bearer " + load.tokens()[i]}});
        // A failed ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(answer);
        const json me = json::parse(answer->body)["me"];
        ASSERT_FALSE(me.is_null());
        // At least, not equal: a submission may have been committed although its answer was lost,
        // which leaves the board one step ahead of the acknowledged score.
        EXPECT_GE(me["score"].get<std::int64_t>(), load.acknowledgedOf(i));
        // The token starts with the player's id up to the first dot: "42.abc" gives 42.
        const auto player = std::stoll(load.tokens()[i].substr(0, load.tokens()[i].find('.')));
        const BoardPage own = record->readBoard(beach, 1, 0, player);
        ASSERT_TRUE(own.own);
        EXPECT_GE(own.own->score, load.acknowledgedOf(i));
        // Equality needs a quiet board, so the load must have been stopped before this function is
        // called.
        EXPECT_EQ(own.own->score, me["score"].get<std::int64_t>());
    }
}

/// The first hundred places as the cluster answers them and as PostgreSQL counts them.
void expectRanksAsRecorded(const Cluster& cluster)
{
    auto tls = cluster.client();
    const auto answer = tls->Get("/v1/boards/" + beach + "?limit=100");
    ASSERT_TRUE(answer);
    const json served = json::parse(answer->body);
    const BoardPage page = openStore(cluster.db(), 1)->readBoard(beach, 100, 0, std::nullopt);
    // Must hold before the loop, which indexes the served entries by the recorded page's size.
    ASSERT_EQ(served["entries"].size(), page.entries.size());
    EXPECT_EQ(served["total"], page.total);
    for (std::size_t i = 0; i < page.entries.size(); ++i) {
        EXPECT_EQ(served["entries"][i]["player"], page.entries[i].player);
        EXPECT_EQ(served["entries"][i]["rank"], page.entries[i].rank);
        EXPECT_EQ(served["entries"][i]["score"], page.entries[i].score);
    }
}

TEST(Cluster, OneProcessKilledUnderLoadLosesNoAcknowledgedScoreAndTheOthersKeepAnswering)
{
    Cluster cluster;
    Load load(cluster, 12);
    // Waits for real traffic, so that the kill falls among running submissions.
    waitUntil([&] { return load.acknowledged() > 300; }, 20s);
    ASSERT_EQ(cluster.run("kill-server", "2"), 0);
    // nginx and the health watcher take the dead process out within a moment.
    std::this_thread::sleep_for(1500ms);
    // Answers from the moment of the kill are left out here: the test allows errors until the dead
    // process is out of rotation and none after that.
    load.mark();
    const int before = load.acknowledged();
    waitUntil([&] { return load.acknowledged() > before + 300; }, 20s);
    load.stop();
    const auto after = load.statuses();
    // One distinct status is allowed, and the next check shows that it is 200. The map prints as
    // pairs, for example [[200,310],[502,4]].
    EXPECT_EQ(after.size(), 1u) << "answers other than 200 after the kill: " << json(after).dump();
    EXPECT_GT(after.count(200) ? after.at(200) : 0, 300);
    expectNothingAcknowledgedLost(cluster, load);
    expectRanksAsRecorded(cluster);
}

TEST(Cluster, RedisKilledAndStartedAgainEmptyLosesNoScoreAndRanksAreRightAfterTheRebuild)
{
    Cluster cluster;
    Load load(cluster, 8);
    waitUntil([&] { return load.acknowledged() > 200; }, 20s);
    // Marked before the kill, unlike in the test above, so submissions caught by the loss of Redis
    // itself must also be answered with 200.
    load.mark();
    ASSERT_EQ(cluster.run("kill-redis"), 0);
    const int before = load.acknowledged();
    waitUntil([&] { return load.acknowledged() > before + 200; }, 20s);
    // Without Redis every submission still commits to PostgreSQL.
    const auto during = load.statuses();
    EXPECT_EQ(during.size(), 1u) << json(during).dump();
    ASSERT_EQ(cluster.run("start-redis"), 0);
    // Each process reports its own view of Redis, so all four have to see it up with no missed
    // writes left. An unreachable process gives -1, which fails both conditions and keeps the wait
    // going.
    waitUntil(
        [&] {
            for (int process = 1; process <= 4; ++process) {
                if (cluster.metric(process, "banana_scores_redis_up") != 1 ||
                    cluster.metric(process, "banana_scores_redis_missed_writes") != 0) {
                    return false;
                }
            }
            return true;
        },
        20s);
    load.stop();
    double fallbacks = 0;
    for (int process = 1; process <= 4; ++process) {
        EXPECT_EQ(cluster.metric(process, "banana_scores_redis_missed_writes"), 0);
        fallbacks += cluster.metric(process, "banana_scores_redis_fallbacks");
    }
    // Rebuilt and read from Redis again: the same ranks as PostgreSQL counts.
    waitUntil(
        [&] {
            // The sum is taken before this round's read, so it shows fallbacks caused by earlier
            // rounds. Starting from 12, sums of 15 and 15 settle on the second round: no fallback
            // was added in between.
            const double now = [&] {
                double sum = 0;
                for (int process = 1; process <= 4; ++process) {
                    sum += cluster.metric(process, "banana_scores_redis_fallbacks");
                }
                return sum;
            }();
            // The answer is not used. The read gives a process that still falls back the chance to
            // raise its counter before the next round.
            cluster.client()->Get("/v1/boards/" + beach);
            const bool settled = now == fallbacks;
            fallbacks = now;
            return settled;
        },
        20s);
    expectRanksAsRecorded(cluster);
    expectNothingAcknowledgedLost(cluster, load);
}

TEST(Cluster, PostgresRestartedAnswersClean503sAndTheProcessesReconnect)
{
    Cluster cluster;
    Load load(cluster, 8);
    waitUntil([&] { return load.acknowledged() > 200; }, 20s);
    // Marked before the restart, so the outage itself is part of what is judged below.
    load.mark();
    ASSERT_EQ(cluster.run("restart-postgres"), 0);
    const int before = load.acknowledged();
    waitUntil([&] { return load.acknowledged() > before + 300; }, 20s);
    load.stop();
    const auto statuses = load.statuses();
    for (const auto& [status, count] : statuses) {
        // A lost connection counts as 0 and would fail here, as would any other error status. The
        // check does not demand that a 503 occurred.
        EXPECT_THAT(status, testing::AnyOf(200, 503)) << count << " answers of " << status;
    }
    // Turns a timeout of the wait above into a failure. The starting count was read after the
    // restart command returned, so these are submissions accepted since then.
    EXPECT_GT(load.acknowledged(), before + 300) << "the processes did not reconnect";
    expectNothingAcknowledgedLost(cluster, load);
}

} // namespace
} // namespace scores::test
