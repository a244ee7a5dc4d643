/*
 * Loads levels through the race manager and checks the field it builds, the values given to
 * computer riders and to the player, the start, the teardown and the race statistics. The
 * RaceManager fixture assembles the scene by hand: three tracks with their own road textures,
 * sensors and grids, the race screen with its panel, and a rider template. One frame runs before a
 * test may load a level. Tests that load several levels call forceEndLvl and run a frame between
 * them, so that the riders of one level are gone before the next is built. The player is the last
 * rider of the field.
 */
#include "race/GameMngr.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "race/RaceWorld.hpp"
#include "race/TrackManager.hpp"
#include "scenery/ParticleBananaDustManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::Object;
using race::EnemyManager4;
using race::GameMngr;

/// The race manager with three small tracks (two sensors, eleven places each), the race screen's
/// manager and middle panel, and the stand-in rider template.
struct RaceManager : racetest::RaceWorld {
    GameMngr* gameMngr = nullptr;
    race::MiddleBellManager* bell = nullptr;
    // One road per track, kept here so that a test can read the upload count of a single track's
    // texture.
    std::vector<std::shared_ptr<platform::Texture>> roads;

    void SetUp() override
    {
        Object& tracks = scene->root().addChild("tracksAll");
        for (int t = 0; t < 3; ++t) {
            Object& track = tracks.addChild("track" + std::to_string(t));
            // The tracks begin inactive, so a track found active later was switched on by loading
            // a level.
            track.setActive(false);
            auto& mgr = track.add<race::TrackManager>();
            roads.push_back(std::make_shared<platform::Texture>(720, 1280));
            // The sheet owns the sprites and the renderers are given what it finds by name, so it
            // is a member of the fixture and lasts as long as the test.
            sheet.add(std::make_unique<platform::Sprite>("road" + std::to_string(t), roads.back(),
                                                         platform::PixelRect{0, 0, 720, 1280},
                                                         100.0f));
            track.addChild("images")
                .addChild("roadFacture")
                .add<platform::SpriteRenderer>()
                .setSprite(sheet.find("road" + std::to_string(t)));
            Object& sensors = track.addChild("sensors");
            sensor(sensors, "start", {-1.0f, 0.0f}, {1.0f, 0.0f});
            sensor(sensors, "far", {-1.0f, 4.0f}, {1.0f, 4.0f});
            mgr.sensorsObj = &sensors;
            Object& grid = track.addChild("startingPlaces");
            // Eleven places are enough for the largest field, which has ten computer riders and
            // the player.
            for (int i = 0; i < 11; ++i) {
                Object& place = grid.addChild("place" + std::to_string(i));
                // The places fill three columns 0.4 apart, each 0.4 further back than the last,
                // and all lie behind the start line at y = 0. Place 4 is at (0.4, -2.1).
                place.setPosition(
                    {static_cast<float>(i % 3) * 0.4f, -0.5f - 0.4f * static_cast<float>(i), 0.0f});
                // The angle carries the track and the place, so that a rider put on the wrong grid
                // shows: place 3 of track 2 stands at 23 degrees.
                place.setRotation(static_cast<float>(t * 10 + i));
            }
            mgr.startingPlacesObj = &grid;
        }
        Object& screen = scene->root().addChild("RaceInterface");
        screen.setActive(false);
        auto& raceInterface = screen.add<race::RaceInterfaceManager>();
        Object& panel = screen.addChild("middleBell");
        bell = &panel.add<race::MiddleBellManager>();
        // Each of the four number fields gets a text object of its own, so the tests can read them
        // separately.
        for (auto* field : {&bell->textLapNrInfoActualObj, &bell->textLapNrInfoAllObj,
                            &bell->textPositionInfoActualObj, &bell->textPositionInfoAllObj}) {
            *field = &panel.addChild("text");
            (*field)->add<platform::Text>();
        }
        raceInterface.middleBellObj = &panel;

        Object& holder = scene->root().addChild("RaceManager");
        gameMngr = &holder.add<GameMngr>();
        gameMngr->opponentPre = riderTemplate();
        gameMngr->tracksAllObj = &tracks;
        gameMngr->raceInterfaceObj = &screen;
        gameMngr->playerDataObj = playerDataObj;
        run(frameDt);
    }

    // Gives the riders in starting order, with the player last. The list is made afresh at each
    // call, but the pointers lead to the riders themselves and stay good until the level ends.
    std::vector<EnemyManager4*> riders() const
    {
        std::vector<EnemyManager4*> out;
        for (Object* o : gameMngr->getOpponents()) {
            out.push_back(&em(*o));
        }
        return out;
    }

    static std::string shown(Object* o) { return o->get<platform::Text>()->text(); }

    platform::SpriteSheet sheet{"roads"};
};

