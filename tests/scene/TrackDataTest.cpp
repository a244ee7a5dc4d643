/*
 * Checks track data from three directions. Track files 0 to 2 of the source tree are loaded
 * through loadReal() and measured with small vector helpers: toSegment() gives a distance and a
 * side, nearestWall() takes the nearest over the walls a layer collides with, and travel() turns a
 * sensor into a direction. validFixture() builds a small track as JSON, which tests alter and pass
 * as text to scene::parseTrackData(), expecting either parsed fields or a message that names file
 * and field. Finally scene::loadTrackData() meets missing files, links, a pipe, oversized files
 * and the fuzz corpus.
 */
#include "scene/TrackData.hpp"
#include "TestNames.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace {

using nlohmann::json;
using scene::TrackBarrier;
using scene::TrackData;
using scene::TrackPoint;
using scene::TrackSensor;

// Taken from the source tree, so the tests read the assets as they stand there and not a copy.
const std::filesystem::path kAssets = std::filesystem::path(BANANA_SOURCE_DIR) / "assets";

float distance(TrackPoint a, TrackPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// Distance from p to segment ab, and on which side of a->b it lies (negative = right).
struct SegmentHit {
    float distance;
    // The cross product of ab with ap, not divided by the length of ab: only its sign means
    // anything, and 0 is on the line through a and b.
    float side;
};

// Projects p onto ab and measures to the foot of the projection. With p (2, 1), a (0, 0) and b (4,
// 0), t is 8 / 16 = 0.5, the foot is (2, 0), the distance 1 and the side 4 * 1 - 0 * 2 = 4, so p
// lies on the left.
SegmentHit toSegment(TrackPoint p, TrackPoint a, TrackPoint b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero; with t at 0 the distance is simply that to a.
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    // Beyond either end the nearest point is the end itself, not a point on the line's extension.
    t = std::clamp(t, 0.0f, 1.0f);
    const TrackPoint q{a.x + dx * t, a.y + dy * t};
    return {distance(p, q), dx * (p.y - a.y) - dy * (p.x - a.x)};
}

/// The nearest wall segment a rider on `layer` can touch.
SegmentHit nearestWall(const TrackData& t, TrackPoint p, int layer)
{
    // If no barrier collides with the layer, this value comes back: the huge distance and the side
    // of 0 then fail the tests that expect a wall close by and a point on its right.
    SegmentHit best{std::numeric_limits<float>::max(), 0.0f};
    for (const TrackBarrier& b : t.barriers) {
        if (!scene::layersCollide(b.layer, layer)) {
            continue;
        }
        const std::size_t n = b.points.size();
        // A closed chain has one segment more, from its last point back to its first, which the %
        // n below supplies. Three points give 0-1, 1-2 and 2-0 when closed, but only 0-1 and 1-2
        // when open.
        const std::size_t last = b.closed ? n : n - 1;
        for (std::size_t i = 0; i < last; ++i) {
            SegmentHit h = toSegment(p, b.points[i], b.points[(i + 1) % n]);
            // At a corner two segments can be equally near; the strict comparison keeps the first,
            // and with it that segment's side.
            if (h.distance < best.distance) {
                best = h;
            }
        }
    }
    return best;
}

TrackPoint middle(const TrackSensor& s)
{
    return {(s.left.x + s.right.x) / 2, (s.left.y + s.right.y) / 2};
}

/// Unit direction of travel across a sensor: its left-to-right line turned a quarter left.
TrackPoint travel(const TrackSensor& s)
{
    const float dx = s.right.x - s.left.x, dy = s.right.y - s.left.y;
    const float len = std::hypot(dx, dy);
    // A quarter turn left maps (dx, dy) to (-dy, dx). Ends at (0, 0.5) and (0, -0.5) give dx 0 and
    // dy -1, hence the direction (1, 0). The two ends must differ, or len is zero; the parser
    // refuses sensors whose ends coincide.
    return {-dy / len, dx / len};
}

// ASSERT macros work only in functions returning void, so a failed load is recorded with EXPECT
// and the caller goes on with an empty track.
TrackData loadReal(int index)
{
    const auto path = kAssets / "tracks" / ("track" + std::to_string(index) + ".json");
    scene::TrackDataResult r = scene::loadTrackData(path.string());
    EXPECT_TRUE(r.ok()) << r.error;
    return r.ok() ? *r.data : TrackData{};
}

// The parameter is the track's number: it picks the file to load and, in the end marker test, the
// entry of fieldSpread.
class RealTrack : public ::testing::TestWithParam<int> {};

// The index inside the file must match the number in its name. The road picture is looked up in
// the tracks folder, whereas the covers' pictures are given relative to the assets folder.
TEST_P(RealTrack, LoadsWithItsPicturesAndAFullGrid)
{
    const TrackData t = loadReal(GetParam());
    EXPECT_EQ(t.index, GetParam());
    EXPECT_GE(t.sensors.size(), scene::kMinSensors);
    EXPECT_GE(t.startingPlaces.size(), scene::kMinStartingPlaces);
    EXPECT_TRUE(std::filesystem::exists(kAssets / "tracks" / t.roadPicture)) << t.roadPicture;
    for (const auto& c : t.covers) {
        EXPECT_TRUE(std::filesystem::exists(kAssets / c.picture)) << c.picture;
    }
    for (const auto& b : t.barriers) {
        EXPECT_EQ(b.tag, "band");
    }
}

// A sensor whose ends fell short of the walls would leave a gap to slip through, so both ends must
// touch a wall that riders on the sensor's own layer collide with, and their distance must equal
// the road width.
TEST_P(RealTrack, SensorsSpanTheRoadWallToWallAndFaceTheWalls)
{
    const TrackData t = loadReal(GetParam());
    for (const TrackSensor& s : t.sensors) {
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(distance(s.left, s.right), t.roadWidth, 0.01f);
        EXPECT_LT(nearestWall(t, s.left, s.layer).distance, 0.01f);
        EXPECT_LT(nearestWall(t, s.right, s.layer).distance, 0.01f);
        // The middle of the road is half a road from the nearest wall of its level, and on
        // that wall's right: the side Box2D's one-sided chains push riders back to.
        const SegmentHit mid = nearestWall(t, middle(s), s.layer);
        EXPECT_NEAR(mid.distance, t.roadWidth / 2, 0.02f);
        EXPECT_LT(mid.side, 0.0f);
    }
}

TEST_P(RealTrack, EndMarkersLieOnTheRoadAWayAheadOfTheirSensor)
{
    // Riders aim between the end markers, at their skill's fraction of the way from the left one
    // to the right one. Every aim point a skill reaches (the riders' skills span 0.05 to 0.75)
    // stays on the road, well clear of the walls of its level, a little further down the road
    // than the sensor and not past the next one but one, so a rider at full power looks into a
    // bend rather than at the wall beside it. The skills of one field (0.35 to 0.75 at the first
    // levels) spread over a good part of the road, so its riders ride different lines: most on
    // the beach, less on the log; the cave keeps its narrow lane, as a rider at full power
    // scrapes its walls on any line but the middle.
    const float fieldSpread[] = {0.7f, 0.5f, 0.08f};
    const TrackData t = loadReal(GetParam());
    const std::size_t n = t.sensors.size();
    // Linear interpolation: skill 0 gives the left marker, 1 the right one, and 0.4 a point two
    // fifths of the way across.
    const auto aimAt = [](const TrackSensor& s, float skill) {
        return TrackPoint{s.aimLeft.x + skill * (s.aimRight.x - s.aimLeft.x),
                          s.aimLeft.y + skill * (s.aimRight.y - s.aimLeft.y)};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSensor& s = t.sensors[i];
        SCOPED_TRACE(s.name);
        const TrackPoint aim = aimAt(s, 0.4f);
        const TrackPoint dir = travel(s);
        // The dot product with a unit vector is the signed distance along the road; a marker
        // behind its sensor would make it negative.
        const float ahead = (aim.x - middle(s).x) * dir.x + (aim.y - middle(s).y) * dir.y;
        EXPECT_GT(ahead, 0.3f);
        // The limit scales with the gap to the next sensor, so it is tighter where sensors stand
        // close together. The last sensor is measured against the first, as the lap is a loop.
        EXPECT_LT(distance(aim, middle(s)),
                  3.0f * distance(middle(s), middle(t.sensors[(i + 1) % n])));
        // The lowest skill, the lowest of the first levels' field and the highest. Both extremes
        // are included because the aim points between them lie on one straight line.
        for (const float skill : {0.05f, 0.35f, 0.75f}) {
            EXPECT_GT(nearestWall(t, aimAt(s, skill), s.layer).distance, 0.1f) << skill;
        }
        // Indexed by track number, so a fourth track in the suite needs a fourth entry in
        // fieldSpread.
        EXPECT_GT(distance(aimAt(s, 0.35f), aimAt(s, 0.75f)), fieldSpread[GetParam()]);
        EXPECT_LT(distance(aimAt(s, 0.05f), aimAt(s, 0.75f)), t.roadWidth);
    }
}

// The order of the sensors in the file is the order of the lap, and the modulo closes it: the last
// sensor must be followed by the first at the same spacing as any other pair.
TEST_P(RealTrack, SensorsFollowEachOtherRoundTheLap)
{
    const TrackData t = loadReal(GetParam());
    const std::size_t n = t.sensors.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSensor& a = t.sensors[i];
        const TrackSensor& b = t.sensors[(i + 1) % n];
        SCOPED_TRACE(a.name + " -> " + b.name);
        const float gap = distance(middle(a), middle(b));
        EXPECT_GE(gap, 0.4f);
        EXPECT_LE(gap, 0.9f);
        // The next sensor lies ahead in the direction of travel, not behind.
        const TrackPoint d = travel(a);
        // Part of the gap must point forward: at the smallest gap of 0.4 the next middle may lie
        // about 41 degrees off the direction of travel (0.3 / 0.4 = 0.75), at 0.9 about 70
        // degrees.
        EXPECT_GT((middle(b).x - middle(a).x) * d.x + (middle(b).y - middle(a).y) * d.y, 0.3f);
    }
}

