/*
 * Checks the motion of rigid bodies: speed under force and drag, turning, crashes, teleports,
 * gravity, body types, and entering or leaving the world. Settings go in through Rigidbody2D,
 * sometimes before the body has started, then run() steps the scene and the results are read from
 * the body, the object or both, which have to agree. Pusher and Spinner act in every fixed step,
 * so they stand for steady input, while a direct setter call acts once. The last part builds the
 * same crowded race twice in separate scenes and compares hashes of the final states bit for bit.
 */
#include "PhysicsTestScene.hpp"
#include "TestNames.hpp"

#include <bit>
#include <cstdint>

namespace {

using namespace platform;
using platform::physicstest::EventJournal;
using platform::physicstest::PhysicsScene;
using platform::physicstest::Pusher;
using platform::physicstest::Spinner;

using RigidbodyTest = PhysicsScene;

struct TerminalCase {
    float force;
    float mass;
    float drag;
    float radius;
};

class TerminalSpeedTest : public PhysicsScene,
                          public ::testing::WithParamInterface<TerminalCase> {};

// A rider's top speed comes from engine force against drag: F / (m·c), whatever the step and
// whatever the size of its collider (the mass is set, not derived from the shape).
TEST_P(TerminalSpeedTest, ConstantForceSettlesAtTheSpeedDragPredicts)
{
    const TerminalCase c = GetParam();
    Object& rider = ball("rider", {0.0f, 0.0f}, c.radius, c.mass);
    body(rider).setLinearDrag(c.drag);
    // (0.6, 0.8) has length 1, so the whole force is c.force, while the slanted direction shows
    // that both axes are treated alike.
    rider.add<Pusher>(Vec2{0.6f * c.force, 0.8f * c.force});
    // Speed nears its limit as e^(-drag · t). The weakest drag in the table is 0.5, so after 30 s
    // about e^-15 of the gap is left, far below the tolerance.
    run(30.0f);
    const float expected = c.force / (c.mass * c.drag);
    const Vec2 v = body(rider).velocity();
    EXPECT_NEAR(v.length(), expected, 1e-3f * expected);
    EXPECT_NEAR(v.x / v.length(), 0.6f, 1e-4f);
    // The object is where the body is.
    EXPECT_NEAR(rider.position().x, body(rider).position().x, 1e-4f);
    EXPECT_NEAR(rider.position().y, body(rider).position().y, 1e-4f);
}

// The first two rows differ only in radius, 0.25 against 1.5, and both must settle at 10 / (2 · 1)
// = 5.
INSTANTIATE_TEST_SUITE_P(Riders, TerminalSpeedTest,
                         ::testing::Values(TerminalCase{10.0f, 2.0f, 1.0f, 0.25f},
                                           TerminalCase{10.0f, 2.0f, 1.0f, 1.5f},
                                           TerminalCase{3.0f, 1.125f, 2.5f, 0.3f},
                                           TerminalCase{1.0f, 0.5f, 0.5f, 0.1f}),
                         [](const auto& testCase) {
                             const TerminalCase& c = testCase.param;
                             return "force" + nameOf(c.force) + "_mass" + nameOf(c.mass) + "_drag" +
                                    nameOf(c.drag) + "_radius" + nameOf(c.radius);
                         });

struct SpinCase {
    float degreesPerSecond;
    float angularDrag;
    // Chooses between a Spinner that sets the speed again in each step and a single call before
    // the run; with drag, only the first keeps the speed up.
    bool everyStep;
    float expectedAfterOneSecond;
};

class AngularVelocityTest : public PhysicsScene, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(AngularVelocityTest, TurnsTheObjectByDegreesPerSecond)
{
    const SpinCase c = GetParam();
    Object& rider = ball("rider", {0.0f, 0.0f});
    body(rider).setAngularDrag(c.angularDrag);
    if (c.everyStep) {
        rider.add<Spinner>(c.degreesPerSecond);
    } else {
        body(rider).setAngularVelocity(c.degreesPerSecond);
    }
    run(1.0f);
    // Angles are not wrapped into a half turn either way: after a second at -255 the expected
    // reading is -255, not 105.
    EXPECT_NEAR(rider.rotation(), c.expectedAfterOneSecond, 0.01f);
    EXPECT_NEAR(body(rider).rotation(), c.expectedAfterOneSecond, 0.01f);
}

// Set in every step, as the riders do, drag takes its share before the step moves the body:
// 300 / (1 + 0.02 · 5) = 272.73 degrees in one second.
INSTANTIATE_TEST_SUITE_P(Steering, AngularVelocityTest,
                         ::testing::Values(SpinCase{90.0f, 0.0f, false, 90.0f},
                                           SpinCase{-255.0f, 0.0f, true, -255.0f},
                                           SpinCase{300.0f, 5.0f, true, 272.727f}),
                         [](const auto& testCase) {
                             const SpinCase& c = testCase.param;
                             return "spin" + nameOf(c.degreesPerSecond) + "_drag" +
                                    nameOf(c.angularDrag) + (c.everyStep ? "_everyStep" : "_once");
                         });

TEST_F(RigidbodyTest, ReadsBackAngularVelocityInDegreesPerSecond)
{
    Object& rider = ball("rider", {0.0f, 0.0f});
    body(rider).setAngularVelocity(120.0f);
    // Read before any step has run, so the value has to be available from the component even
    // before the scene has started.
    EXPECT_FLOAT_EQ(body(rider).angularVelocity(), 120.0f);
    run(0.1f);
    EXPECT_NEAR(body(rider).angularVelocity(), 120.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FixedRotationIgnoresAngularVelocity)
{
    Object& rider = ball("rider", {0.0f, 0.0f});
    // The Spinner still asks for 200 degrees per second in each step; the lock has to win every
    // time, as the angle is compared with zero.
    body(rider).setFixedRotation(true);
    rider.add<Spinner>(200.0f);
    run(1.0f);
    EXPECT_FLOAT_EQ(rider.rotation(), 0.0f);
}

struct PushCase {
    float heavy;
    float light;
};

class HeadOnTest : public PhysicsScene, public ::testing::WithParamInterface<PushCase> {};

// Momentum decides a head-on crash: the heavier rider keeps going and takes the lighter along.
TEST_P(HeadOnTest, HeavierBodyPushesTheLighterOne)
{
    const PushCase c = GetParam();
    Object& heavy = ball("heavy", {-1.0f, 0.0f}, 0.25f, c.heavy);
    Object& light = ball("light", {1.0f, 0.0f}, 0.25f, c.light);
    body(heavy).setVelocity({2.0f, 0.0f});
    body(light).setVelocity({-2.0f, 0.0f});
    run(1.5f);
    // Nothing pushes these bodies and they have no drag set, so the total before the crash, 2 ·
    // (heavy - light), must still be there after it. For masses 2 and 1 that is 2.
    const float momentum = 2.0f * (c.heavy - c.light);
    const float vh = body(heavy).velocity().x;
    const float vl = body(light).velocity().x;
    EXPECT_NEAR(c.heavy * vh + c.light * vl, momentum, 1e-3f);
    // Both must move on to the right. In a perfect bounce with masses 2 and 1 the heavy body would
    // be thrown back at -2/3, so these checks also depend on the bodies hardly bouncing.
    EXPECT_GT(vl, 0.0f);
    EXPECT_GT(vh, 0.0f);
    // The order along x is unchanged, so neither body has gone through the other.
    EXPECT_GT(light.position().x, heavy.position().x);
}

INSTANTIATE_TEST_SUITE_P(Masses, HeadOnTest,
                         ::testing::Values(PushCase{2.0f, 1.0f}, PushCase{1.125f, 1.0f}),
                         [](const auto& testCase) {
                             return "heavy" + nameOf(testCase.param.heavy) + "_light" +
                                    nameOf(testCase.param.light);
                         });

TEST_F(RigidbodyTest, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity)
{
    Object& rider = ball("rider", {0.0f, 0.0f});
    body(rider).setVelocity({1.0f, 0.0f});
    run(0.5f);
    // These go through the object, not the body, and the next step must take them over. The
    // velocity stays along world x despite the turn, so one second later x is -3 + 1 = -2.
    rider.setPosition({-3.0f, 2.0f, 0.0f});
    rider.setRotation(45.0f);
    run(1.0f);
    EXPECT_NEAR(rider.position().x, -2.0f, 1e-4f);
    EXPECT_NEAR(rider.position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(rider.rotation(), 45.0f, 1e-4f);
    EXPECT_NEAR(body(rider).position().x, -2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, TeleportedBodyMeetsWhatIsThere)
{
    Object& wall = box("wall", {5.0f, 0.0f}, {1.0f, 4.0f});
    (void)wall;
    Object& rider = ball("rider", {0.0f, 0.0f});
    auto& journal = rider.add<EventJournal>();
    run(0.5f);
    // Here the move goes through the body instead. Its rim lands at 4.25, short of the wall's face
    // at 4.5, so the contact must arise from the new place.
    body(rider).setPosition({4.0f, 0.0f});
    body(rider).setVelocity({3.0f, 0.0f});
    run(0.5f);
    ASSERT_EQ(journal.contacts.size(), 1u);
    EXPECT_NEAR(rider.position().x, 4.5f - 0.25f, 0.02f);
}

TEST_F(RigidbodyTest, BodyFollowsAndWritesBackThroughATransformedParent)
{
    Object& track = scene.root().addChild("track");
    track.setPosition({1.0f, 2.0f, 0.0f});
    track.setRotation(90.0f);
    track.setLocalScale({2.0f, 2.0f, 1.0f});
    Object& rider = track.addChild("rider");
    // Scale doubles (1, 0) to (2, 0), the quarter turn makes it (0, 2), and the parent's position
    // adds (1, 2).
    rider.setLocalPosition({1.0f, 0.0f, 0.5f}); // world (1, 4)
    rider.add<Rigidbody2D>().setVelocity({1.0f, 0.0f});
    rider.add<CircleCollider2D>().setRadius(0.1f);
    rider.add<Spinner>(45.0f);
    run(1.0f);
    // Velocity is in world units: the parent's scale and turn must not bend it, so x goes from 1
    // to 2 and y stays at 4.
    EXPECT_NEAR(rider.position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rider.position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(rider.rotation(), 90.0f + 45.0f, 1e-3f);
    // The body knows only x, y and an angle, so writing back must leave the object's depth alone.
    EXPECT_FLOAT_EQ(rider.localPosition().z, 0.5f);
    // The local angle is the world angle of 135 less the parent's 90.
    EXPECT_NEAR(rider.localRotation(), 45.0f, 1e-3f);
}

TEST_F(RigidbodyTest, GravityActsOnlyThroughTheGravityScale)
{
    physics().setGravity({0.0f, -10.0f});
    Object& floating = ball("floating", {-2.0f, 0.0f});
    Object& falling = ball("falling", {2.0f, 0.0f});
    // Only this ball sets a scale. The other shows that the default is no gravity at all, which a
    // game seen from above needs.
    body(falling).setGravityScale(1.0f);
    run(1.0f);
    EXPECT_FLOAT_EQ(floating.position().y, 0.0f);
    EXPECT_NEAR(body(falling).velocity().y, -10.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyMovesByItsVelocityAndIsNotPushedBack)
{
    Object& gate = ball("gate", {0.0f, 0.0f}, 0.5f);
    // ball() makes a dynamic body, so the type is changed here, before the first step.
    body(gate).setBodyType(BodyType::Kinematic);
    body(gate).setVelocity({0.0f, 1.0f});
    Object& rider = ball("rider", {0.0f, 0.9f});
    run(1.0f);
    EXPECT_NEAR(gate.position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(gate.position().y, 1.0f, 1e-4f);
    // The discs touch at a distance of 0.5 + 0.25 = 0.75, so a gate that has climbed to y = 1 must
    // have carried the rider to about 1.75.
    EXPECT_GT(rider.position().y, 1.7f);
}

TEST_F(RigidbodyTest, InactiveObjectLeavesTheWorldAndDropsItsForces)
{
    Object& holder = scene.root().addChild("holder");
    Object& parked = holder.addChild("parked");
    parked.add<Rigidbody2D>();
    parked.add<CircleCollider2D>().setRadius(0.5f);
    Object& rider = ball("rider", {-3.0f, 0.0f});
    body(rider).setVelocity({3.0f, 0.0f});
    run(0.1f);
    // Switching off the parent has to take the child's body out too, though the child itself was
    // not touched.
    holder.setActive(false);
    // A force given to a body outside the world must be forgotten, not kept until it returns.
    body(parked).addForce({1000.0f, 0.0f});
    run(2.0f);
    EXPECT_GT(rider.position().x, 2.0f) << "the rider drove through the switched-off body";

    body(rider).setPosition({-3.0f, 0.0f});
    holder.setActive(true);
    // Kept short on purpose: the rider has only reached about x = -2.7 and has not touched the
    // parked body, so any speed found there could come only from the old force.
    run(0.1f);
    EXPECT_FLOAT_EQ(body(parked).velocity().x, 0.0f);
    run(2.0f);
    // Now that the body is back, the rider meets it at x = -0.75 and shoves it along instead of
    // driving through.
    EXPECT_LT(rider.position().x, parked.position().x);
    EXPECT_GT(parked.position().x, 0.5f);
}

TEST_F(RigidbodyTest, SettingsGivenBeforeStartReachTheBody)
{
    Object& rider = scene.root().addChild("rider");
    auto& rb = rider.add<Rigidbody2D>();
    rb.setMass(4.0f);
    rb.setLinearDrag(1.0f);
    rb.setVelocity({2.0f, 0.0f});
    // The getter must return the stored velocity although no body has been stepped yet.
    EXPECT_FLOAT_EQ(rb.velocity().x, 2.0f);
    rider.add<BoxCollider2D>().setSize({0.2f, 0.4f});
    rider.add<Pusher>(Vec2{8.0f, 0.0f});
    run(30.0f);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-3f); // 8 / (4 · 1): the set mass, not the box's
}

TEST_F(RigidbodyTest, DestroyedRiderLeavesTheWorldAtTheEndOfTheFrame)
{
    Object& wreck = ball("wreck", {0.0f, 0.0f}, 0.5f);
    Object& rider = ball("rider", {-3.0f, 0.0f});
    body(rider).setVelocity({3.0f, 0.0f});
    // Takes effect while frames run, so the reference `wreck` must not be used after run(); the
    // check looks the object up by name instead.
    scene.destroy(wreck);
    run(2.0f);
    EXPECT_EQ(scene.find("wreck"), nullptr);
    // The wreck lay across the path; with it gone the rider covers 3 · 2 = 6 units and ends near x
    // = 3.
    EXPECT_GT(rider.position().x, 2.0f);
}

std::uint64_t stateHash(const std::vector<Object*>& riders)
{
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](float v) {
        // Works on the bits of the float, not its value, so a difference in the last bit counts,
        // and so does 0.0 against -0.0. Each XOR and each multiplication by an odd number can be
        // undone, so one differing value among equal ones cannot cancel out. Order matters as
        // well: riders must be passed in the same sequence.
        h ^= std::bit_cast<std::uint32_t>(v);
        h *= 1099511628211ull;
    };
    for (Object* r : riders) {
        const Rigidbody2D& rb = *r->get<Rigidbody2D>();
        mix(r->position().x);
        mix(r->position().y);
        mix(r->rotation());
        mix(rb.velocity().x);
        mix(rb.velocity().y);
        mix(rb.angularVelocity());
    }
    return h;
}

/// Eleven riders pushing and turning inside a walled box with sensors across it.
std::uint64_t raceHash()
{
    // Each call has its own context and scene, so nothing from the first race can carry over into
    // the second.
    EngineContext context;
    Scene scene(context);
    auto& walls = scene.root().addChild("walls").add<EdgeCollider2D>();
    walls.setPoints({{-3.0f, -6.0f}, {3.0f, -6.0f}, {3.0f, 6.0f}, {-3.0f, 6.0f}}, true);
    for (int s = 0; s < 5; ++s) {
        Object& sensor = scene.root().addChild("sensor" + std::to_string(s));
        // Sensors lie at y = -4, -2, 0, 2 and 4 and span the box from wall to wall, so a rider
        // heading up has to cross them.
        sensor.setPosition({0.0f, -4.0f + 2.0f * static_cast<float>(s), 0.0f});
        auto& area = sensor.add<BoxCollider2D>();
        area.setSize({6.0f, 0.1f});
        area.setTrigger(true);
    }
    std::vector<Object*> riders;
    for (int i = 0; i < 11; ++i) {
        Object& r = scene.root().addChild("rider" + std::to_string(i));
        const float fi = static_cast<float>(i);
        // Rider 0 starts at (-2.5, -5) and rider 10 at (2.5, -2), all inside the walls. Mass,
        // angle and force vary with the index too, so no two riders behave alike.
        r.setPosition({-2.5f + 0.5f * fi, -5.0f + 0.3f * fi, 0.0f});
        r.setRotation(10.0f * fi);
        auto& rb = r.add<Rigidbody2D>();
        rb.setMass(1.0f + 0.01f * fi);
        rb.setLinearDrag(1.0f);
        rb.setAngularDrag(0.05f);
        r.add<BoxCollider2D>().setSize({0.2f, 0.35f});
        // The sideways part runs from -1.5 to 1.5 and is zero for rider 5, which drives the outer
        // riders into the side walls.
        r.add<Pusher>(Vec2{0.3f * (fi - 5.0f), 2.0f});
        r.add<Spinner>(i % 2 == 0 ? 150.0f : -127.5f);
        // The recorded events are not compared; the journals are here so that event delivery takes
        // part in the race.
        r.add<EventJournal>();
        riders.push_back(&r);
    }
    // 600 steps of 0.02 s are 12 seconds. The step is a fixed number, never a measured time, or
    // two runs could not match.
    for (int f = 0; f < 600; ++f) {
        scene.runFrame(0.02f);
    }
    // The riders belong to the local scene, so the hash has to be taken before it goes out of
    // scope.
    return stateHash(riders);
}

TEST(PhysicsDeterminism, TwoIdenticalRacesEndInTheSameState)
{
    const std::uint64_t first = raceHash();
    // Exact equality is meant: both races run in the same process and build, and nothing is
    // claimed about other machines.
    EXPECT_EQ(first, raceHash());
}

} // namespace
