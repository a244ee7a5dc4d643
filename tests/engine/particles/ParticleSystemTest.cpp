/*
 * Checks when a ParticleSystem emits, how its particles move and age, and when it counts as
 * playing, emitting or stopped. Most tests call simulate() directly, with no scene frame in
 * between, so the length of each step is under the test's control; the last two go through
 * Scene::runFrame to cover time scale and starting. The fixture turns off the sources of emission
 * and gives particles a long life and no speed, and each test sets just the values it is about.
 */
#include "engine/particles/ParticleSystem.hpp"

#include "engine/core/Scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kDt = 1.0f / 60.0f;

/// One emitter on one object; nothing emits unless the test asks for it.
class ParticleSystemTest : public ::testing::Test {
  protected:
    ParticleSystemTest()
        : object_(scene_.root().addChild("dust")), ps_(object_.add<ParticleSystem>())
    {
        // A life of 100 s outlasts the tests that keep it, so their particle counts equal the
        // number emitted.
        ps_.main().startLifetime = FloatRange::constant(100.0f);
        ps_.main().startSpeed = FloatRange::constant(0.0f);
        ps_.main().maxParticles = 1000;
        ps_.main().playOnStart = false;
        ps_.emission().rateOverTime = 0.0f;
    }

    void run(float seconds, float dt = kDt)
    {
        // Stops a little early so that rounding in the summed time can't add a step.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            ps_.simulate(dt);
        }
    }

    EngineContext context_;
    Scene scene_{context_};
    Object& object_;
    ParticleSystem& ps_;
};

TEST_F(ParticleSystemTest, RateOverDistanceEmitsAboutRateTimesDistance)
{
    ps_.emission().rateOverDistance = 10.0f;
    ps_.play();
    // One step at the origin before the object starts to move.
    ps_.simulate(kDt);
    for (int i = 1; i <= 100; ++i) {
        object_.setPosition({0.05f * static_cast<float>(i), 0.0f, 0.0f});
        ps_.simulate(kDt);
    }
    // 100 moves of 0.05 units make 5 units, or 50 particles. Each move is worth only half a
    // particle, so the fraction has to be carried from step to step.
    EXPECT_NEAR(ps_.particleCount(), 50, 1);
    // Spread along the way travelled, not heaped at the end.
    const auto [lo, hi] = std::minmax_element(
        ps_.particles().begin(), ps_.particles().end(),
        [](const auto& a, const auto& b) { return a.position.x < b.position.x; });
    EXPECT_LT(lo->position.x, 0.3f);
    EXPECT_GT(hi->position.x, 4.7f);
}

