#pragma once

#include "scores/ScoreStore.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace scores {

/// The shared store: PostgreSQL through libpqxx. The server keeps no state of its own here, so
/// several server processes can share one database behind a load balancer. Each write is its
/// own committed transaction (PostgreSQL groups concurrent commits into one WAL flush).
class PgScoreStore final : public ScoreStore {
  public:
    /// Connects `connections` times and makes the schema; throws StoreError when it cannot.
    PgScoreStore(const std::string& connection, int connections);
    ~PgScoreStore() override;
    PgScoreStore(const PgScoreStore&) = delete;
    PgScoreStore& operator=(const PgScoreStore&) = delete;

    std::int64_t createPlayer(const std::string& name, const std::string& tokenHash) override;
    std::optional<StoredPlayer> findPlayer(std::int64_t id) override;
    void renamePlayer(std::int64_t id, const std::string& name) override;
    SubmitOutcome submit(std::int64_t player, const std::string& board,
                         std::int64_t score) override;
    BoardPage readBoard(const std::string& board, std::int64_t limit, std::int64_t offset,
                        std::optional<std::int64_t> player) override;
    bool healthy() override;

  private:
    class Lease;
    struct Connection;
    std::unique_ptr<Connection> connect();

    std::string connection_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace scores
