/*
 * Runs the whole game against track files that have been spoiled and checks what it makes of them.
 * Each test creates a BrokenTracks, damages files in its copied tracks folder, then plays a script
 * or starts a race through testrun::runGame() and looks at exit code and output. The order
 * matters: BANANA_ASSETS must point at the copy, and the damage must be done, before the game
 * starts. File names and the --race option count tracks from 0, the level screen from 1.
 */
#include "RunGame.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

/// The game's data with its track files as the test makes them: the pictures are the real
/// ones, the tracks folder a copy that the test may break. BANANA_ASSETS points at it.
class BrokenTracks {
  public:
    // The sprites are only linked, as no test changes them. The tracks must be a real copy:
    // writing through a link would damage the source tree.
    BrokenTracks()
    {
        const fs::path source = fs::path(BANANA_SOURCE_DIR) / "assets";
        fs::create_symlink(source / "sprites", dir_.path() / "sprites");
        fs::copy(source / "tracks", dir_.path() / "tracks", fs::copy_options::recursive);
        setenv("BANANA_ASSETS", dir_.path().c_str(), 1);
    }
    // Runs before dir_ is destroyed, so the variable never points at a folder that is already
    // gone.
    ~BrokenTracks() { unsetenv("BANANA_ASSETS"); }
    // The variable belongs to the whole process; a copy going out of scope would unset it while
    // the first object is still in use.
    BrokenTracks(const BrokenTracks&) = delete;
    BrokenTracks& operator=(const BrokenTracks&) = delete;

    // Only builds the path; the file need not exist, so a test can also use it to add a track.
    fs::path track(int index) const
    {
        return dir_.path() / "tracks" / ("track" + std::to_string(index) + ".json");
    }

  private:
    testrun::TempDir dir_;
};

TEST(UnavailableTrackRun, ABrokenTrackKeepsItsNumberAndTheTracksAfterItStillRace)
{
    BrokenTracks assets;
    // Opening the stream empties the file first, so this text replaces the track. 1e400 fits no
    // double, which makes the parser reject the text as JSON.
    std::ofstream(assets.track(1)) << R"({"format": 1, "sensors": [1e400]})";
    testrun::TempDir dir;
    // The script steps through the level screen from 1 to 3: track 2, the broken one, must show
    // its locker image and still hold its number, and track 3 must be open and run a race to the
    // logged time.
    const auto result =
        testrun::runGame({"--headless", "--seed", "3", "--data-dir", dir.path().string()},
                         "wait 1\n"
                         "press startBtn\n"
                         "until LvlNrInterface 5\n"
                         "set-int shp1002 1\n"
                         "set-int shp1003 1\n"
                         "wait 0.8\n"
                         "expect-text textNrTrack 1\n"
                         "press trackBtn\n"
                         "expect-text textNrTrack 2\n"
                         "expect-active trackBtnLockerImg\n"
                         "expect-inactive tapMoreStuffTrackImg\n"
                         "press trackBtn\n"
                         "expect-text textNrTrack 3\n"
                         "expect-inactive trackBtnLockerImg\n"
                         "press playBtn\n"
                         "until RaceInterface 5\n"
                         "until page1 10\n"
                         "press page1Btn\n"
                         "press page2Btn\n"
                         "autopilot on\n"
                         "until-log timeRace: 180\n",
                         dir);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("track1.json: not valid JSON"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("track 1 is unavailable"), std::string::npos);
}

// With track0.json gone the screen must open on the second track: the text shows 2 while
// actualTrack, counted from 0, is 1.
TEST(UnavailableTrackRun, TheLevelScreenStartsOnTheFirstTrackThatCanBeRaced)
{
    BrokenTracks assets;
    fs::remove(assets.track(0));
    testrun::TempDir dir;
    const auto result = testrun::runGame(
        {"--headless", "--data-dir", dir.path().string()},
        "wait 1\npress startBtn\nuntil LvlNrInterface 5\nwait 0.8\nexpect-text textNrTrack 2\n"
        "expect-int actualTrack 1\n",
        dir);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("track0.json: cannot be opened"), std::string::npos)
        << result.output;
}

TEST(UnavailableTrackRun, ARaceOnAnUnavailableTrackFromTheCommandLineExitsWithTwo)
{
    BrokenTracks assets;
    // Valid JSON this time, but the number is beyond a float and the other fields are absent, so
    // the track is refused by its content.
    std::ofstream(assets.track(2)) << "{\"roadWidth\": 1e300}";
    testrun::TempDir dir;
    const auto result = testrun::runGame(
        {"--headless", "--data-dir", dir.path().string(), "--race", "2", "1"}, "", dir, false);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("--race: track 2 is unavailable"), std::string::npos)
        << result.output;
}

TEST(UnavailableTrackRun, TrackFilesBeyondTheLimitsAreUnavailableSlotsWithTheirReasons)
{
    BrokenTracks assets;
    // A barrier of thousands of points, a loop of links and an endless device.
    std::ifstream in(assets.track(1));
    // Reads the entire file into memory before the same path is opened for writing, which empties
    // it.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string points = "\"points\": [";
    const auto at = text.find(points);
    // The search text includes the blank after the colon, so a change in how the track files are
    // laid out stops the test here.
    ASSERT_NE(at, std::string::npos);
    std::string many;
    for (int i = 0; i < 20000; ++i) {
        // A grid 100 wide, in which no point occurs twice: i = 12345 gives [45, 123]. Each entry
        // ends in a comma because the barrier's own points follow.
        many += "[" + std::to_string(i % 100) + ", " + std::to_string(i / 100) + "], ";
    }
    text.insert(at + points.size(), many);
    std::ofstream(assets.track(1)) << text;
    fs::remove(assets.track(2));
    // create_symlink() fails if the name is taken, hence the removal above. The bare file name as
    // target makes the link point to itself.
    fs::create_symlink(assets.track(2).filename(), assets.track(2));
    // Adds a fourth track after the three of the game, so an extra slot is tested as well.
    fs::create_symlink("/dev/zero", assets.track(3));
    testrun::TempDir dir;
    const auto launch = testrun::runGame(
        {"--headless", "--data-dir", dir.path().string()},
        "wait 1\npress startBtn\nuntil LvlNrInterface 5\nwait 0.8\nexpect-text textNrTrack 1\n",
        dir);
    EXPECT_EQ(launch.exitCode, 0) << launch.output;
    // Only the first digits are compared, as the barrier's own points add to the 20000 and their
    // number may change.
    EXPECT_NE(launch.output.find("track1.json: barriers[0].points: 20"), std::string::npos)
        << launch.output;
    EXPECT_NE(launch.output.find("track2.json: a chain of symbolic links"), std::string::npos);
    EXPECT_NE(launch.output.find("track3.json: not a regular file"), std::string::npos);
    // Each damaged track must also be refused when asked for directly, with exit code 2 and its
    // number as given on the command line.
    for (const char* track : {"1", "2", "3"}) {
        const auto race = testrun::runGame(
            {"--headless", "--data-dir", dir.path().string(), "--race", track, "1"}, "", dir,
            false);
        EXPECT_EQ(race.exitCode, 2) << track << race.output;
        EXPECT_NE(race.output.find(std::string("--race: track ") + track + " is unavailable"),
                  std::string::npos)
            << race.output;
    }
}

} // namespace
