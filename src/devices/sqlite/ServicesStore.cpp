#include "devices/sqlite/ServicesStore.hpp"

#include "devices/sqlite/SaveStoreOpener.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/GameServices.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* schemaSql =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS players(id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player INTEGER NOT NULL,"
    " score INTEGER NOT NULL, reached INTEGER NOT NULL, PRIMARY KEY(board, player));"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores(board, score DESC, reached);";

/// How long a write waits for another copy of the game holding the file, in milliseconds.
constexpr int busyTimeoutMs = 1000;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        Log::line(std::string("services store: cannot prepare a statement: ") + sqlite3_errmsg(db));
        sqlite3_finalize(raw);
        raw = nullptr;
    }
    return Statement(raw, &sqlite3_finalize);
}

std::string textAt(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    if (text == nullptr || bytes <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

/// Whether SQLite's error blames the file's content rather than the disk that serves it.
bool contentAtFault(sqlite3* db)
{
    const int primary = sqlite3_errcode(db) & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

/// Whether the file is ours: empty, or holding the settings table, and passing the quick check.
/// A failure sets `reason`, and `damaged` when the content is at fault (not a disk that cannot
/// serve the file right now).
bool looksSound(sqlite3* db, std::string& reason, bool& damaged)
{
    const auto failed = [&](const std::string& doing) {
        reason = doing + ": " + sqlite3_errmsg(db);
        damaged = contentAtFault(db);
        return false;
    };
    Statement tables = prepare(db, "SELECT count(*), sum(name = 'settings') FROM sqlite_schema");
    if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW) {
        return failed("reading its tables");
    }
    const sqlite3_int64 objects = sqlite3_column_int64(tables.get(), 0);
    const sqlite3_int64 ours = sqlite3_column_int64(tables.get(), 1);
    if (objects > 0 && ours != 1) {
        reason = "it holds tables that are not the game services'";
        damaged = true;
        return false;
    }
    Statement check = prepare(db, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
        return failed("checking its integrity");
    }
    if (textAt(check.get(), 0) != "ok") {
        reason = "it fails its integrity check";
        damaged = true;
        return false;
    }
    return true;
}

/// Opens and readies the database at `file` (":memory:" for none); null with `reason` set, and
/// `damaged` telling whether the file's content is to blame.
sqlite3* openDatabase(const std::string& file, std::string& reason, bool& damaged)
{
    damaged = false;
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    if (!looksSound(db, reason, damaged)) {
        sqlite3_close(db);
        return nullptr;
    }
    char* error = nullptr;
    // A forgotten token (signing out) is overwritten on disk, not left in a free page.
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA secure_delete=ON;") +
        schemaSql;
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        reason = error != nullptr ? error : "cannot make its tables";
        const int primary = sqlite3_errcode(db) & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        sqlite3_free(error);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

constexpr mode_t ownerOnly = S_IRWXG | S_IRWXO;

/// Takes group and other access away from `path` when it has any (logged when `say`); false
/// when that failed.
bool keepToOwner(const fs::path& path, mode_t mode, bool say)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode) ||
        (info.st_mode & ownerOnly) == 0) {
        return true;
    }
    if (say) {
        Log::line("services store: " + path.filename().string() +
                  " could be read by other users; now only by its owner");
    }
    return chmod(path.c_str(), mode) == 0;
}

/// The file may hold the player's secret token, and its log and index hold it too until the
/// next checkpoint: all three are made the owner's alone, in a folder only the owner may list,
/// before SQLite opens them (SQLite makes the log and index with the main file's permissions).
void keepFilesToOwner(const fs::path& dataDir, const fs::path& file)
{
    // Quietly for the folder: the game makes it with the usual mode on a first run.
    keepToOwner(dataDir, S_IRWXU, false);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        keepToOwner(file.string() + suffix, S_IRUSR | S_IWUSR, true);
    }
}

/// Percent-encodes a path for an SQLite file: URI.
std::string uriOf(const fs::path& file)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0x0f];
        }
    }
    return uri;
}

/// A copy in memory of the file's content, read without writing anything beside it (for a disk
/// that cannot serve the file as a database right now); null when even that fails.
sqlite3* copyIntoMemory(const fs::path& file)
{
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* source = nullptr;
        const std::string uri = uriOf(file) + mode;
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(source);
            continue;
        }
        std::string reason;
        bool damaged = false;
        sqlite3* copy = openDatabase(":memory:", reason, damaged);
        sqlite3_backup* backup =
            copy != nullptr ? sqlite3_backup_init(copy, "main", source, "main") : nullptr;
        const bool copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        sqlite3_close(source);
        if (copied && looksSound(copy, reason, damaged)) {
            return copy;
        }
        sqlite3_close(copy);
    }
    return nullptr;
}

} // namespace

