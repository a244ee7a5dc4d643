/*
 * Checks how the save store is opened when its folder or file is missing, damaged, unwritable or
 * paired with the wrong write-ahead log. The tests build such a folder by hand, call
 * SaveStoreOpener::open on it, and look at the store, the persistent flag, the player's message,
 * the log and the files left behind. Damage leads to a renamed file and a fresh save, whereas a
 * folder that cannot be written leads to a store in memory with the old progress loaded if it can
 * be read. SqliteStore is used directly to prepare real saves, and closing it matters, since that
 * folds the log into the main file.
 */
#include "FileSizeLimit.hpp"
#include "TempDir.hpp"

#include "devices/sqlite/SaveStoreOpener.hpp"
#include "devices/sqlite/SqliteStore.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::SaveStoreOpener;

// A file that cannot be opened reads as an empty string, because the failed stream is at its end
// from the start.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // Replaces old content, and the temporary stream closes here, so the bytes are on disk before
    // a store opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

void runSql(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    // Creates the file if it is absent, which is how the foreign databases below come about.
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // Closed only after the check, because sqlite3_errmsg needs the connection.
    sqlite3_close(db);
}

std::string randomBytes(std::size_t count)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Calls with
    // the same count return identical bytes.
    std::mt19937 gen(20261223);
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(gen() & 0xff);
    }
    return bytes;
}

