/*
 * Launches the game as a process, lets the autopilot race for a while, and compares the whole log
 * and the check indices in the save file between launches. Launches without a seed must differ
 * from each other, while a given seed, or one read back from a log, must repeat a launch exactly.
 * Each launch gets its own data folder, so nothing but the seed can carry over. Because logs are
 * compared whole, a logged line that varies between launches, such as a clock time, would break
 * these tests.
 */
#include "RunGame.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

/// A short race on the autopilot from a fresh data folder: the run's log and the 60 check
/// indices it drew into the save file.
struct SeededRun {
    std::string log;
    // Pairs written as "key=value " in key order, empty when the save could not be read.
    std::string checkIndices;
};

std::string checkIndicesOf(const std::filesystem::path& file)
{
    std::string indices;
    sqlite3* db = nullptr;
    // Read-only, so that looking for a save that does not exist does not create one.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT key, value FROM prefs WHERE key LIKE 'smallD%' OR key LIKE "
                           "'bigD%' ORDER BY key",
                           -1, &st, nullptr);
        // A failed prepare leaves the statement null; the loop is then skipped, and finalizing
        // null does nothing.
        while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
            indices += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            indices += "=" + std::to_string(sqlite3_column_int(st, 1)) + " ";
        }
        sqlite3_finalize(st);
    }
    // Closed even after a failed open, since SQLite usually hands out a handle in that case too.
    sqlite3_close(db);
    return indices;
}

SeededRun race(const std::vector<std::string>& seedArgs)
{
    testrun::TempDir dir;
    std::vector<std::string> args{"--headless", "--race",     "0",
                                  "3",          "--data-dir", (dir.path() / "data").string()};
    // With no seed arguments the game draws a seed of its own.
    args.insert(args.end(), seedArgs.begin(), seedArgs.end());
    const auto result = testrun::runGame(args, "autopilot on\nwait 75\nquit\n", dir);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return {result.output, checkIndicesOf(dir.path() / "data" / "prefs.sqlite3")};
}

/// The lines of the log that start with `prefix`.
std::vector<std::string> linesOf(const std::string& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // Searching backwards from position 0 can match only at the start of the line.
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(SeedRun, EveryLaunchWithoutASeedDrawsItsOwnAndLogsIt)
{
    const SeededRun first = race({});
    const SeededRun second = race({});
    const auto seedsFirst = linesOf(first.log, "seed: ");
    const auto seedsSecond = linesOf(second.log, "seed: ");
    // There must be exactly one such line, as its text after the six characters "seed: " becomes
    // the argument of the replay: "seed: 12" gives "12".
    ASSERT_EQ(seedsFirst.size(), 1u) << first.log;
    ASSERT_EQ(seedsSecond.size(), 1u) << second.log;
    EXPECT_NE(seedsFirst[0], seedsSecond[0]);
    ASSERT_FALSE(first.checkIndices.empty());
    EXPECT_NE(first.checkIndices, second.checkIndices) << "every installation its own indices";
    const auto timesFirst = linesOf(first.log, "timeRace: ");
    ASSERT_FALSE(timesFirst.empty()) << first.log;
    EXPECT_NE(timesFirst, linesOf(second.log, "timeRace: ")) << "every session its own races";

    // The logged seed replays the launch exactly.
    const SeededRun replay = race({"--seed", seedsFirst[0].substr(6)});
    EXPECT_EQ(replay.log, first.log);
    EXPECT_EQ(replay.checkIndices, first.checkIndices);
}

TEST(SeedRun, TheSameSeedGivesTheSameRaceLog)
{
    const SeededRun first = race({"--seed", "12"});
    const SeededRun second = race({"--seed", "12"});
    EXPECT_EQ(linesOf(first.log, "seed: "), std::vector<std::string>{"seed: 12"});
    // Without a finished race in the log, the equality below would say little about the racing.
    EXPECT_FALSE(linesOf(first.log, "timeRace: ").empty()) << first.log;
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.checkIndices, second.checkIndices);
}

} // namespace
