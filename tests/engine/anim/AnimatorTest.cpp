/*
 * Checks how an Animator plays clips, calls their events and writes their tracks as a Scene runs
 * frames. Clips are built with ClipBuilder, added to the animator on one "screen" object, and
 * started by a bool parameter through when(), or without one through always() and idleLoop(). An
 * event calls the operation of that name exposed by components on the same object; most of these
 * append the name to a shared journal, so a test can compare which calls came and in what order.
 * Tracks write to objects named by their path below the screen, and the tests read the properties
 * back after a frame.
 */
#include "engine/anim/Animator.hpp"
#include "TestNames.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Animator;
using platform::ClipBuilder;
using platform::Color;
using platform::Component;
using platform::EngineContext;
using platform::Object;
using platform::Scene;
using platform::Vec3;

/// A screen component whose operations the clips call; each call is written to the journal.
class Screen : public Component {
  public:
    Screen(std::vector<std::string>& journal, std::vector<std::string> operations)
    {
        for (auto& op : operations) {
            // The name is captured by value because the operation runs long after the loop
            // variable is gone; the journal is captured by reference, so it has to be alive
            // whenever an event fires.
            expose(op, [&journal, op] { journal.push_back(op); });
        }
    }
};

// Members are built in the order they are declared: the scene needs the context, the screen needs
// the scene and the animator needs the screen, so they can't be reordered freely.
struct AnimatorFixture : ::testing::Test {
    EngineContext context;
    Scene scene{context};
    std::vector<std::string> journal;
    Object& screen = scene.root().addChild("screen");
    Animator& animator = screen.add<Animator>();

    /// Runs frames of `dt` until `seconds` of game time have passed.
    void run(float seconds, float dt)
    {
        // The small margin keeps rounding in the summed float time from adding a frame. The count
        // rounds up to whole frames: 8 s in frames of 2.5 s gives four frames, 10 s in all, and a
        // single frame when dt is 10 s.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            scene.runFrame(dt);
        }
    }
};

/// The countdown: three counts, the riders' start and the go signal, then the end callback.
void addCountdown(AnimatorFixture& f)
{
    f.screen.add<Screen>(f.journal, std::vector<std::string>{"playCodo3", "playCodo2", "playCodo1",
                                                             "setOnAllCars", "playCodoGo",
                                                             "animatorEndCounting"});
    // The end event is listed first on purpose, so a correct journal shows that events run by time
    // and not by the order they were added. The two events at 3 s share a time and are expected in
    // the order added here.
    f.animator.addClip(ClipBuilder("counting", 4.0f)
                           .event(4.0f, "animatorEndCounting")
                           .event(0.0f, "playCodo3")
                           .event(1.0f, "playCodo2")
                           .event(2.0f, "playCodo1")
                           .event(3.0f, "setOnAllCars")
                           .event(3.0f, "playCodoGo")
                           .build());
    f.animator.when("countingFL", "counting");
}

// Expected journal of one full pass, with setOnAllCars ahead of playCodoGo although both are due
// at 3 s.
const std::vector<std::string> countdownOrder{"playCodo3",    "playCodo2",  "playCodo1",
                                              "setOnAllCars", "playCodoGo", "animatorEndCounting"};

class CountdownSteps : public AnimatorFixture, public ::testing::WithParamInterface<float> {};

TEST_P(CountdownSteps, EventsFireOnceInTimeOrderWhateverTheFrameLength)
{
    addCountdown(*this);
    animator.setBool("countingFL", true);
    // Eight seconds is twice the clip's length, so a clip that wrapped round would journal its
    // events again. With the 10 s frame, all six events fall into one step; with 2.5 s, three fire
    // in the first frame and three in the second.
    run(8.0f, GetParam());
    EXPECT_EQ(journal, countdownOrder);
    EXPECT_FALSE(animator.isPlaying("counting"));
    EXPECT_FLOAT_EQ(animator.clipTime("counting"), 4.0f) << "holds its last frame";
}

// The last lambda makes the suffix of each test's name, where GoogleTest accepts only letters,
// digits and underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(FrameLengths, CountdownSteps,
                         ::testing::Values(1.0f / 60.0f, 0.25f, 1.0f, 2.5f, 10.0f),
                         [](const auto& testCase) {
                             return "frame" + nameOf(testCase.param) + "s";
                         });

