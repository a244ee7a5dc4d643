/*
 * Checks the frame loop and object tree of a Scene. A frame starts new components, runs the fixed
 * steps that the scaled time allows, then calls the frame callbacks, and takes destroyed objects
 * out at its end. Sequences are lists of timed steps owned by a component; they wait in scaled
 * time and are dropped with their owner's activity. Recorder components write their callbacks to a
 * journal shared with the fixture, so a test can compare the order as a list. Further tests cover
 * transforms, lookups, named operations and how long the scene can go without a frame.
 */
#include "engine/core/Scene.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::Component;
using platform::EngineContext;
using platform::Object;
using platform::Scene;
using platform::Vec3;

/// Records the callbacks it receives into a shared journal.
class Recorder : public Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string label, int order = 0)
        : journal_(journal), label_(std::move(label)), order_(order)
    {
    }
    void start() override { journal_.push_back(label_ + ".start"); }
    void frame() override { journal_.push_back(label_ + ".frame"); }
    void fixedStep() override { journal_.push_back(label_ + ".fixed"); }
    // Lower values start first. It orders the start() calls only; fixed steps and frames keep to
    // the tree.
    int startOrder() const override { return order_; }

  private:
    std::vector<std::string>& journal_;
    std::string label_;
    int order_;
};

struct SceneFixture : ::testing::Test {
    EngineContext context;
    Scene scene{context};
    std::vector<std::string> journal;
};

TEST_F(SceneFixture, StartsRunInStartOrderThenCallbacksInTreeOrder)
{
    scene.root().addChild("a").add<Recorder>(journal, "a");
    // Added second but given -100, so it starts before "a" and still comes after it in the other
    // callbacks.
    scene.root().addChild("store").add<Recorder>(journal, "store", -100);
    // A fixed step as long as the frame gives exactly one step, so the journal stays short.
    scene.time().fixedDeltaTime = 0.02f;
    scene.runFrame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"store.start", "a.start", "a.fixed", "store.fixed",
                                                 "a.frame", "store.frame"}));
}

TEST_F(SceneFixture, InactiveObjectsStartWhenSwitchedOnAndGetNoCallbacksMeanwhile)
{
    // Two frames of 0.01 s never add up to a step of 1 s, which keeps fixed callbacks out of the
    // journal.
    scene.time().fixedDeltaTime = 1.0f;
    Object& screen = scene.root().addChild("screen");
    screen.setActive(false);
    // The component sits on a child that is itself active; the inactive parent alone holds back
    // its start.
    screen.addChild("button").add<Recorder>(journal, "b");
    scene.runFrame(0.01f);
    EXPECT_TRUE(journal.empty());
    screen.setActive(true);
    scene.runFrame(0.01f);
    // The start comes in the first frame after switching on, followed by the frame callback in
    // that same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.start", "b.frame"}));
}

TEST_F(SceneFixture, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero)
{
    auto& r = scene.root().addChild("r").add<Recorder>(journal, "r");
    (void)r;
    scene.time().fixedDeltaTime = 0.02f;
    scene.runFrame(0.05f); // 2 steps, 0.01 s carried
    scene.time().timeScale = 0.0f;
    scene.runFrame(1.0f); // none
    scene.time().timeScale = 1.0f;
    // With the 0.01 s carried over from before the pause this is just over one step; exactly 0.01
    // s could fall short through rounding.
    scene.runFrame(0.011f); // 0.021 accumulated: 1 step
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixed"), 3);
    EXPECT_NEAR(scene.time().time, 0.061, 1e-7);
    // Scaled time is 0.05 + 0 + 0.011 s, while unscaled time also counts the paused second.
    EXPECT_NEAR(scene.time().unscaledTime, 1.061, 1e-7);
}

