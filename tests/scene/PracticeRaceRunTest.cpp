/*
 * Runs whole headless races from a script and checks which ones count as practice. Every test
 * gives the game a data directory in its own temporary folder, so a save carries over only between
 * runs of the same test. The script plays the race and checks the screen and the stored numbers;
 * the test then reads the exit code and the log or a dump.
 */
#include "RunGame.hpp"

#include <gtest/gtest.h>

namespace {

/// Waits out the race on autopilot and the end-of-race card flying in.
const char* const raceToTheEnd = "autopilot on\n"
                                 "until EndRaceInterface 240\n"
                                 "wait 2.5\n";

TEST(PracticeRaceRun, ARaceAboveTheUnlockedLevelsPaysRecordsAndUnlocksNothing)
{
    testrun::TempDir dir;
    // With a new save the highest unlocked level is 1, so level 3 on track 0 is out of range.
    // advCnt starts at 5 rather than its initial value, so the last check shows that neither the
    // race nor its restart changed it.
    const auto result =
        testrun::runGame({"--headless", "--seed", "4", "--data-dir", dir.path().string(), "--race",
                          "0", "3", "--ads", "finish"},
                         std::string("set-int advCnt 5\n") + raceToTheEnd +
                             "expect-active textPractice\n"
                             "expect-inactive textNoPrize\n"
                             "expect-inactive adBtnEndRace\n"
                             "expect-int money 0\n"
                             "expect-int maxLvl 1\n"
                             "expect-int actualLvl 1\n"
                             "expect-int startRaceCount 1\n"
                             "expect-text nextBtnText End\n"
                             // Its restart is no race start for the periodic
                             // video either.
                             "press restartBtn\n"
                             "until RaceInterface 10\n"
                             "wait 1\n"
                             "expect-int advCnt 5\n",
                         dir);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("race: practice race on track 0 level 3 (not unlocked yet)"),
              std::string::npos)
        << result.output;
}

TEST(PracticeRaceRun, ARaceOnATrackNotBoughtIsPracticeAndLeavesTheSelectedTrack)
{
    testrun::TempDir dir;
    // Level 1 is within a new save's range, so the track alone makes this practice. Track 2 is
    // raced, yet actualTrack must still read 0.
    const auto result = testrun::runGame(
        {"--headless", "--seed", "4", "--data-dir", dir.path().string(), "--race", "2", "1"},
        // Level 1 shows the tutorial first.
        std::string("until page1 10\npress page1Btn\npress page2Btn\n") + raceToTheEnd +
            "expect-active textPractice\nexpect-int money 0\nexpect-int actualTrack 0\n",
        dir);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("(track not bought)"), std::string::npos) << result.output;
}

TEST(PracticeRaceRun, WithinTheUnlockedRangeItIsANormalRaceShowingTheLevelItRaced)
{
    testrun::TempDir dir;
    // Both runs share this directory: the first stores maxLvl 5, which puts level 3 in range for
    // the second. On a new save the same race would be practice, hence the ASSERT below.
    const auto setup = testrun::runGame({"--headless", "--data-dir", dir.path().string()},
                                        "wait 0.5\nset-int maxLvl 5\nexpect-int maxLvl 5\n", dir);
    ASSERT_EQ(setup.exitCode, 0) << setup.output;
    // Level 3 pays 6$ for a win, and the card says so whatever the place; below the highest
    // unlocked level a win moves the selected level on no more than a loss does.
    const auto result = testrun::runGame(
        {"--headless", "--seed", "4", "--data-dir", dir.path().string(), "--race", "0", "3"},
        std::string(raceToTheEnd) +
            "expect-inactive textPractice\n"
            "expect-int actualLvl 3\n"
            "dump " +
            (dir.path() / "end.json").string() + "\n",
        dir);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // If the dump cannot be opened the string stays empty, neither search matches and the test
    // fails.
    std::ifstream in(dir.path() / "end.json");
    const std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Either wording will do, as the finishing place is not pinned down here.
    const bool paysSix = dump.find("\"text\": \"6$\"") != std::string::npos ||
                         dump.find("win to earn 6$") != std::string::npos;
    EXPECT_TRUE(paysSix) << "the card shows the prize of the level raced";
}

} // namespace
