/*
 * Plays whole races without a window and compares the finishing order and times with text files
 * kept beside the tests. One test plays each race from its seed with the autopilot; the other
 * replays a recording of the same race. Both go through playRace and are held to the same stored
 * text, so a change in the race rules shows in the first and a fault in the replay in the second.
 * With BANANA_REGENERATE_RACES set to 1, the first test writes the text files instead of
 * comparing.
 */
#include "RunGame.hpp"
#include "app/HeadlessGame.hpp"
#include "devices/sqlite/SaveStoreOpener.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/replay/RaceRecording.hpp"
#include "race/BananaRaceData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// One stored race: a seeded headless race at level 10 (11 riders, 5 laps) with the player
/// on the autopilot, from a fresh data folder, as `banana-racer --headless --seed S --race T 10`
/// with `autopilot on` plays it.
struct StoredRaceCase {
    int track;
    std::uint64_t seed;
};

// Track and seed together name the file: track 1 with seed 2 is read from track1-seed2.txt.
std::string fixturePath(const StoredRaceCase& c)
{
    return std::string(BANANA_SOURCE_DIR) + "/tests/fixtures/races/track" +
           std::to_string(c.track) + "-seed" + std::to_string(c.seed) + ".txt";
}

/// Whole milliseconds of a race time on the double clock, as "83.416".
std::string milliseconds(double seconds)
{
    // Rounds to whole nanoseconds first and only then cuts to milliseconds. A difference of two
    // doubles may come out as 83.41599999999999; cutting that directly would print 83.415, while
    // this gives 83.416. A true 83.4169 is still cut to 83.416.
    const long long ms = std::llround(seconds * 1e9) / 1000000;
    char text[32];
    // The padding keeps the zeros of the fraction: 83007 ms is printed as "83.007", not "83.7".
    std::snprintf(text, sizeof text, "%lld.%03lld", ms / 1000, ms % 1000);
    return text;
}

// The recording lies beside the stored text under the same name, with the ending .race.
std::string recordingPath(const StoredRaceCase& c)
{
    return std::string(BANANA_SOURCE_DIR) + "/tests/fixtures/races/track" +
           std::to_string(c.track) + "-seed" + std::to_string(c.seed) + ".race";
}

/// Plays the race and returns the result, one line per rider in finishing order:
/// place, rider, race time. With a recording, the race is its replay: on another seed, with
/// neither the autopilot nor a touch but the recorded ones.
std::vector<std::string> playRace(const StoredRaceCase& c,
                                  std::optional<platform::RaceRecording> recording = {})
{
    // Declared first and so destroyed last: the store and the game, which work in this folder, are
    // gone before it is. The game gets only a plain pointer to the store, so the store must
    // outlive it as well.
    testrun::TempDir dataDir;
    platform::SaveStoreOpener::Result store = platform::SaveStoreOpener::open(dataDir.path());
    scene::GameSetup setup;
    setup.raceTrack = c.track;
    setup.raceLevel = 10;
    // A replay runs on purpose with another seed, such as 1002 for the race of seed 2. If the
    // replay failed to bring back the recorded randomness, the result would differ from the stored
    // one.
    app::HeadlessGame game(setup, store.store.get(), 1.0f / 60.0f, nullptr,
                           recording ? c.seed + 1000 : c.seed);
    if (recording) {
        game.recorder().play(std::move(*recording));
    } else {
        game.context().autopilot = true;
    }
    // One frame is run before the riders are fetched, and the list is then kept for the whole
    // race, so its order is the fixed index used by done below.
    game.runner().runFrame();
    auto& manager = *game.scene().find("RaceManager")->get<race::GameMngr>();
    const std::vector<platform::Object*> riders = manager.getOpponents();

    struct Finish {
        double time;
        int place;
        std::string rider;
    };
    std::vector<Finish> finishes;
    std::vector<bool> done(riders.size(), false);
    // The limit is 36000 frames, ten minutes at 60 a second. If some rider never finishes, the
    // result has fewer lines than riders, which the caller notices.
    for (int f = 0; f < 60 * 600 && finishes.size() < riders.size(); ++f) {
        game.runner().runFrame();
        for (std::size_t i = 0; i < riders.size(); ++i) {
            const race::BananaRaceData* data = riders[i]->get<race::EnemyManager4>()->getRaceData();
            // Each rider is taken once, in the first frame that shows the finish; without done,
            // the same rider would be added again in the following frames. The race data may be
            // null and is checked before use.
            if (!done[i] && data != nullptr && data->endRaceFL) {
                done[i] = true;
                // The player is the last of the riders, so index 10 in a field of 11.
                const bool player = i + 1 == riders.size();
                finishes.push_back({data->timeEnd - data->timeStart, data->actualPlace,
                                    riders[i]->name() + (player ? " (player)" : "")});
            }
        }
    }
    // Orders by the exact times, not by the printed milliseconds, so two riders with the same
    // printed time still keep their true order. Equal times fall back to the place given by the
    // race. The number printed in front is the position after this sort.
    std::stable_sort(finishes.begin(), finishes.end(), [](const Finish& a, const Finish& b) {
        return a.time != b.time ? a.time < b.time : a.place < b.place;
    });
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < finishes.size(); ++i) {
        lines.push_back(std::to_string(i + 1) + " " + finishes[i].rider + " " +
                        milliseconds(finishes[i].time));
    }
    return lines;
}

