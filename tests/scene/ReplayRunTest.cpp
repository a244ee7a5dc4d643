/*
 * Launches the game binary in separate processes and checks that a recorded race plays back to the
 * same result. A run leaves a recording, a save and a dump in the test's folder, and a later run
 * is pointed at those files, so the runs within a test depend on their order. The helpers reduce
 * printed output and end card dumps to lists of strings, which are compared whole. Failure cases
 * edit the files between runs and check the exit code, the printed message or what remains on
 * disk.
 */
#include "RunGame.hpp"
#include "engine/replay/RaceRecording.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

namespace {

/// Every rider's "timeRace: S" line of a run, in the order they finished.
std::vector<std::string> finishLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The whole line is kept, so comparing two lists checks both the times and the
        // finishing order.
        if (line.rfind("timeRace: ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

/// What the end card shows of the race: the place, the race time and the best lap.
std::vector<std::string> endCard(const std::filesystem::path& dump)
{
    std::ifstream in(dump);
    // With exceptions turned off, a missing or malformed dump gives a discarded value and so an
    // empty list. Callers must check the size, since two failed dumps would compare equal.
    const nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> shown;
    if (all.is_discarded()) {
        return shown;
    }
    for (const auto& o : all["objects"]) {
        const std::string path = o.value("path", "");
        // Inactive labels are left out. The path is stored with the text, so the same words on a
        // different label still count as a difference.
        if (path.rfind("EndRaceInterface/panel/", 0) == 0 && o.value("active", false) &&
            (path.find("textPlace") != std::string::npos ||
             path.find("Info") != std::string::npos)) {
            shown.push_back(path + " " + o.value("text", ""));
        }
    }
    return shown;
}

std::string readBytes(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes exact for comparing and patching. A file that can't be opened
    // reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Ends with a newline so that a test can append its own commands directly.
const char* toTheCard = "autopilot on\nuntil EndRaceInterface 600\nwait 1\n";
/// To the card, and on until the whole field is in and the recording is written.
const std::string toTheLastFinish = std::string(toTheCard) + "until-log record: wrote 600\n";

TEST(ReplayRun, ARecordedHeadlessRaceReplaysToTheSameEndCardAndKeepsNothing)
{
    testrun::TempDir dir;
    const auto data = (dir.path() / "data").string();
    const auto file = (dir.path() / "race.race").string();
    const auto cardThen = dir.path() / "then.json";
    const auto cardNow = dir.path() / "now.json";
    // The dump has to come between the card and the wait for the recording, at the same point
    // where the replay takes its own, so toTheLastFinish can't be used here.
    const testrun::RunResult recorded = testrun::runGame(
        {"--headless", "--data-dir", data, "--seed", "7", "--race", "2", "2", "--record", file},
        std::string(toTheCard) + "dump " + cardThen.string() + "\nuntil-log record: wrote 600\n",
        dir);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "replays.sqlite3"));
    // Taken after the recording process has exited and before a replay starts, as the baseline for
    // the byte comparison below.
    const std::string save = readBytes(std::filesystem::path(data) / "prefs.sqlite3");

    // Another seed, no autopilot: only the recording rides.
    const testrun::RunResult replayed =
        testrun::runGame({"--headless", "--data-dir", data, "--seed", "99", "--replay", file},
                         "until EndRaceInterface 600\nwait 1\nexpect-text textPractice "
                         "REPLAY\\nnothing paid or counted\ndump " +
                             cardNow.string() + "\n",
                         dir);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("(as recorded)"), std::string::npos) << replayed.output;
    EXPECT_EQ(finishLines(replayed.output), finishLines(recorded.output));
    // Guards the next comparison: without a known size, two empty lists would pass as equal cards.
    ASSERT_EQ(endCard(cardThen).size(), 15u)
        << "the place, and the race and lap times with their captions";
    EXPECT_EQ(endCard(cardNow), endCard(cardThen));
    EXPECT_EQ(readBytes(std::filesystem::path(data) / "prefs.sqlite3"), save)
        << "a replay pays, records and counts nothing";

    // Without a script a headless replay runs to its card and says whether it matched.
    const testrun::RunResult plain =
        testrun::runGame({"--headless", "--data-dir", data, "--replay", file}, "", dir, false);
    // The false argument is what leaves out --script; an empty script alone would still be written
    // and passed.
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(finishLines(plain.output), finishLines(recorded.output));
}

// Both races run in one process, so the output holds the original finish lines followed by the
// replayed ones. The script checks endRaceCount before and after the replay, and it must stay at
// 1.
TEST(ReplayRun, WatchAgainPlaysTheRaceJustRunAtEverySpeedToTheSameResult)
{
    testrun::TempDir dir;
    const auto data = (dir.path() / "data").string();
    const testrun::RunResult run =
        testrun::runGame({"--headless", "--data-dir", data, "--seed", "1", "--race", "0", "2"},
                         std::string(toTheCard) + "until watchAgainBtn 5\n"
                                                  "expect-int endRaceCount 1\n"
                                                  "press watchAgainBtn\n"
                                                  "autopilot off\n"
                                                  "until replayControls 10\n"
                                                  "expect-inactive pauseBtn\n"
                                                  "wait 5\n"
                                                  "press replayHalfBtn\n"
                                                  "wait 1\n"
                                                  "press replayPauseBtn\n"
                                                  "wait 1\n"
                                                  "expect-text replayPauseBtnText >\n"
                                                  "press replayPauseBtn\n"
                                                  "expect-text replayPauseBtnText II\n"
                                                  "press replayDoubleBtn\n"
                                                  "wait 1\n"
                                                  "press replayNormalBtn\n"
                                                  "wait 1\n"
                                                  // Esc leaves the replay for its end card at once.
                                                  "key Escape\n"
                                                  "until-log replay: 1\n"
                                                  "until EndRaceInterface 5\n"
                                                  "wait 2\n"
                                                  "expect-inactive replayControls\n"
                                                  "expect-active pauseBtn\n"
                                                  "expect-int endRaceCount 1\n",
                         dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("(as recorded)"), std::string::npos) << run.output;
    const std::vector<std::string> lines = finishLines(run.output);
    // Three riders finishing twice give six lines. The assertion must stop the test on any other
    // count, because the iterator arithmetic below relies on at least three.
    ASSERT_EQ(lines.size(), 6u) << run.output;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              std::vector<std::string>(lines.begin() + 3, lines.end()));
}