ServicesStore::ServicesStore(sqlite3* db) : db_(db) {}

ServicesStore::~ServicesStore()
{
    sqlite3_close(db_);
}

std::unique_ptr<ServicesStore> ServicesStore::inMemory()
{
    std::string reason;
    bool damaged = false;
    sqlite3* db = openDatabase(":memory:", reason, damaged);
    return std::unique_ptr<ServicesStore>(new ServicesStore(db));
}

ServicesStore::Opened ServicesStore::open(const fs::path& dataDir)
{
    const auto memory = [](std::string message) {
        return Opened{inMemory(), std::move(message), false};
    };
    if (dataDir.empty()) {
        return memory("");
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path file = dataDir / fileName;
    std::string reason;
    bool damaged = false;
    const bool existed = fs::exists(fs::symlink_status(file, ec));
    sqlite3* db = nullptr;
    if (existed && !fs::is_regular_file(fs::status(file, ec))) {
        damaged = true;
        reason = "something other than a file is in its place";
    } else {
        keepFilesToOwner(dataDir, file);
        db = openDatabase(file.string(), reason, damaged);
    }
    if (db == nullptr && damaged) {
        Log::line("services store: " + file.string() + " is damaged (" + reason + ")");
        std::string failure;
        const fs::path kept = SaveStoreOpener::moveAside(file, failure);
        if (kept.empty()) {
            Log::line("services store: could not move the damaged file aside (" + failure +
                      "); the leaderboards keep nothing this time");
            return memory("The leaderboard profile could not be loaded and was left untouched.");
        }
        Log::line("services store: kept the damaged file as " + kept.string() +
                  " and started a fresh one");
        keepFilesToOwner(dataDir, file);
        db = openDatabase(file.string(), reason, damaged);
        if (db != nullptr) {
            return {std::unique_ptr<ServicesStore>(new ServicesStore(db)),
                    "The leaderboard profile was damaged, so a new one was made. The old file was "
                    "kept as " +
                        kept.filename().string() + ".",
                    true};
        }
    }
    if (db == nullptr) {
        Log::line("services store: cannot use " + file.string() + " (" + reason +
                  "); the leaderboards keep nothing this time");
        // The disk, not the file, is at fault (no space, a read error): the file stays as it is
        // and this run plays on a copy of it, so the boards, the name and the token are there.
        if (existed) {
            if (sqlite3* copy = copyIntoMemory(file)) {
                return {std::unique_ptr<ServicesStore>(new ServicesStore(copy)),
                        "The leaderboard profile could not be written just now (" + reason +
                            "). It was left untouched; changes to it are not kept this time.",
                        false};
            }
            return memory("The leaderboard profile could not be read just now (" + reason +
                          "). It was left untouched; changes to it are not kept this time.");
        }
        return memory("");
    }
    return {std::unique_ptr<ServicesStore>(new ServicesStore(db)), {}, true};
}

bool ServicesStore::exec(const char* sql, const std::vector<std::string>& params)
{
    Statement statement = prepare(db_, sql);
    if (!statement) {
        return false;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        bindText(statement.get(), static_cast<int>(i + 1), params[i]);
    }
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        Log::line(std::string("services store: a write was refused: ") + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::string ServicesStore::setting(const std::string& key, const std::string& fallback)
{
    Statement statement = prepare(db_, "SELECT value FROM settings WHERE key = ?1");
    if (!statement) {
        return fallback;
    }
    bindText(statement.get(), 1, key);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        return fallback;
    }
    return textAt(statement.get(), 0);
}

bool ServicesStore::setSetting(const std::string& key, const std::string& value)
{
    return exec("INSERT INTO settings(key, value) VALUES(?1, ?2)"
                " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                {key, value});
}

bool ServicesStore::eraseSetting(const std::string& key)
{
    return exec("DELETE FROM settings WHERE key = ?1", {key});
}

std::int64_t ServicesStore::addPlayer(const std::string& name)
{
    if (!exec("INSERT INTO players(name) VALUES(?1)", {name})) {
        return 0;
    }
    return sqlite3_last_insert_rowid(db_);
}

bool ServicesStore::renamePlayer(std::int64_t player, const std::string& name)
{
    return exec("UPDATE players SET name = ?2 WHERE id = ?1", {std::to_string(player), name});
}

bool ServicesStore::submitBest(const std::string& board, std::int64_t player, std::int64_t score)
{
    if (isLapBoard(board)) {
        // A lap board keeps the shortest lap, and only a lap that can be one.
        if (score < shortestLapMs || score > longestLapMs) {
            return false;
        }
        return exec("INSERT INTO scores(board, player, score, reached)"
                    " VALUES(?1, ?2, ?3, (SELECT coalesce(max(reached), 0) + 1 FROM scores))"
                    " ON CONFLICT(board, player) DO UPDATE"
                    " SET score = excluded.score, reached = excluded.reached"
                    " WHERE excluded.score < scores.score",
                    {board, std::to_string(player), std::to_string(score)});
    }
    // `reached` orders equal scores: whoever got there first stays ahead.
    return exec("INSERT INTO scores(board, player, score, reached)"
                " VALUES(?1, ?2, ?3, (SELECT coalesce(max(reached), 0) + 1 FROM scores))"
                " ON CONFLICT(board, player) DO UPDATE"
                " SET score = excluded.score, reached = excluded.reached"
                " WHERE excluded.score > scores.score",
                {board, std::to_string(player), std::to_string(score)});
}

std::optional<std::int64_t> ServicesStore::score(const std::string& board, std::int64_t player)
{
    Statement statement = prepare(db_, "SELECT score FROM scores WHERE board = ?1 AND player = ?2");
    if (!statement) {
        return std::nullopt;
    }
    bindText(statement.get(), 1, board);
    sqlite3_bind_int64(statement.get(), 2, player);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

BoardPage ServicesStore::readBoard(const std::string& board, int count, std::int64_t player)
{
    BoardPage page;
    page.boardId = board;
    // Equal scores share a rank, as on the score server: one more than the better scores (the
    // higher ones, or on a lap board the shorter laps).
    const bool laps = isLapBoard(board);
    Statement top = prepare(db_, laps ? "SELECT p.name, s.score, s.player, 1 + (SELECT count(*)"
                                        " FROM scores o WHERE o.board = s.board AND o.score <"
                                        " s.score) FROM scores s JOIN players p"
                                        " ON p.id = s.player WHERE s.board = ?1"
                                        " ORDER BY s.score ASC, s.reached LIMIT ?2"
                                      : "SELECT p.name, s.score, s.player, 1 + (SELECT count(*)"
                                        " FROM scores o WHERE o.board = s.board AND o.score >"
                                        " s.score) FROM scores s JOIN players p"
                                        " ON p.id = s.player WHERE s.board = ?1"
                                        " ORDER BY s.score DESC, s.reached LIMIT ?2");
    if (top) {
        bindText(top.get(), 1, board);
        sqlite3_bind_int(top.get(), 2, count);
        while (sqlite3_step(top.get()) == SQLITE_ROW) {
            page.top.push_back({sqlite3_column_int64(top.get(), 3), textAt(top.get(), 0),
                                sqlite3_column_int64(top.get(), 1),
                                sqlite3_column_int64(top.get(), 2)});
        }
    }
    Statement total = prepare(db_, "SELECT count(*) FROM scores WHERE board = ?1");
    if (total) {
        bindText(total.get(), 1, board);
        if (sqlite3_step(total.get()) == SQLITE_ROW) {
            page.playerCount = sqlite3_column_int64(total.get(), 0);
        }
    }
    Statement own = prepare(db_, laps ? "SELECT p.name, s.score, 1 + (SELECT count(*) FROM"
                                        " scores o WHERE o.board = s.board AND o.score < s.score)"
                                        " FROM scores s JOIN players p ON p.id = s.player"
                                        " WHERE s.board = ?1 AND s.player = ?2"
                                      : "SELECT p.name, s.score, 1 + (SELECT count(*) FROM"
                                        " scores o WHERE o.board = s.board AND o.score > s.score)"
                                        " FROM scores s JOIN players p ON p.id = s.player"
                                        " WHERE s.board = ?1 AND s.player = ?2");
    if (own) {
        bindText(own.get(), 1, board);
        sqlite3_bind_int64(own.get(), 2, player);
        if (sqlite3_step(own.get()) == SQLITE_ROW) {
            page.own = BoardEntry{sqlite3_column_int64(own.get(), 2), textAt(own.get(), 0),
                                  sqlite3_column_int64(own.get(), 1), player};
        }
    }
    return page;
}

} // namespace platform
