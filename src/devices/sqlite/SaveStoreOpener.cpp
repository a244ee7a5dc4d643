/*
 * Picks the folder that holds the save and turns it into a running store, falling back step by
 * step instead of failing. The option, the environment and the home directory give the folder;
 * open() then tries the database there and sorts the outcome by the problem reported. Damage leads
 * to moveAside() and a second open on the freed name, while other trouble leads to a store in
 * memory, filled from the file where it can be read. Callers learn which path was taken from the
 * message and the persistent flag in the result.
 */
#include "devices/sqlite/SaveStoreOpener.hpp"

#include "devices/sqlite/SqliteStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/MemoryStore.hpp"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

/// SQLite keeps a database's recent commits and their index beside it under these suffixes;
/// they travel with the main file so a kept file can still be opened as it was.
constexpr std::array<const char*, 4> fileSuffixes{"", "-wal", "-shm", "-pair"};

// Looks at the link itself rather than its target, so a dangling symlink still counts as occupying
// the name. A path whose status cannot be read counts as absent.
bool present(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 15 characters, such as 20250102-030405, plus the terminator.
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

} // namespace

// Works on the main file and its companions as one set: they all get the same new base name, or
// the ones already renamed go back. An empty return is the failure signal callers test.
fs::path SaveStoreOpener::moveAside(const fs::path& file, std::string& failure)
{
    const std::string base = file.string() + ".damaged-" + timestamp();
    // A name is free only if none of the suffixed forms exists, because rename silently replaces
    // an existing file and could destroy an earlier kept copy.
    const auto taken = [](const std::string& name) {
        for (const char* suffix : fileSuffixes) {
            if (present(name + suffix)) {
                return true;
            }
        }
        return false;
    };
    std::string target = base;
    // Two moves within one second share a timestamp: the first takes the base name, the next gets
    // "-2", then "-3".
    for (int n = 2; taken(target); ++n) {
        target = base + "-" + std::to_string(n);
    }

    std::vector<const char*> moved;
    for (const char* suffix : fileSuffixes) {
        const fs::path from = file.string() + suffix;
        if (!present(from)) {
            continue;
        }
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            // The text is built before the rollback, which reuses ec and would overwrite the error
            // being reported.
            failure = "renaming " + from.string() + ": " + ec.message();
            // A -wal file left beside a fresh database would be replayed into it.
            for (const char* back : moved) {
                fs::rename(target + back, file.string() + back, ec);
            }
            return {};
        }
        // Recorded only after its rename succeeded, so the rollback touches just the files that
        // really moved.
        moved.push_back(suffix);
    }
    return target;
}

namespace {

SaveStoreOpener::Result inMemory(const fs::path& dataDir)
{
    return {std::make_unique<MemoryStore>(),
            "Progress will not be saved: the game cannot write to its save folder " +
                dataDir.string() + ".",
            false};
}

} // namespace

fs::path SaveStoreOpener::resolveDataDir(const std::string& dataDirOption)
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        // With HOME unset or empty, the user database supplies the home directory; a user without
        // an entry leaves home null, which the overload accepts.
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return resolveDataDir(dataDirOption, std::getenv("XDG_DATA_HOME"), home);
}

fs::path SaveStoreOpener::resolveDataDir(const std::string& dataDirOption, const char* xdgDataHome,
                                         const char* home)
{
    if (!dataDirOption.empty()) {
        return dataDirOption;
    }
    // An empty value is not an absolute path, so this one test rejects both empty and relative
    // settings.
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "banana-racer";
    }
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "banana-racer";
    }
    return {};
}

