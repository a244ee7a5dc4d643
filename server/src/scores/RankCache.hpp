#pragma once

#include "scores/ScoreStore.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace scores {

/// The boards' ranks in Redis, shared by every server process of one PostgreSQL database: one
/// sorted set per board and a hash of each player's place on it. PostgreSQL stays the record;
/// Redis only answers rank, page and own-place reads faster, and is rebuilt from PostgreSQL
/// whenever it may have missed a write. Every call is safe from any thread and never throws:
/// while Redis is down, reads answer nothing (the caller asks PostgreSQL) and writes are
/// counted as missed.
///
/// A sorted set orders equal scores by member, bytewise. Each member is therefore the order
/// of reaching a score, "<achieved ms, 13 digits>:<player, 19 digits>", and its set score is the
/// negated level: ascending order is then by level downwards, then by who reached it first,
/// exactly as PostgreSQL pages, and a rank is 1 + the members with a lower set score.
class RankCache {
  public:
    /// `address` is HOST:PORT or the path of a Unix socket.
    RankCache(std::string address, int connections);
    ~RankCache();
    RankCache(const RankCache&) = delete;
    RankCache& operator=(const RankCache&) = delete;

    /// Records an improvement PostgreSQL has committed. A lower or equal level than the one
    /// Redis holds for the player changes nothing, so writes of several processes may arrive
    /// in any order.
    void apply(const std::string& board, std::int64_t player, std::int64_t level,
               std::int64_t achievedMs);

    struct Place {
        std::int64_t player = 0;
        std::int64_t level = 0;
    };
    struct Page {
        std::int64_t total = 0;
        std::vector<Place> entries;
        std::int64_t firstRank = 0; ///< the rank of entries[0]
        std::optional<OwnPlace> own;
    };
    /// A page and the player's own place, or nothing when Redis is down or the board is being
    /// rebuilt.
    std::optional<Page> read(const std::string& board, std::int64_t limit, std::int64_t offset,
                             std::optional<std::int64_t> player);

    /// Every row of one board: calls `row(player, level, achievedMs)` for each.
    using Source = std::function<void(
        const std::string& board,
        const std::function<void(std::int64_t, std::int64_t, std::int64_t)>& row)>;
    /// Rebuilds the boards that need it: those without their ready mark (Redis came back
    /// empty, or another process missed writes) and all of them after this process missed a
    /// write. One process rebuilds a board at a time; writes arriving meanwhile land in the new
    /// copy too. Returns whether every board is ready now.
    bool maintain(const std::vector<std::string>& boards, const Source& source);

    /// Takes one request from the shared token bucket `key` (every process of the database
    /// draws from the same one); nothing when Redis cannot be asked.
    std::optional<bool> takeToken(const std::string& key, double perSecond, double burst);

    /// Whether the last call reached Redis.
    bool up() const { return up_.load(); }
    /// Improvements not written to Redis since the last rebuild by this process.
    std::int64_t missedWrites() const { return missed_.load(); }
    /// Seconds the last rebuild took (0 before any).
    double lastRebuildSeconds() const { return lastRebuild_.load(); }
    /// Boards rebuilt by this process so far.
    std::int64_t rebuilds() const { return rebuilds_.load(); }

  private:
    class Link;
    class Lease;
    std::unique_ptr<Link> take();
    void give(std::unique_ptr<Link> link);
    void failed();

    std::string address_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Link>> idle_;
    std::atomic<bool> up_{false};
    std::atomic<std::int64_t> missed_{0};
    std::atomic<bool> mustRebuild_{false};
    std::atomic<double> lastRebuild_{0};
    std::atomic<std::int64_t> rebuilds_{0};
    /// While Redis is down, a call tries to reach it at most this often.
    std::atomic<std::int64_t> retryAtMs_{0};
};

} // namespace scores
