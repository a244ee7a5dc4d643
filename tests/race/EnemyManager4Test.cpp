/*
 * Drives a race rider through scripted frames and checks how touches steer it and raise its nitro,
 * how contacts push and spark, how sensors run laps, layers and computer steering, and how tires
 * darken the road. The Rider fixture starts a rider in a fixed order: parameters, one frame, then
 * setOnFL with the current scene time. Sensors adds a four-sensor track with the standings panel,
 * and Traces reads the road's pixels. Contacts and sensor crossings are handed straight to the
 * rider, so those checks need no real collision. Tests that loop over riders destroy each one and
 * run a frame before making the next.
 */
#include "race/EnemyManager4.hpp"
#include "engine/core/Contact.hpp"
#include "engine/core/Log.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/PlayerProgress.hpp"
#include "race/RaceWorld.hpp"
#include "race/RouteSensorManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using platform::Object;
using platform::Vec2;
using race::EnemyManager4;
using racetest::RaceWorld;

struct Rider : RaceWorld {
    /// The player's rider at the origin heading up, started and racing.
    EnemyManager4& racingPlayer(float angularSpeed = 150.0f)
    {
        Object& banan = rider("rider0", {0.0f, 0.0f}, 0.0f, true);
        // The parameters go in before the first frame and the start signal comes after it, so the
        // rider has been through one frame with its values set by the time it begins to race.
        em(banan).setMotorParameters(2.0f, angularSpeed, 0.75f, 0.35f, 1.0f);
        run(frameDt);
        // The start takes the scene's current time, which by now includes the frame just run.
        em(banan).setOnFL(true, scene->time().time);
        return em(banan);
    }
    static Object& obj(EnemyManager4& r) { return r.object(); }
    static platform::Rigidbody2D& body(EnemyManager4& r)
    {
        return *r.object().get<platform::Rigidbody2D>();
    }
};

// Positive angles turn left. Held gives the full 150 degrees per second, and released gives 150 x
// 0.85 = 127.5 the other way, hence -127.5. A rider that heads up and turns left has the centre of
// its circle at negative x, so the sign of x tells the two directions apart.
TEST_F(Rider, HeldTouchCirclesLeftAtFullTurningSpeedAndReleasedCirclesRightAtOnePointEightFive)
{
    struct Case {
        bool held;
        float degreesPerSecond;
        float side; // sign of x after a half circle from the origin heading up
    };
    const Case cases[] = {{true, 150.0f, -1.0f}, {false, -127.5f, 1.0f}};
    for (const Case& c : cases) {
        EnemyManager4& r = racingPlayer();
        scene->input().setTouchHeld(c.held);
        // Half a second passes before the first reading, so the run-up to the steady turning speed
        // stays out of the measured second.
        run(0.5f);
        const float before = obj(r).rotation();
        // The measured stretch is exactly one second, so the change in rotation can be compared
        // with degrees per second directly. The 2 degree tolerance leaves room for whole frames.
        run(1.0f);
        EXPECT_NEAR(body(r).angularVelocity(), c.degreesPerSecond, 0.01f) << c.held;
        EXPECT_NEAR(obj(r).rotation() - before, c.degreesPerSecond, 2.0f) << c.held;
        EXPECT_EQ(r.getTurnFL(), c.held);
        // The rider went round on its own side of the start line, and keeps circling there.
        EXPECT_GT(obj(r).position().x * c.side, 0.1f) << c.held;
        // Twelve steps of 0.25 s are 3 s, longer than a full circle on either side: 360 / 150 =
        // 2.4 s and 360 / 127.5 = about 2.8 s. The greatest distance seen therefore covers the
        // whole circle.
        float far = 0.0f;
        for (int i = 0; i < 12; ++i) {
            run(0.25f);
            far = std::max(far, obj(r).position().xy().length());
        }
        EXPECT_LT(far, 3.0f) << "a circle, not a straight line";
        scene->destroy(obj(r));
        run(frameDt);
    }
}

