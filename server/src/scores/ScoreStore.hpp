#pragma once

#include "scores/Metrics.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

struct ServerConfig;

/// A player as stored: the secret only as its SHA-256 hex digest (empty once revoked).
struct StoredPlayer {
    std::int64_t id = 0;
    std::string name;
    std::string tokenHash;
    /// When the token was last used (or issued), in milliseconds since the epoch: it expires a
    /// lifetime after that.
    std::int64_t tokenUsedMs = 0;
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
    std::int64_t best = 0;       ///< the board's kept score for the player after this submission
    bool improved = false;       ///< whether this submission raised it
    std::int64_t achievedMs = 0; ///< when the kept score was reached (set when improved)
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

    /// Creates a player whose token is issued at `nowMs`; returns its new id.
    virtual std::int64_t createPlayer(const std::string& name, const std::string& tokenHash,
                                      std::int64_t nowMs) = 0;
    virtual std::optional<StoredPlayer> findPlayer(std::int64_t id) = 0;
    /// Records a use of the player's token at `nowMs` (never moving it back).
    virtual void touchToken(std::int64_t id, std::int64_t nowMs) = 0;
    /// Forgets the player's token: it matches nothing from now on. The player and its scores
    /// stay.
    virtual void revokeToken(std::int64_t id) = 0;
    /// Changes the player's display name.
    virtual void renamePlayer(std::int64_t id, const std::string& name) = 0;
    /// Keeps the higher of the stored and the given score for the player on the board.
    virtual SubmitOutcome submit(std::int64_t player, const std::string& board,
                                 std::int64_t score) = 0;
    /// A page of the board from `offset` (0 = the top), and the given player's own place.
    virtual BoardPage readBoard(const std::string& board, std::int64_t limit, std::int64_t offset,
                                std::optional<std::int64_t> player) = 0;
    /// Keeps `ghost` (already checked) as the player's ghost on the lap board, replacing theirs.
    virtual void keepGhost(std::int64_t player, const std::string& board,
                           const std::string& ghost) = 0;
    /// The player's ghost on the lap board, if they sent one.
    virtual std::optional<std::string> findGhost(std::int64_t player, const std::string& board) = 0;
    /// Whether the storage answers: for the health check.
    virtual bool healthy() = 0;
    /// The schema version the store runs on (after its migrations).
    virtual int schemaVersion() = 0;
    /// Takes a request from the rate-limit bucket `key` shared by every server process of the
    /// store; nothing when the store keeps none (the server then limits in its own process).
    virtual std::optional<bool> allowShared(const std::string& key, double perSecond, double burst)
    {
        (void)key;
        (void)perSecond;
        (void)burst;
        return std::nullopt;
    }
    /// Adds what the store can tell about itself to `/metrics`.
    virtual void addGauges(Metrics& metrics) { (void)metrics; }
};

/// The schema version this server writes. A database of an older version is migrated forward
/// at start; one of a newer version (made by a newer server) is refused.
constexpr int currentSchemaVersion = 3;

/// The score that counts tables group together: a rank is summed over at most ~1,000 groups
/// plus ~1,000 distinct scores, whatever the number of players.
constexpr std::int64_t scoreBucketSize = 1024;

/// Whether `--db` names a PostgreSQL database rather than a SQLite file.
bool isPostgresUrl(const std::string& db);

/// Opens the store the configuration names: `--db`, with the ranks in Redis when `--redis` is
/// given (PostgreSQL only). Throws StoreError when it cannot be opened.
std::unique_ptr<ScoreStore> openStore(const ServerConfig& config);

/// Opens the store named by `--db`: a postgresql:// or postgres:// connection string, or else
/// a SQLite file path. Throws StoreError when it cannot be opened.
std::unique_ptr<ScoreStore> openStore(const std::string& db, int connections);

} // namespace scores