// An event belongs to the frame whose end time reaches it, the exact time included: the one at 1 s
// fires in the second half-second frame, not the third. The event at 0 s fires in the first frame,
// and the count jumps from 3 to 5 where two events share 3 s.
TEST_F(AnimatorFixture, EventsFireInTheFrameThatReachesTheirTime)
{
    addCountdown(*this);
    animator.setBool("countingFL", true);
    std::vector<std::size_t> firedAfterFrame;
    for (int i = 0; i < 9; ++i) {
        scene.runFrame(0.5f);
        firedAfterFrame.push_back(journal.size());
    }
    // Times after each frame: 0.5 1 1.5 2 2.5 3 3.5 4 (end) 4.
    EXPECT_EQ(firedAfterFrame, (std::vector<std::size_t>{1, 2, 2, 3, 3, 5, 5, 6, 6}));
}

TEST_F(AnimatorFixture, EndEventClearingTheParameterLetsTheClipPlayAgainLater)
{
    screen.add<Screen>(journal, std::vector<std::string>{"animatorEndFadeOut"});
    // Exposes the same operation name as the Screen on this object. The test expects both a
    // journal entry and a cleared parameter, so one event has to reach both components.
    struct Ender : Component {
        void start() override
        {
            expose("animatorEndFadeOut",
                   [this] { object().get<Animator>()->setBool("fadeOutFL", false); });
        }
    };
    screen.add<Ender>();
    animator.addClip(ClipBuilder("fadeOut", 0.5f).event(0.5f, "animatorEndFadeOut").build());
    animator.when("fadeOutFL", "fadeOut");

    animator.setBool("fadeOutFL", true);
    // One second is twice the clip's length. The end event clears the parameter from inside the
    // animator's own step, and the rest of the run must not start the clip again.
    run(1.0f, 0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"animatorEndFadeOut"});
    EXPECT_FALSE(animator.getBool("fadeOutFL"));

    // The parameter went back to false at the end of the first pass, so this is a fresh rise and
    // plays the clip from 0 again.
    animator.setBool("fadeOutFL", true);
    run(1.0f, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"animatorEndFadeOut", "animatorEndFadeOut"}));
}

TEST_F(AnimatorFixture, RaisingARunningParameterAgainRestartsNothing)
{
    addCountdown(*this);
    animator.setBool("countingFL", true);
    scene.runFrame(1.5f);
    // Sets a parameter that is already true. The clip goes on from 1.5 s to 2.5 s; a restart would
    // leave it at 1.0 s and journal playCodo3 twice.
    animator.setBool("countingFL", true);
    scene.runFrame(1.0f);
    EXPECT_FLOAT_EQ(animator.clipTime("counting"), 2.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"playCodo3", "playCodo2", "playCodo1"}));
}

TEST_F(AnimatorFixture, ClearingTheParameterStopsTheClipWhereItIs)
{
    addCountdown(*this);
    Object& label = screen.addChild("label");
    // Adding a clip under a name in use replaces the earlier one, while the link from countingFL
    // made in addCountdown still applies. The journal shows it: the first clip would have called
    // playCodo3 at 0 s, and this one has no event there.
    animator.addClip(ClipBuilder("counting", 4.0f)
                         .event(1.0f, "playCodo2")
                         .event(4.0f, "animatorEndCounting")
                         .position("label", {{0.0f, {0, 0, 0}}, {4.0f, {400, 0, 0}}})
                         .build());
    animator.setBool("countingFL", true);
    scene.runFrame(1.0f);
    animator.setBool("countingFL", false);
    EXPECT_FALSE(animator.isPlaying("counting"));
    run(5.0f, 0.5f);
    EXPECT_EQ(journal, std::vector<std::string>{"playCodo2"});
    // The label moves 400 units in 4 s, so the stop after 1 s leaves it at 100; it neither runs on
    // nor jumps back.
    EXPECT_FLOAT_EQ(label.localPosition().x, 100.0f) << "keeps the last value it was given";
}

TEST_F(AnimatorFixture, TimeScaleZeroFreezesClipsAndTheirEvents)
{
    addCountdown(*this);
    animator.setBool("countingFL", true);
    scene.runFrame(0.5f);
    scene.time().timeScale = 0.0f;
    // Twenty frames pass with no game time, so the clip stays at 0.5 s. One more half second at
    // normal scale then takes it exactly to the event at 1 s.
    run(10.0f, 0.5f);
    EXPECT_FLOAT_EQ(animator.clipTime("counting"), 0.5f);
    EXPECT_EQ(journal, std::vector<std::string>{"playCodo3"});
    scene.time().timeScale = 1.0f;
    scene.runFrame(0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"playCodo3", "playCodo2"}));
}

