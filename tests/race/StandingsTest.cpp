#include "race/Standings.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using race::Standings;

/// Starting numbers from first place down.
std::vector<int> order(const Standings& standings)
{
    std::vector<int> out;
    for (const Standings::Entry& e : standings.entries()) {
        out.push_back(e.startingNr);
    }
    return out;
}

// The standings on their own, as the race manager holds them: a field of four, reports in
// turn, the order and the player's place after each.
TEST(Standings, RidersMoveUpPastLessProgressAndEqualProgressKeepsWhoCameFirst)
{
    struct Report {
        int startingNr, progress;
        int index;
        std::vector<int> order;
        int playerPlace;
    };
    const Report reports[] = {
        // Everyone over the start line, the player (3) first.
        {3, 0, 0, {3, 0, 1, 2}, 1},
        {1, 0, 1, {3, 1, 0, 2}, 1},
        {0, 0, 2, {3, 1, 0, 2}, 1},
        {2, 0, 3, {3, 1, 0, 2}, 1},
        // Equal progress: whoever got there first stays ahead.
        {1, 1, 0, {1, 3, 0, 2}, 2},
        {3, 1, 1, {1, 3, 0, 2}, 2},
        // 2 at 1 passes 0 (at 0) but not those at 1.
        {2, 1, 2, {1, 3, 2, 0}, 2},
        // A lap on: sensor 0 of 8 after one lap is progress 8.
        {0, Standings::progressAt(0, 8, 1), 0, {0, 1, 3, 2}, 3},
    };
    Standings standings;
    standings.startField(4);
    EXPECT_EQ(order(standings), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(standings.playerPlace(), 4) << "the player starts last";
    for (const Report& r : reports) {
        EXPECT_EQ(standings.report(r.startingNr, r.progress), r.index) << r.startingNr;
        EXPECT_EQ(order(standings), r.order) << r.startingNr << " at " << r.progress;
        EXPECT_EQ(standings.playerPlace(), r.playerPlace) << r.startingNr;
    }
    standings.startField(2);
    EXPECT_EQ(order(standings), (std::vector<int>{0, 1})) << "a new race starts afresh";
}

TEST(Standings, ProgressCountsSensorsOverTheLaps)
{
    struct Case {
        int sensor, sensors, laps, progress;
    };
    for (const Case& c :
         {Case{0, 8, 0, 0}, Case{5, 8, 0, 5}, Case{0, 8, 1, 8}, Case{7, 8, 2, 23}}) {
        EXPECT_EQ(Standings::progressAt(c.sensor, c.sensors, c.laps), c.progress)
            << c.sensor << "/" << c.sensors << " after " << c.laps;
    }
}

} // namespace
