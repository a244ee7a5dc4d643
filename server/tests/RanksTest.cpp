// The ranks kept in Redis answer exactly as PostgreSQL counts them, ties included, and the
// server keeps answering correctly while Redis is gone and after it comes back empty.
#include "ServerFixture.hpp"

#include "scores/RankedStore.hpp"

#include <chrono>
#include <random>
#include <thread>

namespace scores::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string beach = defaultBoards()[2];

/// Every page of the board (and each player's own place) as PostgreSQL alone counts them.
json recordPages(const std::string& db, const std::vector<std::int64_t>& players)
{
    const auto record = openStore(db, 2);
    json pages = json::array();
    for (std::int64_t offset = 0; offset < 400; offset += 37) {
        const BoardPage page =
            record->readBoard(beach, 37, offset, players[static_cast<std::size_t>(offset)]);
        json entries = json::array();
        for (const BoardEntry& e : page.entries) {
            entries.push_back({e.rank, e.player, e.name, e.score});
        }
        pages.push_back({page.total, entries,
                         page.own ? json{page.own->rank, page.own->score} : json(nullptr)});
    }
    return pages;
}

/// The same pages as the server answers them.
json servedPages(ApiClient& api, const std::vector<std::string>& tokens)
{
    json pages = json::array();
    for (std::int64_t offset = 0; offset < 400; offset += 37) {
        const Reply reply =
            api.get("/v1/boards/" + beach + "?limit=37&offset=" + std::to_string(offset),
                    tokens[static_cast<std::size_t>(offset)]);
        json entries = json::array();
        for (const json& e : reply.body["entries"]) {
            entries.push_back({e["rank"], e["player"], e["name"], e["score"]});
        }
        const json& me = reply.body["me"];
        pages.push_back({reply.body["total"], entries,
                         me.is_null() ? json(nullptr) : json{me["rank"], me["score"]}});
    }
    return pages;
}

/// Waits (bounded) until the server answers board reads from Redis again.
bool servedFromRedis(RankedStore& store, ApiClient& api)
{
    const auto until = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < until) {
        const auto before = store.fallbacks();
        api.get("/v1/boards/" + beach);
        if (store.fallbacks() == before) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

class RanksTest : public testing::Test {
  protected:
    RanksTest()
        : database_(Backend::PostgresRedis), server_(testConfig(database_)), api_(server_.port()),
          store_(dynamic_cast<RankedStore&>(server_.store()))
    {
    }

    /// 400 players on few levels, so that most share a rank with many others.
    void seed()
    {
        std::mt19937 random(7);
        for (int i = 0; i < 400; ++i) {
            const json player = api_.signIn("P" + std::to_string(i));
            players_.push_back(player["player"]);
            tokens_.push_back(player["token"]);
            const int level = std::uniform_int_distribution<int>(1, 12)(random);
            ASSERT_EQ(api_.post("/v1/boards/" + beach + "/scores", json{{"score", level}}.dump(),
                                tokens_.back())
                          .status,
                      200);
        }
    }

    FreshDatabase database_;
    RunningServer server_;
    ApiClient api_;
    RankedStore& store_;
    std::vector<std::int64_t> players_;
    std::vector<std::string> tokens_;
};

TEST_F(RanksTest, RedisAnswersEveryPageAndOwnPlaceExactlyAsPostgresCountsThem)
{
    ASSERT_TRUE(servedFromRedis(store_, api_));
    seed();
    // Some players improve past others of their new level, who reached it first.
    for (int i = 0; i < 400; i += 7) {
        api_.post("/v1/boards/" + beach + "/scores", R"({"score":11})",
                  tokens_[static_cast<std::size_t>(i)]);
    }
    const auto before = store_.fallbacks();
    const json served = servedPages(api_, tokens_);
    EXPECT_EQ(store_.fallbacks(), before) << "the pages were not read from Redis";
    EXPECT_EQ(served, recordPages(database_.db(), players_));
    EXPECT_EQ(served[0][0], 400);
}

TEST_F(RanksTest, WithRedisGoneScoresStillCommitAndRanksStayRightAfterItComesBackEmpty)
{
    ASSERT_TRUE(servedFromRedis(store_, api_));
    seed();
    database_.redisProcess()->kill();
    // Submissions still commit, and reads answer from PostgreSQL, correctly.
    for (int i = 0; i < 400; i += 5) {
        EXPECT_EQ(api_.post("/v1/boards/" + beach + "/scores", R"({"score":13})",
                            tokens_[static_cast<std::size_t>(i)])
                      .status,
                  200);
    }
    EXPECT_EQ(servedPages(api_, tokens_), recordPages(database_.db(), players_));
    EXPECT_GT(store_.fallbacks(), 0);

    // Back, empty: rebuilt from PostgreSQL, and then answering from Redis again.
    database_.redisProcess()->start();
    ASSERT_TRUE(servedFromRedis(store_, api_));
    EXPECT_GE(store_.ranks().rebuilds(), 2);
    const auto before = store_.fallbacks();
    EXPECT_EQ(servedPages(api_, tokens_), recordPages(database_.db(), players_));
    EXPECT_EQ(store_.fallbacks(), before);
    EXPECT_EQ(api_.post("/v1/boards/" + beach + "/scores", R"({"score":14})", tokens_[3]).status,
              200);
    EXPECT_EQ(api_.get("/v1/boards/" + beach + "?limit=1").body["entries"][0]["player"],
              players_[3]);
}

TEST_F(RanksTest, RateLimitsAreSharedByEveryProcessAndEachProcessLimitsAloneWhileRedisIsDown)
{
    ServerConfig config = testConfig(database_);
    config.addressLimit = {0.01, 6};
    RunningServer first(config);
    RunningServer second(config);
    ApiClient one(first.port());
    ApiClient two(second.port());
    const auto allowed = [&] {
        int count = 0;
        for (int i = 0; i < 12; ++i) {
            count += (i % 2 == 0 ? one : two).get("/v1/boards/" + beach).status == 200 ? 1 : 0;
        }
        return count;
    };
    // One bucket for the address across both processes.
    EXPECT_EQ(allowed(), 6);
    EXPECT_EQ(one.get("/v1/boards/" + beach).status, 429);
    // Without Redis each process keeps its own bucket, and its own full burst.
    database_.redisProcess()->kill();
    EXPECT_EQ(allowed(), 12);
    EXPECT_EQ(two.get("/v1/boards/" + beach).status, 429);
}

} // namespace
} // namespace scores::test
