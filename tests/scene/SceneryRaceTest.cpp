/*
 * Tests the crowd, the grandpa, the finish effects and the transition clips at three levels: as
 * rows of the track files, as live objects in an in-process race, and through a scripted run of
 * the game. The SceneryRace fixture builds the scenery into the race scene before each test; the
 * test then starts a race, advances it with frame or runFor, and reads the objects' state.
 * Placement is judged by clearanceFromRoad, which takes road and walls from the loaded track data
 * and serves both the in-process and the scripted test.
 */
#include "devices/headless/HeadlessDisplay.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "race/GameMngr.hpp"
#include "race/HelperSceneObjectsManager.hpp"
#include "scene/RaceSceneFixture.hpp"
#include "scene/RunGame.hpp"
#include "scene/SceneryBuilder.hpp"
#include "scene/TrackData.hpp"
#include "scenery/AudienceManager.hpp"
#include "scenery/ComplimentManager.hpp"
#include "scenery/GrandpaManager.hpp"
#include "scenery/RaceVisualEffectsManager.hpp"
#include "scenery/TransitionBananasManager.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::Vec2;
using racescene::RaceScene;

const std::string kTrackDir = std::string(BANANA_SOURCE_DIR) + "/assets/tracks";

// A file that fails to load marks the test as failed but does not stop it: the caller gets an
// empty TrackData. Tests that index into the result therefore need their own size check first.
scene::TrackData track(int index)
{
    scene::TrackDataResult read =
        scene::loadTrackData(kTrackDir + "/track" + std::to_string(index) + ".json");
    EXPECT_TRUE(read.ok()) << read.error;
    return read.ok() ? *read.data : scene::TrackData{};
}

// Projects p on the line through a and b, then holds the foot of the projection between the two
// ends. With a (0,0), b (2,0) and p (3,4), t is 6/4 = 1.5, clamped to 1, so the distance is
// measured from the end b and comes to about 4.12.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Two equal end points give a zero length; t stays 0 then, and the result is the plain
    // distance to a instead of a division by zero.
    float t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

bool insideQuad(Vec2 p, const std::array<Vec2, 4>& q)
{
    // The quad between two neighbouring sensors is convex; p is inside when it lies on the same
    // side of all four edges.
    int positive = 0;
    // Both signs are counted because the corners may run either way round, depending on how the
    // track turns. A point exactly on an edge gives a cross product of 0, adds to neither count
    // and so can still pass as inside.
    int negative = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 a = q[i];
        const Vec2 b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive += cross > 0.0f ? 1 : 0;
        negative += cross < 0.0f ? 1 : 0;
    }
    return positive == 0 || negative == 0;
}

/// How far a fan at `p` keeps from the road: negative when its centre is on the road, else the
/// distance to the nearest wall. The road is the band between neighbouring route sensors, which
/// lie across it wall to wall; the walls are the barrier chains.
float clearanceFromRoad(const scene::TrackData& t, Vec2 p)
{
    const std::size_t n = t.sensors.size();
    // The sensors form a ring: the modulo pairs the last one with the first, so the stretch across
    // the start of the list belongs to the road too.
    for (std::size_t i = 0; i < n; ++i) {
        const scene::TrackSensor& s = t.sensors[i];
        const scene::TrackSensor& u = t.sensors[(i + 1) % n];
        // The corners must go round the outline: left and right of one sensor, then right and left
        // of the next. Listing left before right for both would cross two edges, and the same-side
        // test only holds for a convex outline.
        const std::array<Vec2, 4> quad{Vec2{s.left.x, s.left.y}, Vec2{s.right.x, s.right.y},
                                       Vec2{u.right.x, u.right.y}, Vec2{u.left.x, u.left.y}};
        if (insideQuad(p, quad)) {
            return -1.0f;
        }
    }
    // Stands for "no wall found yet". A track without barrier segments returns this value, which
    // passes any clearance limit used here.
    float nearest = 1e9f;
    for (const scene::TrackBarrier& b : t.barriers) {
        const std::size_t m = b.points.size();
        // A closed chain has one segment more than an open one. With four points, the open chain
        // runs i from 0 to 2, while the closed one also takes i = 3, joining point 3 to point 0.
        // Adding 1 to i rather than subtracting from m keeps the unsigned sum right for an empty
        // chain.
        for (std::size_t i = 0; i + 1 < m + (b.closed ? 1 : 0); ++i) {
            const scene::TrackPoint a = b.points[i];
            const scene::TrackPoint c = b.points[(i + 1) % m];
            nearest = std::min(nearest, distanceToSegment(p, {a.x, a.y}, {c.x, c.y}));
        }
    }
    return nearest;
}

