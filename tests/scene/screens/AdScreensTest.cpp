/*
 * Drives the screens scene with a house ad service in a chosen mode and checks when a video is
 * offered, what it pays and how it holds the game. Videos are reached by three ways: the tab on
 * the level screen, the button on the result screen and the periodic one at a race start. The mode
 * has to be chosen with use() before a test opens the level screen. The time scale tells the tests
 * whether a video is up: 0 while it plays, 1 once it has ended.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ProgressDataManager.hpp"
#include "screens/AdInterfaceManager.hpp"
#include "screens/AdvBtnManagerEndRace.hpp"
#include "screens/EndRaceInterfaceManager.hpp"
#include "screens/LvlNrInterfaceAdButtonManager.hpp"
#include "services/HouseAdService.hpp"

#include <string>

namespace screenscene {
namespace {

using Mode = services::HouseAdService::Mode;

constexpr const char* tab = "LvlNrInterface/adTabHolder/adTabBtn";
constexpr const char* card = "AdInterface";
/// Where the tab stands in view and fully out (its local x on the screen's right edge).
constexpr float tabPeekX = -115.0f;
constexpr float tabOutX = -175.0f;

/// The game's own scene with the house ads in one of their modes.
struct AdScreens : ScreensScene {
    // Puts a new service into the fixture and hands the context its address, so the fixture has to
    // keep it for as long as the scene runs.
    void use(Mode mode)
    {
        ads.emplace(mode);
        context.ads = &*ads;
    }
    float tabX() { return at(tab).localPosition().x; }
    screens::LvlNrInterfaceAdButtonManager& tabMgr()
    {
        return *at(tab).get<screens::LvlNrInterfaceAdButtonManager>();
    }
    screens::AdInterfaceManager& cardMgr() { return *at(card).get<screens::AdInterfaceManager>(); }
    /// A frame in which the key went down.
    void frameWithKey(platform::Key key)
    {
        // The key goes down between beginFrame and runFrame so that the press belongs to the frame
        // being run. The ad service is then stepped by hand, after the scene.
        scene->input().beginFrame();
        scene->input().pressKey(key);
        scene->runFrame(frameDt);
        ads->update(*scene);
    }
    /// Plays the selected level from the level screen.
    void pressPlay()
    {
        // press returns an empty string once the button takes the press, so it is repeated until
        // then. The helper returns void because ASSERT_ macros need that.
        ASSERT_TRUE(runUntil([&] { return press("LvlNrInterface/bottomBar/playBtn").empty(); }));
    }

    // Empty until use() is called; frameWithKey dereferences it and so needs that call first.
    std::optional<services::HouseAdService> ads;
};

TEST_F(AdScreens, TheTabOpensOnTheFirstTapPlaysOnTheSecondAndOpensAgainOnTheThird)
{
    use(Mode::Finish);
    playerData->setAdvPriceSmall(200); // an eighth: 25
    openLevelScreen();
    ASSERT_TRUE(runUntil([&] { return tabX() == tabPeekX; })) << "a ready video brings the tab";
    EXPECT_EQ(textOf(std::string(tab) + "/txtHwMnAdTab"), "+25$");

    EXPECT_EQ(press(tab), "");
    EXPECT_TRUE(tabMgr().getTap1th());
    ASSERT_TRUE(runUntil([&] { return tabX() == tabOutX; })) << "the first tap slides it out";
    EXPECT_EQ(scene->time().timeScale, 1.0f) << "the first tap plays nothing";

    EXPECT_EQ(press(tab), "");
    EXPECT_FLOAT_EQ(tabX(), tabOutX - 95.0f) << "the second tap shifts the tab left by 95";
    // Both tap marks are already cleared while the video plays, which is what lets the next tap
    // count as a first one.
    EXPECT_FALSE(tabMgr().getTap1th());
    EXPECT_FALSE(tabMgr().getTap2th());
    EXPECT_EQ(scene->time().timeScale, 0.0f) << "the video plays";
    // In Finish mode a tenth of a second is enough for the video to end and the reward to be paid.
    runFor(0.1f);
    EXPECT_EQ(scene->time().timeScale, 1.0f);
    EXPECT_EQ(playerData->getMoney(), 25) << "a finished video pays advPriceSmall";
    EXPECT_EQ(textOf("LvlNrInterface/topBar/moneyPanel/textMoney"), "25")
        << "the level screen shows the new balance";
    // The count falls by one at a race start, and a start that finds 0 tries for a video. From 7,
    // seven starts bring it to 0 and the eighth tries.
    EXPECT_EQ(playerData->getAdvCnt(), 7);

    ASSERT_TRUE(runUntil([&] { return tabX() == tabPeekX; })) << "the tab comes back into view";
    EXPECT_EQ(press(tab), "");
    EXPECT_TRUE(tabMgr().getTap1th()) << "a third tap counts as a first one again";
    EXPECT_EQ(scene->time().timeScale, 1.0f);
}

TEST_F(AdScreens, AnOpenedTabSlidesBackAfterTwoSecondsWithoutASecondTap)
{
    use(Mode::Finish);
    openLevelScreen();
    ASSERT_TRUE(runUntil([&] { return tabX() == tabPeekX; }));
    press(tab);
    ASSERT_TRUE(runUntil([&] { return tabX() == tabOutX; }));
    // The 1.5 s stay inside the 2 s wait. The next step allows 2 s more, which covers the
    // remaining half second and the slide back.
    runFor(1.5f);
    EXPECT_FLOAT_EQ(tabX(), tabOutX) << "it waits 2 s";
    ASSERT_TRUE(runUntil([&] { return tabX() == tabPeekX; }, 2.0f));
    EXPECT_FALSE(tabMgr().getTap1th());
    EXPECT_EQ(playerData->getMoney(), 0);
}

TEST_F(AdScreens, WithNoVideoTheTabStaysOutOfSightAndTheEndRaceButtonHidden)
{
    use(Mode::None);
    playerData->setMaxLvl(3);
    playerData->setActualLvl(3);
    // With the count at 0 this very start is due for a periodic video, so the test also covers a
    // due video that isn't there.
    playerData->setAdvCnt(0);
    openLevelScreen();
    runFor(1.0f);
    EXPECT_FLOAT_EQ(tabX(), -1000.0f);
    // A non-empty answer means that the press was refused.
    EXPECT_NE(press(tab), "");

    pressPlay();
    EXPECT_EQ(scene->time().timeScale, 1.0f) << "no video was ready: the race goes on";
    EXPECT_FALSE(shown(card));
    ASSERT_TRUE(runUntil([&] { return shown("RaceInterface"); }));
    EXPECT_EQ(playerData->getAdvCnt(), -1) << "the next start tries again";
    // The result is reported straight to the screen, so the race need not be ridden to its end.
    screens.endRaceInterfaceMgr->showEndRaceInterface(1, 30.0f, 10.0f);
    runFor(1.0f);
    EXPECT_FALSE(shown("EndRaceInterface/adBtnEndRace"));
    EXPECT_FALSE(shown("EndRaceInterface/cashHwMnOKText"));
}

TEST_F(AdScreens, TheEndRaceButtonPaysItsOfferAndPlaysTheCashAnimation)
{
    use(Mode::Finish);
    playerData->setMaxLvl(23);
    playerData->setActualLvl(23);
    // A count of 5 keeps the periodic video away from this start, so the only video in this test
    // is the one behind the result screen's button.
    playerData->setAdvCnt(5);
    openLevelScreen();
    pressPlay();
    ASSERT_TRUE(runUntil([&] { return shown("RaceInterface"); }));
    // The expected offer comes from the progress data's own functions for place 2 on level 23, so
    // the test follows a change of the prize formula.
    const int prize = screens.progressDataMgr->moneyForWinLvl(23);
    const int offer = playerdata::ProgressDataManager::cashForAdv(2, 23, prize);
    // 10 is what a tab video pays when no price is set, so a larger offer can't be mistaken for
    // that reward.
    ASSERT_GT(offer, 10);
    screens.endRaceInterfaceMgr->showEndRaceInterface(2, 30.0f, 10.0f);
    EXPECT_TRUE(shown("EndRaceInterface/adBtnEndRace"));
    EXPECT_EQ(textOf("EndRaceInterface/adBtnEndRace/adOffer/textHwMnAd"),
              "+" + std::to_string(offer) + "$");
    // Read after the result screen has opened, so that money paid for the race itself is not
    // counted as the video's.
    const int before = playerData->getMoney();

    ASSERT_TRUE(runUntil([&] { return press("EndRaceInterface/adBtnEndRace").empty(); }));
    EXPECT_EQ(scene->time().timeScale, 0.0f);
    runFor(0.1f);
    EXPECT_EQ(playerData->getMoney(), before + offer);
    EXPECT_FALSE(shown("EndRaceInterface/adBtnEndRace")) << "the button goes after the video";
    EXPECT_TRUE(shown("EndRaceInterface/cashHwMnOKText"));
    EXPECT_EQ(textOf("EndRaceInterface/cashHwMnOKText"), "+" + std::to_string(offer) + "$");
    auto* animator = at("EndRaceInterface").get<platform::Animator>();
    EXPECT_TRUE(animator->getBool("cashForAdFL")) << "the cash animation plays";
    runFor(1.2f);
    EXPECT_FALSE(animator->getBool("cashForAdFL"));
    EXPECT_EQ(playerData->getAdvCnt(), 7);
}

TEST_F(AdScreens, ThePeriodicHouseAdHoldsTheWayIntoTheRaceAndOwnsTheScreenUntilSkipped)
{
    // Ready brings up the card that plays inside the scene and has to be skipped or closed,
    // whereas Finish ends its video by itself almost at once.
    use(Mode::Ready);
    playerData->setMaxLvl(3);
    playerData->setActualLvl(3);
    playerData->setAdvCnt(0);
    openLevelScreen();
    pressPlay();
    runFor(0.5f);
    ASSERT_TRUE(shown(card)) << "the eighth start brings the video";
    EXPECT_EQ(scene->time().timeScale, 0.0f);
    EXPECT_FALSE(shown("TransitionBananas")) << "the transition waits for the video's result";
    EXPECT_TRUE(shown("LvlNrInterface"));
    EXPECT_FALSE(shown("RaceInterface"));
    EXPECT_NE(press("LvlNrInterface/topBar/soundBtn"), "") << "the card takes every touch";

    frameWithKey(platform::Key::R);
    EXPECT_FALSE(scene->reloadRequested()) << "R does nothing while the video is up";

    // The card's clock runs on while the time scale is 0, so a clock that stands still here can
    // only come from the lost focus.
    const float played = cardMgr().elapsed();
    scene->input().setFocus(false);
    runFor(1.0f);
    EXPECT_FLOAT_EQ(cardMgr().elapsed(), played) << "losing the focus holds the video";
    EXPECT_TRUE(shown("AdInterface/adPaused"));
    scene->input().setFocus(true);
    runFor(0.5f);
    EXPECT_GT(cardMgr().elapsed(), played + 0.4f);

    EXPECT_NE(platform::EscapeControl::press(*scene), nullptr) << "Esc skips";
    runFor(0.05f);
    EXPECT_FALSE(shown(card));
    // From 3, three starts bring the count to 0 and the fourth tries again; a video watched to its
    // end sets 7 instead.
    EXPECT_EQ(playerData->getAdvCnt(), 3) << "a skipped video: the next comes at the fourth start";
    EXPECT_EQ(scene->time().timeScale, 1.0f);
    EXPECT_TRUE(shown("TransitionBananas")) << "the way into the race goes on";
    EXPECT_TRUE(runUntil([&] { return shown("RaceInterface"); }));
    EXPECT_EQ(playerData->getMoney(), 0) << "the periodic video pays nothing";
}

TEST_F(AdScreens, TheHouseAdClosesAsWatchedOnceItHasPlayedAndDrawsNoRandomNumbers)
{
    use(Mode::Ready);
    openLevelScreen();
    ASSERT_TRUE(runUntil([&] { return tabX() == tabPeekX; }));
    // The first tap only slides the tab out; the video needs the second one below, made once the
    // tab is fully out.
    press(tab);
    ASSERT_TRUE(runUntil([&] { return tabX() == tabOutX; }));
    press(tab);
    runFor(0.1f);
    ASSERT_TRUE(shown(card));
    EXPECT_TRUE(shown("AdInterface/adSkipBtn"));
    EXPECT_FALSE(shown("AdInterface/adCloseBtn"));
    EXPECT_NE(cardMgr().promo().title, nullptr);

    // The first value after seeding is noted and the seed set again. Had the card drawn even one
    // number while playing, the value read afterwards would be a later one of the sequence.
    context.random.seed(77);
    const float expected = context.random.value();
    context.random.seed(77);
    // The card has already played for 0.1 s, so a full length more surely takes it past its end.
    // It stays up after that until it is closed.
    runFor(screens::AdInterfaceManager::videoLength);
    EXPECT_EQ(context.random.value(), expected) << "the card's motion drew random numbers";

    EXPECT_FALSE(shown("AdInterface/adSkipBtn")) << "played to the end: no more skipping";
    EXPECT_TRUE(shown("AdInterface/adCloseBtn"));
    EXPECT_EQ(textOf("AdInterface/adBadge/adCountdown"), "Thank you!");
    EXPECT_NE(platform::EscapeControl::press(*scene), nullptr) << "Esc closes it";
    runFor(0.05f);
    EXPECT_FALSE(shown(card));
    EXPECT_EQ(playerData->getMoney(), 10) << "a watched video pays advPriceSmall";
    EXPECT_EQ(playerData->getAdvCnt(), 7);
}

TEST_F(AdScreens, TheCardPromotesWhatThePlayerHasNotBoughtYetInTurn)
{
    use(Mode::Ready);
    playerData->shopStuffSetState("shp1002", 1); // the log track is bought
    auto& house = cardMgr();
    std::vector<std::string> titles;
    // Each video is cancelled as soon as its promotion is read. Cancelling doesn't turn the order
    // back, so three videos give three different titles, and the bought item is passed over.
    for (int video = 0; video < 3; ++video) {
        house.play([](platform::AdResult) {});
        titles.emplace_back(house.promo().title);
        house.cancel();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Gentleman", "Candy", "Nerd"}));
}

} // namespace
} // namespace screenscene