/// A real save file with enough keys to span many pages, in the game's own layout.
void writeBigSave(const fs::path& file)
{
    // The store closes when `opened` goes out of scope, so callers that cut or overwrite the main
    // file find the keys in it and not in a log.
    auto opened = platform::SqliteStore::open(file);
    ASSERT_NE(opened.store, nullptr) << opened.reason;
    for (int i = 0; i < 2000; ++i) {
        opened.store->setInt("lvlRaceCount" + std::to_string(i), i);
    }
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The length is tested first because the sizes are unsigned: for a text shorter than `end` the
    // subtraction would wrap round.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// Names of the kept main files in the folder (their -wal, -shm and -pair companions left out).
std::vector<std::string> keptFiles(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix.
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && !endsWith(name, "-wal") &&
            !endsWith(name, "-shm") && !endsWith(name, "-pair")) {
            names.push_back(name);
        }
    }
    // A directory is listed in no set order, so the names are sorted to give stable results.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveStoreOpenerDataDir, FollowsOptionThenXdgThenHome)
{
    // A null pointer stands for a variable that is unset and "" for one that is set but empty;
    // both are passed over.
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/games/saves", "/xdg", "/home/p", "/games/saves"},
        {"relative/dir", "/xdg", "/home/p", "relative/dir"},
        {"", "/xdg", "/home/p", "/xdg/banana-racer"},
        {"", nullptr, "/home/p", "/home/p/.local/share/banana-racer"},
        {"", "", "/home/p", "/home/p/.local/share/banana-racer"},
        {"", "not/absolute", "/home/p", "/home/p/.local/share/banana-racer"},
        {"", nullptr, nullptr, ""},
        {"", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // The option is taken as it stands, even when relative. XDG counts only when absolute, so
        // "not/absolute" falls through to /home/p/.local/share/banana-racer. With nothing usable
        // the result is an empty path.
        EXPECT_EQ(SaveStoreOpener::resolveDataDir(c.option, c.xdg, c.home), fs::path(c.expected))
            << "option='" << c.option << "' xdg=" << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(SaveStoreOpener, CreatesTheFolderAndKeepsProgress)
{
    platform::storetest::TempDir tmp;
    // Two levels are missing here, so the opener has to create the parent as well.
    const fs::path dataDir = tmp.path() / "share" / "banana-racer";
    {
        // The block ends the first session, so the second open reads what was saved and not a
        // store still in use.
        auto result = SaveStoreOpener::open(dataDir);
        EXPECT_TRUE(result.persistent);
        EXPECT_EQ(result.playerMessage, "");
        result.store->setInt("money", 77);
    }
    EXPECT_TRUE(fs::is_regular_file(dataDir / "prefs.sqlite3"));
    auto again = SaveStoreOpener::open(dataDir);
    EXPECT_EQ(again.store->getInt("money", 0), 77);
    EXPECT_TRUE(keptFiles(dataDir).empty());
}

TEST(SaveStoreOpener, AnEmptyFileIsAFreshSaveWithNothingToKeep)
{
    platform::storetest::TempDir tmp;
    // SQLite takes a file of zero bytes as a new database, so nothing in it is worth setting
    // aside.
    writeFile(tmp.path() / "prefs.sqlite3", "");
    auto result = SaveStoreOpener::open(tmp.path());
    EXPECT_TRUE(result.persistent);
    EXPECT_EQ(result.playerMessage, "");
    result.store->setInt("checkFL", 1);
    EXPECT_EQ(result.store->getInt("checkFL", 0), 1);
    EXPECT_TRUE(keptFiles(tmp.path()).empty());
}

struct DamageCase {
    const char* name;
    /// Puts the bad thing in place of the save file.
    std::function<void(const fs::path& file)> make;
};

// GoogleTest finds this function through the parameter's namespace and prints the case name in
// place of the object's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaveStoreOpenerDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SaveStoreOpenerDamage, KeepsTheBadFileAsideAndStartsAfresh)
{
    platform::storetest::TempDir tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    GetParam().make(file);
    // Recorded before the open, which moves the bad thing away and puts a new save at this path.
    const bool wasDirectory = fs::is_directory(file);
    const std::string before = wasDirectory ? "" : readFile(file);

    // Has to exist before the open, or the reason logged there would be missed.
    platform::LogCapture log;
    auto result = SaveStoreOpener::open(tmp.path());

    ASSERT_NE(result.store, nullptr);
    EXPECT_TRUE(result.persistent);
    EXPECT_TRUE(log.contains("is damaged")) << "no reason logged";
    const auto kept = keptFiles(tmp.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(result.playerMessage.find("damaged"), std::string::npos) << result.playerMessage;
    EXPECT_NE(result.playerMessage.find(kept[0]), std::string::npos) << result.playerMessage;
    // Kept exactly as found, under a name that says when.
    EXPECT_TRUE(std::regex_match(kept[0], std::regex(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6})")))
        << kept[0];
    if (wasDirectory) {
        // A folder has no bytes of its own to compare, so only its kind is checked.
        EXPECT_TRUE(fs::is_directory(tmp.path() / kept[0]));
    } else {
        EXPECT_EQ(readFile(tmp.path() / kept[0]), before);
    }

    result.store->setInt("money", 42);
    // Closes the store before the file is opened again. The second open must be silent: the damage
    // is reported once, and the fresh save is a normal one.
    result.store.reset();
    auto reopened = SaveStoreOpener::open(tmp.path());
    EXPECT_EQ(reopened.playerMessage, "");
    EXPECT_EQ(reopened.store->getInt("money", 0), 42);
}

INSTANTIATE_TEST_SUITE_P(
    BadSaveFiles, SaveStoreOpenerDamage,
    ::testing::Values(
        DamageCase{"RandomBytes", [](const fs::path& f) { writeFile(f, randomBytes(8192)); }},
        DamageCase{"TruncatedDatabase",
                   [](const fs::path& f) {
                       writeBigSave(f);
                       // The header and the schema at the front survive, but pages that they refer
                       // to are gone.
                       fs::resize_file(f, fs::file_size(f) / 2);
                   }},
        DamageCase{"CutInsideTheFirstPage",
                   [](const fs::path& f) {
                       writeBigSave(f);
                       // 100 bytes is the length of SQLite's file header, so the header is whole
                       // while the rest of page 1 is missing.
                       fs::resize_file(f, 100);
                   }},
        DamageCase{"ForeignDatabase",
                   [](const fs::path& f) { runSql(f, "CREATE TABLE scores(name, points)"); }},
        DamageCase{"PrefsWithOtherColumns",
                   [](const fs::path& f) {
                       // The table has the expected name but not the game's columns, so a check of
                       // the name alone would let it through.
                       runSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
                   }},
        DamageCase{"FailsIntegrityCheck",
                   [](const fs::path& f) {
                       writeBigSave(f);
                       // Scribble over one page in the middle; the schema on page 1 stays readable.
                       std::string bytes = readFile(f);
                       const std::string noise = randomBytes(4096);
                       // Dividing and multiplying by 4096 rounds the midpoint down to the start of
                       // a page. For 45056 bytes the half is 22528, the page starts at 20480, and
                       // bytes 20488 to 24487 are replaced. The first 8 bytes of the page stay,
                       // and the 4000 new ones end before the next page at 24576, so the file
                       // keeps its length and just one page is hit.
                       bytes.replace(bytes.size() / 2 / 4096 * 4096 + 8, 4000, noise, 0, 4000);
                       writeFile(f, bytes);
                   }},
        DamageCase{"DamagedHeaderWithNoTables",
                   [](const fs::path& f) {
                       // A save with no tables yet, its header claiming 16 free pages it lacks:
                       // it opens, and breaks once the game has written a session into it.
                       runSql(f, "PRAGMA user_version=7");
                       std::string bytes = readFile(f);
                       // SQLite keeps its count of free pages in the four bytes at offset 36,
                       // highest byte first, so these read as 16. The explicit length 4 is needed
                       // because the literal would otherwise end at its first NUL.
                       bytes.replace(36, 4, std::string("\0\0\0\x10", 4));
                       writeFile(f, bytes);
                   }},
        DamageCase{"DirectoryInItsPlace",
                   [](const fs::path& f) {
                       fs::create_directory(f);
                       // With something inside, the folder cannot simply be removed as an empty
                       // one; it has to be moved as a whole.
                       writeFile(f / "inside.txt", "player's own file");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& param) {
        // The case name becomes part of the test's name, so it has to be unique and made of
        // letters, digits or underscores.
        return std::string(param.param.name);
    });

TEST(SaveStoreOpener, CompanionFilesTravelWithTheKeptFile)
{
    platform::storetest::TempDir tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    // The main file is what makes this save damaged; the two companions hold plain words that can
    // be recognised after the move.
    writeFile(file, randomBytes(4096));
    writeFile(file.string() + "-wal", "old log");
    writeFile(file.string() + "-shm", "old index");

    auto result = SaveStoreOpener::open(tmp.path());
    ASSERT_TRUE(result.persistent);
    const auto kept = keptFiles(tmp.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(tmp.path() / (kept[0] + "-wal")), "old log");
    // The -shm file is only SQLite's scratch index of the log: it moves along, but SQLite
    // rebuilds its content whenever it looks at the file.
    EXPECT_TRUE(fs::exists(tmp.path() / (kept[0] + "-shm")));
}

TEST(SaveStoreOpener, DamageTwiceInOneSecondKeepsBothFiles)
{
    platform::storetest::TempDir tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    writeFile(
        file,
        "first bad file, long enough to be no database at all................................");
    // The result is dropped at once, which closes the fresh store and frees the path for the
    // second bad file.
    SaveStoreOpener::open(tmp.path());
    // Clears what the first round may have left, so the second bad file stands alone. Removing an
    // absent file is no error.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    writeFile(
        file,
        "second bad file, long enough to be no database at all...............................");
    SaveStoreOpener::open(tmp.path());

    const auto kept = keptFiles(tmp.path());
    // Both names carry a time in whole seconds, so two rounds within one second must still end up
    // with different names.
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents{readFile(tmp.path() / kept[0]),
                                      readFile(tmp.path() / kept[1])};
    // Sorted by content because the names need not tell which file came first; "first" sorts
    // before "second".
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0].substr(0, 5), "first");
    EXPECT_EQ(contents[1].substr(0, 6), "second");
}

TEST(SaveStoreOpener, AFolderThatCannotBeMadeGivesAStoreInMemory)
{
    platform::storetest::TempDir tmp;
    // A plain file where a parent folder should be makes creation fail for root as well, which
    // permissions would not.
    writeFile(tmp.path() / "plain-file", "x");
    platform::LogCapture log;
    auto result = SaveStoreOpener::open(tmp.path() / "plain-file" / "banana-racer");

    EXPECT_FALSE(result.persistent);
    EXPECT_NE(result.playerMessage.find("will not be saved"), std::string::npos)
        << result.playerMessage;
    EXPECT_TRUE(log.contains("cannot create the data directory"));
    result.store->setInt("money", 5);
    EXPECT_EQ(result.store->getInt("money", 0), 5);
}

TEST(SaveStoreOpener, NoFolderAtAllGivesAStoreInMemory)
{
    // The empty path is what resolveDataDir returns when no option, XDG folder or home is given.
    auto result = SaveStoreOpener::open({});
    EXPECT_FALSE(result.persistent);
    EXPECT_NE(result.playerMessage.find("will not be saved"), std::string::npos);
    ASSERT_NE(result.store, nullptr);
}

TEST(SaveStoreOpener, AFolderThatCannotBeWrittenGivesAStoreInMemory)
{
    platform::storetest::TempDir tmp;
    platform::LogCapture log;
    // Declared outside the block so that it outlives the limit, which is lifted before the checks
    // run.
    SaveStoreOpener::Result result;
    {
        // With a limit of 0 not even the first byte of a file can be written.
        const platform::storetest::FileSizeLimit noRoom(0);
        result = SaveStoreOpener::open(tmp.path());
    }
    EXPECT_FALSE(result.persistent);
    EXPECT_NE(result.playerMessage.find("will not be saved"), std::string::npos)
        << result.playerMessage;
    EXPECT_TRUE(log.contains("progress is kept in memory only"));
    EXPECT_TRUE(keptFiles(tmp.path()).empty()) << "an unwritable folder is no damaged file";
}

TEST(SaveStoreOpener, ProgressInAFolderThatCannotBeWrittenIsStillLoaded)
{
    platform::storetest::TempDir tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    {
        // Closed at the end of the block, so the values are in the main file before its bytes are
        // recorded.
        auto opened = platform::SqliteStore::open(file);
        opened.store->setInt("money", 640);
        opened.store->setText("shpActiveLook", "look04");
    }
    const std::string before = readFile(file);

    SaveStoreOpener::Result result;
    {
        const platform::storetest::FileSizeLimit noRoom(0);
        result = SaveStoreOpener::open(tmp.path());
    }
    EXPECT_FALSE(result.persistent);
    EXPECT_NE(result.playerMessage.find("will not be saved"), std::string::npos);
    // The old progress was read from the file although this session cannot be saved to it.
    EXPECT_EQ(result.store->getInt("money", 0), 640);
    EXPECT_EQ(result.store->getText("shpActiveLook", ""), "look04");
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(keptFiles(tmp.path()).empty());
}

} // namespace

namespace {

/// Runs `check` as a user without root's right to write anywhere (root writes read-only files
/// regardless), in a child process; true when it returned true.
bool asOrdinaryUser(const std::function<bool()>& check)
{
    // The child gets a copy of the whole process, so dropping its rights does not touch the
    // parent. Failures recorded by EXPECT in the child would be lost with it, which is why `check`
    // reports through its return value.
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, since after setuid the process may no longer change it. A
        // process that is not root keeps its own user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        // _exit ends the child without running the destructors or the remaining tests that it
        // shares with the parent.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal did not exit normally and counts as false, as do exit codes 1 and
    // 3.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SaveStoreOpener, AReadOnlySaveFileRunsInMemoryWithItsProgressAndSaysSo)
{
    platform::storetest::TempDir tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    {
        auto opened = platform::SqliteStore::open(file);
        opened.store->setInt("money", 640);
    }
    const std::string before = readFile(file);
    // The folder is open to everybody, so the other user can reach it and create files in it; only
    // the save file itself refuses writing.
    fs::permissions(tmp.path(), fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(asOrdinaryUser([&] {
        SaveStoreOpener::Result result = SaveStoreOpener::open(tmp.path());
        // Writes must go on working in memory: 700 is read back below, while the file keeps its
        // old bytes.
        result.store->setInt("money", 700);
        return !result.persistent &&
               result.playerMessage.find("will not be saved") != std::string::npos &&
               result.store->getInt("money", 0) == 700;
    }));
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(keptFiles(tmp.path()).empty()) << "a read-only file is no damaged file";
}

} // namespace

namespace {

/// The save's files as a crash would leave them: copied while the store is still open.
void copyAsCrashLeftThem(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    // The -shm index is left out because SQLite rebuilds it from the log.
    for (const char* suffix : {"", "-wal", "-pair"}) {
        const fs::path source = from.string() + suffix;
        // A companion may be absent, for example the log after a clean close, and is then skipped.
        if (fs::exists(source)) {
            fs::copy_file(source, to / ("prefs.sqlite3" + std::string(suffix)),
                          fs::copy_options::overwrite_existing);
        }
    }
}

/// Writes `money` in a store of its own and closes it.
void saveMoney(const fs::path& file, int money)
{
    auto opened = platform::SqliteStore::open(file);
    ASSERT_NE(opened.store, nullptr) << opened.reason;
    // The store closes on return, which moves the value out of the log and into the main file.
    opened.store->setInt("money", money);
}

TEST(SaveStoreOpenerLog, ALogLeftByACrashOfThisSaveKeepsItsProgress)
{
    for (const bool withRecord : {true, false}) {
        platform::storetest::TempDir tmp;
        const fs::path file = tmp.path() / "live" / "prefs.sqlite3";
        fs::create_directories(file.parent_path());
        saveMoney(file, 1);
        // This store stays open during the copy, so 3 is in the log while the main file still has
        // the 1 saved before. Reading 3 afterwards shows that the log was replayed.
        auto opened = platform::SqliteStore::open(file);
        opened.store->setInt("money", 3);
        opened.store->setText("shpActiveLook", "look02");
        const fs::path crashed = tmp.path() / "crashed";
        copyAsCrashLeftThem(file, crashed);
        // Without content in the log the test would prove nothing about replaying it.
        ASSERT_TRUE(fs::file_size(crashed / "prefs.sqlite3-wal") > 0);
        if (!withRecord) {
            // A save from before the game kept records is trusted as it is.
            fs::remove(crashed / "prefs.sqlite3-pair");
        }

        auto result = SaveStoreOpener::open(crashed);
        EXPECT_TRUE(result.persistent);
        EXPECT_EQ(result.playerMessage, "") << withRecord;
        EXPECT_EQ(result.store->getInt("money", 0), 3) << withRecord;
        EXPECT_EQ(result.store->getText("shpActiveLook", ""), "look02");
        EXPECT_TRUE(keptFiles(crashed).empty());
    }
}

TEST(SaveStoreOpenerLog, ABackupRestoredNextToALeftoverLogIsKeptAsideWithTheLog)
{
    platform::storetest::TempDir tmp;
    const fs::path file = tmp.path() / "live" / "prefs.sqlite3";
    fs::create_directories(file.parent_path());
    saveMoney(file, 1);
    // The backup holds money 1. The file then moves on to 2, and the log written next belongs to
    // that later state, not to the backup.
    const std::string backup = readFile(file);
    saveMoney(file, 2);
    auto opened = platform::SqliteStore::open(file);
    opened.store->setInt("money", 3);
    const fs::path crashed = tmp.path() / "crashed";
    copyAsCrashLeftThem(file, crashed);
    // Now a file with 1 lies beside a log made on the file with 2, together with the record copied
    // from the live save.
    writeFile(crashed / "prefs.sqlite3", backup);
    const std::string leftoverLog = readFile(crashed / "prefs.sqlite3-wal");

    platform::LogCapture log;
    auto result = SaveStoreOpener::open(crashed);
    EXPECT_TRUE(log.contains("was written on another save file"));
    EXPECT_NE(result.playerMessage.find("damaged"), std::string::npos) << result.playerMessage;
    const auto kept = keptFiles(crashed);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(crashed / kept[0]), backup) << "the restored backup, untouched";
    EXPECT_EQ(readFile(crashed / (kept[0] + "-wal")), leftoverLog);
    // Neither the backup's 1 nor the log's 3 is taken over.
    EXPECT_EQ(result.store->getInt("money", 0), 0) << "a fresh save";
}

TEST(SaveStoreOpenerLog, ALogCopiedFromAnotherSaveIsNotReplayed)
{
    platform::storetest::TempDir tmp;
    const fs::path ours = tmp.path() / "ours" / "prefs.sqlite3";
    const fs::path theirs = tmp.path() / "theirs" / "prefs.sqlite3";
    fs::create_directories(ours.parent_path());
    fs::create_directories(theirs.parent_path());
    saveMoney(ours, 10);
    saveMoney(theirs, 99);
    auto a = platform::SqliteStore::open(ours);
    a.store->setInt("money", 11);
    auto b = platform::SqliteStore::open(theirs);
    b.store->setInt("money", 98);
    const fs::path crashed = tmp.path() / "crashed";
    // Brings along our own record and log; the next step replaces just the log, so the record no
    // longer fits it.
    copyAsCrashLeftThem(ours, crashed);
    fs::copy_file(theirs.string() + "-wal", crashed / "prefs.sqlite3-wal",
                  fs::copy_options::overwrite_existing);

    auto result = SaveStoreOpener::open(crashed);
    EXPECT_NE(result.store->getInt("money", 0), 98) << "the other save's log was replayed";
    // The main file is set aside here, because its own log was overwritten and what it held cannot
    // be told from the file.
    EXPECT_EQ(keptFiles(crashed).size(), 1u);
}

TEST(SaveStoreOpenerLog, ALogBesideACleanlyClosedSaveIsForeignAndKeptAside)
{
    platform::storetest::TempDir tmp;
    const fs::path ours = tmp.path() / "ours" / "prefs.sqlite3";
    const fs::path theirs = tmp.path() / "theirs" / "prefs.sqlite3";
    fs::create_directories(ours.parent_path());
    fs::create_directories(theirs.parent_path());
    saveMoney(ours, 12345);
    ASSERT_FALSE(fs::exists(ours.string() + "-wal")) << "a clean close leaves no log";
    saveMoney(theirs, 1);
    auto other = platform::SqliteStore::open(theirs);
    other.store->setInt("money", 4242);
    // The copy is made without the overwrite option, so it would throw if our save still had a log
    // of its own.
    fs::copy_file(theirs.string() + "-wal", ours.string() + "-wal");

    // Read before the open, which moves the log to another name.
    const std::string strayLog = readFile(ours.string() + "-wal");

    platform::LogCapture log;
    auto result = SaveStoreOpener::open(ours.parent_path());
    // Unlike a save that had a log of its own, this one was closed cleanly and is complete, so it
    // stays in use and only the log goes aside.
    EXPECT_EQ(result.store->getInt("money", 0), 12345) << "the other save's log was replayed";
    EXPECT_TRUE(result.persistent);
    EXPECT_TRUE(log.contains("a write-ahead log from another save file"));
    EXPECT_NE(result.playerMessage.find("was not used"), std::string::npos) << result.playerMessage;
    EXPECT_TRUE(keptFiles(ours.parent_path()).empty()) << "the save itself is whole";
    std::vector<fs::path> keptLogs;
    for (const auto& entry : fs::directory_iterator(ours.parent_path())) {
        // A log set aside gets a different prefix from a damaged save, so keptFiles does not list
        // it and it is searched for here.
        if (entry.path().filename().string().rfind("prefs.sqlite3-wal.foreign-", 0) == 0) {
            keptLogs.push_back(entry.path());
        }
    }
    ASSERT_EQ(keptLogs.size(), 1u);
    EXPECT_EQ(readFile(keptLogs[0]), strayLog);
    // The message has to name the kept log, so that the player can find it.
    EXPECT_NE(result.playerMessage.find(keptLogs[0].filename().string()), std::string::npos);

    // Played on and closed again, the save opens quietly with the progress of both sessions.
    result.store->setInt("money", 12346);
    // A clean close of the continued session, so that the next open finds no stray log and has
    // nothing to report.
    result.store.reset();
    auto reopened = SaveStoreOpener::open(ours.parent_path());
    EXPECT_EQ(reopened.playerMessage, "");
    EXPECT_EQ(reopened.store->getInt("money", 0), 12346);
}

} // namespace