SaveStoreOpener::Result SaveStoreOpener::openReadOnly(const fs::path& dataDir)
{
    // The result is complete before the file is touched, so a missing or unreadable save still
    // returns a usable, empty store.
    Result result{std::make_unique<MemoryStore>(),
                  "The game cannot tell whether another copy of it is using the save folder " +
                      dataDir.string() +
                      ", so your progress was loaded but will not be saved this time.",
                  false};
    const fs::path file = dataDir / fileName;
    std::error_code ec;
    std::string why;
    if (fs::is_regular_file(file, ec) && !SqliteStore::copyReadOnly(file, *result.store, why)) {
        Log::line("save store: could not read the saved progress (" + why + ")");
    }
    Log::line("save store: cannot tell whether another copy uses " + dataDir.string() +
              "; progress is read from the save and kept in memory only");
    return result;
}

SaveStoreOpener::Result SaveStoreOpener::open(const fs::path& dataDir)
{
    if (dataDir.empty()) {
        Log::line("save store: no data directory (no --data-dir, XDG_DATA_HOME or home); progress "
                  "is kept in memory only");
        return {std::make_unique<MemoryStore>(),
                "Progress will not be saved: the game found no folder to keep it in.", false};
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // The second check reuses ec, so the log below can tell a system error from a path that exists
    // but is not a directory.
    if (ec || !fs::is_directory(dataDir, ec)) {
        Log::line("save store: cannot create the data directory " + dataDir.string() +
                  (ec ? " (" + ec.message() + ")" : std::string(" (not a directory)")) +
                  "; progress is kept in memory only");
        return inMemory(dataDir);
    }

    const fs::path file = dataDir / fileName;
    const fs::file_status status = fs::status(file, ec);
    SqliteStore::Opened opened;
    // A directory named prefs.sqlite3, for example, is classed as damaged without asking SQLite,
    // so it takes the same move-aside path. A missing file goes to the other branch.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        opened.problem = SqliteStore::Problem::Damaged;
        opened.reason = "something other than a file is in its place";
    } else {
        opened = SqliteStore::open(file);
    }

    if (opened.problem == SqliteStore::Problem::None) {
        return {std::move(opened.store), opened.notice, true};
    }

    // Here the file is not blamed, so it keeps its name and its progress is copied into memory for
    // this run.
    if (opened.problem == SqliteStore::Problem::Unusable) {
        Log::line("save store: cannot use " + file.string() + " (" + opened.reason +
                  "); progress is kept in memory only");
        Result result = inMemory(dataDir);
        std::string why;
        // Uses the status taken before the open attempt, so only a file that was already there is
        // read.
        if (fs::is_regular_file(status) && !SqliteStore::copyReadOnly(file, *result.store, why)) {
            Log::line("save store: could not read the saved progress either (" + why + ")");
        }
        return result;
    }

    Log::line("save store: " + file.string() + " is damaged (" + opened.reason + ")");
    std::string failure;
    const fs::path kept = moveAside(file, failure);
    if (kept.empty()) {
        Log::line("save store: could not move the damaged file aside (" + failure +
                  "); it is left untouched and progress is kept in memory only");
        return {std::make_unique<MemoryStore>(),
                "Your saved progress could not be loaded and was left untouched. Progress will not "
                "be saved this time.",
                false};
    }
    Log::line("save store: kept the damaged file as " + kept.string() + " and started a fresh one");

    // The move freed the original name, so this second open starts on a new file. It is tried
    // once; a further problem ends in memory rather than in another move.
    SqliteStore::Opened fresh = SqliteStore::open(file);
    if (fresh.problem != SqliteStore::Problem::None) {
        Log::line("save store: cannot start a fresh save file (" + fresh.reason +
                  "); progress is kept in memory only");
        Result result = inMemory(dataDir);
        // The damage and the kept name come first, followed by the in-memory warning, since the
        // player gets a single message for both events.
        result.playerMessage =
            "Your saved progress was damaged and could not be loaded; the old file was kept as " +
            kept.filename().string() + ". " + result.playerMessage;
        return result;
    }
    return {std::move(fresh.store),
            "Your saved progress was damaged and could not be loaded, so the game started a "
            "fresh save. The old file was kept in " +
                kept.parent_path().string() + " as " + kept.filename().string() + ".",
            true};
}

} // namespace platform