TEST_P(RealTrack, StartingPlacesStandBehindTheLineFacingIt)
{
    const TrackData t = loadReal(GetParam());
    // The first sensor in the file serves as the starting line.
    const TrackSensor& line = t.sensors.front();
    const TrackPoint ahead = travel(line);
    const auto& places = t.startingPlaces;
    // The front rows stand behind the line, abreast or each place behind the one before, so
    // the player (the last place a field takes) never starts ahead of a computer rider.
    float lastBehind = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& p = places[i];
        // The dot product gives the distance ahead of the line; the minus sign turns it into the
        // distance behind.
        const float behind = -((p.position.x - middle(line).x) * ahead.x +
                               (p.position.y - middle(line).y) * ahead.y);
        EXPECT_GT(behind, 0.24f + t.sensorDepth / 2); // the whole rider is clear of the line
        // The tolerance lets places stand abreast without matching to the last digit.
        EXPECT_GT(behind, lastBehind - 0.05f);
        // Keeping the maximum stops the tolerance from adding up over several places. After 1.00
        // and 0.96 the mark stays at 1.00, so a third place at 0.92 fails, though it is only 0.04
        // ahead of the second.
        lastBehind = std::max(lastBehind, behind);
        // Rotation 0 faces up the y axis, while cos and sin count from the x axis, hence the added
        // 90 degrees: a rotation of -90 becomes heading 0, the direction (1, 0).
        const float heading = (p.rotation + 90.0f) * 3.14159265f / 180.0f;
        // Both vectors have length 1, so this is the cosine of the angle between them; 0.9 allows
        // about 25 degrees.
        EXPECT_GT(std::cos(heading) * ahead.x + std::sin(heading) * ahead.y, 0.9f);
    }
    // Every place is on the road and no two riders overlap.
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Layer 0 is passed because the places carry no layer of their own here; all are tested
        // against the walls that the ground layer meets.
        EXPECT_GT(nearestWall(t, places[i].position, 0).distance, 0.15f) << i;
        // With j below i each pair is compared once and no place with itself.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_GT(distance(places[i].position, places[j].position), 0.45f) << j << " and " << i;
        }
    }
}

