/*
 * Runs the game headless on save folders in different states and checks what the player is told
 * and what happens to the save. The cases are a damaged save file, a healthy one, a folder already
 * used by another copy, and a lock file that cannot be opened. Most checks are written in the
 * script language of the run, so a failed expectation inside the game reaches the test as a
 * non-zero exit code. The text wrapping of the notice is tested directly, without a run.
 */
#include "RunGame.hpp"

#include "screens/StoreNoticeManager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(StoreNoticeRun, ADamagedSaveIsAnnouncedOnTheMainMenuUntilThePlayerDismissesIt)
{
    // Each way of dismissing gets a folder and a damaged file of its own, since the first run
    // already replaces the bad save.
    for (const char* dismiss : {"press storeNoticeOkBtn", "key Escape"}) {
        testrun::TempDir dir;
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the game opens the file.
        std::ofstream(dir.path() / "prefs.sqlite3") << "this is no database, just some words";
        const auto result = testrun::runGame({"--headless", "--data-dir", dir.path().string()},
                                             std::string("wait 1\n"
                                                         "expect-active MainMenuInterface\n"
                                                         "expect-active storeNotice\n") +
                                                 dismiss +
                                                 "\n"
                                                 "wait 0.1\n"
                                                 "expect-inactive storeNotice\n"
                                                 "press startBtn\n"
                                                 "until LvlNrInterface 5\n",
                                             dir);
        EXPECT_EQ(result.exitCode, 0) << dismiss << "\n" << result.output;
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            // rfind with start position 0 is a "starts with" test. The damaged file must still be
            // there under a new name, whatever follows the dash.
            kept = kept || entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
        }
        EXPECT_TRUE(kept);
    }
}

TEST(StoreNoticeRun, TheNoticeKeepsItsTextsInTheirBoxesAndItsButtonClearOfTheMenus)
{
    testrun::TempDir dir;
    std::ofstream(dir.path() / "prefs.sqlite3") << "this is no database, just some words";
    const auto result =
        testrun::runGame({"--headless", "--data-dir", dir.path().string()},
                         "wait 1.5\nexpect-active storeNotice\nlayout notice\n", dir);
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(StoreNoticeRun, AHealthySaveShowsNoNotice)
{
    testrun::TempDir dir;
    const auto result = testrun::runGame({"--headless", "--data-dir", dir.path().string()},
                                         "wait 1\nexpect-inactive storeNotice\n", dir);
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(StoreNotice, WrapsAtSpacesAndBreaksLongFolderPathsAfterTheirSlashes)
{
    // "the old save" is exactly 12 characters long, so a line may fill the full width.
    EXPECT_EQ(screens::StoreNoticeManager::wrap("the old save was kept", 12),
              "the old save\nwas kept");
    // "/home/player/" takes 13 characters and adding "data/" would make 18, over the limit of 16.
    // The path therefore breaks after a slash, and the slash stays on the upper line.
    EXPECT_EQ(screens::StoreNoticeManager::wrap("kept as /home/player/data/prefs.sqlite3", 16),
              "kept as\n/home/player/\ndata/\nprefs.sqlite3");
    EXPECT_EQ(screens::StoreNoticeManager::wrap("one\n\ntwo", 10), "one\n\ntwo");
}

/// Whether some process holds the game's lock on the folder.
bool folderLocked(const fs::path& dir)
{
    // Without O_CREAT the probe never makes the lock file itself; a file that is not there yet
    // simply means "not locked".
    const int fd = ::open((dir / ".banana-racer.lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // LOCK_NB makes the call return at once instead of waiting for the holder. If the probe does
    // get the lock, closing the descriptor gives it back.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

TEST(SecondCopyRun, ASecondCopyOnTheSameDataFolderSaysSoAndExitsWithOne)
{
    testrun::TempDir dir;
    // Waiting for a line that never appears keeps the first copy running, and holding the folder,
    // until the test kills it.
    std::ofstream(dir.path() / "long.script") << "until-log this-line-never-comes 3000\n";
    const pid_t first = fork();
    if (first == 0) {
        const std::string data = dir.path().string();
        const std::string script = (dir.path() / "long.script").string();
        execl(BANANA_BINARY, BANANA_BINARY, "--headless", "--data-dir", data.c_str(), "--script",
              script.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves the child without running the exit handlers or
        // flushing the output buffers inherited from the test process.
        _exit(127);
    }
    // Waits up to 200 * 25 ms = 5 s for the first copy to take the lock; starting the second copy
    // earlier could let it win the folder.
    for (int i = 0; i < 200 && !folderLocked(dir.path()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(folderLocked(dir.path())) << "the first copy never took the folder";

    const auto second =
        testrun::runGame({"--headless", "--data-dir", dir.path().string()}, "wait 0.1\n", dir);
    kill(first, SIGKILL);
    // Waiting for the killed process makes sure it is gone, and its lock with it, before the third
    // copy starts.
    waitpid(first, nullptr, 0);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("already running with the save folder"), std::string::npos)
        << second.output;

    // The lock dies with the first copy, however it ended.
    const auto third =
        testrun::runGame({"--headless", "--data-dir", dir.path().string()}, "wait 0.1\n", dir);
    EXPECT_EQ(third.exitCode, 0) << third.output;
}

TEST(SecondCopyRun, ALockThatCannotBeTakenRunsTheSaveReadOnlyInMemoryAndSaysSo)
{
    testrun::TempDir dir;
    const std::vector<std::string> args{"--headless", "--data-dir", dir.path().string()};
    // A normal run first stores 500, the value that the later runs are measured against.
    ASSERT_EQ(testrun::runGame(args, "wait 0.1\nset-int money 500\nquit\n", dir).exitCode, 0);

    // A folder in the lock file's place: no lock can be taken, and another copy may be running.
    fs::remove(dir.path() / ".banana-racer.lock");
    // A directory cannot be opened for writing, so taking the lock fails for a reason other than
    // another copy holding it.
    fs::create_directory(dir.path() / ".banana-racer.lock");
    const auto blind = testrun::runGame(args,
                                        "wait 1\nexpect-active storeNotice\n"
                                        "expect-int money 500\nset-int money 900\n"
                                        "expect-int money 900\nquit\n",
                                        dir);
    EXPECT_EQ(blind.exitCode, 0) << blind.output;
    EXPECT_NE(blind.output.find("cannot tell whether another copy"), std::string::npos)
        << blind.output;

    fs::remove(dir.path() / ".banana-racer.lock");
    // With the lock free again, 500 shows that the 900 set in the run before lived in memory only.
    const auto after = testrun::runGame(args, "wait 0.1\nexpect-int money 500\nquit\n", dir);
    EXPECT_EQ(after.exitCode, 0) << "the blind run wrote the save:\n" << after.output;
}

} // namespace