/// The race of the real scene with the scenery built in, a main camera and a headless display.
struct SceneryRace : RaceScene {
    platform::LogQuiet quiet;
    void SetUp() override
    {
        platform::Object& camera = scene->root().addChild("MainCamera");
        camera.add<platform::Camera>().setDepth(-1.0f);
        // The scenery refs work in both directions: the fields set here are what the builder gets
        // to work with, and the managers and objects the tests use later are read from the same
        // struct after the build.
        scenery.tracks = refs.tracks;
        scenery.complimentObj = refs.screen.complimentObj;
        scenery.raceInterfaceObj = refs.screen.raceInterfaceObj;
        scenery.sounds = &sounds();
        scenery.trackData = refs.trackData;
        scene::buildScenery(*scene, scenery);
        // This link has to wait until after buildScenery, because the effects object is read from
        // the refs that the build was given.
        refs.helperSceneObjectsMgr->RaceVisualEffectsObj = scenery.raceVisualEffectsObj;
        frame();
    }

    scenery::AudienceManager& audience(int trackNr) const
    {
        // at() throws for a track number without an audience manager, so a wrong index ends the
        // test instead of reading past the list.
        return *scenery.audiences.at(static_cast<std::size_t>(trackNr));
    }

    /// Writes a screenshot where BANANA_SCREENSHOT_DIR says (the build folder by default).
    void screenshot(const std::string& name)
    {
        std::string error;
        // The display is opened by the first screenshot of a test and reused by the later ones, so
        // tests that take no pictures never need one. A failed ASSERT leaves only this helper; the
        // calling test carries on, already marked as failed.
        if (!display) {
            display = platform::HeadlessDisplay::open(error);
            ASSERT_TRUE(display) << error;
        }
        const char* dir = std::getenv("BANANA_SCREENSHOT_DIR");
        const std::filesystem::path folder = dir != nullptr ? dir : std::filesystem::current_path();
        // The result is empty on success and otherwise holds the error text, which is why it is
        // dereferenced only in the failure message.
        const auto failed = display->screenshot(*scene, (folder / name).string());
        EXPECT_FALSE(failed) << *failed;
    }

    scene::SceneryRefs scenery;
    std::unique_ptr<platform::HeadlessDisplay> display;
};

