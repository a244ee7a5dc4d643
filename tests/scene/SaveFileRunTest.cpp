/*
 * Runs the real game binary in a child process and judges it by its exit code, its printed output
 * and the save file it leaves. Each run gets a temporary folder that is deleted when its TempDir
 * goes out of scope, so the save file has to be read before then. Exit code 0 stands for a good
 * run, 1 for a script that failed and 2 for bad arguments.
 */
#include "RunGame.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>

namespace {

/// Every row of the save file, read with SQLite itself as an outside tool would.
std::map<std::string, std::string> readSaveFile(const std::filesystem::path& file)
{
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so it is closed on this path too. The
    // caller then gets an empty map, and its first rows.at throws, which fails the test.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
    // A failed prepare leaves the statement null: the loop is skipped, and finalizing null does
    // nothing.
    while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
        const auto text = [&](int col) {
            // The text belongs to SQLite and lasts only until the next step, so it is copied into
            // a string at once; an SQL NULL becomes an empty string.
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string(t != nullptr ? reinterpret_cast<const char*>(t) : "");
        };
        // Kind and value are joined, so one comparison checks both: an int of 1 reads "int:1".
        rows[text(0)] = text(1) + ":" + text(2);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

TEST(SaveFileRun, AFirstHeadlessRunLeavesAReadableSaveFileWithTheCheckIndices)
{
    testrun::TempDir dir;
    const auto result = testrun::runGame({"--headless", "--data-dir", dir.path().string()},
                                         "wait 0.2\nquit\n", dir);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto rows = readSaveFile(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(rows.at("checkFL"), "int:1");
    for (int i = 0; i < 30; ++i) {
        char small[16];
        char big[16];
        // Numbers are padded to three digits, so 7 gives "smallD007".
        std::snprintf(small, sizeof small, "smallD%03d", i);
        std::snprintf(big, sizeof big, "bigD%03d", i);
        EXPECT_EQ(rows.count(small), 1u) << small;
        EXPECT_EQ(rows.count(big), 1u) << big;
    }
    EXPECT_EQ(rows.at("deltaTraceOfTiresColorDark"), "float:0.0");

    // A second run finds the store initialised and keeps its check indices.
    const auto again =
        testrun::runGame({"--headless", "--data-dir", dir.path().string()}, "wait 0.1\n", dir);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // Both runs use the same folder, so equal values mean the second run did not draw the indices
    // afresh.
    const auto rowsAgain = readSaveFile(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(rowsAgain.at("smallD007"), rows.at("smallD007"));
    EXPECT_EQ(rowsAgain.at("bigD029"), rows.at("bigD029"));
}

TEST(CommandLineRun, BadArgumentsExitWithTwoAndTheUsage)
{
    testrun::TempDir dir;
    // The false keeps runGame from adding a script, leaving the race arguments as the only thing
    // to reject.
    const auto result = testrun::runGame({"--race", "7", "1"}, "", dir, false);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("--race needs a track from 0 to 2"), std::string::npos);
    EXPECT_NE(result.output.find("usage: banana-racer"), std::string::npos);
}

TEST(CommandLineRun, AFailingScriptCommandNamesItsLine)
{
    testrun::TempDir dir;
    const auto result = testrun::runGame({"--headless", "--data-dir", dir.path().string()},
                                         "wait 0.1\nexpect-active noSuchThing\n", dir);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("script:2: no object 'noSuchThing'"), std::string::npos)
        << result.output;
}

TEST(CommandLineRun, ScriptTimesMustBeFiniteAndAtMostADay)
{
    struct Case {
        const char* script;
        const char* reason;
    };
    // A day is 86400 seconds, so 86401 is the nearest whole number over the limit. The inf and nan
    // cases parse as floating-point numbers yet must still be refused, and the wait messages also
    // carry the command's name.
    const Case cases[] = {
        {"until MainMenuInterface inf\n", "script:1: seconds must be a number from 0 to 86400"},
        {"until MainMenuInterface 1e30\n", "script:1: seconds must be a number from 0 to 86400"},
        {"until-log seed 86401\n", "script:1: seconds must be a number from 0 to 86400"},
        {"wait 1e9\n", "script:1: wait: seconds must be a number from 0 to 86400"},
        {"wait nan\n", "script:1: wait: seconds must be a number from 0 to 86400"},
    };
    for (const Case& c : cases) {
        testrun::TempDir dir;
        const auto result =
            testrun::runGame({"--headless", "--data-dir", dir.path().string()}, c.script, dir);
        EXPECT_EQ(result.exitCode, 1) << c.script;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.script << result.output;
    }
}

TEST(CommandLineRun, AFolderGivenAsTheScriptIsABadArgument)
{
    testrun::TempDir dir;
    // The folder itself is passed as the script, and the false stops runGame from appending a
    // second --script.
    const auto result = testrun::runGame(
        {"--headless", "--data-dir", dir.path().string(), "--script", dir.path().string()}, "", dir,
        false);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("is a folder"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("usage: banana-racer"), std::string::npos);
}

TEST(CommandLineRun, HelpSaysWhatEachOptionDoesWithAnExample)
{
    testrun::TempDir dir;
    const auto result = testrun::runGame({"--help"}, "", dir, false);
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option :
         {"--data-dir DIR ", "--seed N ", "--headless ", "--script FILE ", "--frame-dt S ",
          "--race TRACK LEVEL ", "--ads MODE ", "--services MODE ", "--services-url URL ",
          "--window WxH ", "--fullscreen ", "--version "}) {
        // The two spaces before and the one after tie the match to the option's own help entry,
        // not a mention of it elsewhere.
        EXPECT_NE(result.output.find(std::string("  ") + option), std::string::npos) << option;
    }
    EXPECT_NE(result.output.find("Examples:\n  banana-racer "), std::string::npos);
}

} // namespace
