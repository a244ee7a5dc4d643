/*
 * Checks how a racer's lap data and the middle panel count laps, end a race, rank riders and show
 * times. The lap data tests need no scene and pass their times in by hand. The panel tests share a
 * fixture that links texts and a player data store to the panel in a real scene, then moves the
 * clock on in fixed frames. Riders' progress goes in as reports, and the results are read from
 * return values and from the texts.
 */
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/BananaRaceData.hpp"
#include "race/MiddleBellManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using race::BananaRaceData;
using race::MiddleBellManager;

// With hwMnLap at 2 the race takes three crossings, because the first one only opens lap 0.
TEST(BananaRaceData, TheStartCrossingOpensLapZeroAndTheLastLapEndsTheRaceOnce)
{
    // The capture must exist before the finish, which logs the race time; that one line is all the
    // log may hold.
    platform::LogCapture log;
    BananaRaceData data;
    data.hwMnLap = 2;
    data.timeStart = 1.0f;
    data.timeLapStart = 1.0f;

    EXPECT_FALSE(data.startLap(3.0f)); // from the grid over the start line
    EXPECT_EQ(data.actualNrLap, 0);
    // No lap is complete yet, but the lap start moves from 1 to 3, which keeps the ride up from
    // the grid out of the first lap.
    EXPECT_EQ(data.timeLastLap, 0.0f);
    EXPECT_EQ(data.timeLapStart, 3.0f);

    EXPECT_FALSE(data.startLap(13.0f));
    EXPECT_EQ(data.actualNrLap, 1);
    EXPECT_FLOAT_EQ(data.timeLastLap, 10.0f);

    // The last lap is 21.5 - 13 = 8.5 s, while the race counts from timeStart: 21.5 - 1 = 20.5 s.
    EXPECT_TRUE(data.startLap(21.5f));
    EXPECT_TRUE(data.endRaceFL);
    EXPECT_FLOAT_EQ(data.timeLastLap, 8.5f);
    EXPECT_FLOAT_EQ(data.timeRace, 20.5f);
    EXPECT_EQ(data.timeEnd, 21.5);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"timeRace: 20.5"}));
}

// The first lap added is the start crossing, so even a race of one lap needs two before it ends.
TEST(BananaRaceData, EndOfRaceFollowsCompletedLaps)
{
    BananaRaceData data;
    data.hwMnLap = 1;
    EXPECT_FALSE(data.checkEndRace());
    data.addNrActualLap();
    EXPECT_FALSE(data.checkEndRace());
    data.addNrActualLap();
    EXPECT_TRUE(data.checkEndRace());
}

