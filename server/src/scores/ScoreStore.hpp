#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

/// A player as stored: the secret only as its SHA-256 hex digest.
struct StoredPlayer {
    std::int64_t id = 0;
    std::string name;
    std::string tokenHash;
};

/// One line of a board, ranked by score; equal scores share a rank.
struct BoardEntry {
    std::int64_t rank = 0;
    std::int64_t player = 0;
    std::string name;
    std::int64_t score = 0;
};

/// The caller's own place on a board.
struct OwnPlace {
    std::int64_t rank = 0;
    std::int64_t score = 0;
};

struct BoardPage {
    std::int64_t total = 0; ///< players with a score on the board
    std::vector<BoardEntry> entries;
    std::optional<OwnPlace> own; ///< set when the caller has a score on the board
};

struct SubmitOutcome {
    std::int64_t best = 0; ///< the board's kept score for the player after this submission
    bool improved = false; ///< whether this submission raised it
};

/// The storage failed (disk, database connection): the request answers 503 and nothing is
/// acknowledged.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Where players and their best scores live. Every call is safe from any thread; a call that
/// returns has durably committed what it wrote. Values are always bound, never spliced into
/// statements.
class ScoreStore {
  public:
    virtual ~ScoreStore() = default;

    /// Creates a player; returns its new id.
    virtual std::int64_t createPlayer(const std::string& name, const std::string& tokenHash) = 0;
    virtual std::optional<StoredPlayer> findPlayer(std::int64_t id) = 0;
    /// Changes the player's display name.
    virtual void renamePlayer(std::int64_t id, const std::string& name) = 0;
    /// Keeps the higher of the stored and the given score for the player on the board.
    virtual SubmitOutcome submit(std::int64_t player, const std::string& board,
                                 std::int64_t score) = 0;
    /// A page of the board from `offset` (0 = the top), and the given player's own place.
    virtual BoardPage readBoard(const std::string& board, std::int64_t limit, std::int64_t offset,
                                std::optional<std::int64_t> player) = 0;
    /// Whether the storage answers: for the health check.
    virtual bool healthy() = 0;
};

/// The score that counts tables group together: a rank is summed over at most ~1,000 groups
/// plus ~1,000 distinct scores, whatever the number of players.
constexpr std::int64_t scoreBucketSize = 1024;

/// Whether `--db` names a PostgreSQL database rather than a SQLite file.
bool isPostgresUrl(const std::string& db);

/// Opens the store named by `--db`: a postgresql:// or postgres:// connection string, or else
/// a SQLite file path. Throws StoreError when it cannot be opened.
std::unique_ptr<ScoreStore> openStore(const std::string& db, int connections);

} // namespace scores
