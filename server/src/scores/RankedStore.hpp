#pragma once

#include "scores/PgScoreStore.hpp"
#include "scores/RankCache.hpp"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scores {

/// PostgreSQL for the record, Redis for the ranks: every write commits to PostgreSQL first and
/// then goes to the rank cache; board reads come from the cache (names from PostgreSQL) and
/// fall back to PostgreSQL's own counting while Redis is down, behind or being rebuilt. A
/// thread of its own rebuilds the cache whenever it needs it.
class RankedStore final : public ScoreStore {
  public:
    RankedStore(std::unique_ptr<PgScoreStore> record, const std::string& redis, int connections,
                std::vector<std::string> boards, std::string redisPassword = {});
    ~RankedStore() override;
    RankedStore(const RankedStore&) = delete;
    RankedStore& operator=(const RankedStore&) = delete;

    std::int64_t createPlayer(const std::string& name, const std::string& tokenHash,
                              std::int64_t nowMs) override;
    std::optional<StoredPlayer> findPlayer(std::int64_t id) override;
    void touchToken(std::int64_t id, std::int64_t nowMs) override;
    void revokeToken(std::int64_t id) override;
    void renamePlayer(std::int64_t id, const std::string& name) override;
    void keepGhost(std::int64_t player, const std::string& board,
                   const std::string& ghost) override;
    std::optional<std::string> findGhost(std::int64_t player, const std::string& board) override;
    SubmitOutcome submit(std::int64_t player, const std::string& board,
                         std::int64_t score) override;
    BoardPage readBoard(const std::string& board, std::int64_t limit, std::int64_t offset,
                        std::optional<std::int64_t> player) override;
    bool healthy() override;
    int schemaVersion() override;
    void addGauges(Metrics& metrics) override;
    std::optional<bool> allowShared(const std::string& key, double perSecond,
                                    double burst) override;

    const RankCache& ranks() const { return *ranks_; }
    /// Board reads answered from PostgreSQL because the cache could not answer.
    std::int64_t fallbacks() const { return fallbacks_.load(); }

  private:
    void maintainLoop();

    std::unique_ptr<PgScoreStore> record_;
    std::unique_ptr<RankCache> ranks_;
    std::vector<std::string> boards_;
    std::atomic<std::int64_t> fallbacks_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread maintainer_;
};

} // namespace scores
