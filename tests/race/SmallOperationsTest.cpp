#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "race/BananaRaceData.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "race/TrackManager.hpp"
#include "scenery/AudienceManager.hpp"
#include "scenery/AudioMotorManager.hpp"
#include "scenery/BananasTypesFans.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Operations of the race and the scenery that today's screens do not call themselves (the race
// screen places its countdown directly; the developer's reset has no button yet), kept for the
// parts that use them and checked here so they stay right.

TEST(SmallOperations, TheLastLapIsTheTimeBetweenItsEndsAndEveryBigFanColourIsDrawn)
{
    race::BananaRaceData data;
    data.timeLapStart = 12.25;
    data.timeLapEnd = 20.75;
    EXPECT_FLOAT_EQ(data.getTimeLastLap(), 8.5f);
    EXPECT_FLOAT_EQ(data.timeLastLap, 8.5f);

    // Past the last colour the audience keeps to the last one: every number finds its picture.
    for (int colour = 0; colour < 10; ++colour) {
        const std::string sprite(scenery::AudienceManager::getBigFanSpriteName(colour));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(BANANA_SOURCE_DIR) /
                                                     "assets/sprites/fans" / (sprite + ".svg")))
            << colour << ": " << sprite;
    }
    EXPECT_EQ(scenery::AudienceManager::getBigFanSpriteName(9),
              scenery::AudienceManager::getBigFanSpriteName(7));
}

struct SmallOperationsScene : ::testing::Test {
    platform::EngineContext context;
    platform::Scene scene{context};
};

TEST_F(SmallOperationsScene, TheCountdownTakesItsTracksPlaceInInterfaceUnits)
{
    platform::Object& track = scene.root().addChild("track0");
    auto& trackMgr = track.add<race::TrackManager>();
    platform::Object& marker = track.addChild("posCountingDown");
    marker.setPosition({1.5f, -2.0f, 0.0f});
    marker.setRotation(30.0f);
    trackMgr.posCountingDown = &marker;
    platform::Object& countdown = scene.root().addChild("countingDown");

    trackMgr.setCountingDownPosition(&countdown);
    const float k = race::TrackManager::interfaceUnitsPerWorldUnit;
    EXPECT_FLOAT_EQ(countdown.localPosition().x, 1.5f * k);
    EXPECT_FLOAT_EQ(countdown.localPosition().y, -2.0f * k);
    EXPECT_FLOAT_EQ(countdown.localRotation(), 30.0f);
    // No countdown: nothing moves, the last one placed included.
    trackMgr.setCountingDownPosition(nullptr);
    EXPECT_FLOAT_EQ(countdown.localPosition().x, 1.5f * k);
    EXPECT_FLOAT_EQ(countdown.localRotation(), 30.0f);
}

TEST_F(SmallOperationsScene, TheDevelopersResetReloadsTheSceneAndTheEngineQuietensAtTheFinish)
{
    auto& screen = scene.root().addChild("RaceInterface").add<race::RaceInterfaceManager>();
    EXPECT_FALSE(scene.reloadRequested());
    screen.gameDevReset();
    EXPECT_TRUE(scene.reloadRequested());

    auto& engine = scene.root().addChild("audioMotor").add<scenery::AudioMotorManager>();
    EXPECT_FALSE(engine.endRaceFL);
    engine.setEndRaceAudioVolume();
    EXPECT_TRUE(engine.endRaceFL);
}

} // namespace
