#pragma once

#include "scores/ScoreStore.hpp"
#include "scores/WriteGroups.hpp"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pqxx {
class dbtransaction;
}

namespace scores {

/// The shared store: PostgreSQL through libpqxx. The server keeps no state of its own here, so
/// several server processes can share one database behind a load balancer. Submissions go
/// through one writer per process that commits every submission waiting at that moment in a
/// single transaction (group commit): the rank counts that every submission changes are then
/// locked once per group instead of once per submission, which would queue all players with
/// the same level behind one row. Each caller is answered after the commit.
class PgScoreStore final : public ScoreStore {
  public:
    /// Connects `connections` times and makes the schema; throws StoreError when it cannot.
    PgScoreStore(const std::string& connection, int connections);
    ~PgScoreStore() override;
    PgScoreStore(const PgScoreStore&) = delete;
    PgScoreStore& operator=(const PgScoreStore&) = delete;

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

    /// Every score of the board in one snapshot: `row(player, level, achievedMs)`.
    void forEachScore(const std::string& board,
                      const std::function<void(std::int64_t, std::int64_t, std::int64_t)>& row);
    /// The names of the given players (those that exist).
    std::unordered_map<std::int64_t, std::string> names(const std::vector<std::int64_t>& players);

  private:
    class Lease;
    struct Connection;
    std::unique_ptr<Connection> connect();

    /// Net changes of the rank counts within one group, applied in key order at its end.
    struct CountChanges {
        std::map<std::pair<std::string, std::int64_t>, std::int64_t> scores;
        std::map<std::pair<std::string, std::int64_t>, std::int64_t> buckets;
    };
    using Job = std::function<void(pqxx::dbtransaction&, CountChanges&)>;
    void runWrite(Job job);
    void writerLoop();

    WriteGroups<Job> writes_;
    std::unique_ptr<Connection> writer_;
    std::thread writerThread_;

    std::string connection_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace scores