TEST_F(SceneFixture, FixedStepCatchUpIsCapped)
{
    scene.root().addChild("r").add<Recorder>(journal, "r");
    scene.time().fixedDeltaTime = 0.02f;
    scene.time().maxFixedStepsPerFrame = 8;
    // Five seconds hold 250 steps of 0.02 s, and only 8 may run.
    scene.runFrame(5.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixed"), 8);
    journal.clear();
    // One step shows that the time beyond the cap was thrown away; a kept backlog would again give
    // 8.
    scene.runFrame(0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixed"), 1);
}

TEST_F(SceneFixture, DestroyTakesEffectAtTheEndOfTheFrame)
{
    Object& a = scene.root().addChild("a");
    a.addChild("child");
    // Marks the object and its children as destroyed at once but leaves them in the tree, so code
    // later in the same frame can still find them.
    scene.destroy(a);
    EXPECT_NE(scene.find("a"), nullptr);
    EXPECT_TRUE(scene.find("a/child")->destroyed());
    // The reference a must not be used after this frame, which is why the check looks the object
    // up by path.
    scene.runFrame(0.01f);
    EXPECT_EQ(scene.find("a"), nullptr);
}

TEST_F(SceneFixture, InstantiatedObjectsStartAtTheNextFrameAfterBeingConfigured)
{
    class Configured : public Component {
      public:
        int value = 0;
        // Starts at -1 so that a start() that never ran can't be mistaken for one that saw the
        // default 0.
        int seenAtStart = -1;
        void start() override { seenAtStart = value; }
    };
    Configured* made = nullptr;
    platform::Template tmpl = [&](Object& root) { made = &root.add<Configured>(); };
    // The template runs inside this call, so made is set by the time the next line writes to it.
    // start() waits for the next frame and therefore sees 7, not 0.
    Object& o = scene.instantiate(tmpl, "rider0");
    made->value = 7;
    EXPECT_EQ(o.name(), "rider0");
    scene.runFrame(0.01f);
    EXPECT_EQ(made->seenAtStart, 7);
}

TEST_F(SceneFixture, SequencesWaitScaledTimeAndAreDroppedWhenTheObjectIsSwitchedOff)
{
    Object& o = scene.root().addChild("o");
    auto& owner = o.add<Recorder>(journal, "o");
    scene.runFrame(0.01f);
    journal.clear();
    std::vector<int> steps;
    // Each wait counts from the step before it, so the steps are due at 0, 0.1 and 0.2 s. A first
    // step without a wait runs inside this call.
    scene.startSequence(owner, {{0.0f, [&] { steps.push_back(1); }},
                                {0.1f, [&] { steps.push_back(2); }},
                                {0.1f, [&] { steps.push_back(3); }}});
    EXPECT_EQ(steps, std::vector<int>{1});
    scene.time().timeScale = 0.0f;
    scene.runFrame(1.0f);
    EXPECT_EQ(steps, std::vector<int>{1});
    scene.time().timeScale = 1.0f;
    scene.runFrame(0.06f);
    // Two frames of 0.06 s reach 0.12 s: past the second step, short of the third.
    scene.runFrame(0.06f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    // Switching off drops the sequence for good. Switching on again doesn't bring it back,
    // although the 0.5 s that follow would be plenty for the third step.
    o.setActive(false);
    o.setActive(true);
    scene.runFrame(0.5f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(scene.pendingSequences(owner), 0);
}

/// Starts one sequence from the callback named, once, at the first chance after it is armed;
/// optionally sets the time scale in the same callback, as the close-finish slow motion does.
class SequenceStarter : public Component {
  public:
    enum class From { PhysicsStep, Frame };
    SequenceStarter(From from, float wait, float timeScale)
        : from_(from), wait_(wait), timeScale_(timeScale)
    {
    }
    void fixedStep() override
    {
        if (from_ == From::PhysicsStep) {
            begin();
        }
    }
    void frame() override
    {
        if (from_ == From::Frame) {
            begin();
        }
    }
    // Set by the test once the first frame is over, so the sequence begins in a running scene and
    // not among the starts.
    bool armed = false;
    bool fired = false;
    std::uint64_t startedInFrame = 0;
    std::uint64_t firedInFrame = 0;

  private:
    void begin()
    {
        if (!armed) {
            return;
        }
        // Cleared before anything else, because the callback comes again in later steps and frames
        // and must not start a second sequence.
        armed = false;
        // Set before the sequence starts, so the whole wait should pass at the new scale. The part
        // of the current frame that has already been counted at the old scale must not shorten it.
        scene().time().timeScale = timeScale_;
        startedInFrame = scene().time().frameCount;
        scene().startSequence(*this, {{wait_, [this] {
                                           fired = true;
                                           firedInFrame = scene().time().frameCount;
                                       }}});
    }
    From from_;
    float wait_;
    float timeScale_;
};

struct SequenceTimingCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    SequenceStarter::From from;
    float wait;
    float timeScale;
    /// Frames of 1/60 s after the one that started the sequence, up to the one it fires in.
    std::uint64_t frames;
};

class SequenceTiming : public ::testing::TestWithParam<SequenceTimingCase> {};

TEST_P(SequenceTiming, ASequenceWaitsGameTimeCountedFromItsStart)
{
    const SequenceTimingCase& c = GetParam();
    EngineContext context;
    Scene scene{context};
    auto& starter =
        scene.root().addChild("starter").add<SequenceStarter>(c.from, c.wait, c.timeScale);
    scene.runFrame(1.0f / 60.0f);
    starter.armed = true;
    // The limit ends the test if the sequence never fires; the longest case needs 135 frames.
    for (int i = 0; i < 1000 && !starter.fired; ++i) {
        scene.runFrame(1.0f / 60.0f);
    }
    // Without a firing, firedInFrame would still be 0 and the unsigned subtraction below would
    // wrap round to a huge number.
    ASSERT_TRUE(starter.fired);
    EXPECT_EQ(starter.firedInFrame - starter.startedInFrame, c.frames);
}

// 0.05625 s of game time at a time scale of 0.025 is 2.25 s of real time: 135 frames. Credited
// with the frame it began in at the old scale, the slow motion lasted 96. The finish-line burst
// waits 0.225 s: 13.5 frames, so it fires in the 14th.
INSTANTIATE_TEST_SUITE_P(
    StartedMidFrame, SequenceTiming,
    ::testing::Values(SequenceTimingCase{"SlowMotionFromAPhysicsStep",
                                         SequenceStarter::From::PhysicsStep, 0.05625f, 0.025f, 135},
                      SequenceTimingCase{"SlowMotionFromAFrame", SequenceStarter::From::Frame,
                                         0.05625f, 0.025f, 135},
                      SequenceTimingCase{"BurstFromAPhysicsStep",
                                         SequenceStarter::From::PhysicsStep, 0.225f, 1.0f, 14},
                      SequenceTimingCase{"BurstFromAFrame", SequenceStarter::From::Frame, 0.225f,
                                         1.0f, 14},
                      SequenceTimingCase{"OneFrameFromAFrame", SequenceStarter::From::Frame,
                                         1.0f / 60.0f, 1.0f, 1}),
    [](const ::testing::TestParamInfo<SequenceTimingCase>& p) { return p.param.name; });

TEST_F(SceneFixture, AClockADayAheadStillCountsFramesToTheMicrosecond)
{
    // Puts the clock at 24 hours without running the frames.
    scene.time().time = 86400.0;
    const double start = scene.time().time;
    for (int i = 0; i < 60 * 30; ++i) {
        scene.runFrame(1.0f / 60.0f);
    }
    // 1800 frames of the float 1/60: the float clock's step near a day is 7.8 ms.
    EXPECT_NEAR(scene.time().time - start, 1800.0 * static_cast<double>(1.0f / 60.0f), 1e-6);
}

TEST_F(SceneFixture, WorldTransformFollowsParents)
{
    Object& parent = scene.root().addChild("p");
    parent.setLocalPosition({1.0f, 2.0f, 0.0f});
    parent.setLocalRotation(90.0f);
    parent.setLocalScale({2.0f, 2.0f, 1.0f});
    Object& child = parent.addChild("c");
    child.setLocalPosition({1.0f, 0.0f, 0.0f});
    // Scale comes first, then rotation, then the parent's position: (1, 0) becomes (2, 0), turns
    // by 90 degrees into (0, 2), and lands at (1, 4).
    const Vec3 p = child.position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    // Setting a world position works the same chain backwards to find the local one, here (-1,
    // 0.5).
    child.setPosition({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(child.position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.position().y, 0.0f, 1e-5f);
    // The world angle of 30 degrees under a parent turned by 90 leaves -60 locally. The up vector
    // follows the world angle, so its x is -sin 30, or -0.5.
    child.setRotation(30.0f);
    EXPECT_NEAR(child.localRotation(), -60.0f, 1e-4f);
    EXPECT_NEAR(child.up().x, -0.5f, 1e-5f);
}

TEST_F(SceneFixture, FindsByPathAndNamedOperationsAreCallable)
{
    Object& a = scene.root().addChild("tracks");
    a.addChild("track0").addChild("images").addChild("roadFacture");
    // find() wants the path from the root and gives null when a part is missing; findDescendant()
    // takes a bare name and searches below the object at any depth.
    EXPECT_NE(scene.find("tracks/track0/images/roadFacture"), nullptr);
    EXPECT_EQ(scene.find("tracks/track1"), nullptr);
    EXPECT_NE(a.findDescendant("roadFacture"), nullptr);

    class WithOp : public Component {
      public:
        int calls = 0;
        WithOp()
        {
            // Exposed in the constructor, so it can be called before any frame has run start().
            expose("animatorEndShow", [this] { ++calls; });
        }
    };
    auto& w = a.add<WithOp>();
    EXPECT_TRUE(w.callOperation("animatorEndShow"));
    // An unknown name is reported by the return value and calls nothing.
    EXPECT_FALSE(w.callOperation("animatorEndHide"));
    EXPECT_EQ(w.calls, 1);
}

} // namespace

namespace {

/// A component that carries a countdown of its own in its frames.
class Countdown : public Component {
  public:
    bool running = true;
    bool needsFrames() const override { return running; }
};

/// How long the scene may sleep: forever with nothing scheduled, until its earliest timed
/// step (in unscaled seconds, so slow motion stretches it and a pause stops it), and not at
/// all while something starts or a component says it counts in its frames.
TEST_F(SceneFixture, TheSceneSaysHowLongItCanWaitForItsNextFrame)
{
    constexpr double never = std::numeric_limits<double>::infinity();
    Object& o = scene.root().addChild("o");
    auto& owner = o.add<Recorder>(journal, "o");
    // The owner was only just added; its start is due in the next frame, so the scene can't sleep.
    EXPECT_EQ(scene.secondsUntilDue(), 0.0) << "a start is pending";
    scene.runFrame(0.01f);
    EXPECT_EQ(scene.secondsUntilDue(), never);

    scene.startSequence(owner, {{2.0f, [] {}}, {1.0f, [] {}}});
    scene.startSequence(owner, {{5.0f, [] {}}});
    // The earlier of 2 s and 5 s; the second step of the first sequence doesn't count until the
    // first has run.
    EXPECT_NEAR(scene.secondsUntilDue(), 2.0, 1e-6);
    scene.runFrame(0.5f);
    EXPECT_NEAR(scene.secondsUntilDue(), 1.5, 1e-6);
    scene.time().timeScale = 0.5f;
    // 1.5 s of game time at half speed take 3 s of real time.
    EXPECT_NEAR(scene.secondsUntilDue(), 3.0, 1e-6) << "slow motion: more real time";
    scene.time().timeScale = 0.0f;
    EXPECT_EQ(scene.secondsUntilDue(), never) << "a pause waits for the player";
    scene.time().timeScale = 1.0f;
    // Reaches the first step at 2 s exactly. Its follower is due 1 s later, ahead of the other
    // sequence, which has 3 s left.
    scene.runFrame(1.5f);
    EXPECT_NEAR(scene.secondsUntilDue(), 1.0, 1e-6) << "the next step of the first sequence";

    auto& countdown = scene.root().addChild("c").add<Countdown>();
    // Gets the new component's start out of the way, so that the 0 below comes from needsFrames()
    // and not from a pending start.
    scene.runFrame(0.01f);
    EXPECT_EQ(scene.secondsUntilDue(), 0.0);
    countdown.running = false;
    // 0.99 s of the sequence's wait are left after the last frame.
    EXPECT_GT(scene.secondsUntilDue(), 0.9);
    countdown.running = true;
    countdown.object().setActive(false);
    EXPECT_GT(scene.secondsUntilDue(), 0.9) << "a component switched off counts nothing";
}

} // namespace
