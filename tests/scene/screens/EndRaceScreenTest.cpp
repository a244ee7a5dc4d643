/*
 * Checks what the result screen shows, pays and files after a race, and where its buttons lead.
 * The fixture starts a level from the level screen and then reports a place and times straight to
 * the end-race manager, so no race has to be ridden to its end. Records that a race should beat
 * must be in the store before the finish. Tests that run through a table build a new game for each
 * row, because money, records and unlocked levels would otherwise carry over.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/core/Object.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/GameMngr.hpp"
#include "race/HelperSceneObjectsManager.hpp"
#include "screens/AnimationInformationInterfaceManager.hpp"
#include "screens/EndRaceInterfaceManager.hpp"

#include <cmath>
#include <optional>

namespace screenscene {
namespace {

constexpr const char* caption = "EndRaceInterface/nextBtn/nextBtnText";
constexpr const char* restart = "EndRaceInterface/restartBtn";
constexpr const char* prizeText = "EndRaceInterface/panel/prizePanel/textMoneyHwMn";
constexpr const char* prizePanel = "EndRaceInterface/panel/prizePanel";
constexpr const char* noPrize = "EndRaceInterface/panel/textNoPrize";
constexpr const char* header = "EndRaceInterface/panel/recordTextRecord";
constexpr const char* lapEver = "EndRaceInterface/panel/recordLapSlot/recordTextBestLapEver";
constexpr const char* lapLevel = "EndRaceInterface/panel/recordLapSlot/recordTextBestLapLvl";
constexpr const char* raceLvlText = "EndRaceInterface/panel/recordRaceSlot/recordTextBestRaceLvl";
constexpr const char* raceFoe = "EndRaceInterface/panel/recordRaceSlot/recordTextBestRaceFoe";

/// A race started from the level screen, finished by hand with a chosen place and times.
struct EndRaceGame : ScreensGame {
    /// Opens the level screen with `selected` of `highest` unlocked levels and starts that race.
    void raceLevel(std::int32_t selected, std::int32_t highest)
    {
        playerData->setMaxLvl(highest);
        playerData->setActualLvl(selected);
        openLevelScreen();
        // The play button may refuse presses at first, so the press is repeated until it is taken.
        // The race interface is awaited separately because it need not be shown yet when the press
        // succeeds.
        ASSERT_TRUE(runUntil([&] { return press("LvlNrInterface/bottomBar/playBtn").empty(); }));
        ASSERT_TRUE(runUntil([&] { return shown("RaceInterface"); }));
    }
    void finish(std::int32_t place, float raceTime = 62.5f, float bestLap = 20.1f)
    {
        // Only the screen hears of this finish: the riders' positions and the race clock play no
        // part. Where a test names no times, the race took 1 min 2.5 s and the best lap 20.1 s.
        screens.endRaceInterfaceMgr->showEndRaceInterface(place, raceTime, bestLap);
    }
    /// Presses the next (or restart) button once it can be pressed and lets the screen leave.
    void leaveBy(const std::string& button)
    {
        // The two waits are for different things: the button must first accept the press, and the
        // screen then takes time to go away.
        ASSERT_TRUE(runUntil([&] { return press(button).empty(); }));
        ASSERT_TRUE(runUntil([&] { return !shown("EndRaceInterface"); }));
    }
    int fontOf(const std::string& path) { return at(path).get<platform::Text>()->fontSize(); }
};

// The game is kept apart from the gtest fixture so that a test can also create further games of
// its own as plain local objects.
struct EndRaceScreen : ::testing::Test, EndRaceGame {};

TEST_F(EndRaceScreen, CaptionRestartAndPrizeFollowTheResult)
{
    struct Case {
        std::int32_t selected, highest, place;
        const char* caption;
        int fontSize;
        bool restartShown;
        const char* prize;
        bool prizeShown;
        /// What a win would have paid, shown in the prize panel's place; null when hidden.
        const char* note;
    };
    // The first two rows win the highest level and unlock the next. The third wins level 3 with 9
    // already unlocked, so there is nothing to unlock and restart is offered. The fourth loses
    // level 9, and its note names the 45$ that the second row wins there.
    const Case cases[] = {
        {10, 10, 1, "Unlock Next", 44, false, "55$", true, nullptr},
        {9, 9, 1, "Unlock Next", 44, false, "45$", true, nullptr},
        {3, 9, 1, "End", 50, true, "6$", true, nullptr},
        {9, 9, 3, "End", 50, true, "0$", false, "win to earn 45$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.selected) + " of " + std::to_string(c.highest) +
                     ", place " + std::to_string(c.place));
        EndRaceGame fresh;
        fresh.raceLevel(c.selected, c.highest);
        fresh.finish(c.place);
        EXPECT_EQ(fresh.textOf(caption), c.caption);
        EXPECT_EQ(fresh.fontOf(caption), c.fontSize);
        EXPECT_EQ(fresh.shown(restart), c.restartShown);
        // The text is read even where its panel is hidden: the fourth row expects 0$ in a panel
        // that is not shown.
        EXPECT_EQ(fresh.textOf(prizeText), c.prize);
        EXPECT_EQ(fresh.shown(prizePanel), c.prizeShown);
        EXPECT_EQ(fresh.shown(noPrize), c.note != nullptr);
        if (c.note != nullptr) {
            EXPECT_EQ(fresh.textOf(noPrize), c.note);
        }
        EXPECT_EQ(fresh.textOf("EndRaceInterface/panel/textPlace"), std::to_string(c.place));
    }
}

TEST_F(EndRaceScreen, AWinOnTheHighestLevelReturnsToTheNextLevel)
{
    raceLevel(9, 9);
    finish(1);
    // The prize is on the account as soon as finish returns; the race interface's text is read a
    // frame later, once it has had a chance to update.
    EXPECT_EQ(playerData->getMoney(), 45);
    frame();
    EXPECT_EQ(textOf("RaceInterface/upBell/moneyPill/textMoney"), "45");
    leaveBy("EndRaceInterface/nextBtn");
    EXPECT_FALSE(shown("RaceInterface"));
    // The level screen can be shown while its topGround still covers it, so the wait lasts until
    // that cover is gone as well.
    ASSERT_TRUE(
        runUntil([&] { return !shown("LvlNrInterface/topGround") && shown("LvlNrInterface"); }));
    EXPECT_EQ(textOf("LvlNrInterface/levelGroup/nrLvlText"), "10");
    EXPECT_EQ(textOf("LvlNrInterface/topBar/moneyPanel/textMoney"), "45");
    // Leaving the race may either empty the list or leave riders in it that are marked destroyed;
    // both count as cleared away.
    EXPECT_TRUE(race.gameMngr->getOpponents().empty() ||
                race.gameMngr->getOpponents().front()->destroyed());
}

TEST_F(EndRaceScreen, PassingATenthLevelPlaysItsAwardAndThenOpensTheLevelScreen)
{
    // Level 20 is both a tenth level and the highest one unlocked, so winning it moves the player
    // on to 21 and earns the award.
    raceLevel(20, 20);
    finish(1);
    leaveBy("EndRaceInterface/nextBtn");
    EXPECT_TRUE(shown("AnimationInformationInterface"));
    EXPECT_FALSE(shown("LvlNrInterface")) << "the award screen opens the level screen itself";
    EXPECT_EQ(textOf("AnimationInformationInterface/txtNewCompetitor"), "New Competitor arrived!");
    EXPECT_TRUE(shown("AnimationInformationInterface/bigBananaHolder/imgBigBanana"));
    EXPECT_FALSE(shown("AnimationInformationInterface/cups"));
    EXPECT_FALSE(screens.animationInformationInterfaceMgr->returnsToTrophyMap());
    ASSERT_TRUE(
        runUntil([&] { return press("AnimationInformationInterface/continueAwardBtn").empty(); }));
    ASSERT_TRUE(
        runUntil([&] { return !shown("LvlNrInterface/topGround") && shown("LvlNrInterface"); }));
    EXPECT_FALSE(shown("AnimationInformationInterface"));
    EXPECT_EQ(textOf("LvlNrInterface/levelGroup/nrLvlText"), "21");
}

TEST_F(EndRaceScreen, AWinOnAnEarlierLevelNeverOpensTheAwardScreen)
{
    // Level 10 is a tenth level too, but 12 are already unlocked, so this win passes nothing new.
    raceLevel(10, 12);
    finish(1);
    leaveBy("EndRaceInterface/nextBtn");
    EXPECT_FALSE(shown("AnimationInformationInterface"));
    EXPECT_TRUE(shown("LvlNrInterface"));
}

TEST_F(EndRaceScreen, TheFirstFinishShowsNoRecordButFilesThemUnderTheRacedLevel)
{
    // The store holds no times yet, so the finish has nothing to beat, although its own times are
    // filed.
    raceLevel(1, 1);
    finish(1, 62.5f, 20.1f);
    for (const char* record :
         std::initializer_list<const char*>{header, lapEver, lapLevel, raceLvlText, raceFoe}) {
        EXPECT_FALSE(shown(record)) << record;
    }
    // The number after V is the level raced. The win also moves the player to level 2, so records
    // filed after the unlock would end up under V2.
    EXPECT_FLOAT_EQ(store.getFloat("actualLvlRecord0V1", 0.0f), 62.5f);
    EXPECT_FLOAT_EQ(store.getFloat("actualLvlLapRecord0V1", 0.0f), 20.1f);
    EXPECT_EQ(playerData->getActualLvl(), 2) << "the unlock came after the records";
}

TEST_F(EndRaceScreen, TheOpponentsRecordNamesTheFieldSize)
{
    struct Case {
        std::int32_t level;
        const char* text;
    };
    // On these two levels the number of opponents in the text equals the level, 1 and 4, so one
    // number serves for both the key and the race. They also cover the singular and the plural
    // wording.
    for (const Case& c :
         {Case{1, "new best race\nwhen 1 opponent"}, Case{4, "new best race\nwhen 4 opponents"}}) {
        EndRaceGame fresh;
        fresh.store.setFloat("numberOpponentsRaceRecord0V" + std::to_string(c.level), 70.0f);
        fresh.raceLevel(c.level, 9);
        // 65 s beats the stored 70 s. No race time is stored for the level itself, so its own
        // record text stays hidden.
        fresh.finish(2, 65.0f);
        EXPECT_TRUE(fresh.shown(raceFoe)) << "level " << c.level;
        EXPECT_EQ(fresh.textOf(raceFoe), c.text);
        EXPECT_FALSE(fresh.shown(raceLvlText)) << "one race text at most";
        EXPECT_TRUE(fresh.shown(header));
    }
}

TEST_F(EndRaceScreen, OnlyTheBestOfEachKindOfRecordIsShown)
{
    // The lap of 25 s beats both stored laps of 30 s, yet only the text for the best lap ever may
    // show. The race of 75 s beats the level's 80 s.
    store.setFloat("lapRecord", 30.0f);
    store.setFloat("actualLvlLapRecord0V2", 30.0f);
    store.setFloat("actualLvlRecord0V2", 80.0f);
    raceLevel(2, 5);
    finish(2, 75.0f, 25.0f);
    EXPECT_TRUE(shown(lapEver));
    EXPECT_FALSE(shown(lapLevel));
    EXPECT_TRUE(shown(raceLvlText));
    EXPECT_FALSE(shown(raceFoe)) << "the field-size record was set by this very race";
    EXPECT_TRUE(shown(header));

    leaveBy("EndRaceInterface/restartBtn");
    for (const char* record : std::initializer_list<const char*>{header, lapEver, raceLvlText}) {
        // The whole screen is hidden by now, so each text's own flag is read; otherwise a text
        // left switched on would go unnoticed.
        EXPECT_FALSE(at(record).activeSelf()) << record << " is cleared for the next race";
    }
}

TEST_F(EndRaceScreen, TimesAreTruncatedIntoTheirThreeTexts)
{
    raceLevel(1, 1);
    // Both times tell truncation from rounding. Rounded to milliseconds, 59.9996 s would become 1
    // min 0 s; truncated it stays 59 s and 999. Likewise 83.4567 s is 1 min 23 s and 456, not 457.
    finish(1, 59.9996f, 83.4567f);
    EXPECT_EQ(textOf("EndRaceInterface/panel/timeRaceInfoMinute"), "00");
    EXPECT_EQ(textOf("EndRaceInterface/panel/timeRaceInfoSecond"), "59");
    EXPECT_EQ(textOf("EndRaceInterface/panel/timeRaceInfoMilli"), "999");
    EXPECT_EQ(textOf("EndRaceInterface/panel/timeLapInfoMinute"), "01");
    EXPECT_EQ(textOf("EndRaceInterface/panel/timeLapInfoSecond"), "23");
    EXPECT_EQ(textOf("EndRaceInterface/panel/timeLapInfoMilli"), "456");
}

TEST_F(EndRaceScreen, RestartAfterALossRacesTheSameLevelAgain)
{
    raceLevel(4, 6);
    finish(2);
    auto& button = *at(restart).get<platform::Button>();
    EXPECT_FALSE(button.interactable()) << "not before the screen has flown in";
    EXPECT_NE(press(restart), "");
    leaveBy(restart);
    EXPECT_EQ(advertisementChecks(), 2) << "one check as play started the race, one at the restart";
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(shown("RaceInterface"));
    EXPECT_FALSE(shown("LvlNrInterface"));
    // A loss unlocks nothing, so the restarted race must still be level 4, on the same track and
    // with its bananas back at 5.
    EXPECT_EQ(race.gameMngr->getActualLvl(), 4);
    EXPECT_EQ(race.gameMngr->getActualtrack(), 0);
    EXPECT_EQ(race.gameMngr->getHwMnBananas(), 5);

    // Winning the second try shows the prize where the note of the loss was.
    ASSERT_TRUE(runUntil([&] { return !shown("TransitionBananas"); }));
    finish(1);
    EXPECT_TRUE(shown(prizePanel));
    EXPECT_FALSE(shown(noPrize));
}

TEST_F(EndRaceScreen, AFinishIsCountedOnceAndDarkensLaterTraces)
{
    raceLevel(1, 1);
    // The value is noted before the finish because the test checks the step of 0.01 that one
    // finish adds, not an absolute darkness.
    const float delta = playerData->getDeltaTraceOfTiresColorDark();
    finish(2);
    EXPECT_EQ(playerData->getEndRaceCount(), 1);
    EXPECT_EQ(playerData->getPlaceRaceCount(2), 1);
    EXPECT_EQ(playerData->getLvlRaceCount(1), 1);
    EXPECT_FALSE(playerData->getLvlRaceCountFL(1));
    EXPECT_NEAR(playerData->getDeltaTraceOfTiresColorDark(), delta + 0.01f, 1e-5f);
}

/// Whether the result card is in view: its centre inside the canvas and its picture more than
/// half opaque.
bool cardInView(const ScreensGame& game)
{
    // Being active is not enough, since the screen opens before its card is in view. The canvas is
    // 720 by 1280 with its origin in the middle, so a centre inside it lies within 360 across and
    // 640 up or down.
    const platform::Object& panel = game.at("EndRaceInterface/panel");
    const platform::Vec3 centre = panel.position();
    const float alpha =
        game.at("EndRaceInterface/panel/panelArt").get<platform::Image>()->color().a;
    return panel.activeInHierarchy() && std::abs(centre.x) < 360.0f &&
           std::abs(centre.y) < 640.0f && alpha > 0.5f;
}

TEST_F(EndRaceScreen, TheCardWaitsOutTheFinishBurstAndThePhotoFinish)
{
    raceLevel(3, 9);
    // A computer rider wins; the player crosses the line 0.1 s later: the finish relays of the
    // sensor step, in its order (the player's screen opens before the effects hear of it).
    race.helperSceneObjectsMgr->endRace(40.0, false);
    finish(2);
    race.helperSceneObjectsMgr->endRace(40.1, true);
    ASSERT_LT(scene->time().timeScale, 1.0f) << "the photo finish runs";
    EXPECT_TRUE(shown("EndRaceInterface")) << "the screen opens at the player's finish";
    int slowFrames = 0;
    // The limit of 300 frames, 5 s at 60 frames a second, keeps the loop from running forever if
    // the time scale never comes back to 1.
    while (scene->time().timeScale < 1.0f && slowFrames < 60 * 5) {
        frame();
        ++slowFrames;
        ASSERT_FALSE(cardInView(*this)) << "the card covers the photo finish, frame " << slowFrames;
    }
    // At 60 frames a second 2.25 s are 135 frames, so more than 120 leaves some room at either
    // end.
    EXPECT_GT(slowFrames, 60 * 2) << "the photo finish lasted its 2.25 s";
    // A second after the finish in game time, the card flies in.
    runFor(0.5f);
    EXPECT_FALSE(cardInView(*this)) << "the finish burst and fireworks play first";
    EXPECT_TRUE(runUntil([&] { return cardInView(*this); }, 1.5f));
}

TEST_F(EndRaceScreen, TheMedalFollowsThePlace)
{
    struct Case {
        std::int32_t place;
        const char* sprite;
    };
    // Places 4 and 11 stand for those behind the first three, one of them with two digits; both
    // get the ribbon.
    const Case cases[] = {{1, "medalGold"},
                          {2, "medalSilver"},
                          {3, "medalBronze"},
                          {4, "medalRibbon"},
                          {11, "medalRibbon"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place));
        EndRaceGame fresh;
        fresh.raceLevel(3, 9);
        fresh.finish(c.place);
        const platform::Sprite* medal =
            fresh.at("EndRaceInterface/panel/placeIcon").get<platform::Image>()->sprite();
        // Stops the test here if the icon has no sprite, since the next line reads the sprite's
        // name.
        ASSERT_NE(medal, nullptr);
        EXPECT_EQ(medal->name(), c.sprite);
    }
}

} // namespace
} // namespace screenscene