// Each of the five RealTrack tests runs once per track, which makes fifteen. The lambda puts the
// track number into the test's name, so a failure shows which track is at fault.
INSTANTIATE_TEST_SUITE_P(Tracks, RealTrack, ::testing::Values(0, 1, 2),
                         [](const auto& testCase) { return "track" + nameOf(testCase.param); });

// Pins the fans' tables row by row, so that an edit of the track files can't shift a row
// unnoticed. The sizes are asserted first because the rows below are picked by number.
TEST(RealTracks, AudienceTablesHoldTheFixedRows)
{
    const TrackData beach = loadReal(0);
    const TrackData log = loadReal(1);
    const TrackData cave = loadReal(2);
    EXPECT_TRUE(beach.fans.empty());
    ASSERT_EQ(log.fans.size(), 46u);
    ASSERT_EQ(cave.fans.size(), 19u);
    // Rows are counted from 1 here, so row 1 is fans[0]. at() throws on a number past the end
    // instead of reading beyond the table.
    const auto row = [](const TrackData& t, std::size_t nr) { return t.fans.at(nr - 1); };
    // The arguments alternate a value with its spread: x, y, then rotation, with the order in the
    // layer last. A failure is reported at the line inside this lambda, not at the call that
    // caused it.
    const auto same = [](const scenery::FanPlace& f, int size, float x, float sx, float y, float sy,
                         float rot, float srot, int order) {
        EXPECT_EQ(f.hwSize, size);
        EXPECT_FLOAT_EQ(f.posX, x);
        EXPECT_FLOAT_EQ(f.spreadPosX, sx);
        EXPECT_FLOAT_EQ(f.posY, y);
        EXPECT_FLOAT_EQ(f.spreadPosY, sy);
        EXPECT_FLOAT_EQ(f.rotateZ, rot);
        EXPECT_FLOAT_EQ(f.spreadRotateZ, srot);
        EXPECT_EQ(f.orderInLayer, order);
    };
    same(row(log, 1), 1, -2.617f, 0.1f, -3.364f, 0.05f, -75.0f, 5.0f, 2);
    // Rows 8 to 12, a column of five at the same x, with y running from 0.9 to 2.5 in steps of
    // 0.4.
    for (int i = 0; i < 5; ++i) {
        same(row(log, 8 + static_cast<std::size_t>(i)), 1, 0.764f, 0.1f,
             0.9f + 0.4f * static_cast<float>(i), 0.05f, -90.0f, 5.0f, 0);
    }
    // The fans of rows 22 to 34 turn step by step: by 5 degrees up to 125, then by 2.5. Their y
    // rises by 0.35 a row, from 0.25 to 4.45. The array must keep as many entries as the loop
    // below has rounds.
    const float curve[] = {90, 95, 100, 105, 110, 115, 120, 125, 127.5f, 130, 132.5f, 135, 137.5f};
    for (int i = 0; i < 13; ++i) {
        same(row(log, 22 + static_cast<std::size_t>(i)), 1, 3.78f, 0.1f,
             0.25f + 0.35f * static_cast<float>(i), 0.05f, curve[i], 5.0f, 0);
    }
    same(row(log, 45), 0, -0.3f, 0.1f, -6.4f, 0.05f, 0.0f, 5.0f, 0);
    same(row(cave, 9), 1, 2.38f, 0.025f, -0.175f, 0.025f, 50.0f, 2.5f, 2);
    same(row(cave, 17), 1, 1.51f, 0.025f, 5.534f, 0.025f, 360.0f, 1.5f, 0);
    // Only the first two rows of the log table and rows 9 and 10 of the cave draw on top.
    for (std::size_t i = 1; i <= 46; ++i) {
        EXPECT_EQ(row(log, i).orderInLayer, i <= 2 ? 2 : 0) << "log row " << i;
        EXPECT_EQ(row(log, i).hwSize, i <= 44 ? 1 : 0) << "log row " << i;
    }
    for (std::size_t i = 1; i <= 19; ++i) {
        EXPECT_EQ(row(cave, i).orderInLayer, (i == 9 || i == 10) ? 2 : 0) << "cave row " << i;
    }
    EXPECT_FALSE(beach.grandpa.has_value());
    EXPECT_FALSE(log.grandpa.has_value());
    EXPECT_TRUE(cave.grandpa.has_value());
}