TEST(SceneryTrackTables, TheGivenRowsStandAsGivenAndTheOthersKeepTheirBounds)
{
    // Expected values for one line of a fan table. The row counts from 1, while the loaded list
    // counts from 0, hence the "row - 1" at the lookup below.
    struct Row {
        int track;
        int row;
        scenery::FanPlace place;
    };
    std::vector<Row> given{{1, 1, {1, -2.617f, 0.1f, -3.364f, 0.05f, -75.0f, 5.0f, 2}},
                           {1, 45, {0, -0.3f, 0.1f, -6.4f, 0.05f, 0.0f, 5.0f, 0}},
                           {2, 9, {1, 2.38f, 0.025f, -0.175f, 0.025f, 50.0f, 2.5f, 2}},
                           {2, 17, {1, 1.51f, 0.025f, 5.534f, 0.025f, 360.0f, 1.5f, 0}}};
    // Rows 8 to 12 of track 1 stand in a straight column, 0.4 apart: row 8 at y 0.9, row 10 at
    // 1.7, row 12 at 2.5.
    for (int r = 8; r <= 12; ++r) {
        given.push_back(
            {1,
             r,
             {1, 0.764f, 0.1f, 0.9f + 0.4f * static_cast<float>(r - 8), 0.05f, -90.0f, 5.0f, 0}});
    }
    for (int r = 22; r <= 34; ++r) {
        // The turn grows by 5 degrees a row up to row 29 and by 2.5 after it. Row 22 has 90, row
        // 29 has 125, row 30 has 127.5 and row 34 has 137.5, which is also the upper bound checked
        // for the whole table below. Both formulas meet at 125, so the change of step leaves no
        // jump.
        const float turn = r <= 29 ? 90.0f + 5.0f * static_cast<float>(r - 22)
                                   : 125.0f + 2.5f * static_cast<float>(r - 29);
        given.push_back(
            {1,
             r,
             {1, 3.78f, 0.1f, 0.25f + 0.35f * static_cast<float>(r - 22), 0.05f, turn, 5.0f, 0}});
    }
    const scene::TrackData tables[] = {track(0), track(1), track(2)};
    // These must be fatal: the loops below index 46 and 19 rows directly, and a shorter table
    // would be read past its end.
    ASSERT_EQ(tables[1].fans.size(), 46u);
    ASSERT_EQ(tables[2].fans.size(), 19u);
    for (const Row& g : given) {
        const scenery::FanPlace& f = tables[g.track].fans.at(static_cast<std::size_t>(g.row - 1));
        const std::string where =
            "track " + std::to_string(g.track) + " row " + std::to_string(g.row);
        EXPECT_EQ(f.hwSize, g.place.hwSize) << where;
        // The tolerance absorbs float rounding, since some expected values are computed from the
        // row number while the table holds decimal text from the file.
        EXPECT_NEAR(f.posX, g.place.posX, 1e-4f) << where;
        EXPECT_NEAR(f.spreadPosX, g.place.spreadPosX, 1e-4f) << where;
        EXPECT_NEAR(f.posY, g.place.posY, 1e-4f) << where;
        EXPECT_NEAR(f.spreadPosY, g.place.spreadPosY, 1e-4f) << where;
        EXPECT_NEAR(f.rotateZ, g.place.rotateZ, 1e-4f) << where;
        EXPECT_NEAR(f.spreadRotateZ, g.place.spreadRotateZ, 1e-4f) << where;
        EXPECT_EQ(f.orderInLayer, g.place.orderInLayer) << where;
    }
    // The rows not listed above are held only to ranges and to the values that the whole table
    // shares, so a slipped digit or a swapped column still shows up.
    for (std::size_t i = 0; i < 46; ++i) {
        const scenery::FanPlace& f = tables[1].fans[i];
        const std::string where = "track 1 row " + std::to_string(i + 1);
        // Rows 1 to 44 have size 1; the last two, rows 45 and 46, have size 0.
        EXPECT_EQ(f.hwSize, i < 44 ? 1 : 0) << where;
        EXPECT_FLOAT_EQ(f.spreadPosX, 0.1f) << where;
        EXPECT_FLOAT_EQ(f.spreadPosY, 0.05f) << where;
        EXPECT_FLOAT_EQ(f.spreadRotateZ, 5.0f) << where;
        EXPECT_EQ(f.orderInLayer, i < 2 ? 2 : 0) << where;
        EXPECT_TRUE(f.posX >= -4.0f && f.posX <= 3.8f && f.posY >= -6.4f && f.posY <= 5.0f)
            << where;
        EXPECT_TRUE(f.rotateZ >= -115.0f && f.rotateZ <= 137.5f) << where;
    }
    for (std::size_t i = 0; i < 19; ++i) {
        const scenery::FanPlace& f = tables[2].fans[i];
        const std::string where = "track 2 row " + std::to_string(i + 1);
        EXPECT_EQ(f.hwSize, 1) << where;
        EXPECT_TRUE(f.spreadPosX >= 0.01f && f.spreadPosX <= 0.1f) << where;
        EXPECT_TRUE(f.spreadPosY >= 0.01f && f.spreadPosY <= 0.05f) << where;
        EXPECT_TRUE(f.spreadRotateZ >= 1.0f && f.spreadRotateZ <= 5.0f) << where;
        // Indexes 8 and 9 are rows 9 and 10, the two of this table in layer 2; row 9 is also among
        // the rows given in full above.
        EXPECT_EQ(f.orderInLayer, i == 8 || i == 9 ? 2 : 0) << where;
        EXPECT_TRUE(f.posX >= -3.7f && f.posX <= 3.663f && f.posY >= -5.75f && f.posY <= 5.534f)
            << where;
        EXPECT_TRUE(f.rotateZ >= -220.0f && f.rotateZ <= 360.0f) << where;
    }
    // Track 0 lists no fans at all, so the race tests can only hold its crowd to a minimum, not to
    // an exact number.
    EXPECT_TRUE(tables[0].fans.empty());
    EXPECT_TRUE(tables[2].grandpa.has_value());
}

