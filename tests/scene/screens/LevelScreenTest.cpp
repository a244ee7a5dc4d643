/*
 * Plays through the level selection screen as a player would: choosing a level, watching the
 * money, buying upgrades, switching the sound, and leaving for a race or the menu. Each test
 * prepares the saved player data first and then opens the screen, since opening is what reads the
 * data into texts, arrows and pictures. After that it presses buttons by their path and checks
 * both the screen and the state behind it. Animations and screen changes need frames to pass, so
 * those checks wait with runUntil() or runFor().
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/GameMngr.hpp"
#include "screens/LvlNrInterfaceManager.hpp"

namespace screenscene {
namespace {

using LevelScreen = ScreensScene;

constexpr const char* level = "LvlNrInterface";
constexpr const char* levelText = "LvlNrInterface/levelGroup/nrLvlText";
constexpr const char* previous = "LvlNrInterface/levelGroup/preLvlBtn";
constexpr const char* next = "LvlNrInterface/levelGroup/nextLvlBtn";
constexpr const char* moneyText = "LvlNrInterface/topBar/moneyPanel/textMoney";

TEST_F(LevelScreen, ANewPlayerSeesLevelOneWithNoArrowsAndNoMoney)
{
    openLevelScreen();
    EXPECT_EQ(textOf(levelText), "1");
    EXPECT_EQ(textOf(moneyText), "0");
    EXPECT_FALSE(shown(previous));
    EXPECT_FALSE(shown(next));
    EXPECT_EQ(textOf("LvlNrInterface/upgrades/textEngineMoney"), "225");
    EXPECT_FALSE(shown("MainMenuInterface"));
}

TEST_F(LevelScreen, TheArrowsKeepTheLevelInsideTheUnlockedRange)
{
    playerData->setMaxLvl(9);
    playerData->setActualLvl(5);
    openLevelScreen();
    EXPECT_TRUE(shown(previous));
    EXPECT_TRUE(shown(next));

    // Four steps from 5 reach the highest unlocked level, 9, and the eight steps further down
    // reach 1. Each press must get through, so an arrow that vanished one level early would fail
    // inside the loop. The store is read as well, because the choice has to be saved and not just
    // displayed.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(press(next), "");
    }
    EXPECT_EQ(textOf(levelText), "9");
    EXPECT_EQ(store.getInt("actualLvl", 0), 9);
    EXPECT_FALSE(shown(next));
    EXPECT_TRUE(shown(previous));

    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(press(previous), "");
    }
    EXPECT_EQ(textOf(levelText), "1");
    EXPECT_FALSE(shown(previous));
    EXPECT_TRUE(shown(next));
}

TEST_F(LevelScreen, AChangedLevelPopsAndShrinksBack)
{
    playerData->setMaxLvl(3);
    openLevelScreen();
    platform::Object& text = at(levelText);
    // Lets any pop from the opening run out first; otherwise the 1.15 below might not come from
    // the press.
    runUntil([&] { return text.localScale().x <= 1.0f; });

    press(next);
    EXPECT_FLOAT_EQ(text.localScale().x, 1.15f);
    EXPECT_TRUE(runUntil([&] { return text.localScale().x <= 1.0f; }, 1.0f));
    EXPECT_GT(text.localScale().x, 0.97f) << "late shrink steps take it only a little below 1";
}

TEST_F(LevelScreen, MoneyIsCappedAndPopsOnlyWhenItChanges)
{
    // Only the text is capped. Taking 1234567 - 42 below leaves exactly 42, which works only if
    // the full amount was kept behind the displayed 999999.
    playerData->addMoney(1234567);
    openLevelScreen();
    EXPECT_EQ(textOf(moneyText), "999999");
    platform::Object& money = at(moneyText);
    ASSERT_TRUE(runUntil([&] { return money.localScale().y <= 1.0f; }));

    auto* screen = screens.lvlNrInterfaceMgr;
    screen->refreshTextMoney();
    EXPECT_LE(money.localScale().y, 1.0f) << "the same amount does not pop again";
    playerData->takeMoney(1234567 - 42);
    screen->refreshTextMoney();
    EXPECT_EQ(textOf(moneyText), "42");
    // Money pops in height only, up to 1.25, while the level text in the test above is checked on
    // its width at 1.15.
    EXPECT_FLOAT_EQ(money.localScale().y, 1.25f);
    EXPECT_FLOAT_EQ(money.localScale().x, 1.0f);
}

TEST_F(LevelScreen, PlayStartsTheSelectedRaceAfterOneAdvertisementCheck)
{
    playerData->setMaxLvl(4);
    playerData->setActualLvl(3);
    openLevelScreen();
    // Opening and closing the statistics panel or looking around starts nothing.
    press("LvlNrInterface/bottomBar/statisticsBtn");
    EXPECT_EQ(advertisementChecks(), 0);

    EXPECT_EQ(press("LvlNrInterface/bottomBar/playBtn"), "");
    EXPECT_EQ(advertisementChecks(), 1);
    // The check belongs to the accepted press, so a second press during the hide must be blocked,
    // or it could count another check and start the exit twice.
    EXPECT_NE(press("LvlNrInterface/bottomBar/playBtn"), "") << "the overlay covers the hide";
    ASSERT_TRUE(runUntil([&] { return shown("RaceInterface"); }));
    EXPECT_FALSE(shown(level));
    EXPECT_EQ(race.gameMngr->getActualLvl(), 3);
    EXPECT_EQ(race.gameMngr->getHwMnBananas(), 4);
    EXPECT_EQ(advertisementChecks(), 1);
    EXPECT_FALSE(shown("LvlNrInterface/StatisticsInterface/statisticsPanel"))
        << "every hide closes the statistics panel";
}

TEST_F(LevelScreen, BackReturnsToTheMenuWithoutAnAdvertisementCheck)
{
    openLevelScreen();
    EXPECT_EQ(press("LvlNrInterface/topBar/backBtn"), "");
    ASSERT_TRUE(runUntil([&] { return shown("MainMenuInterface") && !shown(level); }));
    EXPECT_EQ(advertisementChecks(), 0);
    EXPECT_FALSE(shown("RaceInterface"));

    // The flag was cleared: the next exit through play starts a race again.
    ASSERT_TRUE(
        runUntil([&] { return press("MainMenuInterface/startBtnHolder/startBtn").empty(); }));
    ASSERT_TRUE(runUntil([&] { return press("LvlNrInterface/bottomBar/playBtn").empty(); }));
    EXPECT_EQ(advertisementChecks(), 1);
    EXPECT_TRUE(runUntil([&] { return shown("RaceInterface"); }));
}

TEST_F(LevelScreen, TheMoneyWarningIsNotRestartedWhileItRuns)
{
    openLevelScreen();
    auto& animator = *at(level).get<platform::Animator>();
    // A new player has no money and the engine costs 225, so the purchase fails and the warning
    // clip starts.
    press("LvlNrInterface/upgrades/engineBtn");
    EXPECT_TRUE(animator.getBool("moneyNoEnoughFL"));
    runFor(0.2f);
    const float played = animator.clipTime("levelMoneyNoEnough");
    press("LvlNrInterface/upgrades/massBtn");
    EXPECT_TRUE(animator.getBool("moneyNoEnoughFL"));
    // A restarted clip would begin again from zero and fall below the time already played. The
    // flag alone could not show this, since it is set in both cases.
    EXPECT_GE(animator.clipTime("levelMoneyNoEnough"), played);
    EXPECT_TRUE(runUntil([&] { return !animator.getBool("moneyNoEnoughFL"); }, 1.0f));
}

TEST_F(LevelScreen, BuyingAnUpgradeUpdatesPanelMoneyAndRider)
{
    // 300 pays for the first engine step at 225 and leaves 75. The price shown then is that of the
    // following step, 675, which the player cannot afford.
    playerData->addMoney(300);
    openLevelScreen();
    EXPECT_EQ(press("LvlNrInterface/upgrades/engineBtn"), "");
    EXPECT_EQ(textOf("LvlNrInterface/upgrades/textEngineLvl"), "2");
    EXPECT_EQ(textOf("LvlNrInterface/upgrades/textEngineMoney"), "675");
    EXPECT_EQ(textOf(moneyText), "75");
    EXPECT_TRUE(at(level).get<platform::Animator>()->getBool("upgradeBumniFL"));
}

TEST_F(LevelScreen, TheSoundButtonFlipsTheStoredOptionAndTheVolume)
{
    openLevelScreen();
    // Looks the picture up again on every call, because the button exchanges its sprite with each
    // press.
    const auto sprite = [&] {
        return at("LvlNrInterface/topBar/soundBtn").get<platform::Image>()->sprite()->name();
    };
    EXPECT_EQ(sprite(), "soundButtonON");
    EXPECT_EQ(press("LvlNrInterface/topBar/soundBtn"), "");
    EXPECT_FALSE(playerData->getOptSoundSoundsAll());
    EXPECT_EQ(audio.globalVolume(), 0.0f);
    EXPECT_EQ(sprite(), "soundButtonOFF");
    press("LvlNrInterface/topBar/soundBtn");
    EXPECT_EQ(audio.globalVolume(), 1.0f);
    EXPECT_EQ(sprite(), "soundButtonON");
}

TEST_F(LevelScreen, TheRiderFigureWearsTheActiveLook)
{
    // The look is set before the screen opens, so this covers the figure being dressed on opening.
    // The sprite has the same name as the look's id.
    playerData->shopStuffSetActive("look", "look03");
    openLevelScreen();
    EXPECT_EQ(at("LvlNrInterface/bumniGroup/bumniBtn").get<platform::Image>()->sprite()->name(),
              "look03");
}

} // namespace
} // namespace screenscene
