#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "scene/RaceSceneFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using racescene::RaceScene;

struct RaceOutcome {
    int riders = 0;
    int finished = 0;
    /// Seconds from the start to the last finish (or to the give-up).
    float raceTime = 0.0f;
    /// The longest any rider went without reaching its next route sensor, seconds.
    float longestWithoutProgress = 0.0f;
    int longestRider = -1;
    int timeRaceLines = 0;
};

struct ComputerRiders : RaceScene {
    /// Runs a whole race with the player's rider on the autopilot.
    RaceOutcome race(int track, int level, std::uint64_t seed, float giveUpAfter)
    {
        context.random.seed(seed);
        context.autopilot = true;
        platform::LogCapture log;
        startRace(track, level);
        const auto riders = refs.gameMngr->getOpponents();
        RaceOutcome out;
        out.riders = static_cast<int>(riders.size());
        std::vector<int> target(riders.size(), 0);
        std::vector<float> lastProgress(riders.size(), 0.0f);
        float started = -1.0f;
        for (;;) {
            frame();
            const auto now = static_cast<float>(scene->time().time);
            auto& first = *riders.front()->get<race::EnemyManager4>();
            if (started < 0.0f) {
                if (!first.getOnFL()) {
                    continue;
                }
                started = now;
                std::fill(lastProgress.begin(), lastProgress.end(), now);
            }
            out.finished = 0;
            for (std::size_t i = 0; i < riders.size(); ++i) {
                auto& r = *riders[i]->get<race::EnemyManager4>();
                if (r.getEndRaceFL()) {
                    ++out.finished;
                    continue;
                }
                if (r.getCurveTargetNr() != target[i]) {
                    target[i] = r.getCurveTargetNr();
                    lastProgress[i] = now;
                }
                if (now - lastProgress[i] > out.longestWithoutProgress) {
                    out.longestWithoutProgress = now - lastProgress[i];
                    out.longestRider = static_cast<int>(i);
                }
            }
            out.raceTime = now - started;
            if (out.finished == out.riders || out.raceTime > giveUpAfter) {
                break;
            }
        }
        for (const auto& line : log.lines()) {
            out.timeRaceLines += line.rfind("timeRace: ", 0) == 0 ? 1 : 0;
        }
        refs.gameMngr->forceEndLvl();
        frame();
        return out;
    }
};

TEST_F(ComputerRiders, EveryRiderOfAFullFieldFinishesFiveLapsOnEveryTrack)
{
    constexpr float giveUpAfter = 240.0f;
    for (int track = 0; track < 3; ++track) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            const RaceOutcome out = race(track, 10, seed, giveUpAfter);
            const std::string where =
                "track " + std::to_string(track) + " seed " + std::to_string(seed);
            EXPECT_EQ(out.riders, 11);
            EXPECT_EQ(out.finished, out.riders) << where << " after " << out.raceTime << " s";
            EXPECT_EQ(out.timeRaceLines, out.riders) << where;
            // Sensors lie about half a unit apart: a rider going this long without reaching the
            // next one is pinned against a barrier (or lost); the longest gap is the run from the
            // back of the grid to the start line.
            EXPECT_LT(out.longestWithoutProgress, 4.0f) << where << ", rider " << out.longestRider;
            EXPECT_LT(out.raceTime, 150.0f) << where;
        }
    }
}

} // namespace