TEST_F(AnimatorFixture, SwitchingTheObjectOffResetsPlaybackAndATrueParameterReplays)
{
    addCountdown(*this);
    animator.setBool("countingFL", true);
    scene.runFrame(1.5f);
    // Switching off puts the clip back to its beginning but leaves countingFL true. That is why
    // playCodo3, the event at 0 s, fires again after the object is switched on, with no new
    // setBool.
    screen.setActive(false);
    run(3.0f, 0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"playCodo3", "playCodo2"}));
    screen.setActive(true);
    scene.runFrame(0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"playCodo3", "playCodo2", "playCodo3"}));
}

TEST_F(AnimatorFixture, AnEventThatSwitchesTheObjectOffStopsTheRestOfThatStep)
{
    struct Closer : Component {
        // Filled in by the test after the component is added and before the first frame; the
        // operations read it only when they are called.
        std::vector<std::string>* journal = nullptr;
        void start() override
        {
            expose("close", [this] {
                journal->push_back("close");
                object().setActive(false);
            });
            expose("after", [this] { journal->push_back("after"); });
        }
    };
    screen.add<Closer>().journal = &journal;
    animator.addClip(ClipBuilder("hide", 1.0f).event(0.5f, "close").event(1.0f, "after").build());
    animator.when("hideFL", "hide");
    animator.setBool("hideFL", true);
    // This frame runs start(), so both operations are exposed before the next one, which passes
    // the events at 0.5 s and 1 s in a single step. Once "close" has switched the object off,
    // "after" must not be called even though its time was passed too.
    scene.runFrame(0.01f);
    scene.runFrame(2.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"close"});
}

TEST_F(AnimatorFixture, LoopingIdleClipFiresItsEventEveryPass)
{
    screen.add<Screen>(journal, std::vector<std::string>{"cheer"});
    animator.addClip(ClipBuilder("idle", 1.0f).event(0.25f, "cheer").loop().build());
    // Plays the clip without any parameter.
    animator.always("idle");
    scene.runFrame(0.5f);
    scene.runFrame(2.0f); // to 2.5: passes 0.25 twice more
    EXPECT_EQ(journal, (std::vector<std::string>(3, "cheer")));
    EXPECT_TRUE(animator.isPlaying("idle"));
    // 2.5 s into a clip of 1 s is 0.5 s into its third pass; clipTime gives the time within the
    // pass. The three events came at 0.25, 1.25 and 2.25 s.
    EXPECT_FLOAT_EQ(animator.clipTime("idle"), 0.5f);
}

TEST_F(AnimatorFixture, AScreenSwitchedOnAndShownInAFrameStepIsAnimatedBeforeItIsDrawn)
{
    // The main menu opens the level screen from a handler: switched on and shown in one go,
    // before the screen's components have started.
    auto& cover = screen.addChild("topground").add<platform::Image>();
    animator.addClip(ClipBuilder("show", 0.5f).alpha("topground", {{0, 1}, {0.5f, 0}}).build());
    animator.when("showFL", "show");
    screen.setActive(false);
    struct Menu : Component {
        Object* screen = nullptr;
        void frame() override
        {
            // Opens the screen once: from the next frame on it is already active.
            if (!screen->activeSelf()) {
                screen->setActive(true);
                screen->get<Animator>()->setBool("showFL", true);
            }
        }
    };
    scene.root().addChild("menu").add<Menu>().screen = &screen;
    scene.runFrame(0.125f);
    // Pins down the case under test: the animator's start() has not run yet, and still the clip
    // has advanced in the frame that opened it.
    EXPECT_FALSE(animator.started());
    // Alpha falls from 1 to 0 in 0.5 s, so the frame's 0.125 s takes off a quarter.
    EXPECT_NEAR(cover.color().a, 0.75f, 1e-4f);
}

