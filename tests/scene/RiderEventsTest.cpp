#include "engine/audio/AudioSource.hpp"
#include "engine/core/Contact.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "race/BananaMotorManager.hpp"
#include "race/BananaRaceData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RouteSensorManager.hpp"
#include "scene/RaceSceneFixture.hpp"
#include "scenery/AudioCollisionManager.hpp"
#include "scenery/ComplimentManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using race::EnemyManager4;
using racescene::RaceScene;

/// Counts what a rider hears from the physics world: route sensor entries and contact starts.
class EventCounter : public platform::Component {
  public:
    void triggerEnter(platform::Object& other) override
    {
        if (other.tag() != "planeRouteSensor") {
            return;
        }
        ++sensorEntries;
        twiceInARow += &other == lastSensor ? 1 : 0;
        lastSensor = &other;
    }
    void contactStart(const platform::Contact& contact) override
    {
        contacts.push_back(contact.other);
    }
    int sensorEntries = 0;
    /// Entries into the sensor entered last, with no other in between.
    int twiceInARow = 0;
    platform::Object* lastSensor = nullptr;
    std::vector<platform::Object*> contacts;
};

/// Riders made by the game's own rider template (two discs on one body), as the race manager
/// makes them, each with an event counter.
struct RiderEvents : RaceScene {
    std::vector<platform::Object*> riders;
    std::vector<EventCounter*> counters;

    void load(int track, int level)
    {
        startRace(track, level);
        riders = refs.gameMngr->getOpponents();
        for (platform::Object* r : riders) {
            counters.push_back(&r->add<EventCounter>());
        }
        frame();
    }
    static EnemyManager4& em(platform::Object* r) { return *r->get<EnemyManager4>(); }
};

TEST_F(RiderEvents, EachSensorCrossingIsOneEntry)
{
    context.random.seed(4);
    context.autopilot = true;
    load(1, 4);
    std::vector<int> advances(riders.size(), 0);
    std::vector<int> target(riders.size(), 0);
    for (int f = 0; f < 60 * 40; ++f) {
        frame();
        for (std::size_t i = 0; i < riders.size(); ++i) {
            const int now = em(riders[i]).getCurveTargetNr();
            advances[i] += now != target[i] ? 1 : 0;
            target[i] = now;
        }
    }
    for (std::size_t i = 0; i < riders.size(); ++i) {
        ASSERT_GT(advances[i], 40) << riders[i]->name() << " rode on";
        // A rider's two discs each crossed every sensor; the second entry re-ran the sensor
        // step (entries / advances was 2.02). A rider pushed back over a sensor, or clipping
        // the end of one beside its line, may still enter one now and then.
        EXPECT_EQ(counters[i]->twiceInARow, 0) << riders[i]->name();
        EXPECT_LE(counters[i]->sensorEntries, advances[i] + advances[i] / 20) << riders[i]->name();
    }
}

TEST_F(RiderEvents, OneBumpIsOneContactOneCrashSoundAndOneCount)
{
    context.random.seed(2);
    load(0, 3);
    // Two riders alone on the start line, before the go, side by side across the road: the
    // player slides sideways into the other, so both discs of each meet in the same step.
    platform::Object* player = riders.back();
    platform::Object* other = riders.front();
    for (platform::Object* r : riders) {
        r->setActive(r == player || r == other);
    }
    frame();
    auto& line = *em(player).getCurveTargetObj()->get<race::RouteSensorManager>();
    line.readEnds();
    const platform::Vec3 left = line.getLeftV3();
    const platform::Vec3 right = line.getRightV3();
    const platform::Vec3 across = right - left;
    const float heading = std::atan2(across.y, across.x) * 57.29578f;
    const float width = std::sqrt(across.x * across.x + across.y * across.y);
    const platform::Vec2 sideways{across.x / width, across.y / width};
    player->setPosition(platform::lerp(left, right, 0.5f - 0.2f / width));
    other->setPosition(platform::lerp(left, right, 0.5f + 0.2f / width));
    player->setRotation(heading);
    other->setRotation(heading);
    frame();
    const int countedBefore = scenery::ComplimentManager::getCollHwMnOpponents();
    player->get<platform::Rigidbody2D>()->setVelocity({sideways.x * 3.0f, sideways.y * 3.0f});
    runFor(0.5f);

    EventCounter& hit = *counters.back();
    ASSERT_EQ(hit.contacts.size(), 1u) << "one bump, one contact for the player";
    EXPECT_EQ(hit.contacts[0], other);
    EXPECT_EQ(counters.front()->contacts.size(), 1u) << "and one for the rider it hit";
    EXPECT_EQ(scenery::ComplimentManager::getCollHwMnOpponents() - countedBefore, 1)
        << "one collision counted";
    const auto* crash = em(player).audioCollisionObj->get<scenery::AudioCollisionManager>();
    int playing = 0;
    for (const platform::AudioSource* source : crash->audioCollision) {
        playing += source->isPlaying() ? 1 : 0;
    }
    EXPECT_EQ(playing, 1) << "one crash sound";
}

