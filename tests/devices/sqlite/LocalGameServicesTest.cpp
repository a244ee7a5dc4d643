/*
 * Checks the game services that run on a local ServicesStore, and the store's own file handling.
 * Requests such as signIn, reportScore and readBoard give their results only when pump() runs, so
 * the tests queue calls, pump once and then compare what the callbacks received. Names and scores
 * live in the store and outlast a services object, while being signed in belongs to that object
 * alone. The file tests reopen one folder several times to check permissions, a damaged file set
 * aside, and a full disk that must not be mistaken for damage.
 */
#include "devices/sqlite/LocalGameServices.hpp"
#include "devices/sqlite/FileSizeLimit.hpp"
#include "devices/sqlite/ServicesStore.hpp"
#include "devices/sqlite/TempDir.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <array>
#include <sys/stat.h>

#include <fstream>
#include <regex>

namespace {

using platform::BoardPage;
using platform::GameServices;
using platform::LocalGameServices;
using platform::ServicesOutcome;
using platform::ServicesStore;

constexpr const char* board = "CgkIboardAAAAAA";

/// Records every result a callback gets, in arrival order.
struct Results {
    std::vector<bool> got;
    // The callback keeps a pointer to this object, so a Results has to outlive the pump that
    // delivers to it.
    GameServices::ResultCallback callback()
    {
        return [this](bool ok) { got.push_back(ok); };
    }
};

TEST(LocalGameServices, SignsInOnTheNextPumpAndDrawsANameOnce)
{
    auto store = ServicesStore::inMemory();
    // The lambda supplies the number for a new name, padded to four digits: 42 gives "Banana
    // 0042".
    LocalGameServices services(*store, ServicesOutcome::Ok, [] { return 42; });
    services.setUp();
    EXPECT_FALSE(services.isSignedIn());
    EXPECT_EQ(services.displayName(), "");
    Results results;
    services.signIn(results.callback());
    EXPECT_TRUE(results.got.empty()) << "a result never arrives inside the call";
    services.pump();
    // A single entry also shows that the result came once, not once per call and again per pump.
    EXPECT_EQ(results.got, std::vector<bool>{true});
    EXPECT_TRUE(services.isSignedIn());
    EXPECT_EQ(services.displayName(), "Banana 0042");

    // A later run on the same file is the same profile with the same name.
    LocalGameServices again(*store, ServicesOutcome::Ok, [] { return 7; });
    EXPECT_FALSE(again.isSignedIn()) << "signing in is once per run";
    again.signIn(results.callback());
    again.pump();
    // Drawing a second name would have given "Banana 0007" here; the stored one wins over the new
    // number.
    EXPECT_EQ(again.displayName(), "Banana 0042");
}

TEST(LocalGameServices, KeepsTheBestScoreAndRanksOwnEntryOutsideTheTop)
{
    auto store = ServicesStore::inMemory();
    // Other profiles on the same file: two reach 9 before the player, one has 30.
    const auto rival1 = store->addPlayer("Rival One");
    const auto rival2 = store->addPlayer("Rival Two");
    const auto rival3 = store->addPlayer("Rival Three");
    // The order of these calls matters: rival1 reaches 9 before rival3, and both before the
    // player, which decides how the equal scores are listed.
    store->submitBest(board, rival1, 9);
    store->submitBest(board, rival2, 30);
    store->submitBest(board, rival3, 9);

    LocalGameServices services(*store, ServicesOutcome::Ok, [] { return 1234; });
    Results results;
    services.signIn(results.callback());
    // Both reports are queued before the sign-in result has arrived; one pump delivers all three
    // results in call order.
    services.reportScore(9, board, results.callback());
    services.reportScore(4, board, results.callback());
    services.pump();
    EXPECT_EQ(results.got, (std::vector<bool>{true, true, true}));
    // The three rivals took ids 1 to 3, so the player added at sign-in is 4. The report of 4
    // points still succeeded, although it changed nothing.
    EXPECT_EQ(store->score(board, 4), 9) << "a lower score never replaces the best";

    // Stays empty unless the callback runs, so the ASSERT_TRUE after the pump catches a page that
    // was not delivered.
    std::optional<BoardPage> page;
    services.readBoard(board, 2, [&](bool ok, BoardPage p) {
        EXPECT_TRUE(ok);
        page = std::move(p);
    });
    services.pump();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->top.size(), 2u);
    EXPECT_EQ(page->top[0].name, "Rival Two");
    EXPECT_EQ(page->top[1].name, "Rival One") << "equal scores: who got there first leads";
    EXPECT_EQ(page->top[1].rank, 2);
    EXPECT_EQ(page->top[1].player, rival1);
    ASSERT_TRUE(page->own);
    // The scores are 30, 9, 9, 9. The player is fourth in the listing and so outside the top two,
    // but only one score is higher, which makes the rank 2.
    EXPECT_EQ(page->own->rank, 2) << "equal scores share a rank, as on the score server";
    EXPECT_EQ(page->own->player, 4);
    EXPECT_EQ(page->own->name, "Banana 1234");
    EXPECT_EQ(page->own->score, 9);
    EXPECT_EQ(page->playerCount, 4);
}