// Each part is cut off rather than rounded, so 59.9999 s does not show a full minute early.
// Minutes run on past 59, as there is no hour part: 3600.25 s shows 60, 00 and 250.
TEST(MiddleBellTimeFormat, TruncatesMinutesSecondsAndMilliseconds)
{
    struct Case {
        float seconds;
        MiddleBellManager::TimeTexts shown;
    };
    const Case cases[] = {
        {0.0f, {"00", "00", "000"}},     {75.5f, {"01", "15", "500"}},
        {59.9999f, {"00", "59", "999"}}, {3600.25f, {"60", "00", "250"}},
        {754.125f, {"12", "34", "125"}}, {9.001953125f, {"00", "09", "001"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MiddleBellManager::formatTime(c.seconds), c.shown) << c.seconds;
    }
}

// The context keeps only a pointer, so the store must outlive it and the scene built from it.
platform::EngineContext withStore(platform::KeyValueStore& store)
{
    platform::EngineContext context;
    context.store = &store;
    return context;
}

/// The middle panel on a real scene, with its texts and the player data store.
struct MiddleBell : ::testing::Test {
    // The order of these members matters: each one is built from those above it, and they are torn
    // down in reverse, so the store goes last.
    platform::MemoryStore store;
    platform::EngineContext context = withStore(store);
    platform::Scene scene{context};
    platform::Object& panel = scene.root().addChild("middleBell");
    MiddleBellManager& bell = panel.add<MiddleBellManager>();
    playerdata::PlayerData* playerData = nullptr;

    platform::Object* text(const std::string& name)
    {
        platform::Object& o = panel.addChild(name);
        o.add<platform::Text>();
        return &o;
    }

    static std::string shown(platform::Object* o) { return o->get<platform::Text>()->text(); }

    void SetUp() override
    {
        bell.textLapNrInfoActualObj = text("lapActual");
        bell.textLapNrInfoAllObj = text("lapAll");
        bell.textPositionInfoActualObj = text("placeActual");
        bell.textPositionInfoAllObj = text("placeAll");
        bell.timeRaceInfoMinuteObj = text("raceMin");
        bell.timeRaceInfoSecondObj = text("raceSec");
        bell.timeRaceInfoMilliObj = text("raceMilli");
        bell.timeLapInfoMinuteObj = text("lapMin");
        bell.timeLapInfoSecondObj = text("lapSec");
        bell.timeLapInfoMilliObj = text("lapMilli");
        platform::Object& holder = scene.root().addChild("playerData");
        playerData = &holder.add<playerdata::PlayerData>(store);
        bell.playerDataObj = &holder;
        // The links are all set before this first frame, and its length of 0 runs the scene once
        // without moving the clock on.
        scene.runFrame(0.0f);
    }

    /// Starting numbers from first place down.
    std::vector<int> order() const
    {
        std::vector<int> out;
        for (const auto& p : bell.getPlaceList()) {
            out.push_back(p.startingNr);
        }
        return out;
    }

    // Every entry is the same panel object, as these tests tell riders apart by starting number
    // alone. The highest number, riders - 1, is the player's.
    void field(int riders)
    {
        std::vector<platform::Object*> bananas(static_cast<std::size_t>(riders), &panel);
        bell.setPlaceList(bananas);
    }

    // An eighth of a second is exact in binary, so 80 frames make exactly 10 s. A length that is
    // no multiple of 0.125 is cut to whole frames.
    void runFor(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 8.0f); ++i) {
            scene.runFrame(0.125f);
        }
    }
};

TEST_F(MiddleBell, StandingsStartInStartingOrderWithThePlayerLast)
{
    field(4);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(bell.getPlaceList().back().isPlayerFL);
    // This place counts from 1, whereas checkPlace returns an index from 0.
    EXPECT_EQ(bell.checkPlayerPlace(), 4);
    field(2); // a new race starts from a fresh list
    EXPECT_EQ(order(), (std::vector<int>{0, 1}));
}

TEST_F(MiddleBell, RidersMoveUpPastLessProgressAndKeepTheirOrderOnEqualProgress)
{
    field(4);
    // Everyone crosses the start line; the player (3) first.
    EXPECT_EQ(bell.checkPlace(0, 3, true), 0);
    // A progress of 0 already beats a rider who has not reported, so 1 passes 0 but stays behind
    // 3, who reached 0 earlier.
    EXPECT_EQ(bell.checkPlace(0, 1, false), 1);
    EXPECT_EQ(bell.checkPlace(0, 0, false), 2);
    EXPECT_EQ(bell.checkPlace(0, 2, false), 3);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 0, 2}));
    EXPECT_EQ(shown(bell.textPositionInfoActualObj), "1");

    // Equal progress: whoever got there first stays ahead.
    bell.checkPlace(1, 1, false);
    bell.checkPlace(1, 3, true);
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 0, 2}));
    // The place text follows other riders' reports too.
    EXPECT_EQ(shown(bell.textPositionInfoActualObj), "2");

    // Rider 2 at 1 overtakes 0 (progress 0) but not those at 1.
    EXPECT_EQ(bell.checkPlace(1, 2, false), 2);
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 2, 0}));
}

TEST_F(MiddleBell, AnOvertakerLandsJustBehindTheFirstRiderWithEqualProgress)
{
    field(3);
    bell.checkPlace(5, 0, false);
    bell.checkPlace(4, 1, false);
    bell.checkPlace(4, 2, true);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
    // At 5, rider 2 passes rider 1 at 4 and stops behind rider 0, who also has 5: index 1, place
    // 2.
    EXPECT_EQ(bell.checkPlace(5, 2, true), 1);
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(bell.checkPlayerPlace(), 2);
}