TEST_F(SceneryRace, ALevelHundredRaceOnEachTrackFillsEveryPlaceBesideTheRoad)
{
    for (int t = 0; t < 3; ++t) {
        // Each track gets its own fixed seed, so the scattered places and the race come out the
        // same on every run and a failure can be repeated.
        context.random.seed(100 + static_cast<std::uint64_t>(t));
        context.autopilot = true;
        startRace(t, 100);
        const scene::TrackData data = track(t);
        const auto& fans = audience(t).getFansList();
        if (t > 0) {
            // With a table, a level 100 race must fill every row: 46 fans on track 1 and 19 on
            // track 2. One fan fewer means that a place was left empty.
            EXPECT_EQ(fans.size(), data.fans.size()) << "track " << t;
        } else {
            EXPECT_GT(fans.size(), 45u);
        }
        for (const platform::Object* fan : fans) {
            const Vec2 p = fan->position().xy();
            // Half the ground a figure takes: small fans 0.16, big ones 0.26.
            const float room = fan->name() == "fanBig" ? 0.26f : 0.16f;
            // A fan on the road has a clearance of -1 and fails for either size, so this one
            // comparison covers both standing on the road and standing too near a wall.
            EXPECT_GE(clearanceFromRoad(data, p), room)
                << "track " << t << ": " << fan->name() << " at (" << p.x << ", " << p.y << ")";
        }
        if (t == 2) {
            const platform::Object* grandpa = audience(t).getTmpGrandpa();
            ASSERT_NE(grandpa, nullptr);
            EXPECT_GE(clearanceFromRoad(data, grandpa->position().xy()), 0.5f);
        } else {
            EXPECT_EQ(audience(t).getTmpGrandpa(), nullptr);
        }
        // Mid-race: the field has spread out along the road past the crowd.
        runFor(9.0f);
        screenshot("scenery-race-track" + std::to_string(t) + ".png");
        // The crowd cheers, each fan to its own beat.
        std::vector<float> before;
        // The heights are kept before the short run below and used twice: against the later
        // heights to see that fans move, and among themselves to see that they differ at one
        // moment.
        for (const platform::Object* fan : fans) {
            before.push_back(fan->localScale().y);
        }
        runFor(0.1f);
        int moved = 0;
        for (std::size_t i = 0; i < fans.size(); ++i) {
            moved += fans[i]->localScale().y != before[i] ? 1 : 0;
        }
        // Not every fan has to differ, as one may pass the same height again after 0.1 s. Of 46
        // fans, 46 * 3 / 4 is 34 in whole numbers, so at least 35 must have changed.
        EXPECT_GT(moved, static_cast<int>(fans.size()) * 3 / 4) << "track " << t;
        // Fans cheering in step would share nearly one height at any moment; a gap of more than
        // 0.03 between lowest and highest shows that their beats are apart.
        const auto [low, high] = std::minmax_element(before.begin(), before.end());
        EXPECT_GT(*high - *low, 0.03f) << "the fans of track " << t << " cheer in step";
        // Ending the level must clear both the manager's list and the fan objects under it. A
        // leftover child would show here even if the list were already empty.
        refs.gameMngr->forceEndLvl();
        frame();
        EXPECT_TRUE(audience(t).getFansList().empty());
        EXPECT_EQ(audience(t).object().childCount(), 0u) << "track " << t;
    }
}