TEST(LocalGameServices, EqualScoresShareARankAsOnTheScoreServer)
{
    auto store = ServicesStore::inMemory();
    // Listed in the order the scores are submitted, which is also the expected order on the board,
    // so index i means the same player in `players`, `ids` and `page.top`.
    const std::array<std::pair<const char*, int>, 5> players{
        {{"Bob", 30}, {"Peel", 12}, {"Cid", 12}, {"Dee", 5}, {"Eve", 5}}};
    std::vector<std::int64_t> ids;
    for (const auto& [name, score] : players) {
        ids.push_back(store->addPlayer(name));
        store->submitBest(board, ids.back(), score);
    }
    const BoardPage page = store->readBoard(board, 5, ids[2]);
    ASSERT_EQ(page.top.size(), 5u);
    // A rank is one more than the number of higher scores: both 12s have one above them and get 2,
    // both 5s have three above them and get 4, and rank 3 is left out.
    const std::array<std::int64_t, 5> ranks{1, 2, 2, 4, 4};
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        EXPECT_EQ(page.top[i].rank, ranks[i]) << players[i].first;
        EXPECT_EQ(page.top[i].player, ids[i]) << "listed by who got there first";
    }
    ASSERT_TRUE(page.own);
    EXPECT_EQ(page.own->rank, 2);
    EXPECT_EQ(page.own->player, ids[2]);
}

TEST(LocalGameServices, ScriptedOutcomes)
{
    auto store = ServicesStore::inMemory();
    {
        // Refuse turns down the sign-in itself, while Fail below lets the sign-in through and
        // fails the score report after it.
        LocalGameServices refusing(*store, ServicesOutcome::Refuse);
        Results results;
        refusing.signIn(results.callback());
        refusing.reportScore(5, board, results.callback());
        refusing.pump();
        EXPECT_EQ(results.got, (std::vector<bool>{false, false}));
        EXPECT_FALSE(refusing.isSignedIn());
    }
    {
        LocalGameServices failing(*store, ServicesOutcome::Fail);
        Results results;
        failing.signIn(results.callback());
        failing.reportScore(5, board, results.callback());
        failing.pump();
        EXPECT_EQ(results.got, (std::vector<bool>{true, false}));
    }
    // 1 is the id the first player of a new store gets, so a score kept by either run would show
    // up here.
    EXPECT_FALSE(store->score(board, 1)) << "nothing was kept";
}

