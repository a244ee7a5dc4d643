/*
 * Runs the game headless with a script and then checks the leaderboards from outside: in the
 * printed output, in the JSON dumps left by the scripts and in the services store of the data
 * folder. Each test has its own temporary folder, and runs within one test share its data, so a
 * later run sees the profile and settings of an earlier one.
 */
#include "scene/RunGame.hpp"

#include "devices/sqlite/ServicesStore.hpp"
#include "services/GPGSIds.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <optional>
#include <string>

namespace {

using services::GPGSIds;

/// The game run from a fresh data folder with one of the scripts under tests/scripts/.
testrun::RunResult runScript(const testrun::TempDir& dir, const std::string& script,
                             std::vector<std::string> args)
{
    // The options shared by the script runs go behind the caller's own. The data folder is the
    // same for each run in one dir, which is how a second run meets the first one's profile.
    args.insert(args.end(),
                {"--headless", "--seed", "1", "--data-dir", (dir.path() / "data").string(),
                 "--script", std::string(BANANA_SOURCE_DIR) + "/tests/scripts/" + script});
    const std::string old = std::filesystem::current_path().string();
    // The dumps are looked for directly in dir, so the game has to run with it as the working
    // directory. The old directory is put back afterwards because the setting holds for the whole
    // test process.
    std::filesystem::current_path(dir.path());
    testrun::RunResult result = testrun::runGame(args, "", dir, false);
    std::filesystem::current_path(old);
    return result;
}

/// The object at `path` in a dump, when it is shown.
std::optional<std::string> shownText(const nlohmann::json& dump, const std::string& path)
{
    for (const auto& object : dump.value("objects", nlohmann::json::array())) {
        if (object.value("path", "") == path && object.value("active", false)) {
            // A shown object without text gives an empty string, not nullopt, so the result also
            // answers whether something is shown at all, as for a row's highlight. A hidden object
            // and a missing one both give nullopt.
            return object.value("text", "");
        }
    }
    return std::nullopt;
}

nlohmann::json readDump(const std::filesystem::path& file)
{
    std::ifstream in(file);
    // A missing file gives null, which the callers can test for. Text that doesn't parse gives a
    // discarded value instead of throwing.
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json{};
}

/// The scores the local profile keeps on the five boards, in submission order.
std::array<std::optional<std::int64_t>, 5> storedScores(const std::filesystem::path& dataDir)
{
    auto opened = platform::ServicesStore::open(dataDir);
    // The player stays 0 when the store names no local profile.
    std::int64_t player = 0;
    const std::string kept = opened.store->setting("localPlayer");
    if (!kept.empty()) {
        player = std::stoll(kept);
    }
    std::array<std::optional<std::int64_t>, 5> scores;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // A board without a score for this player leaves its entry empty, which is how the tests
        // see that nothing was kept.
        scores[i] = opened.store->score(GPGSIds::submissionOrder[i], player);
    }
    return scores;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // The search goes on one character further, not behind the whole match, so overlapping matches
    // count too: "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// What one value of --services should lead to. Opening the display and keeping the scores are
// separate: with fail the boards open although no score was kept, with refuse they don't open at
// all.
struct ModeCase {
    const char* mode;
    bool displayOpens;
    std::size_t errors;
    bool scoresKept;
};

class LeaderboardRuns : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LeaderboardRuns, TheButtonThroughTheRealScreens)
{
    const ModeCase& c = GetParam();
    testrun::TempDir dir;
    const auto run = runScript(dir, "leaderboards.script", {"--services", c.mode});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(count(run.output, "leaderboardError "), c.errors) << run.output;
    EXPECT_EQ(count(run.output, "leaderboards: show"), c.displayOpens ? 1u : 0u);