// The field has (level - 1) mod 10 + 2 riders and the laps are half of that, rounded down: level
// 15 gives 6 riders and 3 laps. Strength follows s = (level - 1) / 10 + 2 x track in whole
// numbers. Power is 1.9 + s / 6 up to 3.9, turning is 100 + s up to 175, and the skill bounds fall
// by 0.035 per s down to 0.4 and 0.05. Level 86 on track 2 has s = 8 + 4 = 12, so power 3.9 and
// turning 112.
TEST_F(RaceManager, FieldLapsAndComputerRidersFollowLevelAndTrack)
{
    struct Case {
        int track;
        int level;
        int riders;
        int laps;
        float power;
        float turning;
        float skillMin;
        float skillMax;
        // The expected colour of the first computer rider, or -1 where it is random and just the
        // range 1 to 7 can be checked.
        int firstColour;
    };
    const Case cases[] = {
        {0, 1, 2, 1, 1.9f, 100.0f, 0.75f, 0.35f, 1},
        {1, 1, 2, 1, 1.9f + 2.0f / 6.0f, 102.0f, 0.68f, 0.28f, 1},
        {2, 1, 2, 1, 1.9f + 4.0f / 6.0f, 104.0f, 0.61f, 0.21f, 1},
        {0, 4, 5, 2, 1.9f, 100.0f, 0.75f, 0.35f, 1},
        {0, 10, 11, 5, 1.9f, 100.0f, 0.75f, 0.35f, 1},
        {0, 11, 2, 1, 1.9f + 1.0f / 6.0f, 101.0f, 0.715f, 0.315f, 2},
        {0, 15, 6, 3, 1.9f + 1.0f / 6.0f, 101.0f, 0.715f, 0.315f, 2},
        {0, 20, 11, 5, 1.9f + 1.0f / 6.0f, 101.0f, 0.715f, 0.315f, 2},
        {0, 97, 8, 4, 1.9f + 9.0f / 6.0f, 109.0f, 0.435f, 0.05f, -1},
        {0, 101, 2, 1, 1.9f + 10.0f / 6.0f, 110.0f, 0.4f, 0.05f, -1},
        {2, 86, 7, 3, 3.9f, 112.0f, 0.4f, 0.05f, -1},
        {2, 1000, 11, 5, 3.9f, 175.0f, 0.4f, 0.05f, -1},
    };
    for (const Case& c : cases) {
        // Each pair of level and track gets its own seed, so a failing case can be repeated with
        // the same random draws.
        context.random.seed(static_cast<std::uint64_t>(c.level * 3 + c.track));
        gameMngr->loadLvl(c.track, c.level);
        const auto field = riders();
        ASSERT_EQ(static_cast<int>(field.size()), c.riders) << c.level;
        EXPECT_EQ(gameMngr->getHwMnBananas(), c.riders);
        EXPECT_EQ(gameMngr->getHwMnLap(), c.laps) << c.level;
        // The colour group moves on every ten levels and starts again after seven: level 11 gives
        // 1, so the first rider has colour 2 and the others have 1 or 2.
        const int c7 = ((c.level - 1) / 10) % 7;
        // Stops one short of the end, because the last rider is the player, whose values come from
        // elsewhere and are checked below.
        for (std::size_t i = 0; i + 1 < field.size(); ++i) {
            const EnemyManager4& r = *field[i];
            EXPECT_FALSE(r.getDriverPlayerFL());
            EXPECT_NEAR(r.getBeginMotorEnginePower(), c.power, 1e-5f)
                << c.level << " on " << c.track;
            EXPECT_FLOAT_EQ(r.getBeginMotorAngularSpeed(), c.turning) << c.level;
            EXPECT_NEAR(r.getBeginMotorSkillMin(), c.skillMin, 1e-5f) << c.level;
            EXPECT_NEAR(r.getBeginMotorSkillMax(), c.skillMax, 1e-5f) << c.level;
            EXPECT_FLOAT_EQ(r.getBeginRB2DMass(), 1.0f);
            EXPECT_EQ(r.getHwMnLap(), c.laps);
            EXPECT_EQ(r.getBananaStartingNr(), static_cast<int>(i));
            if (c.firstColour > 0 && i == 0) {
                EXPECT_EQ(r.getBananTypeNr(), c.firstColour) << c.level;
            } else if (c.level <= 70) {
                EXPECT_GE(r.getBananTypeNr(), 1);
                EXPECT_LE(r.getBananTypeNr(), c7 + 1) << c.level;
            } else {
                EXPECT_GE(r.getBananTypeNr(), 1);
                EXPECT_LE(r.getBananTypeNr(), 7);
            }
        }
        const EnemyManager4& player = *field.back();
        EXPECT_TRUE(player.getDriverPlayerFL());
        EXPECT_EQ(player.getBananTypeNr(), 0);
        EXPECT_EQ(player.getBananaStartingNr(), c.riders - 1);
        EXPECT_EQ(gameMngr->getOpponents().back()->name(), "rider" + std::to_string(c.riders - 1));
        // The screen starts at lap 1 of all and the player last; the standings in starting order.
        EXPECT_EQ(shown(bell->textLapNrInfoActualObj), "1");
        EXPECT_EQ(shown(bell->textLapNrInfoAllObj), std::to_string(c.laps));
        // The player starts at the back, so its position on the screen equals the number of
        // riders.
        EXPECT_EQ(shown(bell->textPositionInfoActualObj), std::to_string(c.riders));
        EXPECT_EQ(bell->getPlaceList().size(), static_cast<std::size_t>(c.riders));
        gameMngr->forceEndLvl();
        run(frameDt);
    }
}