TEST(LocalGameServices, RenamesOnlyToAValidName)
{
    auto store = ServicesStore::inMemory();
    LocalGameServices services(*store, ServicesOutcome::Ok, [] { return 5; });
    Results results;
    services.signIn(results.callback());
    // Surrounding spaces are trimmed before the name is stored, so this one succeeds as "Speedy
    // Peel".
    services.setDisplayName("  Speedy Peel ", results.callback());
    services.setDisplayName("", results.callback());
    // One character over the limit of 24.
    services.setDisplayName(std::string(25, 'x'), results.callback());
    services.pump();
    // In call order: sign-in, the trimmed name, the empty name, the name that is too long. The two
    // refusals leave the accepted name in place.
    EXPECT_EQ(results.got, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(services.displayName(), "Speedy Peel");
    services.reportScore(3, board, results.callback());
    std::string shown;
    // at(0) throws on an empty page, where [0] would be undefined behaviour.
    services.readBoard(board, 5, [&](bool, BoardPage p) { shown = p.top.at(0).name; });
    services.pump();
    EXPECT_EQ(shown, "Speedy Peel") << "the board shows the new name";
}

TEST(GameServicesNames, Validity)
{
    struct Case {
        std::string name;
        bool valid;
    };
    // Length is measured after trimming: 24 letters plus two spaces pass, 25 letters do not, and
    // spaces alone count as empty. The escaped bytes spell characters that are hard to see in
    // source, such as the direction override U+202E and the zero-width space U+200B, or broken
    // UTF-8: a lone lead byte and an overlong form. SQL punctuation is allowed, but markup
    // characters are not.
    const std::vector<Case> cases = {
        {"Banana 4821", true},
        {"a", true},
        {std::string(24, 'z'), true},
        {std::string(25, 'z'), false},
        {"", false},
        {"   ", false},
        {"Ünïcödé Rider", true},
        {"\xF0\x9F\x8D\x8C banana", true},
        {std::string(24, 'z') + "  ", true},
        {"tab\there", false},
        {"new\nline", false},
        {"<b>bold</b>", false},
        {"Fish & Chips", false},
        {"\xE2\x80\xAEgnp.exe", false},
        {"zero\xE2\x80\x8Bwidth", false},
        {"bad \xC3", false},
        {"\xC0\xAF overlong", false},
        {"'); DROP TABLE scores;--", true},
        // One name of each accepted script, and characters of others refused.
        {"Ελένη", true},
        {"Бананов", true},
        {"سباق موز", true},
        {"בננה", true},
        {"केला", true},
        {"กล้วย", true},
        {"香蕉赛车", true},
        {"ばなな カタカナ", true},
        {"바나나", true},
        {"Banana \xE2\x98\x82\xF0\x9F\x98\x80", true},
        {"\xE1\x9A\xA0 runes", false},
        {"\xF0\x93\x80\x80 hieroglyph", false},
        {"colour only \xF0\x9F\xA9\xB0", false},
        {"ZWJ\xE2\x80\x8D", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameServices::validDisplayName(c.name), c.valid) << c.name;
    }
}

TEST(ServicesStoreFile, KeepsSettingsOwnerOnlyAndMovesADamagedFileAside)
{
    platform::storetest::TempDir tmp;
    {
        // The inner block closes the store before the file is examined and opened again.
        auto opened = ServicesStore::open(tmp.path());
        EXPECT_TRUE(opened.persistent);
        EXPECT_TRUE(opened.playerMessage.empty());
        opened.store->setSetting(ServicesStore::urlKey, "https://scores.example");
    }
    const auto file = tmp.path() / ServicesStore::fileName;
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // st_mode also carries the file type, so only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    {
        auto opened = ServicesStore::open(tmp.path());
        EXPECT_EQ(opened.store->setting(ServicesStore::urlKey), "https://scores.example");
    }

    // The temporary stream is closed at the end of this statement, so the words are on disk before
    // the next open.
    std::ofstream(file, std::ios::trunc) << "this is no database at all, just words";
    platform::LogCapture log;
    auto opened = ServicesStore::open(tmp.path());
    EXPECT_TRUE(opened.persistent);
    EXPECT_NE(opened.playerMessage.find("damaged"), std::string::npos);
    EXPECT_EQ(opened.store->setting(ServicesStore::urlKey), "") << "a fresh file";
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
        const std::string name = entry.path().filename().string();
        // regex_match needs the whole name to fit, so a companion with a further suffix is not
        // counted; a match adds 1.
        kept += std::regex_match(name, std::regex(R"(services\.sqlite3\.damaged-\d{8}-\d{6})"));
    }
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(log.contains("is damaged"));
}

/// The permission bits of `path`.
unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    // A failed stat gives 07777, which equals none of the expected modes, so a missing file fails
    // the comparison instead of passing it.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

