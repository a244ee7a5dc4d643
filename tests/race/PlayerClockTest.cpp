#include "race/PlayerClock.hpp"

#include <gtest/gtest.h>

namespace {

// The player's clocks as the middle panel runs them, without a scene: laps of 10, 8 and 9
// seconds; the best lap follows the fastest, a lap is what the last tick saw.
TEST(PlayerClock, LapsAndTheBestLapFollowTheTicks)
{
    struct Step {
        const char* what;
        double now;
        bool lapEnds;
        float race, lap, best;
    };
    const Step steps[] = {
        {"mid first lap", 5.0, false, 4.0f, 4.0f, -1.0f},
        {"first lap done", 11.0, true, 10.0f, 10.0f, 10.0f},
        {"second lap done", 19.0, true, 18.0f, 8.0f, 8.0f},
        {"a slower third", 28.0, true, 27.0f, 9.0f, 8.0f},
    };
    race::PlayerClock clock;
    clock.start(1.0);
    for (const Step& s : steps) {
        clock.tick(s.now);
        EXPECT_FLOAT_EQ(clock.race(), s.race) << s.what;
        EXPECT_FLOAT_EQ(clock.lap(), s.lap) << s.what;
        if (s.lapEnds) {
            clock.nextLap(s.now);
        }
        EXPECT_FLOAT_EQ(clock.bestLap(), s.best) << s.what;
    }
    clock.forgetBestLap();
    EXPECT_EQ(clock.bestLap(), -1.0f);
}

TEST(PlayerClock, CheckingTheBestLapSaysOnlyWhenAnEarlierOneWasBeaten)
{
    struct Case {
        float lap;
        bool beat;
        float best;
    };
    const Case cases[] = {
        {12.0f, false, 12.0f}, {13.0f, false, 12.0f}, {11.5f, true, 11.5f}, {11.5f, false, 11.5f}};
    race::PlayerClock clock;
    clock.start(0.0);
    for (const Case& c : cases) {
        clock.setLapStart(0.0);
        clock.tick(c.lap);
        EXPECT_EQ(clock.checkBestLap(), c.beat) << c.lap;
        EXPECT_FLOAT_EQ(clock.bestLap(), c.best) << c.lap;
    }
}

} // namespace
