/*
 * Checks which contact and trigger events reach components, how often, and with what data. Bodies
 * are sent at walls, sensors or each other, and EventJournal components on either side store what
 * they hear for the checks after run(). One meeting between two objects must give one entry per
 * side, however many shapes or segments touch, and a new entry needs a full parting first. The
 * later tests cover the layer matrix, where a pair switched off passes through with no event, and
 * changes to layers, the matrix or a sensor's place between runs.
 */
#include "PhysicsTestScene.hpp"
#include "TestNames.hpp"

#include "engine/core/Log.hpp"

namespace {

using namespace platform;
using platform::physicstest::EventJournal;
using platform::physicstest::PhysicsScene;
using platform::physicstest::Pusher;

using ContactEventsTest = PhysicsScene;

TEST_F(ContactEventsTest, RiderCrossingASensorHearsOneEntryAndSoDoesTheSensor)
{
    Object& sensor = box("sensor", {0.0f, 0.0f}, {0.1f, 4.0f}, true);
    auto& sensorJournal = sensor.add<EventJournal>();
    Object& rider = ball("rider", {-2.0f, 0.0f});
    // Two enabled journals on one object show that each component gets the event, and the disabled
    // one shows that switching a component off silences it.
    auto& first = rider.add<EventJournal>();
    auto& second = rider.add<EventJournal>();
    auto& switchedOff = rider.add<EventJournal>();
    switchedOff.setEnabled(false);
    body(rider).setVelocity({2.0f, 0.0f});
    run(2.0f);
    ASSERT_GT(rider.position().x, 1.0f) << "a trigger area stops nothing";
    ASSERT_EQ(first.triggers.size(), 1u);
    EXPECT_EQ(first.triggers[0], &sensor);
    EXPECT_EQ(second.triggers.size(), 1u);
    EXPECT_TRUE(switchedOff.triggers.empty());
    ASSERT_EQ(sensorJournal.triggers.size(), 1u);
    EXPECT_EQ(sensorJournal.triggers[0], &rider);
    // Crossing a trigger must not be reported as a contact as well.
    EXPECT_TRUE(first.contacts.empty());
}

TEST_F(ContactEventsTest, RiderStayingInsideATriggerAreaHearsNoMoreEntries)
{
    box("area", {0.0f, 0.0f}, {3.0f, 3.0f}, true);
    Object& rider = ball("rider", {-2.0f, 0.0f});
    auto& journal = rider.add<EventJournal>();
    body(rider).setVelocity({2.0f, 0.0f});
    // The area reaches from x = -1.5 to 1.5, so the rider enters after moving about 0.25 and is
    // near -0.5 when stopped, well inside.
    run(0.75f);
    body(rider).setVelocity({0.0f, 0.0f});
    // Turning on the spot keeps the body moving for three seconds without taking it out of the
    // area.
    body(rider).setAngularVelocity(90.0f);
    run(3.0f);
    EXPECT_EQ(journal.triggers.size(), 1u);

    // One second at speed 4 takes the rider from about -0.5 to 3.5, clear of the area, and the
    // next second brings it back in.
    body(rider).setVelocity({4.0f, 0.0f});
    run(1.0f);
    body(rider).setVelocity({-4.0f, 0.0f});
    run(1.0f);
    EXPECT_EQ(journal.triggers.size(), 2u) << "leaving and coming back is a new entry";
}

TEST_F(ContactEventsTest, ContactGivesBothSidesTheOtherObjectRelativeVelocityPointAndNormal)
{
    Object& a = ball("a", {-1.0f, 0.0f}, 0.5f);
    Object& b = ball("b", {1.0f, 0.0f}, 0.5f);
    auto& journalA = a.add<EventJournal>();
    auto& journalB = b.add<EventJournal>();
    // The gap between the discs is 2 - 2 · 0.5 = 1, so they meet when a is near x = 0 and its rim
    // near 0.5, where the contact point is expected.
    body(a).setVelocity({3.0f, 0.0f});
    run(1.0f);
    ASSERT_EQ(journalA.contacts.size(), 1u);
    ASSERT_EQ(journalB.contacts.size(), 1u);
    // These refer into the journals' vectors, so they hold only while no further step is run:
    // another contact could make a vector move its elements.
    const Contact& ca = journalA.contacts[0];
    const Contact& cb = journalB.contacts[0];
    EXPECT_EQ(ca.other, &b);
    EXPECT_EQ(cb.other, &a);
    // The speeds with which they met, other minus this, before the crash resolved them.
    EXPECT_NEAR(ca.relativeVelocity.x, -3.0f, 1e-4f);
    EXPECT_NEAR(ca.relativeVelocity.y, 0.0f, 1e-4f);
    EXPECT_NEAR(cb.relativeVelocity.x, 3.0f, 1e-4f);
    // Stops the test here if there is no point, so that points[0] below is never read without one.
    ASSERT_EQ(ca.pointCount, 1);
    EXPECT_NEAR(ca.points[0].x, 0.5f, 0.05f);
    EXPECT_NEAR(ca.points[0].y, 0.0f, 1e-4f);
    // The normal points from the object that hears the event towards the other, so the two sides
    // see opposite signs.
    EXPECT_NEAR(ca.normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(cb.normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(cb.pointCount, 1);
}

TEST_F(ContactEventsTest, RelativeVelocityIncludesTheSpinAtTheContactPoint)
{
    // A wheel spinning against a wall: the wall sees the rim move, not just the centre.
    box("wall", {1.0f, 0.0f}, {0.5f, 4.0f});
    Object& wheel = ball("wheel", {0.0f, 0.0f}, 0.5f);
    auto& journal = wheel.add<EventJournal>();
    body(wheel).setVelocity({1.0f, 0.0f});
    // 180 degrees per second is π radians per second. The wall's face is at x = 0.75, so the wheel
    // has 0.25 to travel before its rim touches.
    body(wheel).setAngularVelocity(180.0f);
    run(0.5f);
    ASSERT_EQ(journal.contacts.size(), 1u);
    const Contact& c = journal.contacts[0];
    // The rim on the right moves at ω·r = π·0.5 upwards (the point lies a little inside the
    // rim, where the shapes overlap); the wall is still.
    EXPECT_NEAR(c.relativeVelocity.x, -1.0f, 1e-3f);
    EXPECT_NEAR(c.relativeVelocity.y, -3.14159f * 0.5f, 0.05f);
}

/// Reacts to a crash the way a heavy rider does: pushes the other body, and changes layers.
class Rammer : public Component {
  public:
    // Needs a Rigidbody2D on the other object, since the pointer is used at once.
    void contactStart(const Contact& contact) override
    {
        Rigidbody2D* other = contact.other->get<Rigidbody2D>();
        // Relative velocity is other minus this. For the test below it is about (-2, 0), so the
        // force is +400 along x, away from this body; over one step of 0.02 s on mass 1 that adds
        // 8 to the speed.
        other->addForce(contact.relativeVelocity * -200.0f);
        other->setVelocity(other->velocity() + Vec2{0.0f, 1.0f});
        object().setLayer(3);
        ++crashes;
    }
    int crashes = 0;
};

TEST_F(ContactEventsTest, CallbacksMayChangeBodiesBecauseTheyRunAfterTheStep)
{
    Object& player = ball("player", {-1.0f, 0.0f});
    auto& rammer = player.add<Rammer>();
    Object& other = ball("other", {0.0f, 0.0f});
    body(player).setVelocity({2.0f, 0.0f});
    run(1.0f);
    EXPECT_EQ(rammer.crashes, 1);
    EXPECT_EQ(player.layer(), 3);
    EXPECT_GT(body(other).velocity().y, 0.5f);
    // Two equal masses meeting at speed 2 can pass on at most 2, even in a perfect bounce, so
    // anything above it must come from the force added in the callback.
    EXPECT_GT(body(other).velocity().x, 2.0f) << "the push acted at the next step";
}

TEST_F(ContactEventsTest, ScrapingAlongABarrierOfManySegmentsIsOneContact)
{
    std::vector<Vec2> points;
    for (int i = 0; i <= 60; ++i) {
        // Sixty segments of 0.2, from x = -6 to 6. The rider slides over dozens of their joints,
        // and none may start a contact of its own.
        points.push_back({-6.0f + 0.2f * static_cast<float>(i), 0.0f});
    }
    // The new local variable hides the member function of the same name even in its own
    // initializer, hence this->.
    Object& barrier = this->barrier("band", points, false);
    auto& barrierJournal = barrier.add<EventJournal>();
    Object& rider = scene.root().addChild("rider");
    rider.setPosition({-5.0f, 0.3f, 0.0f});
    // Without turning, the box keeps its flat side on the barrier, so the resting height is half
    // its size, 0.15. With no friction it also slides freely under the sideways force.
    rider.add<Rigidbody2D>().setFixedRotation(true);
    auto& shape = rider.add<BoxCollider2D>();
    shape.setSize({0.3f, 0.3f});
    shape.setFriction(0.0f);
    rider.add<Pusher>(Vec2{4.0f, -5.0f});
    auto& journal = rider.add<EventJournal>();
    run(2.0f);
    EXPECT_GT(rider.position().x, 0.0f);
    EXPECT_NEAR(rider.position().y, 0.15f, 0.02f) << "held on the barrier all along";
    EXPECT_EQ(journal.contacts.size(), 1u);
    EXPECT_EQ(barrierJournal.contacts.size(), 1u);
}

/// A rider's body as the game builds it: two discs one behind the other on one rigidbody.
Object& capsule(PhysicsScene& s, const std::string& name, Vec2 position, float rotation)
{
    Object& o = s.scene.root().addChild(name);
    o.setPosition({position.x, position.y, 0.0f});
    o.setRotation(rotation);
    o.add<Rigidbody2D>();
    // The discs are 0.2 apart and each is 0.26 across, so they overlap, and together they reach
    // 0.23 from the object's centre along its own y axis.
    for (const float along : {-0.1f, 0.1f}) {
        auto& disc = o.add<CircleCollider2D>();
        disc.setRadius(0.13f);
        disc.setOffset({0.0f, along});
    }
    return o;
}

TEST_F(ContactEventsTest, ABodyOfTwoShapesHearsOneEntryAndOneContactPerMeeting)
{
    // Across a sensor lengthwise, into a wall of many segments, then into another two-disc body:
    // each meeting starts with one disc and goes on with both, and is one event for each side.
    Object& sensor = box("sensor", {0.0f, 0.0f}, {0.1f, 4.0f}, true);
    auto& sensorJournal = sensor.add<EventJournal>();
    std::vector<Vec2> points;
    for (int i = 0; i <= 40; ++i) {
        points.push_back({2.0f, -2.0f + 0.1f * static_cast<float>(i)});
    }
    Object& wall = barrier("band", points, false);
    auto& wallJournal = wall.add<EventJournal>();
    // Heading along +x (rotation -90 turns the discs' up axis to +x).
    Object& rider = capsule(*this, "rider", {-1.0f, 0.0f}, -90.0f);
    auto& journal = rider.add<EventJournal>();
    rider.add<Pusher>(Vec2{3.0f, 0.0f});
    // The front disc touches the wall when the rider is at 2 - 0.23 = 1.77. Force 3 on mass 1
    // covers those 2.77 units in about 1.4 s, and the rest of the time keeps it pressed there.
    run(2.5f);
    ASSERT_GT(rider.position().x, 1.5f) << "the rider has reached the wall";
    EXPECT_EQ(journal.triggers.size(), 1u) << "one sensor crossing";
    EXPECT_EQ(sensorJournal.triggers.size(), 1u);
    EXPECT_EQ(journal.contacts.size(), 1u) << "pressed on the wall with both discs";
    EXPECT_EQ(wallJournal.contacts.size(), 1u);

    // This body is placed across the sensor, which reaches down to y = -2, so the sensor's own
    // count has to be checked before this point.
    Object& other = capsule(*this, "other", {0.0f, -1.5f}, 0.0f);
    auto& otherJournal = other.add<EventJournal>();
    Object& bumper = capsule(*this, "bumper", {0.0f, -3.0f}, 0.0f);
    auto& bumperJournal = bumper.add<EventJournal>();
    bumper.add<Pusher>(Vec2{0.0f, 3.0f});
    run(1.5f);
    ASSERT_GT(body(other).velocity().length(), 0.1f) << "the bump happened";
    EXPECT_EQ(bumperJournal.contacts.size(), 1u);
    EXPECT_EQ(otherJournal.contacts.size(), 1u);
}

TEST_F(ContactEventsTest, AMeetingEndsOnlyWhenEveryShapeHasParted)
{
    // The area spans x from -0.5 to 0.5. At x 0.3 both discs are in it; at 0.65 the back disc
    // still is and the front one is out; from 1.2 on both are out.
    box("area", {0.0f, 0.0f}, {1.0f, 4.0f}, true);
    Object& rider = capsule(*this, "rider", {0.3f, 0.0f}, -90.0f);
    auto& journal = rider.add<EventJournal>();
    // Covers the distance in ten steps, then halts for two more so that the events of the last
    // move have arrived. From 0.3 to 0.65 the speed is 0.35 / 0.2 = 1.75.
    const auto rideTo = [&](float x) {
        const float from = rider.position().x;
        body(rider).setVelocity({(x - from) / 0.2f, 0.0f});
        run(0.2f);
        body(rider).setVelocity({0.0f, 0.0f});
        run(0.04f);
    };
    run(0.1f);
    EXPECT_EQ(journal.triggers.size(), 1u) << "both discs start inside: one entry";
    // At x = 0.65 the discs are centred at 0.55 and 0.75, so with radius 0.13 the back one still
    // reaches in to 0.42 while the front one starts at 0.62. Counting per disc would add an entry
    // on each return.
    for (int i = 0; i < 3; ++i) {
        rideTo(0.65f);
        rideTo(0.3f);
    }
    EXPECT_EQ(journal.triggers.size(), 1u) << "the back disc stayed in the area throughout";
    rideTo(1.5f);
    rideTo(0.3f);
    EXPECT_EQ(journal.triggers.size(), 2u) << "out with both discs and back is a new entry";
}

// The flag is the expected answer both from layersCollide() and from the ride itself.
struct LayerCase {
    int riderLayer;
    int otherLayer;
    bool matrixSaysCollide;
};

class LayerMatrixTest : public PhysicsScene, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, LayersMeetAsTheMatrixSays)
{
    const LayerCase c = GetParam();
    // Both pairs switched off share layer 9, while 8 and 10 still meet each other. The rows ask in
    // either order, so the matrix must answer the same both ways.
    physics().setLayerCollision(8, 9, false);
    physics().setLayerCollision(9, 10, false);
    EXPECT_EQ(physics().layersCollide(c.riderLayer, c.otherLayer), c.matrixSaysCollide);
    Object& rider = ball("rider", {-2.0f, 0.0f});
    rider.setLayer(c.riderLayer);
    Object& other = box("other", {0.0f, 0.0f}, {0.2f, 4.0f});
    other.setLayer(c.otherLayer);
    // On layer 0, which meets every layer: reached only by a rider that passed the other.
    box("sensor", {2.0f, 0.0f}, {0.1f, 2.0f}, true);
    auto& journal = rider.add<EventJournal>();
    body(rider).setVelocity({3.0f, 0.0f});
    // An unhindered rider travels 6 units to x = 4, beyond the sensor at 2; a wall that holds
    // stops it near -0.35.
    run(2.0f);
    EXPECT_EQ(journal.contacts.size(), c.matrixSaysCollide ? 1u : 0u);
    EXPECT_EQ(journal.triggers.size(), c.matrixSaysCollide ? 0u : 1u)
        << "a crash stops the rider before the sensor; passing through reaches it";
    if (c.matrixSaysCollide) {
        EXPECT_LT(rider.position().x, other.position().x);
    } else {
        EXPECT_GT(rider.position().x, 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerMatrixTest,
                         ::testing::Values(LayerCase{8, 9, false}, LayerCase{9, 8, false},
                                           LayerCase{8, 0, true}, LayerCase{9, 9, true},
                                           LayerCase{10, 9, false}, LayerCase{10, 8, true}),
                         [](const auto& testCase) {
                             // gtest takes only letters, digits and underscores in these names,
                             // and each must be unique within the suite.
                             return "rider" + nameOf(testCase.param.riderLayer) + "_other" +
                                    nameOf(testCase.param.otherLayer);
                         });

TEST_F(ContactEventsTest, ChangingALayerMidRunRefiltersAtTheNextStep)
{
    physics().setLayerCollision(8, 9, false);
    Object& wall = box("wall", {0.0f, 0.0f}, {0.2f, 4.0f});
    wall.setLayer(9);
    Object& rider = ball("rider", {-1.5f, 0.0f});
    rider.setLayer(8);
    body(rider).setVelocity({2.0f, 0.0f});
    // The rider ends near x = 0.5 with its left rim at 0.25, already clear of the wall's face at
    // 0.1. The layer change thus does not happen in the middle of an overlap.
    run(1.0f);
    EXPECT_GT(rider.position().x, 0.4f) << "on layer 8 the rider passes the wall";

    rider.setLayer(0);
    body(rider).setVelocity({-2.0f, 0.0f});
    run(1.0f);
    // Held, it rests at 0.1 + 0.25 = 0.35; had the old filter stayed in force it would be back
    // near -1.5.
    EXPECT_GT(rider.position().x, 0.3f) << "on layer 0 the wall holds it";
}

TEST_F(ContactEventsTest, MatrixChangeAppliesToExistingShapes)
{
    Object& wall = box("wall", {0.0f, 0.0f}, {0.2f, 4.0f});
    wall.setLayer(9);
    Object& rider = ball("rider", {-1.5f, 0.0f});
    rider.setLayer(8);
    // The shapes must have started under the old matrix, or the change below would only test the
    // filter they are created with.
    run(0.1f);
    physics().setLayerCollision(9, 8, false);
    body(rider).setVelocity({2.0f, 0.0f});
    run(1.5f);
    EXPECT_GT(rider.position().x, 0.4f);
}

TEST_F(ContactEventsTest, SensorMovedOntoARiderReportsTheEntry)
{
    Object& sensor = box("sensor", {3.0f, 0.0f}, {0.5f, 0.5f}, true);
    Object& rider = ball("rider", {0.0f, 0.0f});
    body(rider).setAngularVelocity(30.0f);
    auto& journal = rider.add<EventJournal>();
    run(0.5f);
    EXPECT_TRUE(journal.triggers.empty());
    // The rider does not travel at all here, so the entry has to come from moving the static side.
    sensor.setPosition({0.0f, 0.0f, 0.0f});
    run(0.1f);
    EXPECT_EQ(journal.triggers.size(), 1u);
}

} // namespace