// Relies on the layer rules that LayersCollide pins further down: layer 8 doesn't meet 9 or 10,
// while layer 0 meets all of them.
TEST(RealTracks, TheCaveBridgeKeepsItsTwoLevelsApart)
{
    const TrackData cave = loadReal(2);
    std::set<int> sensorLayers, barrierLayers;
    for (const auto& s : cave.sensors) {
        sensorLayers.insert(s.layer);
    }
    for (const auto& b : cave.barriers) {
        barrierLayers.insert(b.layer);
    }
    // Layer 10 has sensors but no walls of its own: riders there are held by the walls of layers 0
    // and 9, both of which collide with 10.
    EXPECT_EQ(sensorLayers, (std::set<int>{0, 8, 9, 10}));
    EXPECT_EQ(barrierLayers, (std::set<int>{0, 8, 9}));
    // front() below needs an element, so a wrong count must end the test here.
    ASSERT_EQ(cave.covers.size(), 1u);
    // Every rider under the bridge is hidden: the cover spans the sensors that lie beneath it.
    const auto& c = cave.covers.front();
    int hidden = 0;
    for (const auto& s : cave.sensors) {
        const TrackPoint m = middle(s);
        // Inside the cover means less than half its size away from its centre on both axes.
        if (std::abs(m.x - c.position.x) < c.size.x / 2 &&
            std::abs(m.y - c.position.y) < c.size.y / 2) {
            // A sensor on layer 0 here would put riders of the ground level between the two levels
            // of the bridge, where they meet the walls of both.
            EXPECT_NE(s.layer, 0) << s.name << " lies under the bridge on the ground layer";
            hidden += s.layer == scene::kLayerUnderBridge ? 1 : 0;
        }
    }
    // Without this the loop would also pass if no sensor lay under the cover at all.
    EXPECT_GT(hidden, 0);
    // Each level is one unbroken run of sensors round the lap.
    int changes = 0;
    for (std::size_t i = 0; i < cave.sensors.size(); ++i) {
        // The modulo compares the last sensor with the first as well, so a change of layer across
        // the starting line would be counted too.
        changes +=
            cave.sensors[i].layer != cave.sensors[(i + 1) % cave.sensors.size()].layer ? 1 : 0;
    }
    EXPECT_EQ(changes, 5); // 0 -> 9 -> 10 -> 0 -> 8 -> 0
}

