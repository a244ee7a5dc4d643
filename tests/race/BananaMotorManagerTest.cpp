/*
 * Checks how BananaMotorManager moves the motor values towards their targets and how it draws new
 * ones for the race and the finish. checkMotorChanges advances power, speed limit, turning speed,
 * inertia and skill by the frame time; a flag per movement tells whether it is still under way and
 * is lowered on arrival. The random calls set new values or bounds, and most raise a flag so that
 * later frames carry on from there. The finish draw also depends on the end-of-race flag, which
 * makes the first and second call differ.
 */
#include "race/BananaMotorManager.hpp"
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

namespace {

using race::BananaMotorManager;

// Frames of a quarter second keep every sum exact in binary floats.
constexpr float quarter = 0.25f;

TEST(BananaMotorManager, StartsFromTheSharedValuesWithItsOwnTargets)
{
    platform::Random random;
    const BananaMotorManager m(random, 1.9f, 110.0f, 0.2f, 0.6f);
    EXPECT_EQ(m.enginePower, 3.0f);
    EXPECT_EQ(m.enginePowerChange, 1.9f);
    // The speed limit begins at the power target, not at the power of 3. It takes over the power
    // with the first call of checkMotorChanges.
    EXPECT_EQ(m.maxSpeed, 1.9f);
    EXPECT_EQ(m.maxAngularSpeed, 150.0f);
    EXPECT_EQ(m.maxAngularSpeedChange, 110.0f);
    EXPECT_EQ(m.angularTurnRightFactor, 0.85f);
    EXPECT_EQ(m.inertia, 15.0f);
    EXPECT_EQ(m.inertiaChange, 15.0f);
    EXPECT_EQ(m.inertiaMin, 2.5f);
    EXPECT_EQ(m.inertiaMax, 17.5f);
    // The starting skill lies below skillMin; the bounds limit later re-rolls, not this value.
    EXPECT_EQ(m.skill, 0.15f);
    EXPECT_EQ(m.skillChange, 0.15f);
    EXPECT_EQ(m.skillMin, 0.2f);
    EXPECT_EQ(m.skillMax, 0.6f);
    // Power and turning speed start away from their targets and so are moving, while inertia and
    // skill start on theirs.
    EXPECT_TRUE(m.enginePowerChangeFL);
    EXPECT_FALSE(m.inertiaChangeFL);
    EXPECT_FALSE(m.skillChangeFL);
    EXPECT_TRUE(m.maxAngularSpeedChangeFL);
    EXPECT_FALSE(m.getEndRaceFL());
    EXPECT_EQ(m.changeFactorTime, 1.0f);
}

TEST(BananaMotorManager, AMovementStepMovesByRateTimesFrameOrSnapsOntoTheTarget)
{
    // A step is the frame time at one unit per second. If the remaining distance is no larger, the
    // value snaps onto the target: 15.25 is exactly one step of 0.25 from 15 and arrives, while 16
    // only gets to 15.75. With a frame of 0 a value away from its target stays put and still
    // counts as moving.
    struct Case {
        float value;
        float target;
        float frameDt;
        float after;
        bool moving;
    };
    const Case cases[] = {
        {16.0f, 15.0f, quarter, 15.75f, true},  {14.0f, 15.0f, quarter, 14.25f, true},
        {15.25f, 15.0f, quarter, 15.0f, false}, {14.75f, 15.0f, quarter, 15.0f, false},
        {15.1f, 15.0f, quarter, 15.0f, false},  {15.0f, 15.0f, quarter, 15.0f, false},
        {16.0f, 15.0f, 0.0f, 16.0f, true},      {15.0f, 15.0f, 0.0f, 15.0f, false},
    };
    for (const Case& c : cases) {
        platform::Random random;
        BananaMotorManager m(random, 2.0f, 100.0f, 0.1f, 0.3f);
        m.inertia = c.value;
        m.inertiaChange = c.target;
        EXPECT_EQ(m.checkInertia(c.frameDt), c.moving)
            << c.value << " -> " << c.target << " dt " << c.frameDt;
        EXPECT_EQ(m.inertia, c.after) << c.value << " -> " << c.target << " dt " << c.frameDt;
        // changeTime equals the frame time here because changeFactorTime starts at 1.
        EXPECT_EQ(m.changeTime, c.frameDt);
    }
}

TEST(BananaMotorManager, PowerAndSpeedLimitReachTheTargetTogetherAtOneUnitPerSecond)
{
    platform::Random random;
    BananaMotorManager player(random, 2.0f, 100.0f, 0.1f, 0.3f);
    for (int frame = 1; frame <= 3; ++frame) {
        player.checkMotorChanges(quarter);
        // Three frames give 2.75, 2.5 and 2.25. The distance left is then 0.25, one full step, so
        // the fourth frame arrives and lowers the flag. The sums are exact, which permits
        // EXPECT_EQ on floats.
        EXPECT_EQ(player.enginePower, 3.0f - quarter * static_cast<float>(frame));
        EXPECT_EQ(player.maxSpeed, player.enginePower);
        EXPECT_TRUE(player.enginePowerChangeFL);
    }
    player.checkMotorChanges(quarter); // one second in
    EXPECT_EQ(player.enginePower, 2.0f);
    EXPECT_EQ(player.maxSpeed, 2.0f);
    EXPECT_FALSE(player.enginePowerChangeFL);

    BananaMotorManager strong(random, 3.5f, 100.0f, 0.1f, 0.3f);
    strong.checkMotorChanges(quarter);
    EXPECT_EQ(strong.enginePower, 3.25f);
    EXPECT_EQ(strong.maxSpeed, 3.25f) << "a target above 3 is approached from below";
}

TEST(BananaMotorManager, TurningSpeedDriftsOneDegreePerSecondFrom150)
{
    platform::Random random;
    BananaMotorManager m(random, 2.0f, 100.0f, 0.1f, 0.3f);
    for (int frame = 0; frame < 8; ++frame) {
        m.checkMotorChanges(quarter);
    }
    // Eight quarter seconds take 2 off 150. The target of 100 is still 48 away, so the flag stays
    // up.
    EXPECT_EQ(m.maxAngularSpeed, 148.0f);
    EXPECT_TRUE(m.maxAngularSpeedChangeFL);
}

TEST(BananaMotorManager, NitroAfterThePowerArrivedLeavesThePowerWhereItIs)
{
    platform::Random random;
    BananaMotorManager player(random, 2.0f, 100.0f, 0.1f, 0.3f);
    // The power needs one second to get from 3 to 2, so after two its flag is certainly down.
    for (int frame = 0; frame < 8; ++frame) { // two seconds
        player.checkMotorChanges(quarter);
    }
    for (int frame = 0; frame < 8; ++frame) {
        player.enginePowerChange = 2.5f; // nitro step 10 writes the target every frame
        player.checkMotorChanges(quarter);
    }
    // Writing the target does not raise the flag again, and without the flag the power step is
    // skipped, so 2.5 has no effect.
    EXPECT_EQ(player.enginePower, 2.0f);
    EXPECT_EQ(player.maxSpeed, 2.0f);
    EXPECT_FALSE(player.enginePowerChangeFL);
}

TEST(BananaMotorManager, AFrameOfZeroMovesNothingAndOnlySettlesValuesOnTheirTargets)
{
    platform::Random random;
    BananaMotorManager m(random, 2.0f, 100.0f, 0.1f, 0.3f);
    m.randomInertia();
    const float inertia = m.inertia;
    m.checkMotorChanges(0.0f);
    EXPECT_EQ(m.enginePower, 3.0f);
    EXPECT_TRUE(m.enginePowerChangeFL);
    EXPECT_EQ(m.maxSpeed, 3.0f) << "the speed limit follows the power after every power step";
    EXPECT_EQ(m.maxAngularSpeed, 150.0f);
    EXPECT_TRUE(m.maxAngularSpeedChangeFL);
    EXPECT_EQ(m.inertia, inertia);
    // The draw could land exactly on the target of 15, where even a zero step lowers the flag, so
    // the expected value is derived from the draw.
    EXPECT_EQ(m.inertiaChangeFL, inertia != 15.0f);
    EXPECT_FALSE(m.skillChangeFL);

    // Power and turning speed are given their starting values as targets, so a frame of 0 is
    // enough to settle both.
    BananaMotorManager onTarget(random, 3.0f, 150.0f, 0.1f, 0.3f);
    onTarget.checkMotorChanges(0.0f);
    EXPECT_FALSE(onTarget.enginePowerChangeFL);
    EXPECT_FALSE(onTarget.maxAngularSpeedChangeFL);
}

TEST(BananaMotorManager, RandomInertiaAndSkillStayWithinTheirBounds)
{
    platform::Random random(11);
    BananaMotorManager m(random, 2.0f, 100.0f, 0.6f, 0.2f); // skill bounds in either order
    for (int draw = 0; draw < 500; ++draw) {
        // Lowered in each round, so the check below proves that this very draw raised it.
        m.inertiaChangeFL = false;
        m.randomInertia();
        ASSERT_GE(m.inertia, 2.5f);
        ASSERT_LE(m.inertia, 17.5f);
        ASSERT_TRUE(m.inertiaChangeFL);
        m.randomSkill();
        ASSERT_GE(m.skill, 0.2f);
        ASSERT_LE(m.skill, 0.6f);
        ASSERT_FALSE(m.skillChangeFL) << "a re-rolled skill stays put until the finish";
    }
}

TEST(BananaMotorManager, FinishValuesComeFromOneDrawAndLowerThePowerFromTheSecondCallOn)
{
    platform::Random random(5);
    BananaMotorManager m(random, 2.0f, 100.0f, 0.1f, 0.3f);
    // One step puts the power at 2.75, which differs from both its start of 3 and its target of 2,
    // so a change made by the first finish call would show.
    m.checkMotorChanges(quarter);

    m.randomEndRaceMotorValues();
    // The draw itself is not exposed, but inertiaMin is 2.5 times it, so dividing recovers it. The
    // division may round, hence the EXPECT_NEAR checks.
    const float r = m.inertiaMin / 2.5f;
    EXPECT_EQ(m.enginePower, 2.75f) << "the first call leaves the power alone";
    EXPECT_EQ(m.maxSpeed, 2.75f);
    EXPECT_TRUE(m.getEndRaceFL());
    EXPECT_NEAR(m.inertiaMax, 17.5f * r, 1e-5f);
    EXPECT_NEAR(m.maxAngularSpeed, 50.0f * r + 75.0f, 1e-4f);
    // The lower bound is now above the upper one, an order that randomSkill also accepts.
    EXPECT_EQ(m.skillMin, 0.75f);
    EXPECT_EQ(m.skillMax, 0.5f);
    EXPECT_TRUE(m.enginePowerChangeFL && m.inertiaChangeFL && m.skillChangeFL &&
                m.maxAngularSpeedChangeFL);

    m.randomEndRaceMotorValues();
    const float r2 = m.inertiaMin / 2.5f;
    EXPECT_NE(r2, r) << "a fresh draw";
    // The first call raised the finish flag, so this one sets the power from its own draw: a draw
    // of 0.4 would give 0.9.
    EXPECT_NEAR(m.enginePower, r2 + 0.5f, 1e-5f);
    EXPECT_EQ(m.maxSpeed, m.enginePower);
    EXPECT_NEAR(m.maxAngularSpeed, 50.0f * r2 + 75.0f, 1e-4f);
}

TEST(BananaMotorManager, AFinishFlagSetBeforehandLowersThePowerAtOnce)
{
    platform::Random random(8);
    BananaMotorManager m(random, 2.0f, 100.0f, 0.1f, 0.3f);
    // With the flag already up, the first call behaves like the second one in the test above.
    m.setEndRaceFL(true);
    m.randomEndRaceMotorValues();
    // The draw runs from 0 to 1, so the added 0.5 keeps the power between 0.5 and 1.5.
    EXPECT_GE(m.enginePower, 0.5f);
    EXPECT_LE(m.enginePower, 1.5f);
    EXPECT_NEAR(m.enginePower, m.inertiaMin / 2.5f + 0.5f, 1e-5f);
}

} // namespace