TEST(ServicesStoreFile, TheTokenFileAndItsLogAreTheOwnersAloneWhileTheGameRuns)
{
    platform::storetest::TempDir tmp;
    const auto folder = tmp.path() / "data";
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    const auto file = folder / ServicesStore::fileName;
    // With this mask an ordinarily created file would come out as 0644, so a mode of 0600 has to
    // come from the store itself.
    const mode_t previous = umask(022);
    {
        // The modes are read while the store is open, because SQLite removes the -wal and -shm
        // files when the last connection closes cleanly.
        auto opened = ServicesStore::open(folder);
        ASSERT_TRUE(opened.persistent);
        opened.store->setSetting("onlineToken http://127.0.0.1:1", "7.secret");
        // The log holds the token until the next checkpoint: it is as private as the file.
        ASSERT_TRUE(std::filesystem::exists(file.string() + "-wal"));
        EXPECT_EQ(modeOf(file), 0600u);
        EXPECT_EQ(modeOf(file.string() + "-wal"), 0600u);
        EXPECT_EQ(modeOf(file.string() + "-shm"), 0600u);
        EXPECT_EQ(modeOf(folder), 0700u);
    }
    // Widened behind the game's back (a copy, a restore, another program): mended at the next
    // open, before anything is read.
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    // Leaves an empty index file with loose permissions in place, which SQLite would reuse with
    // the mode it has.
    std::ofstream(file.string() + "-shm").close();
    std::filesystem::permissions(file.string() + "-shm", std::filesystem::perms(0666));
    {
        auto opened = ServicesStore::open(folder);
        EXPECT_EQ(opened.store->setting("onlineToken http://127.0.0.1:1"), "7.secret");
        // A write brings the log back into being, so that its mode can be checked below.
        opened.store->setSetting("displayName", "Banana 0001");
        EXPECT_EQ(modeOf(file), 0600u);
        EXPECT_EQ(modeOf(file.string() + "-wal"), 0600u);
        EXPECT_EQ(modeOf(file.string() + "-shm"), 0600u);
        EXPECT_EQ(modeOf(folder), 0700u);
    }
    // The mask belongs to the whole process, so later tests would inherit it.
    umask(previous);
}

TEST(ServicesStoreFile, ADiskThatCannotServeTheFileNowIsNoDamage)
{
    platform::storetest::TempDir tmp;
    const auto file = tmp.path() / ServicesStore::fileName;
    {
        auto opened = ServicesStore::open(tmp.path());
        opened.store->setSetting(ServicesStore::displayNameKey, "Banana 0042");
        ASSERT_NE(opened.store->addPlayer("Banana 0042"), 0);
        ASSERT_TRUE(opened.store->submitBest(board, 1, 12));
    }
    // Without a log the main file holds everything, so comparing its bytes is enough to show that
    // nothing was lost.
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "closed cleanly";
    std::ifstream in(file, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    {
        // A full disk: no file may grow, so SQLite cannot even make its index beside the file.
        platform::storetest::FileSizeLimit full(1);
        platform::LogCapture log;
        // Opened while the limit holds; the end of this block lifts it again, before the later
        // open that expects a working disk.
        auto opened = ServicesStore::open(tmp.path());
        EXPECT_FALSE(opened.persistent);
        EXPECT_NE(opened.playerMessage, "") << "no notice";
        EXPECT_EQ(opened.playerMessage.find("damaged"), std::string::npos) << opened.playerMessage;
        // The boards and the name are there for this run, in memory.
        EXPECT_EQ(opened.store->setting(ServicesStore::displayNameKey), "Banana 0042");
        EXPECT_EQ(opened.store->score(board, 1), 12);
        EXPECT_FALSE(log.contains("is damaged"));
    }
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << entry.path();
    }
    // A second stream is needed because the first one has already been read to its end.
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()),
              before)
        << "the file stays where it is, untouched";
    // With space again the next start reads it whole.
    auto opened = ServicesStore::open(tmp.path());
    EXPECT_TRUE(opened.persistent);
    EXPECT_EQ(opened.playerMessage, "");
    EXPECT_EQ(opened.store->setting(ServicesStore::displayNameKey), "Banana 0042");
    EXPECT_EQ(opened.store->score(board, 1), 12);
}

} // namespace
