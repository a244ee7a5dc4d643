#include "race/PlayerProgress.hpp"

#include <gtest/gtest.h>

namespace {

// What the riders report, without a scene or a panel: places come back from the standings,
// and only the player's laps that do not end the race end a lap on the clock.
TEST(PlayerProgress, ReportsGiveThePlaceAndTheLapsRunTheClock)
{
    race::Standings standings;
    standings.startField(3); // starting places 0, 1, 2; the player (2) last
    race::PlayerClock clock;
    clock.start(0.0);
    race::PlayerProgress progress(standings, clock, nullptr);

    struct Report {
        std::int32_t startingNr, progress, place;
    };
    const Report reports[] = {
        {2, 0, 1},            // the player over the line first
        {0, 0, 2}, {0, 1, 1}, // a rider with more progress moves up
        {2, 1, 2},            // equal progress: whoever got there first stays ahead
        {2, 2, 1},
    };
    for (const Report& r : reports) {
        EXPECT_EQ(progress.report(r.startingNr, r.progress), r.place)
            << r.startingNr << " at " << r.progress;
    }
    EXPECT_EQ(standings.playerPlace(), 1);

    struct Lap {
        const char* what;
        double now;
        std::int32_t lap;
        bool raceOver;
        float best;
    };
    const Lap laps[] = {
        {"the go opens lap 0", 0.5, 0, false, -1.0f},
        {"a 10 s first lap", 10.0, 1, false, 10.0f},
        {"the finish ends no lap", 17.0, 2, true, 10.0f},
    };
    for (const Lap& l : laps) {
        clock.tick(l.now);
        progress.playerStartedLap(l.lap, l.raceOver, l.now);
        EXPECT_FLOAT_EQ(clock.bestLap(), l.best) << l.what;
    }
    clock.tick(18.0);
    EXPECT_FLOAT_EQ(clock.lap(), 8.0f) << "the lap runs from the last line the race went on over";
    progress.playerFinished(1); // no panel: nothing to stop or open
    EXPECT_FLOAT_EQ(clock.bestLap(), 10.0f);
}

} // namespace
