/*
 * Starts a race through the level screen, pauses it and leaves the pause by each of its three
 * buttons. After every way out the tests look at the time scale, the volume, the screens in view,
 * the count of advertisement checks and the player's saved results. Leaving takes many frames, so
 * they check once in the frame of the press, while the clip is still to play, and again when the
 * pause screen has gone. The last test uses a fresh player instead of the fixture, since it needs
 * the tutorial that level 3 does not have.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Object.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/GameMngr.hpp"
#include "screens/PauseInterfaceManager.hpp"

namespace screenscene {
namespace {

/// A race of level 3 (no tutorial) started from the level screen and paused once its
/// countdown can be interrupted.
struct PauseScreen : ScreensScene {
    // The scene is built and its first frame has run by now. Setting the level this late still
    // works because the level screen is opened only afterwards.
    void SetUp() override
    {
        playerData->setMaxLvl(3);
        playerData->setActualLvl(3);
    }
    void startAndPause()
    {
        openLevelScreen();
        ASSERT_TRUE(runUntil([&] { return press("LvlNrInterface/bottomBar/playBtn").empty(); }));
        // Retried every frame, which carries the race through its loading and the start of its
        // countdown until the pause button accepts a press.
        ASSERT_TRUE(runUntil([&] { return press(race.screen.pauseBtnObj->path()).empty(); }));
        ASSERT_TRUE(shown("PauseInterface"));
        // The pause stops the scene by its time scale; frames go on running, but scene time does
        // not advance.
        ASSERT_EQ(scene->time().timeScale, 0.0f);
    }
    float volume() const { return audio.globalVolume(); }
};

TEST_F(PauseScreen, ContinueLetsTheRaceRunOnWithSound)
{
    startAndPause();
    const double frozenAt = scene->time().time;
    runFor(0.5f);
    // Exact equality is right for these doubles, because frames at a time scale of zero add
    // nothing at all.
    EXPECT_EQ(scene->time().time, frozenAt) << "the race stands still under the pause";

    EXPECT_EQ(press("PauseInterface/panel/continueBtn"), "");
    EXPECT_FALSE(shown("PauseInterface"));
    EXPECT_EQ(scene->time().timeScale, 1.0f);
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_TRUE(shown("RaceInterface"));
    EXPECT_EQ(advertisementChecks(), 1) << "only the one as play started the race";
}

TEST_F(PauseScreen, WithAllSoundOffThePauseNeverTurnsTheVolumeUp)
{
    // Has to come before the race starts, so that every later screen that sets the volume meets
    // the option already off.
    playerData->setOptSoundSoundsAll(false);
    startAndPause();
    EXPECT_EQ(volume(), 0.0f);
    press("PauseInterface/panel/continueBtn");
    EXPECT_EQ(volume(), 0.0f);

    ASSERT_TRUE(runUntil([&] { return press(race.screen.pauseBtnObj->path()).empty(); }));
    press("PauseInterface/buttonRow/endBtn");
    ASSERT_TRUE(runUntil([&] { return shown("LvlNrInterface"); }));
    // The level screen sets the volume from the option as it shows, so another second is run to
    // let that happen before the volume is read again.
    runFor(1.0f);
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(PauseScreen, EndAbandonsTheRaceAndCountsNothing)
{
    startAndPause();
    EXPECT_EQ(press("PauseInterface/buttonRow/endBtn"), "");
    EXPECT_EQ(scene->time().timeScale, 1.0f) << "time runs so that the leaving clip plays";
    EXPECT_EQ(volume(), 0.0f) << "muted while the screen leaves";
    EXPECT_NE(press("PauseInterface/panel/continueBtn"), "") << "the overlay covers the buttons";

    ASSERT_TRUE(runUntil([&] { return !shown("PauseInterface"); }));
    EXPECT_FALSE(shown("RaceInterface"));
    EXPECT_TRUE(shown("LvlNrInterface"));
    EXPECT_FALSE(race.tracks[0]->activeSelf()) << "the race was torn down";
    // Only when the level screen's overlay has gone is its show over, and with it the muting that
    // began at the press.
    ASSERT_TRUE(runUntil([&] { return !shown("LvlNrInterface/topGround"); }));
    EXPECT_EQ(volume(), 1.0f) << "the level screen's show sets the volume from the option";
    EXPECT_EQ(advertisementChecks(), 1) << "only the one as play started the race";
    EXPECT_EQ(playerData->getEndRaceCount(), 0);
    EXPECT_EQ(playerData->getMoney(), 0);
    // A record still at 9999 means that no race has been recorded.
    EXPECT_EQ(playerData->getActualLvlRecord(), 9999.0f);
    EXPECT_EQ(textOf("LvlNrInterface/levelGroup/nrLvlText"), "3");
}

TEST_F(PauseScreen, RestartBuildsTheSameRaceAgainAfterAnAdvertisementCheck)
{
    startAndPause();
    EXPECT_EQ(press("PauseInterface/buttonRow/restartBtn"), "");
    // No frame has run since the press, so the restart button itself makes the check. The same
    // count further down shows that rebuilding the race adds none.
    EXPECT_EQ(advertisementChecks(), 2) << "play started the race, the restart checks again";
    EXPECT_EQ(volume(), 0.0f);
    ASSERT_TRUE(runUntil([&] { return !shown("PauseInterface"); }));
    EXPECT_TRUE(shown("RaceInterface"));
    EXPECT_FALSE(shown("LvlNrInterface"));
    EXPECT_TRUE(race.tracks[0]->activeSelf());
    EXPECT_EQ(race.gameMngr->getActualLvl(), 3);
    EXPECT_EQ(race.gameMngr->getHwMnBananas(), 4);
    EXPECT_EQ(volume(), 1.0f) << "the race screen's fade-in sets the volume from the option";
    EXPECT_EQ(advertisementChecks(), 2);

    // The screen comes back as built for the next pause.
    ASSERT_TRUE(runUntil([&] { return press(race.screen.pauseBtnObj->path()).empty(); }));
    // A second pause has to find the panel at full size, whatever the first leaving clip did to
    // it.
    EXPECT_EQ(at("PauseInterface/panel").localScale().x, 1.0f);
    EXPECT_EQ(press("PauseInterface/panel/continueBtn"), "");
}

// Runs without the fixture, whose level 3 would skip the tutorial.
TEST(PauseScreenTutorial, ARaceLeftWithinItsTutorialsSecondNeverShowsTheTutorial)
{
    struct Case {
        const char* button;
        const char* next;
    };
    const Case cases[] = {{"PauseInterface/buttonRow/endBtn", "LvlNrInterface"},
                          {"PauseInterface/buttonRow/restartBtn", "RaceInterface"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ScreensGame game;
        game.openLevelScreen();
        ASSERT_TRUE(
            game.runUntil([&] { return game.press("LvlNrInterface/bottomBar/playBtn").empty(); }));
        ASSERT_TRUE(game.runUntil([&] { return game.shown("RaceInterface"); }));
        const double loaded = game.scene->time().time;
        // Paused late in the tutorial's second, so that it runs out while the pause leaves.
        ASSERT_TRUE(game.runUntil([&] { return game.scene->time().time - loaded >= 0.8f; }));
        // Pressed once, with no retry, because waiting longer would let the tutorial's second run
        // out before the pause.
        ASSERT_EQ(game.press(game.race.screen.pauseBtnObj->path()), "");
        ASSERT_FALSE(game.shown("TutorialInterface/page1"));
        ASSERT_EQ(game.press(c.button), "");

        // Both flags stay set once raised, so a tutorial or a stop that lasts a single frame is
        // still caught.
        bool tutorialShown = false;
        bool frozen = false;
        // 150 frames are 2.5 seconds, far more than the 0.2 seconds at most that were left of the
        // tutorial's second.
        for (int frame = 0; frame < 150; ++frame) {
            game.frame();
            tutorialShown = tutorialShown || game.shown("TutorialInterface/page1");
            frozen = frozen || game.scene->time().timeScale == 0.0f;
        }
        EXPECT_FALSE(tutorialShown);
        EXPECT_FALSE(frozen) << "the leaving clip and the next screen run on";
        EXPECT_FALSE(game.shown("PauseInterface"));
        EXPECT_TRUE(game.shown(c.next));
    }
}

} // namespace
} // namespace screenscene
