/*
 * Keeps a PostgreSQL record and a Redis rank cache in step behind one store interface. A submit
 * goes to the record first and reaches the cache only when it is an improvement; a board read asks
 * the cache first and turns to the record when the cache has no answer. Player, token and ghost
 * calls go straight to the record. A background thread, started by the constructor and joined by
 * the destructor, keeps asking the cache to rebuild its boards from the record, and mutex_ guards
 * only that thread's stop flag.
 */
#include "scores/RankedStore.hpp"

namespace scores {

namespace {

/// How often the maintainer looks whether a board needs rebuilding.
constexpr std::chrono::milliseconds maintainEvery{250};

} // namespace

RankedStore::RankedStore(std::unique_ptr<PgScoreStore> record, const std::string& redis,
                         int connections, std::vector<std::string> boards,
                         std::string redisPassword)
    : record_(std::move(record)),
      ranks_(std::make_unique<RankCache>(redis, connections, std::move(redisPassword))),
      boards_(std::move(boards))
{
    // Started in the body, once record_, ranks_ and boards_ are filled, because the thread uses
    // all three right away.
    maintainer_ = std::thread([this] { maintainLoop(); });
}

RankedStore::~RankedStore()
{
    {
        // Set under the mutex, so the change cannot fall between the loop's test of stopping_ and
        // its going to sleep; a wake-up lost there would cost up to 250 ms.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A maintain() call under way ends first, so the members it reads outlive it.
    maintainer_.join();
}

void RankedStore::maintainLoop()
{
    const RankCache::Source source = [this](const std::string& board, const auto& row) {
        record_->forEachScore(board, row);
    };
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The lock is dropped while the cache works, so the destructor can set stopping_
        // meanwhile. The wait's predicate then sees the flag even if the wake-up came too early.
        lock.unlock();
        ranks_->maintain(boards_, source);
        lock.lock();
        wake_.wait_for(lock, maintainEvery, [this] { return stopping_; });
    }
}

std::int64_t RankedStore::createPlayer(const std::string& name, const std::string& tokenHash,
                                       std::int64_t nowMs)
{
    return record_->createPlayer(name, tokenHash, nowMs);
}

std::optional<StoredPlayer> RankedStore::findPlayer(std::int64_t id)
{
    return record_->findPlayer(id);
}

void RankedStore::touchToken(std::int64_t id, std::int64_t nowMs)
{
    record_->touchToken(id, nowMs);
}

void RankedStore::revokeToken(std::int64_t id)
{
    record_->revokeToken(id);
}

void RankedStore::renamePlayer(std::int64_t id, const std::string& name)
{
    record_->renamePlayer(id, name);
}

void RankedStore::keepGhost(std::int64_t player, const std::string& board, const std::string& ghost)
{
    record_->keepGhost(player, board, ghost);
}

std::optional<std::string> RankedStore::findGhost(std::int64_t player, const std::string& board)
{
    return record_->findGhost(player, board);
}

SubmitOutcome RankedStore::submit(std::int64_t player, const std::string& board, std::int64_t score)
{
    const SubmitOutcome outcome = record_->submit(player, board, score);
    if (outcome.improved) {
        // Passes on the best level and the time the record returned, so a later rebuild from the
        // record agrees with it.
        ranks_->apply(board, player, outcome.best, outcome.achievedMs);
    }
    return outcome;
}

BoardPage RankedStore::readBoard(const std::string& board, std::int64_t limit, std::int64_t offset,
                                 std::optional<std::int64_t> player)
{
    const auto cached = ranks_->read(board, limit, offset, player);
    if (!cached) {
        ++fallbacks_;
        return record_->readBoard(board, limit, offset, player);
    }
    std::vector<std::int64_t> ids;
    for (const RankCache::Place& place : cached->entries) {
        ids.push_back(place.player);
    }
    const auto names =
        ids.empty() ? std::unordered_map<std::int64_t, std::string>() : record_->names(ids);
    BoardPage page;
    page.total = cached->total;
    page.own = cached->own;
    std::int64_t position = offset;
    for (const RankCache::Place& place : cached->entries) {
        BoardEntry entry{0, place.player, {}, place.level};
        const auto name = names.find(place.player);
        if (name != names.end()) {
            entry.name = name->second;
        }
        ++position;
        // Equal scores share a rank, and the next lower score takes its position. With offset 10,
        // firstRank 9 and scores 50, 50, 40 the ranks are 9, 9, 13: the first row's tie began on
        // the page before, which only the cache can tell.
        if (page.entries.empty()) {
            entry.rank = cached->firstRank;
        } else if (entry.score == page.entries.back().score) {
            entry.rank = page.entries.back().rank;
        } else {
            entry.rank = position;
        }
        page.entries.push_back(std::move(entry));
    }
    return page;
}

bool RankedStore::healthy()
{
    // Ready means the record answers: without Redis the server still serves, only slower.
    return record_->healthy();
}

void RankedStore::addGauges(Metrics& metrics)
{
    metrics.addGauge({"banana_scores_redis_up", "Whether the last call reached Redis.",
                      [this] { return ranks_->up() ? 1.0 : 0.0; }});
    metrics.addGauge({"banana_scores_redis_missed_writes",
                      "Improvements not yet in Redis: the boards read PostgreSQL until rebuilt.",
                      [this] { return static_cast<double>(ranks_->missedWrites()); }});
    metrics.addGauge({"banana_scores_redis_fallbacks",
                      "Board reads answered by PostgreSQL because Redis could not.",
                      [this] { return static_cast<double>(fallbacks_.load()); }});
    metrics.addGauge({"banana_scores_redis_rebuild_seconds",
                      "How long this process's last rebuild of a board took.",
                      [this] { return ranks_->lastRebuildSeconds(); }});
}

std::optional<bool> RankedStore::allowShared(const std::string& key, double perSecond, double burst)
{
    // An empty result means Redis gave no answer, not a refusal; the caller then counts by itself.
    return ranks_->takeToken(key, perSecond, burst);
}

int RankedStore::schemaVersion()
{
    return record_->schemaVersion();
}

} // namespace scores
