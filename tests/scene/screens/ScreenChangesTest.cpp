/*
 * Watches what covers the picture while one screen replaces another. Ways into and out of a race
 * must swap screens behind the opaque cover of the banana transition, while changes among the menu
 * screens must keep an opaque backdrop up and play no bananas. The first test runs a table of
 * ways, each on a new game: reach the starting point, press the button, stop at the first frame
 * without the old screen and look at the cover. The second walks a route of buttons and counts bad
 * frames along it.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Image.hpp"
#include "playerdata/PlayerData.hpp"
#include "screens/EndRaceInterfaceManager.hpp"

#include <functional>
#include <string>
#include <vector>

namespace screenscene {
namespace {

/// Whether the big-banana transition's cover hides the whole screen.
bool bananasCoverTheScreen(const ScreensGame& game)
{
    // The image keeps its colour while its object is off, so activity is tested before the alpha.
    if (!game.shown("TransitionBananas")) {
        return false;
    }
    const auto* cover = game.at("TransitionBananas/cover").get<platform::Image>();
    // An animated alpha may stop a hair short of 1, so 0.999 already counts as opaque.
    return cover != nullptr && cover->color().a >= 0.999f;
}

/// One way into or out of a race: how to get there, which button leaves, and the screen that
/// goes off as the race is built or torn down.
struct WayThrough {
    const char* name;
    // Brings a new game to where the button is about to become usable; it need not wait for the
    // button, because the caller retries the press.
    std::function<void(ScreensGame&)> reach;
    const char* button;
    const char* leaving;
};

void pauseRace(ScreensGame& game)
{
    game.openLevelScreen();
    ASSERT_TRUE(
        game.runUntil([&] { return game.press("LvlNrInterface/bottomBar/playBtn").empty(); }));
    ASSERT_TRUE(
        game.runUntil([&] { return game.press(game.race.screen.pauseBtnObj->path()).empty(); }));
}

void finishRace(ScreensGame& game, std::int32_t place)
{
    game.openLevelScreen();
    ASSERT_TRUE(
        game.runUntil([&] { return game.press("LvlNrInterface/bottomBar/playBtn").empty(); }));
    // Waits for the way in to finish, so that its cover cannot be mistaken for the one of the way
    // out.
    ASSERT_TRUE(game.runUntil([&] { return !game.shown("TransitionBananas"); }));
    // Shows the result directly instead of riding the race. The place decides which button the way
    // can use: 1 offers next, 2 offers restart.
    game.screens.endRaceInterfaceMgr->showEndRaceInterface(place, 62.5f, 20.1f);
}

TEST(ScreenChanges, EveryWayIntoAndOutOfARaceChangesScreensUnderTheBananas)
{
    const std::vector<WayThrough> ways{
        {"play", [](ScreensGame& g) { g.openLevelScreen(); }, "LvlNrInterface/bottomBar/playBtn",
         "LvlNrInterface"},
        {"next after a win", [](ScreensGame& g) { finishRace(g, 1); }, "EndRaceInterface/nextBtn",
         "EndRaceInterface"},
        {"restart after a loss", [](ScreensGame& g) { finishRace(g, 2); },
         "EndRaceInterface/restartBtn", "EndRaceInterface"},
        {"levels from the pause", pauseRace, "PauseInterface/buttonRow/endBtn", "PauseInterface"},
        {"restart from the pause", pauseRace, "PauseInterface/buttonRow/restartBtn",
         "PauseInterface"},
    };
    for (const WayThrough& way : ways) {
        SCOPED_TRACE(way.name);
        ScreensGame game;
        // Level 3 has no tutorial to wait for.
        game.playerData->setMaxLvl(3);
        game.playerData->setActualLvl(3);
        way.reach(game);
        ASSERT_TRUE(game.runUntil([&] { return game.press(way.button).empty(); }));
        EXPECT_FALSE(bananasCoverTheScreen(game)) << "the cover comes up over the leaving screen";
        // The condition is tested before each frame, so this stops at the first frame without the
        // old screen, and the cover is judged in exactly that frame. The limit of 2 seconds is
        // much tighter than the usual 10.
        ASSERT_TRUE(game.runUntil([&] { return !game.shown(way.leaving); }, 2.0f));
        EXPECT_TRUE(bananasCoverTheScreen(game)) << "the screens change out of sight";
        EXPECT_TRUE(game.runUntil([&] { return !game.shown("TransitionBananas"); }, 2.0f));
    }
}

TEST(ScreenChanges, BetweenTheMenuScreensABackdropIsAlwaysShownAndNoBananasPlay)
{
    ScreensGame game;
    const std::vector<std::string> backdrops{
        "MainMenuInterface/background", "LvlNrInterface/background", "CreditsInterface/background"};
    int emptyFrames = 0;
    int bananaFrames = 0;
    // Counts a frame as empty unless at least one backdrop is both shown and opaque; two
    // overlapping ones are fine. It runs inside the waiting conditions, before every press, and
    // again for the next button right after a press. Some frames are counted twice, which does no
    // harm when the expected total is zero.
    const auto watch = [&] {
        bool covered = false;
        for (const std::string& backdrop : backdrops) {
            const auto* image = game.at(backdrop).get<platform::Image>();
            covered = covered || (game.shown(backdrop) && image->color().a >= 0.999f);
        }
        emptyFrames += covered ? 0 : 1;
        bananaFrames += game.shown("TransitionBananas") ? 1 : 0;
    };
    // Menu, level screen, back to the menu, the credits and back, watching every frame.
    const std::vector<const char*> route{
        "MainMenuInterface/startBtnHolder/startBtn", "LvlNrInterface/topBar/backBtn",
        "MainMenuInterface/bottomBar/creditsBtn", "CreditsInterface/backBtn"};
    for (const char* button : route) {
        ASSERT_TRUE(game.runUntil([&] {
            watch();
            return game.press(button).empty();
        })) << button;
    }
    // The last press only starts the way back, so watching goes on until the menu's own overlay
    // has gone.
    ASSERT_TRUE(game.runUntil([&] {
        watch();
        return game.shown("MainMenuInterface") && !game.shown("MainMenuInterface/topground");
    }));
    EXPECT_EQ(emptyFrames, 0) << "the empty world showed between two screens";
    EXPECT_EQ(bananaFrames, 0) << "the bananas belong to the ways into and out of a race";
}

} // namespace
} // namespace screenscene