// Twenty fixed seeds are tried because a single random draw may well be colour 1. One different
// colour is enough to show that the rule of the lower levels no longer applies.
TEST_F(RaceManager, ComputerColoursAboveLevelSeventyAreAllRandom)
{
    // Below level 71 the first rider of level 80 would always be colour 1 (c = 7 mod 7 = 0).
    int firstNotOne = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        context.random.seed(seed);
        gameMngr->loadLvl(0, 80);
        const int first = riders().front()->getBananTypeNr();
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 7);
        firstNotOne += first != 1 ? 1 : 0;
        gameMngr->forceEndLvl();
        run(frameDt);
    }
    EXPECT_GT(firstNotOne, 0);
}

// Each engine level above the first adds 0.075 power and 3.75 turning, and each mass level adds
// 0.005 body mass and 0.01 scale. Engine level 11 gives 2 + 10 x 0.075 = 2.75 and 137.5. The
// limits are 4.25, 200, 1.125 and 1.25. Turning reaches its limit first: level 28 would give
// 201.25, while its power of 4.025 is still below the limit.
TEST_F(RaceManager, ThePlayersRiderTakesItsValuesFromTheUpgradesAndTheShop)
{
    struct Case {
        int engine;
        int mass;
        float power;
        float turning;
        float bodyMass;
        float scale;
    };
    const Case cases[] = {
        {1, 1, 2.0f, 100.0f, 1.0f, 1.0f},       {11, 11, 2.75f, 137.5f, 1.05f, 1.1f},
        {28, 1, 4.025f, 200.0f, 1.0f, 1.0f},    {31, 26, 4.25f, 200.0f, 1.125f, 1.25f},
        {40, 40, 4.25f, 200.0f, 1.125f, 1.25f},
    };
    for (const Case& c : cases) {
        playerData->setEnginePowerLvlLvl(c.engine);
        playerData->setMassLvl(c.mass);
        gameMngr->loadLvl(1, 25);
        const EnemyManager4& player = *riders().back();
        EXPECT_NEAR(player.getBeginMotorEnginePower(), c.power, 1e-5f) << c.engine;
        EXPECT_NEAR(player.getBeginMotorAngularSpeed(), c.turning, 1e-3f) << c.engine;
        EXPECT_NEAR(player.getBeginRB2DMass(), c.bodyMass, 1e-5f) << c.mass;
        EXPECT_NEAR(gameMngr->getOpponents().back()->localScale().x, c.scale, 1e-5f) << c.mass;
        // The skill bounds are those of the level and track (s = 2 + 2).
        EXPECT_NEAR(player.getBeginMotorSkillMin(), 0.61f, 1e-5f);
        EXPECT_NEAR(player.getBeginMotorSkillMax(), 0.21f, 1e-5f);
        gameMngr->forceEndLvl();
        run(frameDt);
    }

    // The look belongs to the player alone, so the first computer rider keeps its own colour
    // picture. The smoke is shared by the whole field.
    playerData->shopStuffSetActive("look", "look03");
    playerData->shopStuffSetActive("smoke", "smoke02");
    gameMngr->loadLvl(0, 3);
    // The pictures and the dust are checked after the riders have been through a frame.
    run(frameDt);
    EXPECT_EQ(riders().back()->getShownSprite()->name(), "look03Neutral");
    EXPECT_EQ(riders().front()->getShownSprite()->name(), "GreenNeutralBanan");
    for (Object* o : gameMngr->getOpponents()) {
        auto* dust = o->findChild("dust")->get<scenery::ParticleBananaDustManager>();
        EXPECT_EQ(dust->getDustMaterialName(), "smoke02") << "every rider raises the player's dust";
    }
}

