/*
 * Checks the tutorial, the credits and the main menu by pressing buttons by object path in a
 * running game and then asking which objects are shown. An empty string from press means the press
 * was taken, so a press inside runUntil is repeated until the screen accepts it. The tutorial
 * tests start through raceLevelOne and read the time scale to tell whether the race is frozen.
 * Because the tutorial comes once per run, a test that wants it again needs a new game.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "screens/CreditsInterfaceManager.hpp"
#include "screens/MainMenuManager.hpp"
#include "screens/TutorialInterfaceManager.hpp"

#include <string>

namespace screenscene {
namespace {

using SmallScreens = ScreensScene;

/// Opens level 1 of `track` from the level screen; tracks 2 and 3 are bought first.
void raceLevelOne(ScreensGame& game, int track)
{
    // The track is a zero-based index while the shop key counts from one, so track 1 sets
    // "shp1002".
    game.playerData->shopStuffSetState("shp100" + std::to_string(track + 1), 1);
    game.playerData->setActualTrack(track);
    game.openLevelScreen();
    // A fatal assertion here leaves only this helper, and the calling test runs on with its own
    // checks.
    ASSERT_TRUE(
        game.runUntil([&] { return game.press("LvlNrInterface/bottomBar/playBtn").empty(); }));
    ASSERT_TRUE(game.runUntil([&] { return game.shown("RaceInterface"); }));
}

TEST(Tutorial, ASecondAfterTheFirstLevelOneLoadTheGameFreezesOnTheTracksTip)
{
    struct Case {
        int track;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {0, "TOUCH & HOLD = turn left", "NOT TOUCH = turn right"},
        {1, "Tap Fast = Drive Straight", "Drive Straight = Fast Speed"},
        {2, "banana contains\nvitamins A, C, E, K and B", "eat banana every day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("track " + std::to_string(c.track));
        // The game is built inside the loop because a second track in the same run would get no
        // tutorial.
        ScreensGame game;
        raceLevelOne(game, c.track);
        EXPECT_TRUE(game.shown("TutorialInterface"));
        EXPECT_FALSE(game.shown("TutorialInterface/page1"));
        // Half a second in, the race clock must still run at 1; the page then has one more second
        // to come up and stop it.
        game.runFor(0.5f);
        EXPECT_EQ(game.scene->time().timeScale, 1.0f);
        ASSERT_TRUE(game.runUntil([&] { return game.shown("TutorialInterface/page1"); }, 1.0f));
        EXPECT_EQ(game.scene->time().timeScale, 0.0f);
        EXPECT_TRUE(game.shown("TutorialInterface/background"));
        EXPECT_FALSE(game.shown("TutorialInterface/page2"));
        EXPECT_EQ(game.textOf("TutorialInterface/page1/txtPage1Line1"), c.line1);
        EXPECT_EQ(game.textOf("TutorialInterface/page1/txtPage1Line2"), c.line2);
    }
}

TEST_F(SmallScreens, TheTutorialTurnsItsPagesAndThenLetsTheRaceGo)
{
    raceLevelOne(*this, 0);
    ASSERT_TRUE(runUntil([&] { return shown("TutorialInterface/page1"); }));
    // Frames go on while the time scale is 0, so the page buttons have to work without scaled
    // time.
    runFor(0.5f);
    EXPECT_EQ(press("TutorialInterface/page1/page1Btn"), "");
    EXPECT_FALSE(shown("TutorialInterface/page1"));
    EXPECT_TRUE(shown("TutorialInterface/page2"));
    EXPECT_EQ(scene->time().timeScale, 0.0f);
    EXPECT_EQ(press("TutorialInterface/page2/page2Btn"), "");
    EXPECT_FALSE(shown("TutorialInterface"));
    // The background's own flag is asked, since its parent is already not shown and that alone
    // would say nothing about it.
    EXPECT_FALSE(at("TutorialInterface/background").activeSelf());
    EXPECT_EQ(scene->time().timeScale, 1.0f);
}

TEST_F(SmallScreens, TheCountdownWaitsUntilTheTutorialHasGone)
{
    raceLevelOne(*this, 0);
    const auto counting = [&] { return shown("RaceInterface/countingDown"); };
    bool countedEarly = false;
    ASSERT_TRUE(runUntil([&] {
        // Latched before the return, so a countdown seen at any poll counts, including the poll
        // that ends the wait.
        countedEarly = countedEarly || counting();
        return shown("TutorialInterface/page1");
    }));
    EXPECT_FALSE(countedEarly) << "no beep and no 3 before the tutorial";
    EXPECT_FALSE(counting());
    press("TutorialInterface/page1/page1Btn");
    EXPECT_TRUE(shown("TutorialInterface/page2/page2Tap")) << "the tap-fast page";
    press("TutorialInterface/page2/page2Btn");
    // The countdown starts from its "3" once the tutorial has gone, and the riders set off.
    ASSERT_TRUE(runUntil(counting, 0.2f));
    EXPECT_TRUE(shown("RaceInterface/countingDown/count3"));
    // The first opponent's flag must still be false at the "3" and has five seconds to turn true.
    EXPECT_FALSE(race.gameMngr->getOpponents().front()->get<race::EnemyManager4>()->getOnFL());
    EXPECT_TRUE(runUntil(
        [&] {
            return race.gameMngr->getOpponents().front()->get<race::EnemyManager4>()->getOnFL();
        },
        5.0f));
}

TEST_F(SmallScreens, TheTutorialIsShownOncePerRunWhateverTheTrack)
{
    raceLevelOne(*this, 1);
    ASSERT_TRUE(runUntil([&] { return shown("TutorialInterface/page1"); }));
    press("TutorialInterface/page1/page1Btn");
    press("TutorialInterface/page2/page2Btn");

    // Asking for the tutorial directly, after both pages are done, must have no effect. The two
    // seconds that follow exceed the 1.5 seconds within which the first test expects page 1.
    screens.tutorialInterfaceMgr->tutorialSetOn(0);
    EXPECT_FALSE(shown("TutorialInterface"));
    runFor(2.0f);
    EXPECT_FALSE(shown("TutorialInterface/page1"));
    EXPECT_EQ(scene->time().timeScale, 1.0f);
}

TEST_F(SmallScreens, SevenTapsInOneVisitOfTheCreditsRevealTheOptionsUpgradeReset)
{
    platform::Object& hidden = at("OptionsInterface/panel/pages/other/developResetBtn");
    // The credits manager must hold the very button that sits in the options screen, so the
    // pointers are compared.
    EXPECT_EQ(screens.creditsInterfaceMgr->btnOnOtherOptionObj, &hidden);
    EXPECT_FALSE(hidden.activeSelf()) << "hidden from a casual player";
    const std::string counted = "CreditsInterface/panel/creditsLogoBtn";
    const auto openCredits = [&] {
        ASSERT_TRUE(
            runUntil([&] { return press("MainMenuInterface/bottomBar/creditsBtn").empty(); }));
        // Waiting for topGround to go as well lets the later presses be made once, without
        // polling.
        ASSERT_TRUE(runUntil(
            [&] { return shown("CreditsInterface") && !shown("CreditsInterface/topGround"); }));
    };
    const auto closeCredits = [&] {
        EXPECT_EQ(press("CreditsInterface/backBtn"), "");
        ASSERT_TRUE(runUntil(
            [&] { return shown("MainMenuInterface") && !shown("MainMenuInterface/topground"); }));
        EXPECT_FALSE(shown("CreditsInterface"));
    };

    openCredits();
    EXPECT_FALSE(shown("LvlNrInterface")) << "the credits, not the level screen, follow";
    // Six taps stay one short of the seven needed.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(press(counted), "");
    }
    EXPECT_FALSE(hidden.activeSelf());
    closeCredits();

    openCredits();
    // This is the seventh tap overall but the first of this visit; a count carried over would
    // reveal the button here.
    press(counted);
    EXPECT_FALSE(hidden.activeSelf()) << "the count starts again at every visit";
    // One tap above and six here make seven within the visit.
    for (int i = 0; i < 6; ++i) {
        press(counted);
    }
    EXPECT_TRUE(hidden.activeSelf());
    closeCredits();
}

TEST_F(SmallScreens, TheMenuAppliesTheAllSoundOptionAndQuits)
{
    {
        platform::LogCapture log;
        // Both settings are tried, so a volume that never changes cannot pass: off must give 0 and
        // on must give 1.
        playerData->setOptSoundSoundsAll(false);
        screens.mainMenuMgr->checkSoundsAll();
        EXPECT_TRUE(log.contains("tmpSoundsAllFL: False"));
        EXPECT_EQ(audio.globalVolume(), 0.0f);
        playerData->setOptSoundSoundsAll(true);
        screens.mainMenuMgr->checkSoundsAll();
        EXPECT_TRUE(log.contains("tmpSoundsAllFL: True"));
        EXPECT_EQ(audio.globalVolume(), 1.0f);
    }
    ASSERT_TRUE(runUntil([&] { return press("MainMenuInterface/bottomBar/quitBtn").empty(); }));
    EXPECT_TRUE(scene->quitRequested());
}

} // namespace
} // namespace screenscene