TEST_F(SceneryRace, TheGrandpaWatchesThePlayerRideRoundTheCave)
{
    context.random.seed(9);
    context.autopilot = true;
    // Track 2 is the one with a grandpa, as the race test above checks for all three tracks.
    startRace(2, 3);
    runFor(4.5f);
    platform::Object* grandpa = audience(2).getTmpGrandpa();
    ASSERT_NE(grandpa, nullptr);
    const auto& riders = refs.gameMngr->getOpponents();
    // The player is the last entry of the riders' list. The position is taken after the run, so
    // the expected aim belongs to the same moment as the eyes read below.
    const platform::Vec3 player = riders.back()->position();
    const Vec2 aim = scenery::GrandpaManager::eyeTarget(player);
    const platform::Object* eyes = grandpa->find("eyes");
    ASSERT_NE(eyes, nullptr);
    // The eyes trail the moving rider by at most what they move in a few tenths of a second.
    EXPECT_NEAR(eyes->localPosition().x, aim.x, 0.02f);
    EXPECT_NEAR(eyes->localPosition().y, aim.y, 0.02f);
    EXPECT_NE(grandpa->find("eyelids")->get<platform::SpriteRenderer>()->sprite(), nullptr);
}

TEST_F(SceneryRace, TheWinnersFinishSetsOffTheBurstAtTheTracksLine)
{
    context.random.seed(4);
    context.autopilot = true;
    startRace(1, 1);
    const scene::TrackData data = track(1);
    platform::Object* left = scenery.raceVisualEffectsObj->findChild("MetaParticleEffectLeft");
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(left->position().x, data.posMetaParticleEffectLeft.position.x, 1e-4f);
    EXPECT_NEAR(left->position().y, data.posMetaParticleEffectLeft.position.y, 1e-4f);
    // The capture has to start before the race is run to its finish, or the "timeRace: " line
    // checked after the loop would be missed.
    platform::LogCapture log;
    bool burst = false;
    // At 60 frames a second this allows 5400 frames, or 90 s. The loop stops at the first red
    // confetti particle, so the screenshot 0.3 s later catches the burst in the air.
    for (int frameNr = 0; frameNr < 60 * 90 && !burst; ++frameNr) {
        frame();
        burst =
            left->findDescendant("confettiRed")->get<platform::ParticleSystem>()->particleCount() >
            0;
    }
    ASSERT_TRUE(burst) << "nobody finished a one-lap race within 90 s";
    EXPECT_TRUE(log.contains("timeRace: "));
    runFor(0.3f);
    screenshot("scenery-finish-burst.png");
}

TEST_F(SceneryRace, ACloseFinishShowsTheGapOverTheFinishCamera)
{
    context.random.seed(2);
    startRace(0, 1);
    runFor(5.0f);
    auto* effects = scenery.raceVisualEffectsMgr;
    // The two calls stand in for the first two finishers, 30.0 s and 30.087 s. Their difference of
    // 87 ms has to appear as "-00:00:087".
    effects->playMetaVisualParticleEffect(30.0, true);
    effects->playMetaVisualParticleEffect(30.087, false);
    runFor(0.5f);
    const platform::Object* gap =
        scenery.raceVisualEffectsObj->findDescendant("textTimeDifference");
    ASSERT_NE(gap, nullptr);
    EXPECT_TRUE(gap->activeInHierarchy());
    EXPECT_EQ(gap->get<platform::Text>()->text(), "-00:00:087");
    EXPECT_FALSE(refs.screen.raceInterfaceObj->activeSelf());
    screenshot("scenery-photo-finish.png");
    // By now 2.5 s have passed since the finish: the effect must have put back all it changed,
    // meaning normal time scale, hidden gap text and visible race interface.
    runFor(2.0f);
    EXPECT_FLOAT_EQ(scene->time().timeScale, 1.0f);
    EXPECT_FALSE(gap->activeInHierarchy());
    EXPECT_TRUE(refs.screen.raceInterfaceObj->activeSelf());
}

