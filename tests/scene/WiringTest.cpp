#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "scene/screens/ScreensScene.hpp"
#include "screens/PauseInterfaceManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screenscene::ScreensScene;

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

TEST_F(ScreensScene, EveryReferenceOfTheBuiltSceneIsWired)
{
    EXPECT_EQ(joined(platform::unwiredReferences(*scene)), "");
}

TEST_F(ScreensScene, EveryReferenceOfARaceInProgressIsWired)
{
    // The riders are made from their template when a race is loaded.
    race.gameMngr->loadLvl(2, 5);
    runFor(1.0f);
    ASSERT_NE(scene->find("rider0"), nullptr);
    ASSERT_NE(scene->find("rider0")->get<race::EnemyManager4>(), nullptr);
    EXPECT_EQ(joined(platform::unwiredReferences(*scene)), "");
}

/// A screen builder with a slip in it: a second pause screen wired like the game's own, except
/// that it is never told which race manager to pause.
void buildPauseForgettingTheRace(platform::Scene& scene, const scene::ScreenRefs& refs)
{
    platform::Object& root = scene.root().addChild("SecondPause");
    auto& pause = root.add<screens::PauseInterfaceManager>();
    pause.animator = refs.pauseInterfaceMgr->animator;
    pause.topgroundObj = refs.pauseInterfaceMgr->topgroundObj;
    pause.lvlNrInterfaceObj = refs.lvlNrInterfaceObj;
    pause.raceInterfaceObj = refs.raceInterfaceObj;
    pause.playerDataObj = refs.playerDataObj;
    pause.tutorialInterfaceObj = refs.tutorialInterfaceObj;
    pause.transitionBananasObj = refs.transitionBananasObj;
}

TEST_F(ScreensScene, AReferenceABuilderForgotIsNamedAndStopsTheGame)
{
    buildPauseForgettingTheRace(*scene, screens);
    EXPECT_EQ(joined(platform::unwiredReferences(*scene)),
              "SecondPause: PauseInterfaceManager.gameMngrObj\n");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(platform::requireWiring(*scene),
                 "unwired reference: SecondPause: PauseInterfaceManager.gameMngrObj");
}

} // namespace