TEST(LayersCollide, OnlyTheTwoLevelsOfABridgeIgnoreEachOther)
{
    struct Case {
        int a, b;
        bool meet;
    };
    // Layer 8 is one level of the bridge, 9 and 10 belong to the other. The forbidden pairs appear
    // in both orders, because the answer must not depend on which layer comes first; layer 3 shows
    // that a layer outside the bridge meets both levels.
    const Case cases[] = {
        {0, 0, true},  {0, 8, true},   {0, 9, true},  {0, 10, true}, {8, 8, true},
        {9, 9, true},  {10, 10, true}, {9, 10, true}, {8, 9, false}, {8, 10, false},
        {9, 8, false}, {10, 8, false}, {3, 8, true},  {3, 9, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene::layersCollide(c.a, c.b), c.meet) << c.a << " with " << c.b;
    }
}

// ------------------------------------------------------------------ broken fixtures

json validFixture()
{
    // The fixture sits exactly on the minimums, 20 sensors and 11 places, so removing a single one
    // is enough to break it. The sensors stand one apart along the x axis with ends at y 0.5 and
    // -0.5, as far apart as the road is wide.
    json sensors = json::array();
    for (int i = 0; i < 20; ++i) {
        sensors.push_back({{"name", "s" + std::to_string(i)},
                           {"layer", 0},
                           {"left", {static_cast<double>(i), 0.5}},
                           {"right", {static_cast<double>(i), -0.5}}});
    }
    // Only this sensor has end markers of its own, so one fixture covers both the given markers
    // and the fallback to the sensor's ends.
    sensors[4]["aimLeft"] = {4.6, 0.1};
    sensors[4]["aimRight"] = {4.6, -0.1};
    json places = json::array();
    for (int i = 0; i < 11; ++i) {
        places.push_back({{"position", {-1.0 - i, 0.0}}, {"rotation", -90.0}});
    }
    // Two kinds of marker: m has a room, e has none. Leaving it out of e shows that the room is
    // optional for the effect and camera markers.
    const json m = {
        {"position", {0.0, 2.0}}, {"rotation", 0.0}, {"scale", 1.0}, {"room", {1.0, 0.5}}};
    const json e = {{"position", {0.0, 1.0}}, {"rotation", 0.0}, {"scale", 1.0}};
    // In nlohmann's brace lists, a list made up only of pairs that begin with a string becomes an
    // object, anything else an array. Hence the extra braces around barriers, fans and covers: the
    // outer pair makes the array, the inner one its single object.
    return {
        {"format", 1},
        {"index", 0},
        {"name", "fixture"},
        {"roadPicture", "road.svg"},
        {"roadWidth", 1.0},
        {"sensorDepth", 0.1},
        {"barriers",
         {{{"tag", "band"},
           {"layer", 0},
           {"closed", true},
           {"points", {{0, 1}, {5, 1}, {5, -1}}}}}},
        {"sensors", sensors},
        {"startingPlaces", places},
        {"markers",
         {{"posLapNrInfo", m},
          {"posPositionNrInfo", m},
          {"posRaceTimeInfo", m},
          {"posLapTimeInfo", m},
          {"posCountingDown", m},
          {"posMetaParticleEffectLeft", e},
          {"posMetaParticleEffectRight", e},
          {"posMetaCamera", e}}},
        {"fans",
         {{{"hwSize", 1},
           {"posX", 0.5},
           {"spreadPosX", 0.1},
           {"posY", 3.0},
           {"spreadPosY", 0.05},
           {"rotateZ", -90},
           {"spreadRotateZ", 5},
           {"orderInLayer", 0}}}},
        {"covers",
         {{{"name", "deck"},
           {"picture", "sprites/tracks/deck.svg"},
           {"position", {0, 0}},
           {"size", {1, 1}},
           {"rotation", 0}}}},
        {"grandpa", e},
    };
}