TEST_F(MiddleBell, LapTextStaysWithinOneAndTheLapsOfTheRace)
{
    bell.setBeginTextHwMnLap(3);
    EXPECT_EQ(shown(bell.textLapNrInfoActualObj), "1");
    EXPECT_EQ(shown(bell.textLapNrInfoAllObj), "3");
    // The text shows completed + 1, held between 1 and 3: -1 would give 0 and shows 1, 7 would
    // give 8 and shows 3.
    const std::pair<int, std::string> cases[] = {{-1, "1"}, {0, "1"}, {1, "2"},
                                                 {2, "3"},  {3, "3"}, {7, "3"}};
    for (const auto& [completed, text] : cases) {
        bell.setTextWhichLap(completed);
        EXPECT_EQ(shown(bell.textLapNrInfoActualObj), text) << completed;
    }
    bell.setBeginTextPosition(11, 11);
    EXPECT_EQ(shown(bell.textPositionInfoActualObj), "11");
    EXPECT_EQ(shown(bell.textPositionInfoAllObj), "11");
}

TEST_F(MiddleBell, TimersShowRaceAndLapTimeAndTheBestLapCountsTheRunningLap)
{
    bell.setRunTimersFL(true);
    runFor(10.0f);
    EXPECT_FLOAT_EQ(bell.getTimeRace(), 10.0f);
    EXPECT_EQ(shown(bell.timeRaceInfoSecondObj), "10");
    EXPECT_EQ(shown(bell.timeLapInfoSecondObj), "10");

    bell.resetTimerLap(); // a 10 s lap; the lap texts hold while the pulse plays
    EXPECT_FLOAT_EQ(bell.getBestTimeLap(), 10.0f);
    runFor(7.5f);
    EXPECT_EQ(shown(bell.timeLapInfoSecondObj), "10");
    EXPECT_EQ(shown(bell.timeRaceInfoSecondObj), "17");
    bell.endAnimationPulseTimerLap();
    // A frame of length 0 lets the texts catch up while the lap stays at 7.5 s.
    scene.runFrame(0.0f);
    EXPECT_EQ(shown(bell.timeLapInfoSecondObj), "07");
    EXPECT_EQ(shown(bell.timeLapInfoMilliObj), "500");

    bell.setRunTimersFL(false); // the faster running lap becomes the best
    EXPECT_FLOAT_EQ(bell.getBestTimeLap(), 7.5f);
    // Stopped timers ignore further frames, so the race text stays at 17.
    runFor(1.0f);
    EXPECT_EQ(shown(bell.timeRaceInfoSecondObj), "17");

    bell.resetTimers();
    EXPECT_EQ(bell.getBestTimeLap(), -1.0f);
    for (auto* o : {bell.timeRaceInfoMinuteObj, bell.timeRaceInfoSecondObj,
                    bell.timeLapInfoMinuteObj, bell.timeLapInfoSecondObj}) {
        EXPECT_EQ(shown(o), "00");
    }
    EXPECT_EQ(shown(bell.timeRaceInfoMilliObj), "000");
    EXPECT_EQ(shown(bell.timeLapInfoMilliObj), "000");
}

TEST_F(MiddleBell, ABestLapOfZeroCountsAsNone)
{
    bell.setRunTimersFL(true);
    bell.setRunTimersFL(false); // stopped before a frame ran: a best lap of 0
    EXPECT_EQ(bell.getBestTimeLap(), 0.0f);

    bell.setRunTimersFL(true);
    runFor(2.0f);
    EXPECT_FALSE(bell.checkBestTimeLap()); // taken as the first best lap, not as a record
    EXPECT_FLOAT_EQ(bell.getBestTimeLap(), 2.0f);
    // The check does not restart the lap, so one more second makes it 3 s long.
    runFor(1.0f);
    EXPECT_FALSE(bell.checkBestTimeLap()); // 3 s is slower
    EXPECT_FLOAT_EQ(bell.getBestTimeLap(), 2.0f);
    // Moving the start to 1 s before now makes a 1 s lap without a wait; the empty frame lets the
    // panel take it up.
    bell.setTimeStartLap(scene.time().time - 1.0f);
    scene.runFrame(0.0f);
    EXPECT_TRUE(bell.checkBestTimeLap()); // 1 s beats 2 s
    EXPECT_FLOAT_EQ(bell.getBestTimeLap(), 1.0f);
}

TEST_F(MiddleBell, LapsCompletedByThePlayerAreCounted)
{
    bell.statsAddLapRaceCount();
    bell.statsAddLapRaceCount();
    EXPECT_EQ(playerData->getLapRaceCount(), 2);
}

} // namespace