TEST(ReplayRun, AWindowSessionsRecordingReplaysHeadlessToTheMillisecond)
{
    // The shell's command -v exits with a non-zero status when the program isn't found, so the
    // test is skipped instead of failing.
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    testrun::TempDir dir;
    const auto file = dir.path() / "window.race";
    const auto script = dir.path() / "window.script";
    // The temporary stream closes at the end of the statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(script) << "frame-time real\n" << toTheLastFinish;
    // Built by hand because runGame puts nothing in front of the binary. The null driver removes
    // the need for a sound device, -a looks for a free display number starting from 170, and 2>&1
    // brings the log into the captured output.
    const std::string command =
        "ALSOFT_DRIVERS=null xvfb-run -a -n 170 -s '-screen 0 1280x1024x24' " +
        testrun::quote(BANANA_BINARY) + " --data-dir " +
        testrun::quote((dir.path() / "data").string()) + " --race 1 2 --window 450x800 --record " +
        testrun::quote(file.string()) + " --script " + testrun::quote(script.string()) + " 2>&1";
    std::string windowOutput;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        windowOutput.append(buffer, n);
    }
    ASSERT_EQ(WEXITSTATUS(pclose(pipe)), 0) << windowOutput;

    std::string error;
    const auto recording = platform::RaceRecording::decode(readBytes(file), error);
    ASSERT_TRUE(recording) << error;
    // A set keeps distinct frame lengths, so a constant step would leave a single entry and the
    // replay would prove nothing about uneven frames.
    const std::set<float> lengths(recording->frames.begin(), recording->frames.end());
    EXPECT_GT(lengths.size(), 20u) << "the window's frames really varied";

    // Uses a different data folder from the window run, so the recording is the one file the two
    // runs share.
    const testrun::RunResult replayed = testrun::runGame(
        {"--headless", "--data-dir", (dir.path() / "replay").string(), "--replay", file.string()},
        "", dir, false);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    const std::vector<std::string> then = finishLines(windowOutput);
    ASSERT_EQ(then.size(), 3u) << windowOutput;
    EXPECT_EQ(finishLines(replayed.output), then);
    EXPECT_NE(replayed.output.find("(as recorded)"), std::string::npos) << replayed.output;
}

