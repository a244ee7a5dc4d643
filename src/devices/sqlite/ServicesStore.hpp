#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace platform {

struct BoardPage;

/// The game services' own file, `services.sqlite3` in the data directory: settings of the
/// services (the score server's address, the display name, whatever a provider must keep) and
/// the local provider's profiles and boards. Tables:
/// `settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)`,
/// `players(id INTEGER PRIMARY KEY, name TEXT NOT NULL)`,
/// `scores(board TEXT, player INTEGER, score INTEGER, reached INTEGER, PRIMARY KEY(board,
/// player))`.
///
/// Same durability as the save file: WAL, synchronous=FULL, every write committed at once, all
/// values bound as parameters. The file is made readable by its owner only (a provider may
/// keep a secret in it). A damaged or foreign file is moved aside as
/// `services.sqlite3.damaged-YYYYMMDD-HHMMSS` and a fresh one is made; a folder that cannot be
/// written gives a store in memory. Main thread only (an online provider's worker thread
/// never touches it). Owned by the application.
class ServicesStore {
  public:
    static constexpr const char* fileName = "services.sqlite3";

    /// Setting: the score server chosen with --services-url; absent or empty for the local
    /// provider.
    static constexpr const char* urlKey = "servicesUrl";
    /// Setting: the player's display name, drawn at the first sign-in.
    static constexpr const char* displayNameKey = "displayName";

    /// The store and what the player should be told about it.
    struct Opened {
        std::unique_ptr<ServicesStore> store; ///< never null
        std::string playerMessage;            ///< empty when all is well
        bool persistent = false;              ///< false for a store in memory
    };

    /// Opens (or creates) the file in `dataDir`; an empty `dataDir` gives a store in memory.
    /// Never throws.
    static Opened open(const std::filesystem::path& dataDir);
    /// A fresh store in memory, for tests.
    static std::unique_ptr<ServicesStore> inMemory();

    ~ServicesStore();
    ServicesStore(const ServicesStore&) = delete;
    ServicesStore& operator=(const ServicesStore&) = delete;

    /// The setting under `key`, `fallback` when absent.
    std::string setting(const std::string& key, const std::string& fallback = "");
    /// Stores a setting, committed at once; false when the device refused (logged).
    bool setSetting(const std::string& key, const std::string& value);
    /// Removes a setting, committed at once.
    bool eraseSetting(const std::string& key);

    /// The local provider's profiles: adds a player and gives its id (0 on failure).
    std::int64_t addPlayer(const std::string& name);
    /// Renames a player; false when the device refused.
    bool renamePlayer(std::int64_t player, const std::string& name);
    /// Keeps `score` as the player's entry on `board` when it beats the one kept (or there is
    /// none); false when the device refused. An equal or lower score changes nothing.
    bool submitBest(const std::string& board, std::int64_t player, std::int64_t score);
    /// The best `count` entries of `board` and `player`'s own entry (if any).
    BoardPage readBoard(const std::string& board, int count, std::int64_t player);
    /// `player`'s kept score on `board`, if any.
    std::optional<std::int64_t> score(const std::string& board, std::int64_t player);

    /// The database itself, for the store's own tests.
    sqlite3* db() { return db_; }

  private:
    explicit ServicesStore(sqlite3* db);
    /// Runs a statement with text parameters; false (logged) on failure.
    bool exec(const char* sql, const std::vector<std::string>& params);

    sqlite3* db_;
};

} // namespace platform
