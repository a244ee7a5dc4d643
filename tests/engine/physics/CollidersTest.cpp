/*
 * Checks how collider shapes behave in a live scene: where they hold a body, how they follow
 * scale, offset and resizing, and when they are left out. The usual course is to place shapes, set
 * a ball moving, step the scene with run() and compare where the ball ends with a position worked
 * out by hand. That position is a face of the obstacle plus or minus the ball's radius, 0.25
 * unless a test passes another. Settings made before the first run() are there when a shape
 * starts, while those made between runs act on a shape already in use.
 */
#include "PhysicsTestScene.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/PolygonCollider2D.hpp"

#include <algorithm>

namespace {

using namespace platform;
using platform::physicstest::EventJournal;
using platform::physicstest::PhysicsScene;
using platform::physicstest::Pusher;

using CollidersTest = PhysicsScene;

// The points must form a stretch at y = 2 over the start's x, and the velocity must head for it,
// because the test measures the rider against that line alone.
struct BarrierCase {
    const char* name;
    std::vector<Vec2> points;
    bool loop;
    Vec2 start;
    Vec2 velocity;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BarrierCase; without it a failure prints the raw bytes of the struct.
void PrintTo(const BarrierCase& c, std::ostream* os)
{
    *os << c.name;
}

class BarrierTest : public PhysicsScene, public ::testing::WithParamInterface<BarrierCase> {};

// Track data may wind its barriers either way, and riders meet them from inside the outer
// border and from outside the islands: a barrier must hold from both sides.
TEST_P(BarrierTest, BarrierHoldsFromEitherSideAndDoesNotMove)
{
    const BarrierCase& c = GetParam();
    Object& band = barrier("band", c.points, c.loop);
    Object& rider = ball("rider", c.start);
    body(rider).setVelocity(c.velocity);
    // The steady force keeps the rider pressed on the barrier after the impact, so a slow leak
    // through it would show too. From y = 0 the rider ends at 2 - 0.25 = 1.75, from y = 4 at 2.25.
    rider.add<Pusher>(c.velocity * 2.0f);
    run(3.0f);
    const float y = rider.position().y;
    EXPECT_EQ(y > 2.0f, c.start.y > 2.0f) << "the rider went through the barrier at y = 2";
    EXPECT_NEAR(std::fabs(y - 2.0f), 0.25f, 0.02f) << "the rider rests against the barrier";
    EXPECT_EQ(band.position(), (Vec3{0.0f, 0.0f, 0.0f}));
}

const std::vector<Vec2> counterClockwise{
    {-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}};
const std::vector<Vec2> clockwise{{-2.0f, 2.0f}, {2.0f, 2.0f}, {2.0f, -2.0f}, {-2.0f, -2.0f}};
const std::vector<Vec2> openLine{{-3.0f, 2.0f}, {0.0f, 2.0f}, {3.0f, 2.0f}};

INSTANTIATE_TEST_SUITE_P(
    Windings, BarrierTest,
    ::testing::Values(BarrierCase{"ccw_inside", counterClockwise, true, {0.0f, 0.0f}, {0.0f, 6.0f}},
                      BarrierCase{
                          "ccw_outside", counterClockwise, true, {0.0f, 4.0f}, {0.0f, -6.0f}},
                      BarrierCase{"cw_inside", clockwise, true, {0.0f, 0.0f}, {0.0f, 6.0f}},
                      BarrierCase{"cw_outside", clockwise, true, {0.0f, 4.0f}, {0.0f, -6.0f}},
                      BarrierCase{"open_below", openLine, false, {0.5f, 0.0f}, {0.0f, 6.0f}},
                      BarrierCase{"open_above", openLine, false, {0.5f, 4.0f}, {0.0f, -6.0f}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CollidersTest, RepeatedClosingPointOfALoopIsMerged)
{
    std::vector<Vec2> points = counterClockwise;
    // The loop already joins last point to first, so this copy would add an edge of no length. The
    // top edge must still hold the rider, at 2 - 0.25 = 1.75.
    points.push_back(points.front());
    barrier("band", points, true);
    Object& rider = ball("rider", {0.0f, 0.0f});
    rider.add<Pusher>(Vec2{0.0f, 5.0f});
    run(2.0f);
    EXPECT_NEAR(rider.position().y, 1.75f, 0.02f);
}

struct ScaleCase {
    const char* name;
    bool scaleBeforeStart;
    // Distance between the centres at rest: 0.5 · 2 + 0.25 = 1.25 with the post scaled, against
    // 0.75 if its shape ignored the scale.
    float restingDistance;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColliderScaleTest : public PhysicsScene, public ::testing::WithParamInterface<ScaleCase> {};

// The mass upgrade scales a rider before it starts; a shape must follow the scale whenever it
// changes.
TEST_P(ColliderScaleTest, ShapeFollowsTheWorldScale)
{
    const ScaleCase& c = GetParam();
    Object& holder = scene.root().addChild("holder");
    Object& post = holder.addChild("post");
    post.add<CircleCollider2D>().setRadius(0.5f);
    if (c.scaleBeforeStart) {
        holder.setLocalScale({2.0f, 2.0f, 1.0f});
    }
    Object& rider = ball("rider", {-3.0f, 0.0f});
    rider.add<Pusher>(Vec2{5.0f, 0.0f});
    run(2.0f);
    // By now the rider has had time to cover the 2.25 units to the unscaled post and rest at 0.75.
    // Doubling the parent's scale must grow the live shape and push the rider out to 1.25.
    if (!c.scaleBeforeStart) {
        holder.setLocalScale({2.0f, 2.0f, 1.0f});
        run(1.0f);
    }
    EXPECT_NEAR(-rider.position().x, c.restingDistance, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Upgrades, ColliderScaleTest,
                         ::testing::Values(ScaleCase{"before_start", true, 1.25f},
                                           ScaleCase{"while_running", false, 1.25f}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CollidersTest, ScaledRiderWeighsItsSetMassAndStaysOneBody)
{
    // Top speed is force / (mass · drag) = 2.25 / (1.125 · 1) = 2. Were the mass to grow with the
    // scaled area, by 1.125², the speed would settle near 1.58 instead.
    Object& rider = ball("rider", {0.0f, 0.0f}, 0.25f, 1.125f);
    rider.setLocalScale({1.125f, 1.125f, 1.0f});
    body(rider).setLinearDrag(1.0f);
    rider.add<Pusher>(Vec2{2.25f, 0.0f});
    run(30.0f);
    EXPECT_NEAR(body(rider).velocity().x, 2.0f, 1e-3f);
}

TEST_F(CollidersTest, ConcavePolygonLetsBodiesIntoItsNotch)
{
    // A U: its convex hull would hold the ball at the top; the real shape lets it drop in.
    Object& cup = scene.root().addChild("cup");
    cup.add<PolygonCollider2D>().setPoints({{-2.0f, -2.0f},
                                            {2.0f, -2.0f},
                                            {2.0f, 2.0f},
                                            {1.0f, 2.0f},
                                            {1.0f, -1.0f},
                                            {-1.0f, -1.0f},
                                            {-1.0f, 2.0f},
                                            {-2.0f, 2.0f}});
    // The notch is 2 wide with its floor at y = -1, so a ball of radius 0.3 fits and rests at
    // -0.7. On the hull it would stop at 2.3.
    Object& drop = ball("drop", {0.0f, 3.0f}, 0.3f);
    drop.add<Pusher>(Vec2{0.0f, -5.0f});
    run(2.0f);
    EXPECT_NEAR(drop.position().y, -0.7f, 0.03f);
}

TEST_F(CollidersTest, PolygonWithManyCornersCollidesAsItsOutline)
{
    std::vector<Vec2> disc;
    for (int i = 0; i < 24; ++i) {
        // Corners lie every 15 degrees on the unit circle. Corner 12, at 180 degrees, is (-1, 0),
        // right in the rider's path, which gives the resting place -1 - 0.25 = -1.25.
        const float a = static_cast<float>(i) * 15.0f * degToRad;
        disc.push_back({std::cos(a), std::sin(a)});
    }
    Object& island = scene.root().addChild("island");
    island.add<PolygonCollider2D>().setPoints(disc);
    auto& islandJournal = island.add<EventJournal>();
    Object& rider = ball("rider", {-3.0f, 0.0f});
    rider.add<Pusher>(Vec2{5.0f, 0.0f});
    run(2.0f);
    EXPECT_NEAR(rider.position().x, -1.25f, 0.03f);
    EXPECT_EQ(islandJournal.contacts.size(), 1u);
}

TEST_F(CollidersTest, OffsetMovesTheShape)
{
    Object& wall = box("wall", {0.0f, 0.0f}, {0.2f, 4.0f});
    // The wall's right face moves from x = 0.1 to 1.1 while the object stays at the origin, so the
    // rider rests at 1.1 + 0.25 = 1.35 and not at 0.35.
    wall.get<BoxCollider2D>()->setOffset({1.0f, 0.0f});
    Object& rider = ball("rider", {3.0f, 0.0f});
    rider.add<Pusher>(Vec2{-5.0f, 0.0f});
    run(2.0f);
    EXPECT_NEAR(rider.position().x, 1.35f, 0.02f);
}

TEST_F(CollidersTest, ShapesTooSmallOrFlatAreSkippedWithALogLine)
{
    // Capturing begins before any collider is added, so a line logged as early as that is not
    // lost.
    LogCapture log;
    scene.root().addChild("dot").add<CircleCollider2D>().setRadius(0.0f);
    scene.root().addChild("sliver").add<BoxCollider2D>().setSize({2.0f, 0.001f});
    scene.root().addChild("line").add<PolygonCollider2D>().setPoints(
        {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}});
    scene.root().addChild("pair").add<PolygonCollider2D>().setPoints({{0.0f, 0.0f}, {1.0f, 1.0f}});
    scene.root().addChild("stub").add<EdgeCollider2D>().setPoints(
        {{0.0f, 0.0f}, {0.001f, 0.0f}, {0.0f, 0.001f}}, false);
    Object& flat = scene.root().addChild("flat");
    flat.setLocalScale({1.0f, 0.0f, 1.0f});
    flat.add<BoxCollider2D>();
    Object& rider = ball("rider", {-3.0f, 0.0f});
    // Unhindered, the rider gets from -3 to 3 along y = 0, across the origin where all the shapes
    // sit; one that was built after all could stop it short of 2.
    body(rider).setVelocity({3.0f, 0.0f});
    run(2.0f);
    EXPECT_GT(rider.position().x, 2.0f);
    for (const char* name : {"dot", "sliver", "line", "pair", "stub", "flat"}) {
        EXPECT_TRUE(log.contains(std::string("a collider on ") + name + " is too small")) << name;
    }
}

TEST_F(CollidersTest, ColliderThatStartedAloneJoinsALaterRigidbody)
{
    Object& crate = scene.root().addChild("crate");
    crate.add<BoxCollider2D>().setSize({0.5f, 0.5f});
    // Lets the box start with no body to belong to. The rigidbody added next has to take over that
    // shape, or the crate would not travel its 2 · 1 = 2 units.
    run(0.1f);
    crate.add<Rigidbody2D>().setVelocity({2.0f, 0.0f});
    run(1.0f);
    EXPECT_NEAR(crate.position().x, 2.0f, 0.05f);
    EXPECT_EQ(crate.get<BoxCollider2D>()->attachedRigidbody(), crate.get<Rigidbody2D>());
}

TEST_F(CollidersTest, TriggerOnARiderMeetsBarriersButPushesNothing)
{
    Object& wall = box("wall", {1.0f, 0.0f}, {0.2f, 4.0f});
    auto& wallJournal = wall.add<EventJournal>();
    Object& rider = scene.root().addChild("rider");
    rider.add<Rigidbody2D>().setVelocity({2.0f, 0.0f});
    auto& shape = rider.add<CircleCollider2D>();
    shape.setRadius(0.25f);
    shape.setTrigger(true);
    run(1.5f);
    EXPECT_GT(rider.position().x, 2.0f);
    ASSERT_EQ(wallJournal.triggers.size(), 1u);
    EXPECT_EQ(wallJournal.triggers[0], &rider);
}

TEST_F(CollidersTest, ChangingAColliderWhileTouchingReportsAFreshEntry)
{
    Object& area = box("area", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
    Object& rider = ball("rider", {0.0f, 0.0f});
    // Spinning keeps the body in motion while its centre, and so its overlap with the area, stays
    // put.
    body(rider).setAngularVelocity(10.0f);
    auto& journal = rider.add<EventJournal>();
    run(0.2f);
    ASSERT_EQ(journal.triggers.size(), 1u);
    // The rider never leaves, yet the resized shape counts as a new one to enter, hence the second
    // trigger.
    area.get<BoxCollider2D>()->setSize({3.0f, 3.0f});
    run(0.2f);
    EXPECT_EQ(journal.triggers.size(), 2u);
}

} // namespace
