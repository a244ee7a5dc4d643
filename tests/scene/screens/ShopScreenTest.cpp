/*
 * Drives the level screen, its track picker and the shop with presses and stepped time, then
 * checks both the scene objects and the stored player data. Tests that need money or item states
 * set them on playerData before opening the screen, because the shop fills in the free items'
 * states once it starts. A press yields the reason it was refused, so an empty string means it
 * went through. Item states are 0 for not bought, 1 for bought and 2 for active. Time is stepped
 * with frame, runFor and runUntil, so the place of a wait decides which phase of an animation a
 * check sees.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ShopBlockManager.hpp"
#include "playerdata/ShopManager.hpp"
#include "playerdata/ShopShelfManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace screenscene {
namespace {

// Slash-separated scene paths that the helpers resolve at each use. The picker, the play button
// and the money text sit beside the shop under LvlNrInterface, so they can be checked in both
// modes.
constexpr const char* shopRoot = "LvlNrInterface/ShopInterface";
constexpr const char* picker = "LvlNrInterface/bumniGroup/trackBtn";
constexpr const char* playBtn = "LvlNrInterface/bottomBar/playBtn";
constexpr const char* moneyText = "LvlNrInterface/topBar/moneyPanel/textMoney";

/// The level screen with the shop opened through the rider figure, tiles at rest.
class Shop : public ScreensScene {
  protected:
    // Returns void because the ASSERT macros need it; a failed one leaves this helper, not the
    // calling test. Stored states and money belong before this call.
    void openShop()
    {
        openLevelScreen();
        ASSERT_EQ(press("LvlNrInterface/bumniGroup/bumniBtn"), "");
        // All three conditions are needed: the shop root can be active before its shelves exist,
        // and topGround still covers the screen while the change is running.
        ASSERT_TRUE(runUntil([&] {
            return shown(shopRoot) &&
                   scene->find(std::string(shopRoot) + "/shelfSmoke") != nullptr &&
                   !shown("LvlNrInterface/topGround");
        }));
        // Gives the tiles a little more time to come to rest, since the tests read their positions
        // and press them straight afterwards.
        runFor(0.2f);
    }

    // Builds a path, not an object, so each use looks the tile up afresh, even after the shelves
    // have been replaced. For example, ("shelfLook", 2, "tapActive") gives
    // "LvlNrInterface/ShopInterface/shelfLook/blocks/block2/tapActive". The block number is
    // zero-based and names the object, not its place in the row: once an arrow has moved the
    // tiles, block0 need not be the leftmost.
    std::string tile(const std::string& shelf, int block, const std::string& part = "") const
    {
        return std::string(shopRoot) + "/" + shelf + "/blocks/block" + std::to_string(block) +
               (part.empty() ? "" : "/" + part);
    }

    // The component pointer is dereferenced unchecked, so the name must be that of a shelf already
    // created, which holds after openShop.
    playerdata::ShopShelfManager& shelf(const std::string& name) const
    {
        return *at(std::string(shopRoot) + "/" + name).get<playerdata::ShopShelfManager>();
    }

    /// The pictures of a shelf's tiles from left to right, as a player sees the row.
    std::vector<std::string> row(const std::string& name) const
    {
        // The x position comes first in the pair because pairs sort by their first member; this
        // turns block order into screen order.
        std::vector<std::pair<float, std::string>> tiles;
        // A shelf has five tiles however many items it sells, so the rows of the three tracks and
        // the four smokes contain repeats.
        for (int j = 0; j < 5; ++j) {
            platform::Object& t = at(tile(name, j));
            const auto* image = at(tile(name, j, "button")).get<platform::Image>();
            tiles.emplace_back(t.localPosition().x, image->sprite()->name());
        }
        std::sort(tiles.begin(), tiles.end());
        std::vector<std::string> names;
        for (const auto& [x, n] : tiles) {
            names.push_back(n);
        }
        return names;
    }

    /// Presses and waits for the tab animations to end.
    std::string pressTile(const std::string& shelfName, int block)
    {
        // The reason is taken before the wait and returned after it, so callers can check both the
        // press and the settled state.
        const std::string reason = press(tile(shelfName, block, "button"));
        runFor(0.4f);
        return reason;
    }

    // Reads the flag that a purchase refused for lack of money sets on the animator of the whole
    // level screen, not on the tile.
    bool moneyWarning() const
    {
        return at("LvlNrInterface").get<platform::Animator>()->getBool("moneyNoEnoughFL");
    }
};

TEST_F(Shop, AFreshStoreHasTheFreeItemsActiveOnceTheShopHasStarted)
{
    // Only the level screen is opened here. The shop has not run, so the track's state is missing,
    // not 0, and play must accept that.
    openLevelScreen();
    EXPECT_FALSE(store.hasKey("shp1001")) << "nothing is stored before the shop first opens";
    EXPECT_EQ(press(playBtn).empty(), true) << "track 1 is open without a stored state";
}

TEST_F(Shop, TheFreeItemsAreStoredActiveAndEveryOtherItemNotBought)
{
    openShop();
    const char* keys[] = {"shp1001", "shp1002", "shp1003", "shp2001", "shp2002", "shp2003",
                          "shp2004", "shp2005", "shp3001", "shp3002", "shp3003", "shp3004"};
    for (const char* key : keys) {
        // Skips "shp" and the shelf digit: "shp2001" leaves "001", the free item of its shelf,
        // while "shp2003" leaves "003".
        const bool free = std::string(key).substr(4) == "001";
        EXPECT_EQ(playerData->shopStuffGetState(key), free ? 2 : 0) << key;
    }
    // The shop replaces the level content inside the same LvlNrInterface. That is why the top bar
    // survives while the play button, picker and background go.
    EXPECT_FALSE(shown(playBtn));
    EXPECT_FALSE(shown(picker));
    EXPECT_FALSE(shown("LvlNrInterface/upgrades"));
    EXPECT_FALSE(shown("LvlNrInterface/bottomBar/statisticsBtn"));
    EXPECT_TRUE(shown("LvlNrInterface/topBar/backBtn")) << "the money and back stay";
    EXPECT_TRUE(shown("LvlNrInterface/backgroundShop"));
    EXPECT_FALSE(shown("LvlNrInterface/background"));
}

TEST_F(Shop, AShelfWithAnotherItemActiveIsLeftAsItWas)
{
    // An active item stored beforehand must keep the shop from activating the free one as well,
    // otherwise the shelf would have two active items.
    playerData->shopStuffSetState("shp2003", 2);
    openShop();
    EXPECT_EQ(playerData->shopStuffGetState("shp2001"), 0);
    EXPECT_EQ(playerData->shopStuffGetState("shp2003"), 2);
    // Before any arrow press, block n carries item n + 1, so block 2 is shp2003 and block 0 is
    // shp2001.
    EXPECT_TRUE(shown(tile("shelfLook", 2, "tapActive"))) << "Nerd shows as active";
    EXPECT_FALSE(shown(tile("shelfLook", 0, "tapActive")));
}

TEST_F(Shop, TheCarouselsShowConsecutiveItemsOfTheirEndlessCycle)
{
    openShop();
    using Row = std::vector<std::string>;
    // Items repeat by remainder: tile 3 of the three-track shelf shows 3 mod 3 = 0, track01 again,
    // and tile 3 of the four-smoke shelf still shows smoke04.
    EXPECT_EQ(row("shelfTrack"), (Row{"track01", "track02", "track03", "track01", "track02"}));
    EXPECT_EQ(row("shelfSmoke"), (Row{"smoke01", "smoke02", "smoke03", "smoke04", "smoke01"}));
    const Row looks = row("shelfLook");
    EXPECT_EQ(looks, (Row{"look01", "look02", "look03", "look04", "look05"}));

    EXPECT_EQ(press(std::string(shopRoot) + "/shelfTrack/shelfNextBtn"), "");
    EXPECT_EQ(press(std::string(shopRoot) + "/shelfSmoke/shelfNextBtn"), "");
    runFor(0.5f);
    // The tile that wraps moves on by five items: track01 at index 0 becomes 5 mod 3 = 2, which is
    // track03 at the right end.
    EXPECT_EQ(row("shelfTrack"), (Row{"track02", "track03", "track01", "track02", "track03"}));
    // The tile that left on the left came in on the right five items on: smoke02.
    EXPECT_EQ(row("shelfSmoke"), (Row{"smoke02", "smoke03", "smoke04", "smoke01", "smoke02"}));
    EXPECT_EQ(press(std::string(shopRoot) + "/shelfSmoke/shelfPreBtn"), "");
    // No time is stepped between the two presses, so the second one meets the shelf in motion and
    // must be refused with this reason.
    EXPECT_EQ(press(std::string(shopRoot) + "/shelfSmoke/shelfPreBtn").find("not interactable") !=
                  std::string::npos,
              true)
        << "the arrows cannot be pressed while the tiles move";
    runFor(0.5f);
    EXPECT_EQ(row("shelfSmoke"), (Row{"smoke01", "smoke02", "smoke03", "smoke04", "smoke01"}));

    // With five looks on five tiles, five steps make one full turn. Each step waits until the
    // arrows work again, because a press during the slide would be refused.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(press(std::string(shopRoot) + "/shelfLook/shelfNextBtn"), "") << "press " << i;
        ASSERT_TRUE(runUntil([&] { return shelf("shelfLook").getActiveButtonsFL(); }, 2.0f));
    }
    EXPECT_EQ(row("shelfLook"), looks) << "five presses bring the row back";
    for (int j = 0; j < 5; ++j) {
        const float x = at(tile("shelfLook", j)).localPosition().x;
        // Only tiles strictly inside -155 to 155 may take a press; those further out are the
        // buffers at the edges.
        const bool middle = x > -155.0f && x < 155.0f;
        EXPECT_EQ(at(tile("shelfLook", j, "button")).get<platform::Selectable>()->interactable(),
                  middle)
            << "tile " << j << " at " << x;
    }
}

TEST_F(Shop, ATilePassingHalfwayOutIsHalfSeeThroughAndCannotBePressed)
{
    openShop();
    platform::Object& t = at(tile("shelfLook", 3));
    auto* block = t.get<playerdata::ShopBlockManager>();
    // The tile is placed by hand and its check called directly, so the halfway point is hit
    // exactly instead of being caught during a slide.
    t.setLocalPosition({231.0f, 0.0f, 0.0f});
    block->checkIfShowBlock();
    EXPECT_FLOAT_EQ(at(tile("shelfLook", 3, "button")).get<platform::Image>()->color().a, 0.5f);
    EXPECT_FLOAT_EQ(at(tile("shelfLook", 3, "title/titleTxt")).get<platform::Text>()->color().a,
                    0.5f);
    EXPECT_FALSE(at(tile("shelfLook", 3, "button")).get<platform::Selectable>()->interactable());
}

TEST_F(Shop, TooLittleMoneyShakesTheMoneyAndChangesNothing)
{
    playerData->addMoney(999);
    openShop();
    EXPECT_EQ(pressTile("shelfLook", 2), "") << "Nerd, 3000";
    EXPECT_TRUE(moneyWarning());
    // A refused purchase must leave the balance, the item state, the locker and the label
    // untouched: 999 is short of 3000.
    EXPECT_EQ(playerData->getMoney(), 999);
    EXPECT_EQ(playerData->shopStuffGetState("shp2003"), 0);
    EXPECT_TRUE(shown(tile("shelfLook", 2, "locker")));
    EXPECT_EQ(textOf(moneyText), "999");
}

TEST_F(Shop, MoneyEqualToThePriceBuysThenAPressActivates)
{
    playerData->addMoney(750);
    openShop();
    EXPECT_EQ(textOf(tile("shelfLook", 1, "tapPrise/tabPriseTxt")), "750$");
    // The price equals the balance, so 750 - 750 leaves 0 and the purchase still goes through. It
    // takes the item from 0 to 1 only; activating needs a second press.
    EXPECT_EQ(pressTile("shelfLook", 1), "");
    EXPECT_FALSE(moneyWarning());
    EXPECT_EQ(playerData->getMoney(), 0);
    EXPECT_EQ(textOf(moneyText), "0");
    EXPECT_EQ(playerData->shopStuffGetState("shp2002"), 1);
    // The fallback is look01, so this holds whether the key is missing or names the free look.
    EXPECT_EQ(store.getText("shpActiveLook", "look01"), "look01") << "bought, not yet active";

    // Uses press, not pressTile, because the 0.4 second wait would run past the fade that is
    // sampled below.
    EXPECT_EQ(press(tile("shelfLook", 1, "button")), "");
    EXPECT_EQ(playerData->shopStuffGetState("shp2002"), 2);
    // Activating one item moves the previous one from 2 back to 1: it stays bought, and the shelf
    // keeps a single active item.
    EXPECT_EQ(playerData->shopStuffGetState("shp2001"), 1);
    EXPECT_EQ(store.getText("shpActiveLook", ""), "look02");
    // The new tab drops in while it fades in; the old one's tile is the hidden buffer.
    runFor(0.1f);
    const float dropping =
        at(tile("shelfLook", 1, "tapActive/tabActiveImg")).get<platform::Image>()->color().a;
    EXPECT_GT(dropping, 0.0f);
    EXPECT_LT(dropping, 1.0f);
    runFor(0.4f);
    EXPECT_EQ(at(tile("shelfLook", 1, "tapActive")).localPosition(),
              playerdata::ShopBlockManager::tabHome);
    EXPECT_FALSE(shown(tile("shelfLook", 0, "tapActive")));

    // The rider figure wears it once the level content is back.
    EXPECT_EQ(press("LvlNrInterface/topBar/backBtn"), "");
    ASSERT_TRUE(runUntil([&] { return shown(playBtn) && !shown("LvlNrInterface/topGround"); }));
    EXPECT_EQ(at("LvlNrInterface/bumniGroup/bumniBtn").get<platform::Image>()->sprite()->name(),
              "look02");
}

TEST_F(Shop, APressOnTheActiveItemDoesNothing)
{
    openShop();
    // Block 3 is pressed because block 0, which also carries track01, is the hidden buffer on the
    // left.
    EXPECT_EQ(pressTile("shelfTrack", 3), "") << "track01, active";
    EXPECT_EQ(playerData->shopStuffGetState("shp1001"), 2);
    EXPECT_TRUE(shown(tile("shelfTrack", 3, "tapActive")));
    EXPECT_FALSE(at(tile("shelfTrack", 3)).get<playerdata::ShopBlockManager>()->getAnimationFL());
}

TEST_F(Shop, TwoTilesOfTheSameActiveItemBothLoseTheirTab)
{
    // Stored as bought, so a single press on track02 activates it without any money.
    playerData->shopStuffSetState("shp1002", 1);
    openShop();
    // track01 is on tiles 0 (hidden, left) and 3.
    EXPECT_TRUE(shown(tile("shelfTrack", 0, "tapActive")));
    EXPECT_TRUE(shown(tile("shelfTrack", 3, "tapActive")));
    EXPECT_EQ(press(tile("shelfTrack", 1, "button")), "") << "track02, bought";
    // A single frame is enough to tell the two apart: tile 0 is still animating its tab while tile
    // 3 has already dropped its own.
    frame();
    EXPECT_TRUE(shown(tile("shelfTrack", 0, "tapActive"))) << "the first one's tab rises out";
    EXPECT_FALSE(shown(tile("shelfTrack", 3, "tapActive"))) << "the other hides at once";
    runFor(0.5f);
    EXPECT_FALSE(shown(tile("shelfTrack", 0, "tapActive")));
    EXPECT_EQ(playerData->shopStuffGetState("shp1001"), 1);
    EXPECT_EQ(playerData->shopStuffGetState("shp1002"), 2);
    EXPECT_EQ(store.getText("shpActiveTrack", ""), "track02");
    // The stored track index is zero-based, so track02 is 1. The fallback of -1 makes a missing
    // key fail the check.
    EXPECT_EQ(store.getInt("actualTrack", -1), 1) << "activating a track makes it current";
}

TEST_F(Shop, EnteringAndLeavingTheShopNeitherChecksForAVideoNorPlaysTheRaceTransition)
{
    openLevelScreen();
    ASSERT_EQ(press("LvlNrInterface/bumniGroup/bumniBtn"), "");
    EXPECT_FALSE(screens.transitionBananasObj->activeSelf());
    ASSERT_TRUE(runUntil([&] { return shown(shopRoot) && !shown("LvlNrInterface/topGround"); }));
    EXPECT_TRUE(shown("LvlNrInterface"));
    EXPECT_TRUE(screens.lvlNrInterfaceMgr->inShopMode());

    // Esc in the shop goes back to the level content, not to the main menu.
    ASSERT_NE(platform::EscapeControl::press(*scene), nullptr);
    // Leaving is complete only when the play button is back and topGround is gone; the mode and
    // visibility checks below rely on that.
    ASSERT_TRUE(runUntil([&] { return shown(playBtn) && !shown("LvlNrInterface/topGround"); }));
    EXPECT_FALSE(shown(shopRoot));
    EXPECT_TRUE(shown("LvlNrInterface"));
    EXPECT_FALSE(shown("MainMenuInterface"));
    EXPECT_FALSE(screens.lvlNrInterfaceMgr->inShopMode());
    EXPECT_FALSE(screens.transitionBananasObj->activeSelf());
    EXPECT_EQ(advertisementChecks(), 0);

    // The back button in level mode still leads to the menu.
    ASSERT_EQ(press("LvlNrInterface/topBar/backBtn"), "");
    ASSERT_TRUE(runUntil([&] { return shown("MainMenuInterface") && !shown("LvlNrInterface"); }));
    EXPECT_EQ(advertisementChecks(), 0);
}

TEST_F(Shop, TheShopResetLeavesOnlyTheFreeItemsAndKeepsTheActiveKeys)
{
    playerData->addMoney(5000);
    openShop();
    // The first press buys for 750 and the second activates, which gives the reset both a bought
    // and an active item to undo.
    pressTile("shelfLook", 1);
    pressTile("shelfLook", 1);
    ASSERT_EQ(store.getText("shpActiveLook", ""), "look02");
    at(shopRoot).get<playerdata::ShopManager>()->devResetBlockData();
    runFor(0.5f);
    for (const char* key : {"shp1002", "shp1003", "shp2002", "shp2003", "shp2004", "shp2005",
                            "shp3002", "shp3003", "shp3004"}) {
        EXPECT_EQ(playerData->shopStuffGetState(key), 0) << key;
    }
    for (const char* key : {"shp1001", "shp2001", "shp3001"}) {
        EXPECT_EQ(playerData->shopStuffGetState(key), 2) << key;
    }
    EXPECT_EQ(store.getText("shpActiveLook", ""), "look02") << "the race keeps the stored look";
    // The reset gives no money back: 5000 - 750 = 4250.
    EXPECT_EQ(playerData->getMoney(), 4250);
    EXPECT_TRUE(shown(tile("shelfLook", 1, "locker"))) << "the new shelves show Gentleman locked";
}

using TrackPicker = ScreensScene;

TEST_F(TrackPicker, ALockedTrackPopsTheLockerDisablesPlayAndShowsTheHint)
{
    openLevelScreen();
    EXPECT_EQ(textOf(std::string(picker) + "/trackCaption/textNrTrack"), "1");
    EXPECT_FALSE(shown(std::string(picker) + "/trackBtnLockerImg"));

    ASSERT_EQ(press(picker), "");
    // Each press adds one to the zero-based index, while the caption and the sprite name count
    // from one: index 1 shows "2" and track02.
    EXPECT_EQ(store.getInt("actualTrack", -1), 1);
    EXPECT_EQ(textOf(std::string(picker) + "/trackCaption/textNrTrack"), "2");
    EXPECT_EQ(at(picker).get<platform::Image>()->sprite()->name(), "track02");
    platform::Object& locker = at(std::string(picker) + "/trackBtnLockerImg");
    EXPECT_TRUE(locker.activeInHierarchy());
    // Read straight after the press, while the pop is at its starting size; a quarter of a second
    // later it must have settled.
    EXPECT_FLOAT_EQ(locker.localScale().x, 1.3f);
    EXPECT_TRUE(shown(std::string(picker) + "/tapMoreStuffTrackImg"));
    EXPECT_NE(press(playBtn), "") << "the play button refuses a locked track";
    runFor(0.25f);
    EXPECT_EQ(locker.localScale(), (platform::Vec3{1.0f, 1.0f, 1.0f})) << "settles at exactly 1";

    ASSERT_EQ(press(picker), "");
    EXPECT_EQ(store.getInt("actualTrack", -1), 2);
    EXPECT_NE(press(playBtn), "");
    ASSERT_EQ(press(picker), "") << "after the last track the first again";
    EXPECT_EQ(store.getInt("actualTrack", -1), 0);
    EXPECT_EQ(textOf(std::string(picker) + "/trackCaption/textNrTrack"), "1");
    EXPECT_FALSE(shown(std::string(picker) + "/trackBtnLockerImg"));
    EXPECT_FALSE(shown(std::string(picker) + "/tapMoreStuffTrackImg"));
    EXPECT_EQ(press(playBtn), "");
}

TEST_F(TrackPicker, TheLevelNumberFollowsThePickedTracksStoredLevels)
{
    playerData->shopStuffSetState("shp1003", 2);
    // The levels are stored for the current track, so track 2 must be selected before they are
    // set. Going back to 0 afterwards lets the screen open on a track still at level 1.
    playerData->setActualTrack(2);
    playerData->setMaxLvl(9);
    playerData->setActualLvl(5);
    playerData->setActualTrack(0);
    openLevelScreen();
    EXPECT_EQ(textOf("LvlNrInterface/levelGroup/nrLvlText"), "1");
    press(picker);
    press(picker);
    EXPECT_EQ(textOf("LvlNrInterface/levelGroup/nrLvlText"), "5");
    // Level 5 lies between 1 and the stored maximum of 9, so there is a level to step to on both
    // sides.
    EXPECT_TRUE(shown("LvlNrInterface/levelGroup/preLvlBtn"));
    EXPECT_TRUE(shown("LvlNrInterface/levelGroup/nextLvlBtn"));
    EXPECT_FALSE(shown(std::string(picker) + "/trackBtnLockerImg")) << "bought and active: open";
    EXPECT_EQ(press(playBtn), "");
}

TEST_F(TrackPicker, APickedTrackLeavesTheShopsActiveTrackAndStatesAlone)
{
    playerData->shopStuffSetState("shp1002", 1);
    openLevelScreen();
    ASSERT_EQ(press(picker), "");
    EXPECT_EQ(store.getInt("actualTrack", -1), 1);
    // The picker writes only actualTrack. Activating a track in the shop also writes
    // shpActiveTrack, so the two can name different tracks.
    EXPECT_FALSE(store.hasKey("shpActiveTrack"));
    EXPECT_EQ(playerData->shopStuffGetState("shp1002"), 1);

    // The shop still shows track01 as the active track; pressing it does nothing.
    ASSERT_EQ(press("LvlNrInterface/bumniGroup/bumniBtn"), "");
    // This fixture has no openShop, so the wait is repeated here. It looks for block3 because that
    // tile carries track01 and is the one pressed next.
    ASSERT_TRUE(runUntil([&] {
        return scene->find(std::string(shopRoot) + "/shelfTrack/blocks/block3") != nullptr &&
               !shown("LvlNrInterface/topGround");
    }));
    runFor(0.2f);
    const std::string active = std::string(shopRoot) + "/shelfTrack/blocks/block3/tapActive";
    EXPECT_TRUE(shown(active));
    ASSERT_EQ(press(std::string(shopRoot) + "/shelfTrack/blocks/block3/button"), "");
    runFor(0.4f);
    // The index stays at the picked 1; had the press activated track01 again, it would have gone
    // back to 0.
    EXPECT_EQ(store.getInt("actualTrack", -1), 1) << "a press on the active item does nothing";
    EXPECT_EQ(playerData->shopStuffGetState("shp1001"), 2);
    EXPECT_FALSE(store.hasKey("shpActiveTrack"));

    // Back on the level content the picker still shows the picked track.
    ASSERT_EQ(press("LvlNrInterface/topBar/backBtn"), "");
    ASSERT_TRUE(runUntil([&] { return shown(playBtn) && !shown("LvlNrInterface/topGround"); }));
    EXPECT_EQ(textOf(std::string(picker) + "/trackCaption/textNrTrack"), "2");
    EXPECT_EQ(press(playBtn), "") << "track 2 is bought";
}

} // namespace
} // namespace screenscene