// Each parameter drives its own clip, and raising the second must not stop the first. Half way
// through, both objects have covered 5 of their 10 units.
TEST_F(AnimatorFixture, ClipsOfDifferentParametersPlayTogether)
{
    Object& a = screen.addChild("a");
    Object& b = screen.addChild("b");
    animator.addClip(
        ClipBuilder("moveA", 1.0f).position("a", {{0, {0, 0, 0}}, {1, {10, 0, 0}}}).build());
    animator.addClip(
        ClipBuilder("moveB", 1.0f).position("b", {{0, {0, 0, 0}}, {1, {0, 10, 0}}}).build());
    animator.when("aFL", "moveA");
    animator.when("bFL", "moveB");
    animator.setBool("aFL", true);
    animator.setBool("bFL", true);
    scene.runFrame(0.5f);
    EXPECT_EQ(a.localPosition(), (Vec3{5, 0, 0}));
    EXPECT_EQ(b.localPosition(), (Vec3{0, 5, 0}));
}

TEST_F(AnimatorFixture, EventsWithoutAReceiverAreLogged)
{
    // Has to exist before the frame that reaches the event. Nothing on the screen exposes
    // animatorEndPulse here, so the call finds no receiver and its name must turn up in the log.
    platform::LogCapture log;
    animator.addClip(ClipBuilder("pulse", 0.2f).event(0.2f, "animatorEndPulse").build());
    animator.when("pulseFL", "pulse");
    animator.setBool("pulseFL", true);
    scene.runFrame(1.0f);
    EXPECT_TRUE(log.contains("animatorEndPulse"));
}

/// What every animated property looks like at one moment of the test clip.
struct TrackCase {
    float time;
    Vec3 position;
    float scale;
    float rotation;
    float red;
    // Expected for both the label's text and the rider's sprite, whose alpha rises from 0 to 1
    // over the same second.
    float alpha;
    bool active;
    std::string text;
    std::string sprite;
};

class TrackValues : public AnimatorFixture, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackValues, TracksSetTheirPropertiesAtTheGivenTime)
{
    platform::SpriteSheet sheet("ui");
    auto texture = std::make_shared<platform::Texture>(4, 4);
    // Both sprites can share one small texture, as the test tells them apart by name only.
    for (const char* name : {"soundButtonON", "soundButtonOFF"}) {
        sheet.add(std::make_unique<platform::Sprite>(name, texture, platform::PixelRect{0, 0, 4, 4},
                                                     200.0f));
    }
    Object& panel = screen.addChild("panel");
    Object& label = panel.addChild("label");
    auto& text = label.add<platform::Text>();
    // The channels differ from one another and from the track's values, so the later check on
    // green would notice an alpha track that overwrote the whole colour.
    text.setColor({0.2f, 0.4f, 0.6f, 1.0f});
    Object& badge = screen.addChild("badge");
    auto& image = badge.add<platform::Image>();
    Object& rider = screen.addChild("rider");
    auto& sprite = rider.add<platform::SpriteRenderer>();
    Object& tick = screen.addChild("tick");

    // Numeric tracks run straight between neighbouring keys, while active, text and sprite tracks
    // hold a key's value until the next key. Before its first key a track gives that key's value:
    // the badge's rotation starts at 0.5 s and is expected to be 0 at 0.25 s, then 45 at 0.75 s. A
    // path such as "panel/label" is followed from the screen downwards.
    animator.addClip(ClipBuilder("show", 1.0f)
                         .position("panel", {{0, {0, 0, 0}}, {1, {200, -100, 0}}})
                         .uniformScale("panel", {{0, 1}, {0.5f, 2}, {1, 1}})
                         .rotation("badge", {{0.5f, 0}, {1, 90}})
                         .colour("badge", {{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}})
                         .alpha("panel/label", {{0, 0}, {1, 1}})
                         .colour("rider", {{0, {1, 0, 0, 0}}, {1, {1, 0, 0, 1}}})
                         .active("tick", {{0, false}, {0.5f, true}})
                         .text("panel/label", {{0, "3"}, {0.5f, "2"}, {1, "1"}})
                         .sprite("badge", sheet, {{0, "soundButtonOFF"}, {0.75f, "soundButtonON"}})
                         .build());
    animator.when("showFL", "show");
    animator.setBool("showFL", true);
    const TrackCase& c = GetParam();
    // A single frame goes from 0 straight to the wanted moment, so no earlier frame can have
    // helped to set the values.
    scene.runFrame(c.time);

