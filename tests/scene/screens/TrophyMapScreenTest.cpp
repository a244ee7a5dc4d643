/*
 * Follows the trophy map from the level screen and back, through a replayed award, and from inside
 * the shop. The waits end only when the target screen is shown and its topGround is gone, so that
 * the next press can be asserted at once. The advertisement count and the banana transition tell a
 * race start from a move to the map. The manager's returnsToTrophyMap tells where an award leads
 * once it closes.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/core/Object.hpp"
#include "playerdata/PlayerData.hpp"
#include "screens/AnimationInformationInterfaceManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"

namespace screenscene {
namespace {

constexpr const char* map = "TrophyMapInterface";
constexpr const char* award = "AnimationInformationInterface";
constexpr const char* statisticsPanel = "LvlNrInterface/StatisticsInterface/statisticsPanel";

struct TrophyMap : ScreensScene {
    void openMap()
    {
        ASSERT_EQ(press("LvlNrInterface/bottomBar/trophyMapBtn"), "");
        ASSERT_TRUE(runUntil([&] { return shown(map) && !shown("TrophyMapInterface/topGround"); }));
    }
    // The transition is shown only for a while, so a caller has to sample this at each poll
    // instead of once at the end.
    bool transitionPlaying() const { return shown("TransitionBananas"); }
};

TEST_F(TrophyMap, ItsWayInAndOutChecksNoVideoPlaysNoRaceTransitionAndKeepsTheStatistics)
{
    playerData->setMaxLvl(31);
    openLevelScreen();
    ASSERT_EQ(press("LvlNrInterface/bottomBar/statisticsBtn"), "");
    ASSERT_TRUE(shown(statisticsPanel));
    ASSERT_EQ(press("LvlNrInterface/bottomBar/trophyMapBtn"), "");
    // Stays true once the transition was seen at any poll on the way to the map.
    bool covered = false;
    ASSERT_TRUE(runUntil([&] {
        covered = covered || transitionPlaying();
        return shown(map) && !shown("TrophyMapInterface/topGround");
    }));
    EXPECT_FALSE(covered) << "the big-banana transition belongs to races";
    EXPECT_FALSE(shown("LvlNrInterface"));
    EXPECT_EQ(advertisementChecks(), 0);

    ASSERT_EQ(press("TrophyMapInterface/topBar/trophyMapBackBtn"), "");
    ASSERT_TRUE(runUntil([&] { return shown("LvlNrInterface") && !shown(map); }));
    EXPECT_TRUE(shown(statisticsPanel)) << "the panel stays as it was";
    EXPECT_EQ(advertisementChecks(), 0);

    // The flag was cleared: play starts a race again.
    ASSERT_TRUE(runUntil([&] { return press("LvlNrInterface/bottomBar/playBtn").empty(); }));
    // The count was still 0 after the way in and out, so this one check comes from play.
    EXPECT_EQ(advertisementChecks(), 1);
    EXPECT_TRUE(runUntil([&] { return shown("RaceInterface"); }));
}

TEST_F(TrophyMap, AReplayedCupReturnsToTheMapAndAnAwardOutsideTheTableClosesAtOnce)
{
    // With 15 as the highest level the first trophy can be replayed and the second cannot.
    playerData->setMaxLvl(15);
    openLevelScreen();
    openMap();
    // A non-empty answer from press means the button refused it.
    EXPECT_NE(press("TrophyMapInterface/trophyButtons/trophy02"), "") << "not earned yet";
    ASSERT_EQ(press("TrophyMapInterface/trophyButtons/trophy01"), "");
    ASSERT_TRUE(runUntil([&] { return shown(award); }));
    EXPECT_FALSE(shown(map));
    EXPECT_TRUE(screens.animationInformationInterfaceMgr->returnsToTrophyMap());
    // The same button is refused now and polled below until it accepts, which shows that the wait
    // ends.
    EXPECT_NE(press("AnimationInformationInterface/continueAwardBtn"), "")
        << "continue waits for the award to play";
    ASSERT_TRUE(
        runUntil([&] { return press("AnimationInformationInterface/continueAwardBtn").empty(); }));
    ASSERT_TRUE(runUntil([&] { return shown(map) && !shown(award); }));
    EXPECT_FALSE(shown("LvlNrInterface"));
    ASSERT_TRUE(runUntil([&] { return !shown("TrophyMapInterface/topGround"); }));

    // Passing level 110 earns nothing more: the level screen opens straight away.
    ASSERT_EQ(press("TrophyMapInterface/topBar/trophyMapBackBtn"), "");
    ASSERT_TRUE(runUntil([&] { return shown("LvlNrInterface") && !shown(map); }));
    // The award is switched on by hand, so finding it hidden afterwards proves that the call
    // closed it. Without this step it would already be hidden from the earlier return.
    at(award).setActive(true);
    screens.animationInformationInterfaceMgr->showAnmiationInformation(111);
    EXPECT_FALSE(shown(award));
    EXPECT_TRUE(shown("LvlNrInterface"));
    // This was true for the replayed cup above, so the call must also have dropped the return to
    // the map.
    EXPECT_FALSE(screens.animationInformationInterfaceMgr->returnsToTrophyMap());
}

TEST_F(TrophyMap, TheTrophyButtonInTheShopLeavesTheShopAndTheNextPlayStillRaces)
{
    openLevelScreen();
    ASSERT_EQ(press("LvlNrInterface/bumniGroup/bumniBtn"), "");
    ASSERT_TRUE(runUntil([&] {
        return shown("LvlNrInterface/ShopInterface") && !shown("LvlNrInterface/topGround");
    }));
    // The button that opens the map from the level screen only leaves the shop here.
    ASSERT_EQ(press("LvlNrInterface/bottomBar/trophyMapBtn"), "");
    ASSERT_TRUE(runUntil([&] {
        return !shown("LvlNrInterface/ShopInterface") && !shown("LvlNrInterface/topGround");
    }));
    EXPECT_FALSE(shown(map));
    ASSERT_EQ(press("LvlNrInterface/bottomBar/playBtn"), "");
    // Had the shop's press left a request for the map behind, play would open the map, and neither
    // this check nor the race would follow.
    EXPECT_EQ(advertisementChecks(), 1);
    EXPECT_TRUE(runUntil([&] { return shown("RaceInterface"); }));
    EXPECT_FALSE(shown(map));
}

} // namespace
} // namespace screenscene