std::vector<std::string> readFixture(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Skips the header lines that the regenerating run writes, and blank ones. A missing file
        // gives an empty list, which then fails the comparison.
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

/// Stored and played lines side by side, the differing ones marked.
std::string diff(const std::vector<std::string>& stored, const std::vector<std::string>& now)
{
    std::ostringstream out;
    out << "  stored                          | now\n";
    // Runs to the longer of the two lists, so a missing or extra rider shows as "(none)" on the
    // other side.
    for (std::size_t i = 0; i < std::max(stored.size(), now.size()); ++i) {
        const std::string a = i < stored.size() ? stored[i] : "(none)";
        const std::string b = i < now.size() ? now[i] : "(none)";
        char row[160];
        // The left column is padded to 31 characters to line up with the heading; a very long row
        // is cut at the buffer's end.
        std::snprintf(row, sizeof row, "%s %-31s | %s\n", a == b ? " " : "*", a.c_str(), b.c_str());
        out << row;
    }
    return out.str();
}

class StoredRace : public ::testing::TestWithParam<StoredRaceCase> {};

TEST_P(StoredRace, ASeededRaceFinishesAsStored)
{
    const StoredRaceCase& c = GetParam();
    // The race is played inside a lambda so that the log is quiet for just that long, and is back
    // to normal before the checks report anything.
    const std::vector<std::string> now = [&] {
        const platform::LogQuiet quiet;
        return playRace(c);
    }();
    // Stands before the regenerating branch, so a race that some rider did not finish can never be
    // stored as the expected result.
    ASSERT_EQ(now.size(), 11u) << "every rider of the field finishes";
    const std::string path = fixturePath(c);
    if (const char* update = std::getenv("BANANA_REGENERATE_RACES");
        update != nullptr && std::string(update) == "1") {
        std::ofstream out(path);
        out << "# A seeded headless race: track " << c.track << ", level 10 (11 riders, 5 laps), "
            << "seed " << c.seed << ",\n# the player on the autopilot, from a fresh data folder.\n"
            << "# place, rider, race time in seconds to the millisecond (truncated)\n";
        for (const std::string& line : now) {
            out << line << "\n";
        }
        // Skipping ends the test here: comparing the race with the file it has just written would
        // prove nothing.
        GTEST_SKIP() << "stored " << path;
    }
    const std::vector<std::string> stored = readFixture(path);
    EXPECT_EQ(stored, now)
        << "The race on track " << c.track << " with seed " << c.seed
        << " no longer finishes as stored in " << path << ":\n"
        << diff(stored, now)
        << "If the change is meant to move the race (new track shapes, handling, a rule of the "
           "race), regenerate the stored races with\n"
           "  BANANA_REGENERATE_RACES=1 build-test/tests/test_scene --gtest_filter='Races/"
           "StoredRace.*'\n"
           "and commit them with the change, saying why the races moved. Effects that draw random "
           "numbers during a race use a generator of their own (platform::EffectRandom) and "
           "never move them.";
}

/// The stored race's recording (made by tests/replays/regenerate.sh) replays to the same places
/// and times, and its end card to the recorded result.
TEST_P(StoredRace, ItsRecordingReplaysToTheStoredResult)
{
    const StoredRaceCase& c = GetParam();
    std::ifstream in(recordingPath(c), std::ios::binary);
    ASSERT_TRUE(in) << "no recording at " << recordingPath(c)
                    << "; make them with tests/replays/regenerate.sh";
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<platform::RaceRecording> recording =
        platform::RaceRecording::decode(bytes, error);
    ASSERT_TRUE(recording) << error;
    // Fatal, so a recording from another version is reported as such rather than as a puzzling
    // difference in race times.
    ASSERT_EQ(recording->version, BANANA_VERSION)
        << "the recordings were made by another version: run tests/replays/regenerate.sh";
    EXPECT_EQ(recording->track, c.track);
    EXPECT_LT(bytes.size(), 4096u) << "a race's recording is a few kilobytes";
    const std::vector<std::string> now = [&] {
        const platform::LogQuiet quiet;
        // playRace receives its own copy of the recording and moves from that, so the one decoded
        // here stays intact.
        return playRace(c, recording);
    }();
    const std::vector<std::string> stored = readFixture(fixturePath(c));
    EXPECT_EQ(stored, now) << "The recording " << recordingPath(c)
                           << " no longer replays to the stored race:\n"
                           << diff(stored, now)
                           << "If the stored races were regenerated on purpose, record them "
                              "again with tests/replays/regenerate.sh.";
}

// Every case needs both a .txt and a .race file in the fixtures folder. The prefix "Races" is part
// of the filter quoted in the failure message above.
INSTANTIATE_TEST_SUITE_P(Races, StoredRace,
                         ::testing::Values(StoredRaceCase{0, 1}, StoredRaceCase{1, 2},
                                           StoredRaceCase{2, 3}),
                         [](const ::testing::TestParamInfo<StoredRaceCase>& p) {
                             // Gives names such as Track1Seed2; test names may hold only letters,
                             // digits and underscores, and must differ from each other.
                             return "Track" + std::to_string(p.param.track) + "Seed" +
                                    std::to_string(p.param.seed);
                         });

} // namespace