    EXPECT_NEAR(panel.localPosition().x, c.position.x, 1e-3f);
    EXPECT_NEAR(panel.localPosition().y, c.position.y, 1e-3f);
    EXPECT_NEAR(panel.localScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(panel.localScale().z, c.scale, 1e-4f);
    EXPECT_NEAR(badge.localRotation(), c.rotation, 1e-3f);
    EXPECT_NEAR(image.color().r, c.red, 1e-4f);
    EXPECT_NEAR(text.color().a, c.alpha, 1e-4f);
    EXPECT_FLOAT_EQ(text.color().g, 0.4f) << "alpha keeps the other channels";
    EXPECT_NEAR(sprite.color().a, c.alpha, 1e-4f) << "sprite renderers take colours too";
    EXPECT_EQ(tick.activeSelf(), c.active);
    EXPECT_EQ(text.text(), c.text);
    // Ends the test on a null sprite, because the next line dereferences it.
    ASSERT_NE(image.sprite(), nullptr);
    EXPECT_EQ(image.sprite()->name(), c.sprite);
}

// The times sit on keys as well as between them: at 0.5 s the text is already "2" and at 0.75 s
// the sprite is already the ON one, so a key counts from its exact time. The row at 7 s repeats
// the one at 1 s, since a clip that doesn't loop holds its last values.
INSTANTIATE_TEST_SUITE_P(
    Moments, TrackValues,
    ::testing::Values(
        TrackCase{0.25f, {50, -25, 0}, 1.5f, 0, 0.25f, 0.25f, false, "3", "soundButtonOFF"},
        TrackCase{0.5f, {100, -50, 0}, 2.0f, 0, 0.5f, 0.5f, true, "2", "soundButtonOFF"},
        TrackCase{0.75f, {150, -75, 0}, 1.5f, 45, 0.75f, 0.75f, true, "2", "soundButtonON"},
        TrackCase{1.0f, {200, -100, 0}, 1.0f, 90, 1.0f, 1.0f, true, "1", "soundButtonON"},
        TrackCase{7.0f, {200, -100, 0}, 1.0f, 90, 1.0f, 1.0f, true, "1", "soundButtonON"}),
    [](const auto& testCase) { return "at" + nameOf(testCase.param.time) + "s"; });

} // namespace

namespace {

/// A decoration loop on a screen left alone: it plays through the quiet stretch, then ends the
/// cycle it is in at its first pose and holds there (the scene then needs no frames for it);
/// the player's next input, or the screen switched on again, plays it from the start.
TEST_F(AnimatorFixture, AnIdleLoopRestsAtItsFirstPoseWhenThePlayerIsAwayAndWakesForThem)
{
    Object& logo = screen.addChild("logo");
    const Vec3 up{0.0f, 14.0f, 0.0f};
    // The first and last keys are equal, so resting at the end of a cycle shows no jump.
    animator.addClip(ClipBuilder("bob", 2.0f)
                         .position("logo", platform::Keys<Vec3>{{0.0f, {}}, {1.0f, up}, {2.0f, {}}})
                         .loop()
                         .build());
    animator.idleLoop("bob");
    const float dt = 1.0f / 60.0f;
    // Stops half a second short of the quiet limit, when the loop must still be running and the
    // scene must still ask for frames.
    run(Animator::quietRestSeconds - 0.5f, dt);
    EXPECT_TRUE(animator.isPlaying("bob")) << "still playing while the player may be looking";
    EXPECT_EQ(scene.secondsUntilDue(), 0.0);
    // Half a second to the limit, at most 2 s to finish the cycle then in progress, and 0.1 s to
    // spare.
    run(2.6f, dt);
    EXPECT_FALSE(animator.isPlaying("bob"));
    EXPECT_EQ(logo.localPosition(), Vec3{}) << "rests where the loop begins";
    EXPECT_GT(scene.secondsUntilDue(), 1e6) << "nothing left to animate";
    run(5.0f, dt);
    EXPECT_EQ(logo.localPosition(), Vec3{});

    scene.input().noteActivity();
    // One frame after the input the logo is just above its first pose, which shows that the loop
    // moves again.
    scene.runFrame(dt);
    EXPECT_TRUE(animator.isPlaying("bob")) << "the player is back";
    EXPECT_GT(logo.localPosition().y, 0.0f);
    scene.input().beginFrame();
    // The quiet stretch counts anew after the input, followed by at most one more cycle of 2 s.
    run(Animator::quietRestSeconds + 2.1f, dt);
    EXPECT_FALSE(animator.isPlaying("bob"));

    // No input is noted here; switching the screen off and on is enough to wake the loop.
    screen.setActive(false);
    screen.setActive(true);
    scene.runFrame(dt);
    EXPECT_TRUE(animator.isPlaying("bob")) << "a screen shown again plays its loop again";
}

} // namespace