TEST_F(RiderEvents, AFinisherLosesPowerOneSensorAfterTheLine)
{
    context.random.seed(6);
    context.autopilot = true;
    load(0, 1);
    struct Watch {
        bool finished = false;
        bool checkedNext = false;
        bool droppedEarly = false;
        int targetAtFinish = -1;
    };
    std::vector<Watch> watch(riders.size());
    int checked = 0;
    for (int f = 0; f < 60 * 120 && checked < static_cast<int>(riders.size()); ++f) {
        std::vector<float> powerBefore;
        for (platform::Object* r : riders) {
            powerBefore.push_back(em(r).getMotorMngr()->enginePower);
        }
        frame();
        for (std::size_t i = 0; i < riders.size(); ++i) {
            EnemyManager4& rider = em(riders[i]);
            const race::BananaMotorManager& motor = *rider.getMotorMngr();
            Watch& w = watch[i];
            if (!w.finished && rider.getRaceData()->endRaceFL) {
                w.finished = true;
                w.targetAtFinish = rider.getCurveTargetNr();
                EXPECT_TRUE(motor.getEndRaceFL()) << riders[i]->name();
                EXPECT_GE(motor.enginePower, powerBefore[i] - 0.05f)
                    << riders[i]->name() << " keeps its power over the line";
                EXPECT_GT(motor.enginePower, 1.5f) << riders[i]->name();
            } else if (w.finished && !w.checkedNext) {
                if (rider.getCurveTargetNr() == w.targetAtFinish) {
                    // Until the next sensor: a second entry into the line by the back disc
                    // drew the finish values again and cut the power on the line.
                    w.droppedEarly = w.droppedEarly || motor.enginePower <= 1.5f;
                    continue;
                }
                w.checkedNext = true;
                ++checked;
                EXPECT_FALSE(w.droppedEarly) << riders[i]->name() << " lost power on the line";
                EXPECT_LE(motor.enginePower, 1.5f + 0.05f)
                    << riders[i]->name() << " eases off at the next sensor";
            }
        }
    }
    EXPECT_EQ(checked, static_cast<int>(riders.size())) << "every rider finished and rode on";
}

TEST_F(RiderEvents, ALapADayIntoTheSessionIsTimedToTheMillisecond)
{
    // A float clock a day in moves in steps of 7.8 ms.
    scene->time().time = 86400.0 + 1.0 / 3.0;
    context.random.seed(5);
    context.autopilot = true;
    load(0, 3);
    EnemyManager4& player = em(riders.back());
    int go = -1;
    int startLine = -1;
    int lapDone = -1;
    for (int f = 0; f < 60 * 120 && lapDone < 0; ++f) {
        frame();
        const int laps = player.getRaceData()->actualNrLap;
        go = go < 0 && player.getOnFL() ? f : go;
        startLine = startLine < 0 && laps == 0 ? f : startLine;
        lapDone = laps == 1 ? f : lapDone;
    }
    ASSERT_GE(lapDone, 0);
    // The rider's lap runs from its first crossing of the start line to the next one; the
    // panel's lap timer from the go to the frame before the crossing (its last reading).
    const auto framesOf = [](int n) { return n * static_cast<double>(frameDt); };
    EXPECT_NEAR(player.getRaceData()->timeLastLap, framesOf(lapDone - startLine), 0.0005);
    EXPECT_NEAR(refs.screen.middleBellMgr->getBestTimeLap(), framesOf(lapDone - 1 - go), 0.0005);
}

} // namespace