TEST_F(SceneryRace, ComplimentsAndTheTransitionPlayTheirClips)
{
    startRace(1, 1);
    runFor(1.0f);
    scenery::ComplimentManager::animatorComplimet01Start();
    runFor(0.5f);
    const platform::Object* title = refs.screen.complimentObj->findChild("compliment01text01");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->activeInHierarchy());
    screenshot("scenery-compliment.png");
    // Three seconds after the start the title must be hidden and the animator's flag lowered
    // again, not merely the clip run out.
    runFor(2.5f);
    EXPECT_FALSE(title->activeInHierarchy());
    EXPECT_FALSE(refs.screen.complimentObj->get<platform::Animator>()->getBool("compliment01FL"));

    scenery.transitionBananasMgr->animatorStartBigBananaTransistor();
    runFor(0.5f);
    EXPECT_TRUE(scenery.transitionBananasObj->activeSelf());
    screenshot("scenery-transition.png");
    runFor(1.0f);
    EXPECT_FALSE(scenery.transitionBananasObj->activeSelf());
}

TEST(SceneryScriptedRace, AtLevelHundredEveryFanOfEachTrackStandsOffTheRoad)
{
    std::ifstream in(std::string(BANANA_SOURCE_DIR) + "/tests/scripts/scenery-race.script");
    std::stringstream text;
    text << in.rdbuf();
    // A script file that could not be opened also ends up as empty text, so this catches a missing
    // file before any game is run.
    ASSERT_FALSE(text.str().empty());
    for (int t = 0; t < 3; ++t) {
        testrun::TempDir dir;
        // The pictures and the dump go to the run's own folder.
        std::string script = text.str();
        const std::string prefix = (dir.path() / ("track" + std::to_string(t) + "-")).string();
        // Puts the run's folder in front of each output name: " scenery-race-mid.png" becomes "
        // <folder>/track0-scenery-race-mid.png". The leading space in the pattern keeps the loop
        // from matching the same name twice, because after the insertion the name follows a dash.
        for (std::size_t at = script.find(" scenery-race-"); at != std::string::npos;
             at = script.find(" scenery-race-", at + 1)) {
            script.replace(at + 1, 0, prefix);
        }
        const testrun::RunResult run =
            testrun::runGame({"--headless", "--seed", std::to_string(t + 1), "--data-dir",
                              dir.path().string(), "--race", std::to_string(t), "100"},
                             script, dir);
        // Fatal, because the dump read below exists only if the run got far enough to write it.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(std::filesystem::exists(prefix + "scenery-race-mid.png"));
        EXPECT_TRUE(std::filesystem::exists(prefix + "scenery-race-later.png"));

        std::ifstream dumpFile(prefix + "scenery-race-mid.json");
        const nlohmann::json dump = nlohmann::json::parse(dumpFile);
        const scene::TrackData data = track(t);
        int fans = 0;
        int grandpas = 0;
        for (const auto& o : dump.at("objects")) {
            // An object without an "active" entry counts as inactive and is skipped, so only
            // figures that really stand in the scene are counted and measured.
            if (!o.value("active", false)) {
                continue;
            }
            const std::string name = o.at("name").get<std::string>();
            const Vec2 p{o.at("position").at(0).get<float>(), o.at("position").at(1).get<float>()};
            if (name == "fanSmall" || name == "fanBig") {
                ++fans;
                const float room = name == "fanBig" ? 0.26f : 0.16f;
                EXPECT_GE(clearanceFromRoad(data, p), room)
                    << "track " << t << ": " << name << " at (" << p.x << ", " << p.y << ")";
            } else if (name == "grandpa") {
                ++grandpas;
                EXPECT_GE(clearanceFromRoad(data, p), 0.5f) << "the grandpa of track " << t;
            }
        }
        if (t == 0) {
            EXPECT_GT(fans, 45);
        } else {
            EXPECT_EQ(fans, static_cast<int>(data.fans.size())) << "track " << t;
        }
        EXPECT_EQ(grandpas, t == 2 ? 1 : 0) << "track " << t;
    }
}

} // namespace