TEST_F(ParticleSystemTest, StandingStillOrBeingPlacedElsewhereEmitsNothingOverDistance)
{
    ps_.emission().rateOverDistance = 10.0f;
    ps_.play();
    run(1.0f);
    EXPECT_EQ(ps_.particleCount(), 0);
    // A jump of 5 units in one step counts as being placed, not as travel; at 10 per unit it would
    // otherwise emit 50 particles.
    object_.setPosition({0.0f, 5.0f, 0.0f});
    ps_.simulate(kDt);
    EXPECT_EQ(ps_.particleCount(), 0);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsPerSecondOfGameTime)
{
    ps_.emission().rateOverTime = 30.0f;
    ps_.play();
    run(2.0f);
    EXPECT_NEAR(ps_.particleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, BurstsFireOnceAtTheirTimeAndTheSystemPlaysUntilItsParticlesDie)
{
    ps_.main().duration = 1.0f;
    ps_.main().looping = false;
    ps_.main().startLifetime = FloatRange::constant(2.0f);
    ps_.emission().bursts = {{0.0f, 5}, {0.5f, 3}};
    ps_.play();
    ps_.simulate(0.1f);
    EXPECT_EQ(ps_.particleCount(), 5);
    run(0.5f, 0.1f);
    EXPECT_EQ(ps_.particleCount(), 8);
    // At 1.1 s the 1 s cycle is over, but with a life of 2 s all eight particles are still there.
    // isPlaying() therefore outlasts isEmitting().
    run(0.5f, 0.1f);
    EXPECT_FALSE(ps_.isEmitting()) << "the cycle ran out";
    EXPECT_TRUE(ps_.isPlaying()) << "its sparks are still flying";
    EXPECT_EQ(ps_.particleCount(), 8);
    // At 3.1 s even the burst from 0.5 s has died, and only now does the system count as stopped.
    run(2.0f, 0.1f);
    EXPECT_EQ(ps_.particleCount(), 0);
    EXPECT_FALSE(ps_.isPlaying());
    EXPECT_TRUE(ps_.isStopped());
}

TEST_F(ParticleSystemTest, ALoopingSystemFiresItsBurstsEveryCycle)
{
    ps_.main().duration = 1.0f;
    ps_.emission().bursts = {{0.0f, 2}};
    ps_.play();
    // Ends just short of 3 s, so the bursts at 0, 1 and 2 s have fired and the fourth has not.
    run(2.95f, 0.05f);
    EXPECT_EQ(ps_.particleCount(), 6);
    EXPECT_TRUE(ps_.isEmitting());
}

TEST_F(ParticleSystemTest, StopEndsEmittingAtOnceAndLetsParticlesLiveOut)
{
    ps_.main().startLifetime = FloatRange::constant(0.5f);
    ps_.emission().rateOverTime = 100.0f;
    ps_.play();
    run(1.0f);
    const int alive = ps_.particleCount();
    ASSERT_GT(alive, 30);

    ps_.stop();
    EXPECT_TRUE(ps_.isStopped());
    // An explicit stop ends playing at once even with particles alive, unlike a cycle that runs
    // out by itself.
    EXPECT_FALSE(ps_.isPlaying());
    run(0.2f);
    EXPECT_GT(ps_.particleCount(), 0);
    EXPECT_LT(ps_.particleCount(), alive);
    // Together with the 0.2 s before, this passes the 0.5 s life of the last particle emitted.
    run(0.35f);
    EXPECT_EQ(ps_.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayWhileEmittingKeepsTheCycleGoing)
{
    ps_.main().duration = 2.0f;
    ps_.main().looping = false;
    ps_.emission().bursts = {{0.0f, 4}};
    ps_.play();
    run(0.5f, 0.1f);
    // A second play() during a cycle changes nothing: the cycle time stays at 0.5 s and the burst
    // at 0 s isn't repeated.
    ps_.play();
    EXPECT_NEAR(ps_.cycleTime(), 0.5f, 1e-4f);
    run(0.5f, 0.1f);
    EXPECT_EQ(ps_.particleCount(), 4) << "the burst fired again";

    // Stopping doesn't remove the four particles, so the new cycle's burst brings the count to 8.
    ps_.stop();
    ps_.play();
    ps_.simulate(0.1f);
    EXPECT_EQ(ps_.particleCount(), 8) << "after a stop, play starts a new cycle";
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission)
{
    ps_.main().maxParticles = 10;
    // emit() works without play() and drops whatever goes beyond the maximum.
    ps_.emit(25);
    EXPECT_EQ(ps_.particleCount(), 10);
    ps_.clear();
    EXPECT_EQ(ps_.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StartValuesAreDrawnPerParticleWithinTheirRange)
{
    ps_.main().startSize = {0.575f, 1.75f};
    ps_.emit(300);
    // The starting values lie outside the range on the wrong side, so the first particle replaces
    // both.
    float lo = 10.0f;
    float hi = 0.0f;
    for (const auto& p : ps_.particles()) {
        lo = std::min(lo, p.startSize);
        hi = std::max(hi, p.startSize);
    }
    EXPECT_GE(lo, 0.575f);
    EXPECT_LE(hi, 1.75f);
    // Shows that the sizes really vary: 0.65 is about 6% into the range, and 300 evenly spread
    // draws would hardly all miss that part.
    EXPECT_LT(lo, 0.65f);
    EXPECT_GT(hi, 1.65f);
}

TEST_F(ParticleSystemTest, ParticlesMoveAtTheirStartSpeedAndShrinkAndFadeOverTheirLife)
{
    object_.setRotation(-90.0f); // facing +x
    ps_.shape().spread = 0.0f;
    ps_.main().startSpeed = FloatRange::constant(2.0f);
    ps_.main().startSize = FloatRange::constant(2.0f);
    ps_.main().startLifetime = FloatRange::constant(1.0f);
    ps_.main().startColor = {1.0f, 0.0f, 0.0f, 0.8f};
    ps_.overLifetime().endSizeFactor = 0.5f;
    ps_.overLifetime().endAlphaFactor = 0.0f;
    ps_.emit(1);
    ps_.simulate(0.5f);
    ASSERT_EQ(ps_.particleCount(), 1);
    const auto& p = ps_.particles()[0];
    // Half of a 1 s life at 2 units/s is 1 unit. The size factor is then half way from 1 to 0.5,
    // so 2 becomes 1.5, and the alpha factor half way to 0, so 0.8 becomes 0.4.
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ps_.currentSize(p), 1.5f, 1e-4f);
    EXPECT_NEAR(ps_.currentColor(p).a, 0.4f, 1e-4f);
    EXPECT_EQ(ps_.currentColor(p).r, 1.0f);
}

TEST_F(ParticleSystemTest, DragSlowsAParticleSoItStopsWithinSpeedOverDragWhateverTheFrames)
{
    // A spark thrown at 7 units/s with a drag of 7: e^-7t of its speed left after t seconds, and
    // never more than 1 unit from where it started, in long frames or short ones.
    object_.setRotation(-90.0f); // facing +x
    ps_.shape().spread = 0.0f;
    ps_.main().startSpeed = FloatRange::constant(7.0f);
    ps_.main().drag = 7.0f;
    for (const float dt : {1.0f / 240.0f, 1.0f / 60.0f, 1.0f / 15.0f}) {
        SCOPED_TRACE(dt);
        // Leaves only the particle emitted next, so index 0 is the new one in each round.
        ps_.clear();
        ps_.emit(1);
        run(0.4f, dt);
        ASSERT_EQ(ps_.particleCount(), 1);
        const auto& p = ps_.particles()[0];
        // About 0.426 units/s. The tight tolerance demands exponential decay in each step: taking
        // off 7 * dt of the speed instead would leave about 0.16 after six steps of 1/15 s.
        EXPECT_NEAR(p.velocity.x, 7.0f * std::exp(-7.0f * 0.4f), 1e-3f);
        EXPECT_LT(p.position.x, 1.0f);
        EXPECT_GT(p.position.x, 0.8f) << "most of the way out in the first moments";
        run(2.0f, dt);
        EXPECT_LE(ps_.particles()[0].position.x, 1.0f + 1e-5f);
    }
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndLocalOnesFollowTheObject)
{
    ps_.emit(1);
    object_.setPosition({1.0f, 2.0f, 0.0f});
    // No step has run since the emission, so the exact comparison holds: the particle stays at the
    // origin in world space while the object moves away.
    EXPECT_EQ(ps_.worldPosition(ps_.particles()[0]), (Vec2{0.0f, 0.0f}));

    ps_.clear();
    ps_.main().simulationSpace = ParticleSystem::Space::Local;
    ps_.emit(1);
    object_.setPosition({3.0f, 2.0f, 0.0f});
    // In local space the particle keeps its offset from the object, here zero, and so is found
    // wherever the object is.
    EXPECT_EQ(ps_.worldPosition(ps_.particles()[0]), (Vec2{3.0f, 2.0f}));
}

TEST_F(ParticleSystemTest, TheFrameCallbackRunsOnScaledGameTime)
{
    ps_.main().playOnStart = true;
    ps_.emission().rateOverTime = 60.0f;
    scene_.time().timeScale = 0.0f;
    for (int i = 0; i < 30; ++i) {
        scene_.runFrame(kDt);
    }
    // The system has started and is playing, but frames at scale 0 give it no time to emit in.
    EXPECT_EQ(ps_.particleCount(), 0) << "paused";
    scene_.time().timeScale = 1.0f;
    for (int i = 0; i < 30; ++i) {
        scene_.runFrame(kDt);
    }
    EXPECT_NEAR(ps_.particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, SwitchingTheObjectOffClearsAndStops)
{
    ps_.main().playOnStart = true;
    ps_.emission().rateOverTime = 60.0f;
    for (int i = 0; i < 10; ++i) {
        scene_.runFrame(kDt);
    }
    ASSERT_GT(ps_.particleCount(), 0);
    object_.setActive(false);
    // Checked without another frame: switching off clears the particles itself.
    EXPECT_EQ(ps_.particleCount(), 0);
    EXPECT_TRUE(ps_.isStopped());
    object_.setActive(true);
    // No frame has run since the object was switched on, so with playOnStart set the system emits
    // again at once.
    EXPECT_TRUE(ps_.isEmitting()) << "plays again on start";
}

} // namespace
} // namespace platform