// Guards the broken cases as well: if the untouched fixture were refused, their errors would prove
// nothing about the field each one spoils.
TEST(TrackDataFixture, TheValidFixtureLoadsEveryField)
{
    const auto r = scene::parseTrackData(validFixture().dump(), "fixture.json");
    ASSERT_TRUE(r.ok()) << r.error;
    const TrackData& t = *r.data;
    EXPECT_EQ(t.sensors.size(), 20u);
    EXPECT_EQ(t.sensors[3].name, "s3");
    EXPECT_FLOAT_EQ(t.sensors[3].left.x, 3.0f);
    EXPECT_FLOAT_EQ(t.sensors[3].right.y, -0.5f);
    // Without end markers of their own, riders aim between the wall ends.
    EXPECT_FLOAT_EQ(t.sensors[3].aimLeft.x, 3.0f);
    EXPECT_FLOAT_EQ(t.sensors[3].aimRight.y, -0.5f);
    EXPECT_FLOAT_EQ(t.sensors[4].aimLeft.x, 4.6f);
    EXPECT_FLOAT_EQ(t.sensors[4].aimLeft.y, 0.1f);
    EXPECT_FLOAT_EQ(t.sensors[4].aimRight.y, -0.1f);
    EXPECT_EQ(t.startingPlaces.size(), 11u);
    EXPECT_FLOAT_EQ(t.startingPlaces[2].position.x, -3.0f);
    EXPECT_FLOAT_EQ(t.startingPlaces[2].rotation, -90.0f);
    EXPECT_TRUE(t.barriers[0].closed);
    EXPECT_EQ(t.barriers[0].points.size(), 3u);
    EXPECT_FLOAT_EQ(t.posLapNrInfo.room.x, 1.0f);
    // The marker was written without a room, which reads back as zero.
    EXPECT_FLOAT_EQ(t.posMetaCamera.room.x, 0.0f);
    EXPECT_FLOAT_EQ(t.posMetaCamera.position.y, 1.0f);
    EXPECT_EQ(t.fans.size(), 1u);
    EXPECT_FLOAT_EQ(t.fans[0].rotateZ, -90.0f);
    ASSERT_EQ(t.covers.size(), 1u);
    EXPECT_EQ(t.covers[0].picture, "sprites/tracks/deck.svg");
    EXPECT_TRUE(t.grandpa.has_value());
}