    const nlohmann::json dump = readDump(dir.path() / "leaderboards.json");
    ASSERT_FALSE(dump.is_null());
    if (c.displayOpens) {
        EXPECT_EQ(shownText(dump, "LeaderboardInterface/nameGroup/playerNameHint"),
                  c.scoresKept ? "tap your name to change it" : "your scores could not be sent");
    }
    const std::string boards = "LeaderboardInterface/boards/board";
    const std::array<const char*, 5> titles{"ALL LEVELS", "TOP LEVEL", "BEACH", "LOG", "CAVE"};
    // The first score is the sum of the last three, 12 + 5 + 1 = 18, and the second is the highest
    // of them, 12. The order is that of the titles and of storedScores.
    const std::array<std::int64_t, 5> expected{18, 12, 12, 5, 1};
    const auto scores = storedScores(dir.path() / "data");
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string board = boards + std::to_string(i);
        // With the display shut there are no board texts to compare, so the rest of the loop is
        // left out for this board.
        if (!c.displayOpens) {
            EXPECT_FALSE(shownText(dump, board + "/title")) << "the display never opened";
            EXPECT_FALSE(scores[i]) << "nothing was sent";
            continue;
        }
        EXPECT_EQ(shownText(dump, board + "/title"), titles[i]);
        if (c.scoresKept) {
            EXPECT_EQ(scores[i], expected[i]) << titles[i];
            EXPECT_EQ(shownText(dump, board + "/entry0/rank"), "1.");
            EXPECT_EQ(shownText(dump, board + "/entry0/score"), std::to_string(expected[i]));
            EXPECT_EQ(shownText(dump, board + "/own/rank"), "1st");
            EXPECT_EQ(shownText(dump, board + "/own/score"), std::to_string(expected[i]));
            EXPECT_TRUE(shownText(dump, board + "/entry0/highlight")) << "the player's row";
            EXPECT_FALSE(shownText(dump, board + "/entry1")) << "one profile on this machine";
        } else {
            EXPECT_FALSE(scores[i]) << "every submission failed";
            EXPECT_EQ(shownText(dump, board + "/status"), "No scores yet");
            // Without a kept score the player's own row is still there, but with a dash for the
            // rank.
            EXPECT_EQ(shownText(dump, board + "/own/rank"), "-");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Services, LeaderboardRuns,
                         ::testing::Values(ModeCase{"ok", true, 0, true},
                                           ModeCase{"refuse", false, 1, false},
                                           ModeCase{"fail", true, 4, false}),
                         [](const ::testing::TestParamInfo<ModeCase>& param) {
                             // gtest adds this to the test's name, so a mode has to be unique and
                             // made of letters, digits or underscores.
                             return std::string(param.param.mode);
                         });

TEST(LeaderboardRunsName, ATypedNameIsKeptAndShownOnTheBoards)
{
    testrun::TempDir dir;
    const auto run = runScript(dir, "leaderboard-name.script", {});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The name is looked up twice: here in the store after the game has ended, and below in the
    // dump, as the board showed it during the run.
    auto opened = platform::ServicesStore::open(dir.path() / "data");
    EXPECT_EQ(opened.store->setting(platform::ServicesStore::displayNameKey), "Speedy Peel");
    const nlohmann::json dump = readDump(dir.path() / "leaderboard-name.json");
    EXPECT_EQ(shownText(dump, "LeaderboardInterface/boards/board2/entry0/name"), "Speedy Peel");

    // The next launch is the same profile under the same name, and its best scores stay.
    const auto again = runScript(dir, "leaderboards.script", {});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("signed in as Speedy Peel"), std::string::npos) << again.output;
    EXPECT_EQ(storedScores(dir.path() / "data")[0], 18);
}

TEST(LeaderboardRunsServer, TheServerAddressIsRememberedUntilLocal)
{
    testrun::TempDir dir;
    const auto data = (dir.path() / "data").string();
    // Opens the store anew at each call, so each check reads what the latest run left on disk.
    const auto url = [&] {
        return platform::ServicesStore::open(data).store->setting(platform::ServicesStore::urlKey);
    };
    auto run = testrun::runGame(
        {"--headless", "--data-dir", data, "--services-url", "https://scores.example.org"},
        "quit\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(url(), "https://scores.example.org");
    // Run without a services option, so the address found afterwards must be the one kept from the
    // first run.
    run = testrun::runGame({"--headless", "--data-dir", data}, "quit\n", dir);
    EXPECT_EQ(url(), "https://scores.example.org") << "remembered without the option";
    run = testrun::runGame({"--headless", "--data-dir", data, "--services", "fail"}, "quit\n", dir);
    EXPECT_NE(run.output.find("scripted 'fail'"), std::string::npos) << run.output;
    EXPECT_EQ(url(), "https://scores.example.org") << "--services overrides it for one run only";
    run = testrun::runGame({"--headless", "--data-dir", data, "--services-url", "local"}, "quit\n",
                           dir);
    EXPECT_EQ(url(), "");
    EXPECT_NE(run.output.find("services: local provider"), std::string::npos) << run.output;
}

} // namespace