namespace {

TEST_F(RiderEvents, OnlyThePlayerWearsTheRingAndItsNitroBurnsBehindIt)
{
    context.random.seed(3);
    load(0, 3);
    runFor(0.1f);
    for (std::size_t i = 0; i < riders.size(); ++i) {
        const bool player = i + 1 == riders.size();
        EXPECT_EQ(riders[i]->findChild("playerMarker")->activeInHierarchy(), player)
            << riders[i]->name();
    }
    auto& flame = *riders.back()->findChild("nitroFlame")->get<platform::ParticleSystem>();
    // Tap fast from the go: press and release every 0.05 s.
    ASSERT_TRUE([&] {
        for (int f = 0; f < 60 * 6 && !em(riders.back()).getOnFL(); ++f) {
            frame();
        }
        return em(riders.back()).getOnFL();
    }());
    EXPECT_EQ(flame.particleCount(), 0) << "no flame before the nitro";
    int most = 0;
    for (int f = 0; f < 90; ++f) {
        scene->input().beginFrame();
        if (f % 3 == 0) {
            scene->input().setTouchHeld((f / 3) % 2 == 0);
        }
        scene->runFrame(frameDt);
        most = std::max(most, flame.particleCount());
    }
    EXPECT_GE(em(riders.back()).getNitroStep(), 6);
    EXPECT_GT(most, 3) << "the nitro flame burns";
    // Let go: the steps fall and the flame dies out.
    scene->input().setTouchHeld(false);
    for (int f = 0; f < 120; ++f) {
        frame();
    }
    EXPECT_LT(em(riders.back()).getNitroStep(), 6);
    EXPECT_EQ(flame.particleCount(), 0);
}

} // namespace

namespace {

/// Barrier contacts per lap of a lone computer rider at full engine power (3.9), counted per
/// body, five laps for seeds 1 to 10 on each track: the figure the track shapes are judged by.
/// Every track is ridden without a touch (docs/architecture.md, "The race a player sees").
TEST_F(RiderEvents, LoneFullPowerRiderKeepsOffTheBarriers)
{
    const double mostPerLap[] = {0.0, 0.0, 0.0};
    for (int track = 0; track < 3; ++track) {
        int contacts = 0;
        int laps = 0;
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            struct Game : RiderEvents {
                void TestBody() override {}
            } game;
            context.random.seed(seed);
            game.load(track, 10);
            platform::Object* lone = game.riders.front();
            for (platform::Object* r : game.riders) {
                r->setActive(r == lone);
            }
            EnemyManager4& rider = em(lone);
            race::BananaMotorManager& motor = *rider.getMotorMngr();
            motor.enginePower = motor.enginePowerChange = motor.maxSpeed = 3.9f;
            for (int f = 0; f < 60 * 240 && !rider.getRaceData()->endRaceFL; ++f) {
                game.frame();
                if (!rider.getOnFL()) {
                    // The countdown runs on the race screen: start the lone rider by hand.
                    game.refs.gameMngr->setOnAllCars();
                }
            }
            EXPECT_TRUE(rider.getRaceData()->endRaceFL) << "track " << track << ", seed " << seed;
            for (platform::Object* o : game.counters.front()->contacts) {
                contacts += o->tag() == "band" ? 1 : 0;
            }
            laps += rider.getRaceData()->actualNrLap;
        }
        const double perLap = laps > 0 ? static_cast<double>(contacts) / laps : 0.0;
        std::printf("track %d: %d barrier contacts in %d laps, %.2f a lap\n", track, contacts, laps,
                    perLap);
        EXPECT_EQ(laps, 50) << "track " << track;
        EXPECT_LE(perLap, mostPerLap[track]) << "track " << track;
    }
}

} // namespace
