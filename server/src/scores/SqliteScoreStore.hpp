#pragma once

#include "scores/ScoreStore.hpp"
#include "scores/WriteGroups.hpp"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace scores {

/// The embedded store: one SQLite file in WAL mode with synchronous=FULL. One writer thread
/// commits every write waiting at that moment in a single transaction (group commit), and each
/// caller is answered only after that commit is durable; reads run on a pool of read
/// connections at the same time.
class SqliteScoreStore final : public ScoreStore {
  public:
    /// Opens or creates the file; throws StoreError when it cannot.
    SqliteScoreStore(const std::string& path, int readers);
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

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

  private:
    /// A write run inside the writer's open transaction; its result is handed out after commit.
    using Job = std::function<void(sqlite3*)>;

    void runWrite(Job job);
    void writerLoop();
    sqlite3* acquireReader();
    void releaseReader(sqlite3* reader);

    std::string path_;
    sqlite3* writer_ = nullptr;
    WriteGroups<Job> writes_;
    std::thread writerThread_;

    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<sqlite3*> idleReaders_;
    std::vector<sqlite3*> allReaders_;
};

} // namespace scores
