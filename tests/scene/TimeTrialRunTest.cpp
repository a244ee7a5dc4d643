/*
 * Drives two time trials in a row through one scripted run and checks them from three sources: the
 * lap lines in the log, dumps of the scene written at chosen moments, and the card shown at the
 * end. The lap lines are the reference; cardText rebuilds from them the text the card should show.
 * The second trial starts from the first one's end card, so its ghost must be the best lap of the
 * first.
 */
#include "RunGame.hpp"
#include "race/LapGhost.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>

namespace {

// One lap as logged. A ghostMs of 0 means that the line named no ghost.
struct Lap {
    std::int64_t ms = 0;
    std::int64_t ghostMs = 0;
};

/// The "ghost: lap N in X ms[, ghost Y ms, …]" lines of a run, in order.
std::vector<Lap> laps(const std::string& output)
{
    std::vector<Lap> found;
    const std::regex line(R"(ghost: lap \d+ in (\d+) ms(, ghost (\d+) ms)?)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it) {
        // Group 3 lies inside the optional ghost part and is unmatched when the lap had no ghost;
        // converting its empty text would throw.
        found.push_back({std::stoll((*it)[1]), (*it)[3].matched ? std::stoll((*it)[3]) : 0});
    }
    return found;
}

// Returns the first object of that name in the dump, or a null value if there is none.
nlohmann::json objectAt(const std::filesystem::path& dump, const std::string& name)
{
    std::ifstream in(dump);
    const nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
    for (const auto& o : all["objects"]) {
        if (o.value("name", "") == name) {
            return o;
        }
    }
    return {};
}

// Builds the card's expected text from the logged laps. A ghostBefore of 0 means that no ghost
// stood before the trial, so the card names the first ghost instead of a gap; otherwise the gap is
// between the trial's best lap and that older ghost.
std::string cardText(const std::vector<Lap>& trial, std::int64_t ghostBefore)
{
    std::string text = "laps";
    std::int64_t best = 0;
    for (const Lap& lap : trial) {
        text += " " + race::LapGhost::secondsText(lap.ms);
        // A best of 0 means no lap seen yet; starting the minimum from 0 directly would keep it
        // there.
        best = best == 0 ? lap.ms : std::min(best, lap.ms);
    }
    return text + "\nbest " + race::LapGhost::secondsText(best) +
           (ghostBefore > 0 ? "  ghost " + race::LapGhost::gapText(best, ghostBefore)
                            : "  the first ghost");
}

/// What a time trial leaves untouched: no race or lap counted, nothing paid.
const char* nothingCounted = "expect-int startRaceCount 0\nexpect-int endRaceCount 0\n"
                             "expect-int lapRaceCount 0\nexpect-int money 0\n";

class TimeTrialRun : public ::testing::TestWithParam<int> {};

/// A time trial from the level screen on each track: the player alone for three laps, a ghost
/// from the second lap on (the first lap's), the best lap kept as the track's ghost, the card's
/// laps, best and gap matching the laps ridden; "race the new ghost" races the kept one.
TEST_P(TimeTrialRun, ThreeLapsAloneAgainstTheGhostCountNothing)
{
    const int track = GetParam();
    testrun::TempDir dir;
    const auto data = (dir.path() / "data").string();
    const auto firstLap = dir.path() / "lap1.json";
    const auto secondLap = dir.path() / "lap2.json";
    const auto card = dir.path() / "card.json";
    const auto again = dir.path() / "again.json";
    // The order of waits and dumps matters. The first dump is taken during lap 1, when no ghost
    // can exist; the second comes just after lap 1 is logged, when the ghost should be riding. The
    // counters are checked after each trial, so neither one may have counted or paid anything.
    const std::string trial =
        "set-int shp1002 1\nset-int shp1003 1\nset-int actualTrack " + std::to_string(track) +
        "\nwait 1\npress startBtn\nuntil LvlNrInterface 5\nwait 1\n"
        // Signed in through the boards, the laps go to the track's lap board.
        "press leaderboardBtn\nwait 1.5\nkey Escape\nwait 1\npress timeTrialBtn\n"
        "autopilot on\nuntil RaceInterface 10\nwait 6\ndump " +
        firstLap.string() + "\nuntil-log ghost: lap 1 120\nwait 1\ndump " + secondLap.string() +
        "\nuntil-log ghost: lap 3 120\nuntil raceGhostBtn 10\ndump " + card.string() + "\n" +
        nothingCounted + "expect-int actualTrack " + std::to_string(track) +
        "\npress raceGhostBtn\nuntil RaceInterface 10\nwait 30\nuntil raceGhostBtn 120\ndump " +
        again.string() + "\n" + nothingCounted;
    const testrun::RunResult run =
        testrun::runGame({"--headless", "--data-dir", data, "--seed", "6"}, trial, dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The fallback is the failing value on purpose: an object without an "active" entry reads as
    // true here and as false in the next check, so missing data cannot pass.
    EXPECT_FALSE(objectAt(firstLap, "ghost").value("active", true)) << "no ghost yet";
    EXPECT_TRUE(objectAt(secondLap, "ghost").value("active", false));
    int riders = 0;
    std::ifstream in(secondLap);
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    const std::regex rider(R"(rider\d+)");
    for (const auto& o : dump["objects"]) {
        // The whole path must match, so "rider3" counts while objects below a rider do not.
        riders += std::regex_match(o.value("path", ""), rider) && o.value("active", false) ? 1 : 0;
    }
    EXPECT_EQ(riders, 1) << "the player alone";

    const std::vector<Lap> ridden = laps(run.output);
    // Two trials of three laps make six lines, in the order ridden. It is fatal because the split
    // into two halves below relies on that number.
    ASSERT_EQ(ridden.size(), 6u) << run.output;
    const std::vector<Lap> first(ridden.begin(), ridden.begin() + 3);
    const std::vector<Lap> second(ridden.begin() + 3, ridden.end());
    EXPECT_EQ(first[0].ghostMs, 0);
    EXPECT_EQ(first[1].ghostMs, first[0].ms) << "the first lap is the second's ghost";
    EXPECT_EQ(objectAt(card, "textTimeTrial").value("text", ""), cardText(first, 0));
    const std::int64_t best = std::min({first[0].ms, first[1].ms, first[2].ms});
    // The second trial has a ghost from its very first lap, unlike the first trial, where lap 1
    // ran without one.
    EXPECT_EQ(second[0].ghostMs, best) << "the best lap was kept as the ghost";
    EXPECT_NE(run.output.find("services: score " + std::to_string(best) + " to lapTrack" +
                              std::to_string(track) + " kept"),
              std::string::npos)
        << "the best lap is on the local lap board";
    // The second card measures its gap against the ghost that stood before this trial, even if one
    // of the new laps was faster.
    EXPECT_EQ(objectAt(again, "textTimeTrial").value("text", ""), cardText(second, best));
    EXPECT_TRUE(objectAt(again, "textTimeTrial").value("active", false));
    EXPECT_FALSE(objectAt(again, "textPractice").value("active", true));
}

INSTANTIATE_TEST_SUITE_P(Tracks, TimeTrialRun, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Track" + std::to_string(p.param);
                         });

} // namespace