// The grandpa key may be absent altogether; covers and fans are tested as present but empty lists.
TEST(TrackDataFixture, ATrackWithoutGrandpaOrCoversIsFine)
{
    json j = validFixture();
    j.erase("grandpa");
    j["covers"] = json::array();
    j["fans"] = json::array();
    const auto r = scene::parseTrackData(j.dump(), "fixture.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.data->grandpa.has_value());
}

// One row of the table: what becomes the test's name, breakIt alters a fresh fixture in place, and
// expected must occur somewhere in the error.
struct BrokenCase {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* expected; // the field and the complaint, as the message must name them
};

class BrokenFixture : public ::testing::TestWithParam<BrokenCase> {};

// Each case gets its own fixture, so no damage carries over to the next one.
TEST_P(BrokenFixture, NamesTheFileAndTheField)
{
    json j = validFixture();
    GetParam().breakIt(j);
    const auto r = scene::parseTrackData(j.dump(), "broken.json");
    ASSERT_FALSE(r.ok());
    // rfind() with position 0 can match only at the start, so this asks whether the error begins
    // with the file's name.
    EXPECT_EQ(r.error.rfind("broken.json: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(GetParam().expected), std::string::npos) << r.error;
}

// Each case spoils one thing, so that no other complaint can come first. Names must stay distinct
// after their spaces become underscores, as they name the tests. The type of a JSON number
// matters: 1e12 is stored as floating point and refused as not whole, while 5000000000LL is an
// integer, refused because it is out of range.
const BrokenCase kBroken[] = {
    // Limits kept before anything is built from a track: beyond them the physics runs out of
    // memory or never sees a rider cross a line.
    {"barrier of too many points",
     [](json& j) {
         // The angles reach 4.999, less than a full circle, so no point repeats and the number of
         // points is what stands out.
         json points = json::array();
         for (int i = 0; i < 5000; ++i) {
             points.push_back({std::cos(i * 0.001), std::sin(i * 0.001)});
         }
         j["barriers"][0]["points"] = points;
     },
     "barriers[0].points: 5000 points, a chain may have at most 4096"},
    {"sensors thinner than the physics notices", [](json& j) { j["sensorDepth"] = 1e-9; },
     "sensorDepth: must be at least 0.05"},
    {"sensor narrower than a rider",
     [](json& j) {
         // Only y changes, x stays where the fixture has it: 0.05 - (-0.05) leaves a width of 0.1.
         j["sensors"][6]["left"] = {6.0, 0.05};
         j["sensors"][6]["right"] = {6.0, -0.05};
     },
     "sensors[6]: its ends lie 0.100000 apart, narrower than a rider"},
    {"no sensors", [](json& j) { j.erase("sensors"); }, "sensors: missing"},
    {"sensors not an array", [](json& j) { j["sensors"] = 3; }, "sensors: expected an array"},
    {"too few sensors", [](json& j) { j["sensors"].erase(19); },
     "sensors: 19 sensors, a lap needs at least 20"},
    {"duplicate sensor", [](json& j) { j["sensors"][7]["name"] = "s2"; },
     "sensors[7].name: \"s2\" is already the name of sensors[2]"},
    {"sensor name empty", [](json& j) { j["sensors"][4]["name"] = ""; },
     "sensors[4].name: must not be empty"},
    {"sensor end not a point", [](json& j) { j["sensors"][3]["left"] = "here"; },
     "sensors[3].left: expected [x, y]"},
    {"sensor end coordinate", [](json& j) { j["sensors"][3]["right"][1] = "x"; },
     "sensors[3].right[1]: expected a number"},
    {"sensor of no width", [](json& j) { j["sensors"][5]["right"] = j["sensors"][5]["left"]; },
     "sensors[5]: left and right ends coincide"},
    {"end marker not a point", [](json& j) { j["sensors"][4]["aimRight"] = {1.0}; },
     "sensors[4].aimRight: expected [x, y]"},
    {"sensor layer too high", [](json& j) { j["sensors"][0]["layer"] = 16; },
     "sensors[0].layer: physics layer 16 is outside 0..15"},
    {"sensor layer fractional", [](json& j) { j["sensors"][0]["layer"] = 8.5; },
     "sensors[0].layer: expected a whole number"},
    {"too few places", [](json& j) { j["startingPlaces"].erase(0); },
     "startingPlaces: 10 places, the largest field needs 11"},
    {"place rotation text", [](json& j) { j["startingPlaces"][2]["rotation"] = "up"; },
     "startingPlaces[2].rotation: expected a number"},
    {"place without position", [](json& j) { j["startingPlaces"][10].erase("position"); },
     "startingPlaces[10].position: missing"},
    {"no barriers", [](json& j) { j["barriers"] = json::array(); },
     "barriers: a track needs at least one"},
    {"closed chain of two", [](json& j) { j["barriers"][0]["points"].erase(2); },
     "barriers[0].points: 2 points, a closed chain needs at least 3"},
    {"barrier without tag", [](json& j) { j["barriers"][0].erase("tag"); },
     "barriers[0].tag: missing"},
    {"barrier closed as text", [](json& j) { j["barriers"][0]["closed"] = "yes"; },
     "barriers[0].closed: expected true or false"},
    {"no camera marker", [](json& j) { j["markers"].erase("posMetaCamera"); },
     "markers.posMetaCamera: missing"},
    {"marker of scale 0", [](json& j) { j["markers"]["posLapTimeInfo"]["scale"] = 0; },
     "markers.posLapTimeInfo.scale: must be greater than 0"},
    {"marker room flat",
     [](json& j) {
         // Only the height is zero; the cover case further down sets only the width to zero, so
         // together they test both sides of such a check.
         j["markers"]["posCountingDown"]["room"] = {1.0, 0.0};
     },
     "markers.posCountingDown.room: width and height must be greater than 0"},
    {"markers not an object", [](json& j) { j["markers"] = json::array(); },
     "markers: expected an object"},
    {"no road picture", [](json& j) { j.erase("roadPicture"); }, "roadPicture: missing"},
    {"road width 0", [](json& j) { j["roadWidth"] = 0.0; }, "roadWidth: must be greater than 0"},
    {"unknown format", [](json& j) { j["format"] = 2; }, "format: version 2 is not known"},
    {"index too large", [](json& j) { j["index"] = 1e12; }, "index: expected a whole number"},
    {"index out of range", [](json& j) { j["index"] = 5000000000LL; }, "index: out of range"},
    {"fan of size 2", [](json& j) { j["fans"][0]["hwSize"] = 2; },
     "fans[0].hwSize: expected 1 (small) or 0 (big)"},
    {"fan negative spread", [](json& j) { j["fans"][0]["spreadPosY"] = -0.1; },
     "fans[0]: spreads must not be negative"},
    {"cover of no size",
     [](json& j) {
         j["covers"][0]["size"] = {0, 1};
     },
     "covers[0].size: width and height must be greater than 0"},
    {"grandpa not an object", [](json& j) { j["grandpa"] = 1; }, "grandpa: expected an object"},
    {"top level array", [](json& j) { j = json::array(); }, "(top level): expected an object"},
    {"coordinate beyond a float", [](json& j) { j["sensors"][3]["left"][0] = 1e300; },
     "sensors[3].left[0]: out of range"},
    {"rotation far out", [](json& j) { j["startingPlaces"][2]["rotation"] = -2e5; },
     "startingPlaces[2].rotation: out of range"},
};

// gtest accepts only letters, digits and underscores in a parameter's name, so "marker of scale 0"
// becomes "marker_of_scale_0".
INSTANTIATE_TEST_SUITE_P(Table, BrokenFixture, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& param) {
                             std::string name;
                             for (const char* c = param.param.what; *c; ++c) {
                                 // isalnum() is undefined for negative values, which a plain char
                                 // can hold; hence the cast.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// The text breaks off after a comma, as a file cut short would.
TEST(TrackDataFile, TextThatIsNotJsonSaysSo)
{
    const auto r = scene::parseTrackData("{\"format\": 1,", "cut.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind("cut.json: not valid JSON", 0), 0u) << r.error;
}

TEST(TrackDataFile, ANumberTooLargeForADoubleIsAnErrorNotAnException)
{
    // A json value can't hold 1e400, as a double ends near 1.8e308, so the number has to be
    // written into the dumped text.
    std::string text = validFixture().dump();
    const std::string roadWidth = "\"roadWidth\":";
    const auto at = text.find(roadWidth);
    ASSERT_NE(at, std::string::npos);
    // The old value moves to an extra key: "roadWidth":1.0 turns into "roadWidth":1e400,"x":1.0.
    // The text keeps its JSON grammar, and only the size of the number is left to complain about.
    text.insert(at + roadWidth.size(), "1e400,\"x\":");
    const auto r = scene::parseTrackData(text, "huge.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind("huge.json: not valid JSON", 0), 0u) << r.error;
}

TEST(TrackDataFile, AMissingFileNamesItsPath)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "no-such-track.json").string();
    const auto r = scene::loadTrackData(path);
    ASSERT_FALSE(r.ok());
    // Compared as a whole, unlike the other errors: the path and the reason, nothing more.
    EXPECT_EQ(r.error, path + ": cannot be opened");
}

/// A folder of its own for files that are no ordinary track.
class TrackFileFolder : public ::testing::Test {
  protected:
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    TrackFileFolder()
        : dir_(std::filesystem::temp_directory_path() /
               ("banana-trackfile-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir_);
    }
    ~TrackFileFolder() override
    {
        // The overload with an error code doesn't throw when removal fails, which a destructor
        // must not do. remove_all() deletes links themselves and leaves their targets alone.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_F(TrackFileFolder, OnlyARegularFileOfAtMostOneMebibyteIsRead)
{
    // make creates the object to be read at the path it is given, and expected is the part of the
    // error that follows or includes the reason.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* expected;
    };
    // The first link's target is its own bare file name, which is resolved in the link's folder
    // and so leads back to itself. The device and the pipe must be turned down before any read:
    // one never ends and the other would block the test.
    const std::vector<Case> cases{
        {"a link to itself",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink(f.filename(), f); },
         ": a chain of symbolic links that does not end at a file"},
        {"a link to an endless device",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
         ": not a regular file"},
        // Opened for reading, a pipe waits for a writer that never comes.
        {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         ": not a regular file"},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         ": not a regular file"},
        {"a file past the limit",
         [](const std::filesystem::path& f) {
             // Blanks after the closing brace are valid JSON, so the size is the only reason to
             // refuse this file. The temporary stream closes at the end of the statement, before
             // the file is loaded.
             std::ofstream(f) << validFixture().dump() << std::string(1024 * 1024, ' ');
         },
         "bytes, a track file may have at most 1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Named after the case, so each one has a path of its own in the shared folder.
        const std::filesystem::path file = dir_ / (std::string(c.name) + ".json");
        c.make(file);
        const auto r = scene::loadTrackData(file.string());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.rfind(file.string(), 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
    // A link to a sound track file is followed, and a file just under the limit is read.
    const std::filesystem::path real = dir_ / "real.json";
    std::string text = validFixture().dump();
    // Fills the text up to exactly kMaxTrackFileBytes, which shows that the limit itself is still
    // allowed.
    text += std::string(scene::kMaxTrackFileBytes - text.size(), ' ');
    std::ofstream(real) << text;
    std::filesystem::create_symlink(real, dir_ / "link.json");
    EXPECT_TRUE(scene::loadTrackData(real.string()).ok());
    EXPECT_TRUE(scene::loadTrackData((dir_ / "link.json").string()).ok());
}

// Doesn't say which corpus files load; it asks only that a refusal gives a reason and that an
// accepted track keeps the limits on sensor depth and barrier points.
TEST(TrackDataFile, TheFuzzCorpusIsRefusedWithAReasonOrWithinTheLimits)
{
    int refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(BANANA_SOURCE_DIR) / "fuzz" / "corpus")) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto r = scene::loadTrackData(entry.path().string());
        if (!r.ok()) {
            EXPECT_FALSE(r.error.empty());
            ++refused;
            continue;
        }
        EXPECT_GE(r.data->sensorDepth, scene::kMinSensorDepth);
        for (const auto& barrier : r.data->barriers) {
            EXPECT_LE(barrier.points.size(), scene::kMaxShapePoints);
        }
    }
    // Keeps the test from passing on a corpus that is empty or has hardly any bad files left.
    EXPECT_GE(refused, 5);
}

} // namespace
