#include "RunGame.hpp"
#include "race/LapGhost.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>

namespace {

struct Lap {
    std::int64_t ms = 0;
    std::int64_t ghostMs = 0;
};

/// The "ghost: lap N in X ms[, ghost Y ms, gap G]" lines of a run, by lap.
std::map<int, Lap> laps(const std::string& output)
{
    std::map<int, Lap> found;
    const std::regex line(R"(ghost: lap (\d+) in (\d+) ms(, ghost (\d+) ms)?)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it) {
        Lap lap{std::stoll((*it)[2]), (*it)[4].matched ? std::stoll((*it)[4]) : 0};
        found[std::stoi((*it)[1])] = lap;
    }
    return found;
}

nlohmann::json objectAt(const std::filesystem::path& dump, const std::string& path)
{
    std::ifstream in(dump);
    const nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
    for (const auto& o : all["objects"]) {
        if (o.value("path", "") == path) {
            return o;
        }
    }
    return {};
}

class GhostRun : public ::testing::TestWithParam<int> {};

/// A two-lap race on each track: no ghost in the first lap, the first lap's ghost riding the
/// second, the gap at its end the difference of the two laps; the ghost is kept, so the next
/// race on the track rides against it from its first lap.
TEST_P(GhostRun, TheFirstLapRidesAgainAsTheGhostOfTheSecond)
{
    const int track = GetParam();
    testrun::TempDir dir;
    const auto data = (dir.path() / "data").string();
    const auto firstLap = dir.path() / "lap1.json";
    const auto secondLap = dir.path() / "lap2.json";
    const auto gap = dir.path() / "gap.json";
    const testrun::RunResult run = testrun::runGame(
        {"--headless", "--data-dir", data, "--seed", "4", "--race", std::to_string(track), "3"},
        "autopilot on\nuntil RaceInterface 10\nwait 8\ndump " + firstLap.string() +
            "\nuntil-log ghost: lap 1 120\nwait 1.5\ndump " + secondLap.string() +
            "\nuntil-log ghost: lap 2 120\ndump " + gap.string() +
            "\nwait 1.1\nexpect-inactive ghostGapText\nexpect-inactive ghost\n",
        dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(objectAt(firstLap, "ghost").value("active", true)) << "no ghost yet";
    const nlohmann::json ghost = objectAt(secondLap, "ghost");
    EXPECT_TRUE(ghost.value("active", false));
    EXPECT_NE(ghost.value("sprite", ""), "") << "the player's rider's picture";
    const std::map<int, Lap> ridden = laps(run.output);
    ASSERT_EQ(ridden.size(), 2u) << run.output;
    EXPECT_EQ(ridden.at(1).ghostMs, 0);
    EXPECT_EQ(ridden.at(2).ghostMs, ridden.at(1).ms);
    const nlohmann::json shown = objectAt(gap, "RaceInterface/middleBell/lapTimeInfo/ghostGapText");
    EXPECT_TRUE(shown.value("active", false));
    EXPECT_EQ(shown.value("text", ""), race::LapGhost::gapText(ridden.at(2).ms, ridden.at(1).ms));

    // The best of the two is the track's ghost now: the next race sees it from its first lap.
    const testrun::RunResult again = testrun::runGame(
        {"--headless", "--data-dir", data, "--seed", "5", "--race", std::to_string(track), "3"},
        "autopilot on\nuntil ghost 20\nuntil-log ghost: lap 1 120\n", dir);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(laps(again.output).at(1).ghostMs, std::min(ridden.at(1).ms, ridden.at(2).ms));

    // Switched off on the graphics page, it stays away.
    const testrun::RunResult off = testrun::runGame(
        {"--headless", "--data-dir", data, "--seed", "5", "--race", std::to_string(track), "3"},
        "set-int optGhost 0\nautopilot on\nuntil-log ghost: lap 1 120\nwait 1\n"
        "expect-inactive ghost\n",
        dir);
    EXPECT_EQ(off.exitCode, 0) << off.output;
}

INSTANTIATE_TEST_SUITE_P(Tracks, GhostRun, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Track" + std::to_string(p.param);
                         });

TEST(LapGhost, KeepsItsPosesAndSaysTheGap)
{
    race::LapGhost ghost;
    ghost.lapMs = 13416;
    ghost.poses = {{-3.6f, 6.4f, 179.99f, true}, {0.0123f, -6.4f, -45.5f, false}};
    const auto back = race::LapGhost::decode(ghost.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lapMs, 13416);
    ASSERT_EQ(back->poses.size(), 2u);
    EXPECT_NEAR(back->poses[0].x, -3.6f, 1e-3f);
    EXPECT_NEAR(back->poses[0].rotation, 179.98f, 0.02f);
    EXPECT_TRUE(back->poses[0].turningLeft);
    EXPECT_NEAR(back->poses[1].y, -6.4f, 1e-3f);
    EXPECT_FALSE(back->poses[1].turningLeft);
    EXPECT_FALSE(race::LapGhost::decode(ghost.encode().substr(0, 20)));
    EXPECT_FALSE(race::LapGhost::decode("ghost1 10 1 zzzzzzzzzzzz"));
    EXPECT_FALSE(race::LapGhost::decode(""));
    EXPECT_EQ(race::LapGhost::gapText(12996, 13416), "\u22120.42");
    EXPECT_EQ(race::LapGhost::gapText(13586, 13416), "+0.17");
    EXPECT_EQ(race::LapGhost::gapText(13416, 13416), "+0.00");
}

} // namespace