TEST_F(Rider, BeforeTheStartTheBodyGetsNoForceNoTurnAndTouchesChangeNothing)
{
    // The 30 degree heading makes a reset to zero show up as well as a turn.
    Object& banan = rider("rider0", {0.0f, 0.0f}, 30.0f, true);
    run(frameDt);
    const platform::Sprite* neutral = em(banan).getShownSprite();
    scene->input().setTouchHeld(true);
    // About twenty changes 0.05 s apart would fill the nitro of a racing rider, so a step of 0
    // shows that the missing start signal blocks them.
    tap(0.05f, 1.0f);
    EXPECT_EQ(banan.get<platform::Rigidbody2D>()->velocity(), (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(banan.rotation(), 30.0f);
    EXPECT_EQ(banan.position(), (platform::Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(em(banan).getTurnFL());
    EXPECT_EQ(em(banan).getNitroStep(), 0);
    EXPECT_EQ(em(banan).getShownSprite(), neutral);
    EXPECT_FLOAT_EQ(em(banan).getMotorMngr()->enginePower, 3.0f) << "the motor waits for the start";
}

TEST_F(Rider, PicturesFollowTheTurnAndAHeldStartKeepsTheNeutralOneUntilTheFirstRelease)
{
    // The rider goes through neutral, right and left in turn, and each check depends on the one
    // before. The touch that begins right after the start counts for the picture only once it has
    // been released, and the next hold then shows the left one.
    EnemyManager4& r = racingPlayer();
    const platform::Sprite* neutral = r.getShownSprite();
    ASSERT_NE(neutral, nullptr);
    EXPECT_EQ(neutral->name(), "YellowNeutralBanan");
    scene->input().setTouchHeld(true);
    run(0.2f);
    EXPECT_EQ(r.getShownSprite(), neutral);
    scene->input().setTouchHeld(false);
    run(0.2f);
    EXPECT_EQ(r.getShownSprite()->name(), "YellowRightBanan");
    scene->input().setTouchHeld(true);
    run(0.2f);
    EXPECT_EQ(r.getShownSprite()->name(), "YellowLeftBanan");
}

TEST_F(Rider, AShopLookReplacesTheColourPictures)
{
    Object& banan = rider("rider0", {0.0f, 0.0f}, 0.0f, true);
    // The look is set before the first frame, and the pictures are then found by name: "look03"
    // plus Neutral, Right or Left. With no touch held the started rider turns right, so
    // "look03Right" is due after 0.1 s.
    em(banan).checkNewLookImageFromShop(true, "look03");
    run(frameDt);
    EXPECT_EQ(em(banan).getShownSprite()->name(), "look03Neutral");
    em(banan).setOnFL(true, scene->time().time);
    run(0.1f);
    EXPECT_EQ(em(banan).getShownSprite()->name(), "look03Right");
}

// Each step from the sixth on adds 0.015 to the target power of 2.0: step 6 gives 2.015 and step
// 10 gives 2.0 + 5 x 0.015 = 2.075. The step stops at 10, so twenty changes at 0.1 s and forty at
// 0.05 s end at the same value, while changes 0.2 s apart never raise it.
TEST_F(Rider, NitroRisesOnlyWithChangesLessThanAnEighthOfASecondApartAndFallsStepByStep)
{
    struct Case {
        float interval;
        int step;
        float targetPower;
    };
    const Case cases[] = {{0.1f, 10, 2.075f}, {0.2f, 0, 2.0f}, {0.05f, 10, 2.075f}};
    for (const Case& c : cases) {
        EnemyManager4& r = racingPlayer();
        tap(c.interval, 2.0f);
        EXPECT_EQ(r.getNitroStep(), c.step) << c.interval;
        EXPECT_FLOAT_EQ(r.getMotorMngr()->enginePowerChange, c.targetPower) << c.interval;
        scene->destroy(obj(r));
        run(frameDt);
    }

    // A fresh rider is needed here because the counts below follow on from each other: six changes
    // give 5, one more gives 6, and four more reach the top step of 10.
    EnemyManager4& r = racingPlayer();
    tap(0.1f, 0.6f); // six quick changes, the first one counts nothing
    EXPECT_EQ(r.getNitroStep(), 5);
    EXPECT_FLOAT_EQ(r.getMotorMngr()->enginePowerChange, 2.0f) << "nitro acts from step 6";
    tap(0.1f, 0.1f);
    EXPECT_EQ(r.getNitroStep(), 6);
    EXPECT_FLOAT_EQ(r.getMotorMngr()->enginePowerChange, 2.015f);
    tap(0.1f, 0.4f);
    EXPECT_EQ(r.getNitroStep(), 10);
    // Without changes the step falls by one every window of more than 0.125 s.
    run(0.5f);
    // Windows a little longer than 0.125 s fit three or four times into 0.5 s, depending on when
    // the last change came, so 10 falls to 7 or 6. Another full second is enough to reach 0.
    EXPECT_GE(r.getNitroStep(), 6);
    EXPECT_LE(r.getNitroStep(), 7);
    run(1.0f);
    EXPECT_EQ(r.getNitroStep(), 0);
}

// The first case meets all the conditions for a push, and each later one takes away a single
// condition: the extra mass, the player at the controls, or a target that is not tagged as a
// barrier.
TEST_F(Rider, AHeavierPlayerPushesTheRiderItHitsButNeitherABarrierNorAsAComputerRider)
{
    // The target is never given the start signal, so its own motor adds no speed to what is
    // measured.
    Object& target = rider("rider1", {0.0f, 2.0f}, 0.0f, false);
    Object& band = scene->root().addChild("band");
    band.setTag("band");
    band.setPosition({3.0f, 0.0f, 0.0f});
    // The barrier has a body of its own, so a wrong push would show up as speed instead of going
    // unnoticed.
    band.add<platform::Rigidbody2D>();
    band.add<platform::BoxCollider2D>();
    // The expected speed is 200 x 0.125 = 25 of force, times 0.02 s on mass 1 = 0.5, divided by
    // 1.03 for drag = about 0.485. The tolerance of 0.01 is tight enough to tell that from the 0.5
    // without drag.
    struct Case {
        float playerMass;
        bool player;
        Object* other;
        float pushedSpeed; // along -x after one physics step of 0.02 s
    };
    const Case cases[] = {
        {1.125f, true, &target,
         0.5f / 1.03f}, // 200 x 0.125 x |rv| over 0.02 s on mass 1, less drag
        {1.0f, true, &target, 0.0f},
        {1.125f, false, &target, 0.0f},
        {1.125f, true, &band, 0.0f},
    };
    for (const Case& c : cases) {
        Object& hitter = rider("rider0", {0.0f, -2.0f}, 0.0f, c.player);
        em(hitter).setMotorParameters(2.0f, 150.0f, 0.75f, 0.35f, c.playerMass);
        run(frameDt);
        auto* pushed = c.other->get<platform::Rigidbody2D>();
        // The target and the barrier outlive the cases, so the speed left by an earlier push has
        // to be cleared first.
        pushed->setVelocity({0.0f, 0.0f});
        platform::Contact contact;
        contact.other = c.other;
        contact.relativeVelocity = {1.0f, 0.0f};
        // The hitter stands well away from both others, so this handmade contact is the one that
        // counts. The relative velocity points along +x and the push goes along -x.
        em(hitter).contactStart(contact);
        // The physics step is made as long as the frame, so the frame below runs one step and the
        // force acts for exactly 0.02 s.
        scene->time().fixedDeltaTime = 0.02f;
        scene->runFrame(0.02f);
        EXPECT_NEAR(-pushed->velocity().x, c.pushedSpeed, 0.01f) << c.playerMass << " " << c.player;
        scene->destroy(hitter);
        run(frameDt);
    }
}

// The values grow with the impact. For 2.26 the lowest start speed is 3 x 2.26 = 6.78 and the
// duration is 0.4 x 2.26 = 0.904.
TEST_F(Rider, ContactsThrowSparksFromAnImpactAboveTwoPointTwoFive)
{
    EnemyManager4& r = racingPlayer();
    Object* sparksObj = obj(r).findChild("sparks");
    auto* sparks = sparksObj->get<platform::ParticleSystem>();
    platform::Contact soft;
    soft.relativeVelocity = {2.25f, 0.0f};
    soft.pointCount = 1;
    soft.points[0] = {0.5f, 0.5f};
    r.contactStart(soft);
    EXPECT_FALSE(sparks->isPlaying());
    platform::Contact hard = soft;
    // The hard contact runs along y and the soft one along x, so it is the length of the relative
    // velocity that is compared with the limit, not one component.
    hard.relativeVelocity = {0.0f, 2.26f};
    r.contactStart(hard);
    ASSERT_TRUE(sparks->isPlaying());
    EXPECT_FLOAT_EQ(sparksObj->position().x, 0.5f);
    EXPECT_FLOAT_EQ(sparks->main().startSpeed.min, 6.78f);
    EXPECT_FLOAT_EQ(sparks->main().duration, 0.904f);
    ASSERT_EQ(sparks->emission().bursts.size(), 1u);
    EXPECT_EQ(sparks->emission().bursts[0].count, 2);
    // This contact is stronger and lies elsewhere, so a restart would change both the position and
    // the burst count. Neither may change while the first burst still plays.
    platform::Contact another = hard;
    another.points[0] = {-1.0f, 0.0f};
    another.relativeVelocity = {9.0f, 0.0f};
    r.contactStart(another);
    EXPECT_FLOAT_EQ(sparksObj->position().x, 0.5f) << "a playing burst is not moved";
    EXPECT_EQ(sparks->emission().bursts[0].count, 2);
}

/// A track of four sensors across a straight road going up, with the standings panel.
struct Sensors : Rider {
    // The sensors in the order they must be crossed. The index in this list is the sensor number
    // that the target checks and cross() use.
    std::vector<Object*> route;
    race::MiddleBellManager* bell = nullptr;
    std::unique_ptr<race::PlayerProgress> reports;
    Object* lapText = nullptr;

    void SetUp() override
    {
        Object& container = scene->root().addChild("sensors");
        // Sensor i lies across the road at height i, from x = -1 to x = 1, and the racers begin
        // one unit below sensor 0.
        for (int i = 0; i < 4; ++i) {
            const float y = static_cast<float>(i);
            route.push_back(
                &sensor(container, "sensor" + std::to_string(i), {-1.0f, y}, {1.0f, y}));
        }
        Object& panel = scene->root().addChild("middleBell");
        bell = &panel.add<race::MiddleBellManager>();
        lapText = &panel.addChild("lap");
        lapText->add<platform::Text>();
        bell->textLapNrInfoActualObj = lapText;
        bell->playerDataObj = playerDataObj;
        bell->setBeginTextHwMnLap(2);
        // Built last, because it is handed the standings, the clock and the panel itself.
        reports = std::make_unique<race::PlayerProgress>(bell->standings(), bell->clock(), bell);
    }

    EnemyManager4& racer(bool player, int laps)
    {
        // The starting number matches the name: a computer rider is number 0 and the player is
        // number 1. The progress checks look their entry up by that number.
        Object& banan = rider(player ? "rider1" : "rider0", {0.0f, -1.0f}, 0.0f, player);
        em(banan).setHwMnLap(laps);
        em(banan).setCurves(route);
        em(banan).setProgress(reports.get());
        em(banan).setBananaStartingNr(player ? 1 : 0);
        // The one rider fills both slots, which makes a field of two without building a second
        // rider.
        std::vector<Object*> field{&banan, &banan};
        bell->setPlaceList(field);
        run(frameDt);
        em(banan).setOnFL(true, scene->time().time);
        em(banan).getMotorMngr()->enginePower =
            0.0f; // stays where it is: the test crosses sensors by hand
        // The pending power change is switched off too, so that nothing brings the zeroed engine
        // power back up.
        em(banan).getMotorMngr()->enginePowerChangeFL = false;
        return em(banan);
    }

    // Returns -2 for a starting number that is not in the standings, so a missing entry cannot be
    // mistaken for -1, the progress of a rider that has not yet crossed the start line.
    int progress(int startingNr) const
    {
        for (const auto& p : bell->getPlaceList()) {
            if (p.startingNr == startingNr) {
                return p.valueInRace;
            }
        }
        return -2;
    }

    void cross(EnemyManager4& r, int i) { r.triggerEnter(*route[static_cast<std::size_t>(i)]); }
};

// With four sensors the progress is lap x 4 + sensor. Sensor 3 of lap 0 gives 3, the start line of
// lap 1 gives 4 and sensor 1 after it gives 5. Until the start line is crossed for the first time,
// both the progress and the lap are -1.
TEST_F(Sensors, SensorsCountOnlyInOrderAndTheLastOneLeadsBackToTheStartLine)
{
    EnemyManager4& r = racer(false, 3);
    const struct Step {
        int sensor;
        int target;
        int progress;
        int laps;
    } steps[] = {
        {1, 0, -1, -1}, // not the target: nothing
        {0, 1, 0, 0},   // the start line from the grid opens lap 0
        {2, 1, 0, 0},   // skipped sensor 1: nothing
        {0, 1, 0, 0},   // backwards over the start line: nothing
        {1, 2, 1, 0},   {2, 3, 2, 0}, {3, 0, 3, 0}, {3, 0, 3, 0}, // the same sensor again: nothing
        {0, 1, 4, 1},                                             // a lap later the progress is n
        {1, 2, 5, 1},
    };
    for (const Step& s : steps) {
        // The rider carries its state from row to row, so the rows work only in this order. A
        // crossing that does not count must leave all of the target, progress and lap as the row
        // before had them.
        cross(r, s.sensor);
        EXPECT_EQ(r.getCurveTargetNr(), s.target) << "sensor " << s.sensor;
        EXPECT_EQ(r.getCurveTargetObj(), route[static_cast<std::size_t>(s.target)]);
        EXPECT_EQ(progress(0), s.progress) << "sensor " << s.sensor;
        EXPECT_EQ(r.getRaceData()->actualNrLap, s.laps) << "sensor " << s.sensor;
    }
    // An object that is not one of the track's sensors must leave the target alone.
    Object other = Object(*scene, "puddle");
    r.triggerEnter(other);
    EXPECT_EQ(r.getCurveTargetNr(), 2);
}

TEST_F(Sensors, EverySensorRerollsTheAimButOnlyTheTargetCounts)
{
    EnemyManager4& r = racer(false, 3);
    race::BananaMotorManager& motor = *r.getMotorMngr();
    EXPECT_FLOAT_EQ(motor.skill, 0.15f);
    // The target is still sensor 0, so this crossing counts for nothing in the race and yet gives
    // new aim values. They are random, which is why ranges are checked.
    cross(r, 2);
    EXPECT_GE(motor.skill, 0.35f);
    EXPECT_LE(motor.skill, 0.75f);
    EXPECT_TRUE(motor.inertiaChangeFL);
    EXPECT_GE(motor.inertia, 2.5f);
    EXPECT_LE(motor.inertia, 17.5f);
}

// In a two-lap race the second crossing of sensor 0 completes lap one and the third is the finish.
// The progress there is 2 x 4 + 0 = 8, while the lap text stays at 2 because no third lap begins.
TEST_F(Sensors, ThePlayersLastLapEndsItsRaceHandsOverToTheComputerAndCountsEveryLap)
{
    // The capture begins before the rider exists, so it holds the log of the whole race for the
    // count at the end.
    platform::LogCapture log;
    EnemyManager4& r = racer(true, 2);
    bell->setRunTimersFL(true);
    const int lap[] = {0, 1, 2, 3, 0, 1, 2, 3};
    for (int s : lap) {
        cross(r, s);
        // Time has to pass between crossings for the lap times to be above zero. Four waits of
        // 0.25 s make a lap of about one second.
        run(0.25f);
    }
    EXPECT_EQ(lapText->get<platform::Text>()->text(), "2");
    EXPECT_TRUE(r.getDriverPlayerFL());
    EXPECT_EQ(playerData->getLapRaceCount(), 1);
    EXPECT_TRUE(bell->getRunTimersFL());

    cross(r, 0); // the finish
    EXPECT_TRUE(r.getEndRaceFL());
    EXPECT_FALSE(r.getDriverPlayerFL());
    EXPECT_FALSE(bell->getRunTimersFL());
    EXPECT_EQ(playerData->getLapRaceCount(), 2);
    EXPECT_EQ(lapText->get<platform::Text>()->text(), "2");
    EXPECT_EQ(r.getRaceData()->actualPlace, 1);
    EXPECT_EQ(progress(1), 8);
    EXPECT_TRUE(r.getMotorMngr()->getEndRaceFL());
    EXPECT_TRUE(bell->getBestTimeLap() > 0.0f);

    // Later crossings run no lap, count nothing more and log no second race time.
    for (int s : {1, 2, 3, 0, 1}) {
        // The route goes past the start line once more, which would raise the lap and the lap
        // count if the race were still running.
        cross(r, s);
    }
    EXPECT_EQ(r.getRaceData()->actualNrLap, 2);
    EXPECT_EQ(playerData->getLapRaceCount(), 2);
    int timeRaceLines = 0;
    for (const auto& line : log.lines()) {
        // Searching backwards from position 0 can match only at the very beginning, so this counts
        // lines that start with the text and not those that merely contain it.
        timeRaceLines += line.rfind("timeRace: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(timeRaceLines, 1);
}

// The single lap opens and closes with the race itself, so both times span the same four waits of
// 0.5 s and must agree.
TEST_F(Sensors, AOneLapRaceNeverPulsesTheLapTimerAndItsBestLapIsTheRaceTime)
{
    EnemyManager4& r = racer(true, 1);
    bell->setRunTimersFL(true);
    for (int s : {0, 1, 2, 3}) {
        cross(r, s);
        run(0.5f);
    }
    cross(r, 0);
    EXPECT_TRUE(r.getEndRaceFL());
    EXPECT_EQ(playerData->getLapRaceCount(), 1);
    EXPECT_FLOAT_EQ(bell->getBestTimeLap(), bell->getTimeRace());
}

TEST_F(Sensors, ASensorOnLayerEightHidesTheRiderUnderMasksUntilABridgeSensor)
{
    // Sensors 1 and 2 get the two special layers, while 0 and 3 keep the layer they were made
    // with. The mask setting outlasts the layer: sensor 3 puts the layer back to 0, but the rider
    // and its dust stay masked until the layer 9 sensor clears them.
    EnemyManager4& r = racer(false, 3);
    route[1]->setLayer(8);
    route[2]->setLayer(9);
    auto* renderer = obj(r).get<platform::SpriteRenderer>();
    auto* dust = obj(r).findChild("dust")->get<platform::ParticleSystem>();
    cross(r, 0);
    cross(r, 1);
    EXPECT_EQ(obj(r).layer(), 8);
    EXPECT_EQ(renderer->maskInteraction(), platform::MaskInteraction::VisibleOutsideMask);
    EXPECT_EQ(dust->renderer().maskInteraction, platform::MaskInteraction::VisibleOutsideMask);
    cross(r, 3); // not the target, but the layer still follows the sensor
    EXPECT_EQ(obj(r).layer(), 0);
    EXPECT_EQ(renderer->maskInteraction(), platform::MaskInteraction::VisibleOutsideMask);
    cross(r, 2);
    EXPECT_EQ(obj(r).layer(), 9);
    EXPECT_EQ(renderer->maskInteraction(), platform::MaskInteraction::None);
    EXPECT_EQ(dust->renderer().maskInteraction, platform::MaskInteraction::None);
}

TEST_F(Sensors, TheComputerAimTurnsLeftOnlyBeyondTheInertiaAndHoldsTheTurnUntilPastTheOtherSide)
{
    // The rider heads up; the aim point sits on sensor 0 at an angle off its heading.
    EnemyManager4& r = racer(false, 3);
    // Moves the aim point to 3 units from the rider, turned left from straight up by the given
    // angle, and returns the turn chosen one frame later. Both ends of the sensor go to the same
    // point, so the random choice of a spot between them makes no difference. readEnds must follow
    // the move, or the sensor would keep its earlier ends.
    auto aimAt = [&](float degreesLeft) {
        const Vec2 p = platform::rotated({0.0f, 3.0f}, degreesLeft) + obj(r).position().xy();
        for (const char* end : {"left", "right"}) {
            route[0]->findChild(end)->setPosition({p.x, p.y, 0.0f});
        }
        route[0]->get<race::RouteSensorManager>()->readEnds();
        run(frameDt);
        return r.getTurnFL();
    };
    body(r).setAngularVelocity(0.0f);
    // The calls below depend on their order, since each starts from the turn the last one left.
    // With the heading fixed, 20 degrees left starts a turn, 10 degrees right keeps it and 20
    // degrees right ends it. No sensor has been crossed, so the inertia still has its starting
    // value of 15.
    r.getMotorMngr()->maxAngularSpeed = 0.0f; // hold the heading while the aim moves
    r.getMotorMngr()->maxAngularSpeedChangeFL = false;
    EXPECT_FALSE(aimAt(-60.0f)) << "well to the right: any held left turn ends";
    EXPECT_FALSE(aimAt(10.0f)) << "within the inertia of 15 degrees: keep weaving right";
    EXPECT_TRUE(aimAt(20.0f));
    EXPECT_TRUE(aimAt(-10.0f)) << "a left turn holds until the point is 15 degrees right";
    EXPECT_FALSE(aimAt(-20.0f));
    EXPECT_FALSE(aimAt(-60.0f));
    EXPECT_FALSE(aimAt(80.0f)) << "nearly abeam left is not a reason to turn left";
}

/// Tire traces on a white road.
struct Traces : Rider {
    // Makes a computer rider whose floor, the darkest value its traces may reach, is 0.85 - delta:
    // 0.1 gives 0.75 and 0 gives 0.85. The delta is set before the first frame.
    EnemyManager4& painter(float delta)
    {
        Object& banan = rider("rider0", {0.0f, 0.0f}, 0.0f, false);
        em(banan).setDeltaTraceOfTiresColorDark(delta);
        run(frameDt);
        return em(banan);
    }
    // One channel is enough, since the road and the traces in these tests are shades of grey.
    float red(int x, int y) const { return road->getPixel(x, y).r; }
};

// Each pass multiplies the colour by 1 - 0.1: 1 becomes 0.9, then 0.81, and the third pass would
// give 0.729 but stops at the floor of 0.75. The tolerance of 0.006 covers rounding to a byte,
// where one step is about 0.004.
TEST_F(Traces, APassDarkensACrossUnderEachTireDownToTheRidersFloor)
{
    EnemyManager4& r = painter(0.1f); // floor 0.75
    EXPECT_FLOAT_EQ(r.getMaxTraceOfTiresColorDark(), 0.75f);
    // Rear wheels at (-0.1, -0.2) and (0.1, -0.2): pixels (350, 620) and (370, 620).
    const float expected[] = {0.9f, 0.81f, 0.75f, 0.75f};
    for (float e : expected) {
        r.drawToRoadFacture(0.1f);
        for (int x : {350, 370}) {
            EXPECT_NEAR(red(x, 620), e, 0.006f);
            EXPECT_NEAR(red(x - 1, 620), e, 0.006f);
            EXPECT_NEAR(red(x + 1, 620), e, 0.006f);
            EXPECT_NEAR(red(x, 621), e, 0.006f);
            EXPECT_NEAR(red(x, 619), e, 0.006f);
        }
    }
    EXPECT_FLOAT_EQ(red(349, 621), 1.0f) << "a cross, not a square";
    EXPECT_FLOAT_EQ(road->getPixel(350, 620).a, 1.0f);
}

TEST_F(Traces, APixelDarkerThanTheFloorIsRaisedToIt)
{
    EnemyManager4& r = painter(0.0f); // floor 0.85
    road->setPixel(350, 620, {0.3f, 0.3f, 0.3f, 1.0f});
    r.drawToRoadFacture(0.05f);
    EXPECT_NEAR(red(350, 620), 0.85f, 0.006f);
    // This neighbour was white and would be 0.95 if it were darkened from its own colour. It is
    // expected at 0.85 because the cross is painted in one colour, worked out from the dark pixel.
    EXPECT_NEAR(red(351, 620), 0.85f, 0.006f);
}

TEST_F(Traces, OnlyATurnHeldLongerThanAFifthOfASecondPaintsAndOnlyWithDustOn)
{
    struct Case {
        bool dust;
        bool traces;
        float interval; // of the touch changes; 0 = hold
        bool painted;
    };
    // The first case paints, and each other case changes one thing. Touch changes every 0.15 s
    // never let a turn last 0.2 s, and both the dust and the traces option must be on.
    const Case cases[] = {
        {true, true, 0.0f, true},
        {true, true, 0.15f, false},
        {false, true, 0.0f, false},
        {true, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        // The road outlives the riders, so it is made white again, or the traces of an earlier
        // case would count for the next.
        road->fill({1.0f, 1.0f, 1.0f, 1.0f});
        Object& banan = rider("rider0", {0.0f, 0.0f}, 0.0f, true);
        em(banan).setGraphicsOptionsSetings(c.dust, c.traces, false);
        run(frameDt);
        em(banan).setOnFL(true, scene->time().time);
        if (c.interval > 0.0f) {
            tap(c.interval, 1.5f);
        } else {
            scene->input().setTouchHeld(true);
            run(1.5f);
        }
        const auto* pixels = road->pixels();
        bool changed = false;
        // Goes through all four bytes of each of the 720 x 1280 pixels and stops at the first one
        // that is no longer 255. It reads the texture's own pixels, so no upload is needed to see
        // the paint.
        for (std::size_t i = 0; i < 720u * 1280u * 4u && !changed; ++i) {
            changed = pixels[i] != 255;
        }
        EXPECT_EQ(changed, c.painted) << c.dust << c.traces << c.interval;
        scene->destroy(banan);
        // The touch is released here because a hold left over would carry into the next rider's
        // start.
        scene->input().setTouchHeld(false);
        run(frameDt);
    }
}

TEST_F(Traces, ThePlayersRoadIsUploadedAboutEveryTenthOfASecondOnlyWithTheLightOption)
{
    for (bool light : {true, false}) {
        Object& banan = rider("rider0", {0.0f, 0.0f}, 0.0f, true);
        em(banan).setGraphicsOptionsSetings(true, true, light);
        run(frameDt);
        em(banan).setOnFL(true, scene->time().time);
        const auto before = road->version();
        run(1.0f);
        const auto uploads = road->version() - before;
        if (light) {
            // Uploads happen on whole frames, so the gaps can run slightly over 0.1 s. One second
            // therefore holds at most ten, and a few fewer are accepted.
            EXPECT_GE(uploads, 8u);
            EXPECT_LE(uploads, 10u);
        } else {
            EXPECT_EQ(uploads, 0u);
        }
        scene->destroy(banan);
        run(frameDt);
    }
}

} // namespace