TEST(ReplayRun, AnotherVersionsRecordingIsRefusedNamingBothVersions)
{
    testrun::TempDir dir;
    const auto file = (dir.path() / "race.race").string();
    ASSERT_EQ(testrun::runGame({"--headless", "--data-dir", (dir.path() / "d").string(), "--seed",
                                "3", "--race", "0", "2", "--record", file},
                               toTheLastFinish, dir)
                  .exitCode,
              0);
    std::string bytes = readBytes(file);
    const std::string version = BANANA_VERSION;
    const auto at = bytes.find(version);
    ASSERT_NE(at, std::string::npos);
    // Has the same length as the real version, so the bytes after it keep their offsets: a
    // five-character version becomes 99997.
    const std::string other = std::string(version.size() - 1, '9') + "7";
    bytes.replace(at, version.size(), other);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const testrun::RunResult refused =
        testrun::runGame({"--headless", "--replay", file}, "", dir, false);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("recorded by Banana Racer " + other), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("this is Banana Racer " + version), std::string::npos);

    // Garbage ends with the same exit code 2 as a version mismatch, so the message is what tells
    // the two refusals apart.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a race";
    const testrun::RunResult garbage =
        testrun::runGame({"--headless", "--replay", file}, "", dir, false);
    EXPECT_EQ(garbage.exitCode, 2);
    EXPECT_NE(garbage.output.find("not a Banana Racer race recording"), std::string::npos);
}

TEST(ReplayRun, ADamagedReplaysFileIsMovedAsideAndTheSaveIsKept)
{
    testrun::TempDir dir;
    const auto data = dir.path() / "data";
    // A first race makes the save and its progress.
    ASSERT_EQ(testrun::runGame(
                  {"--headless", "--data-dir", data.string(), "--seed", "3", "--race", "0", "2"},
                  std::string(toTheCard) + "set-int money 1234\n", dir)
                  .exitCode,
              0);
    // Overwrites the whole file with 4096 x characters, which lack the header an SQLite database
    // starts with.
    std::ofstream(data / "replays.sqlite3", std::ios::binary | std::ios::trunc)
        << std::string(4096, 'x');
    // A new process on the same folder: 1234 was set in the first run, so reading it here shows
    // that the save outlived the damaged neighbour.
    const testrun::RunResult run = testrun::runGame(
        {"--headless", "--data-dir", data.string(), "--seed", "3", "--race", "0", "2"},
        std::string(toTheCard) + "expect-int money 1234\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("replays: kept the damaged file as"), std::string::npos)
        << run.output;
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        // Matches by prefix because the rest of the name isn't fixed. Exactly one such file must
        // exist, and the save must not have been moved aside with it.
        aside += name.rfind("replays.sqlite3.damaged-", 0) == 0 ? 1 : 0;
        EXPECT_EQ(name.find("prefs.sqlite3.damaged"), std::string::npos) << name;
    }
    EXPECT_EQ(aside, 1);
}

} // namespace