TEST_F(RaceManager, RidersStandOnTheGridOfTheTrackAndAllStartAtOneInstant)
{
    gameMngr->loadLvl(2, 7);
    const auto& field = gameMngr->getOpponents();
    auto* grid = gameMngr->getTracks()[2]->findChild("startingPlaces");
    EXPECT_TRUE(gameMngr->getTracks()[2]->activeSelf());
    EXPECT_FALSE(gameMngr->getTracks()[0]->activeSelf());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Position and angle are compared before any frame runs, so they show the placing itself
        // and no movement.
        EXPECT_EQ(field[i]->position(), grid->child(i).position());
        EXPECT_FLOAT_EQ(field[i]->rotation(), 20.0f + static_cast<float>(i));
    }
    run(0.5f);
    for (EnemyManager4* r : riders()) {
        EXPECT_FALSE(r->getOnFL());
    }
    gameMngr->setOnAllCars();
    // No frame runs between the start and this reading, so the scene time is the same one the
    // riders were given and can be compared exactly, for the race as well as for the first lap.
    const double t = scene->time().time;
    for (EnemyManager4* r : riders()) {
        EXPECT_TRUE(r->getOnFL());
        EXPECT_EQ(r->getRaceData()->timeStart, t);
        EXPECT_EQ(r->getRaceData()->timeLapStart, t);
    }
    EXPECT_TRUE(bell->getRunTimersFL());
}

TEST_F(RaceManager, TearDownUploadsTheRoadOnlyWithTracesOnAndLeavesNoRider)
{
    for (bool traces : {true, false}) {
        playerData->setOptGraTraceOfTires(traces);
        // Made anew in each round, so the line logged with traces on cannot be found in the round
        // with traces off.
        platform::LogCapture log;
        gameMngr->loadLvl(1, 2);
        run(frameDt);
        // Read just before the end of the level, so the difference counts the uploads made by the
        // teardown alone.
        const auto before = roads[1]->version();
        gameMngr->forceEndLvl();
        EXPECT_EQ(roads[1]->version() - before, traces ? 1u : 0u);
        EXPECT_EQ(log.contains("road facture update..."), traces);
        EXPECT_TRUE(gameMngr->getOpponents().empty());
        EXPECT_FALSE(gameMngr->getTracks()[1]->activeSelf());
        // The list of riders is empty at once, but the scene is searched only after another frame.
        // Each rider's separate aim object has to be gone too.
        run(frameDt);
        EXPECT_EQ(scene->find("rider0"), nullptr);
        EXPECT_EQ(scene->find("rider0Aim"), nullptr);
    }
}

TEST_F(RaceManager, EachRiderDrawsItsOwnTireDarkening)
{
    // A rider's floor is 0.85 less its own darkening, so the range 0.35 to 0.45 stands for draws
    // between 0.4 and 0.5. The small margin allows for float rounding.
    store.setFloat("deltaTraceOfTiresColorDark", 0.5f);
    gameMngr->loadLvl(0, 10);
    std::vector<float> floors;
    for (EnemyManager4* r : riders()) {
        EXPECT_GE(r->getMaxTraceOfTiresColorDark(), 0.35f - 1e-6f);
        EXPECT_LE(r->getMaxTraceOfTiresColorDark(), 0.45f + 1e-6f);
        floors.push_back(r->getMaxTraceOfTiresColorDark());
    }
    std::sort(floors.begin(), floors.end());
    // After sorting, a lowest floor below the highest proves that at least two riders differ,
    // which a single draw shared by the field could not give.
    EXPECT_LT(floors.front(), floors.back());
}

// The level's own count takes in the first win and then stops: places 3, 2 and 1 make 3, and the
// two races after that add nothing. The overall counts go on to 5 races, with two firsts, two
// seconds and one third.
TEST_F(RaceManager, AFinishedRaceIsCountedAndTheLevelStopsCountingOnceWon)
{
    gameMngr->loadLvl(0, 4);
    gameMngr->statsEndRace(3);
    gameMngr->statsEndRace(2);
    EXPECT_EQ(playerData->getLvlRaceCount(4), 2);
    EXPECT_FALSE(playerData->getLvlRaceCountFL(4));
    gameMngr->statsEndRace(1);
    EXPECT_TRUE(playerData->getLvlRaceCountFL(4));
    gameMngr->statsEndRace(1);
    gameMngr->statsEndRace(2);
    EXPECT_EQ(playerData->getLvlRaceCount(4), 3);
    EXPECT_EQ(playerData->getEndRaceCount(), 5);
    EXPECT_EQ(playerData->getPlaceRaceCount(1), 2);
    EXPECT_EQ(playerData->getPlaceRaceCount(2), 2);
    EXPECT_EQ(playerData->getPlaceRaceCount(3), 1);
    // Started races have a count of their own, which the five finished ones above did not touch.
    gameMngr->statsAddStartRaceCount();
    EXPECT_EQ(playerData->getStartRaceCount(), 1);
}

} // namespace
