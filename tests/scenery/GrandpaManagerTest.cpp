/*
 * Builds a grandpa from separate sprite parts and watches him follow riders with his eyes and
 * blink. His eyes glide at a limited speed towards a point computed from the watched rider's
 * position, and his eyelids step through five pictures and back. He starts on the player, who is
 * the last rider in the list, and after a random switch to a computer rider he never returns to
 * the player. Tests that depend on chance seed the context's random generator before calling
 * build(), so each run repeats the same course.
 */
#include "SceneryTestSheets.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "scenery/GrandpaManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::Vec3;
using scenery::GrandpaManager;

/// The grandpa with his parts and sheet, watching a field of `riders` riders at the origin.
class Grandpa : public ::testing::Test {
  protected:
    // Every part and the sheet are assigned before the first frame runs, since the pictures are
    // expected right after it. The rider at index riders - 1 stands for the player: 1 in a field
    // of two, 10 in a field of eleven.
    void build(int riders)
    {
        sheet = scenerytest::sheetOf("grandpa", {"body", "eyeBckr", "eyeL", "eyeR", "brL", "brR",
                                                 "brQ1", "brQ2", "brQ3", "brQ4", "brQ5"});
        platform::Object& root = scene.root().addChild("grandpa");
        grandpa = &root.add<GrandpaManager>();
        grandpa->grandpaAtlas = sheet.get();
        const auto part = [](platform::Object& parent, const char* name) {
            platform::Object& o = parent.addChild(name);
            o.add<platform::SpriteRenderer>();
            return &o;
        };
        grandpa->bodyObj = part(root, "body");
        grandpa->eyeBckrObj = part(root, "eyeBckr");
        eyes = &root.addChild("eyes");
        // This is the place eyeTarget gives for a rider at the origin, so the eyes start at rest
        // there.
        eyes->setLocalPosition({0.0f, 0.305f, 0.0f});
        grandpa->eyesObj = eyes;
        grandpa->eyeLObj = part(*eyes, "eyeL");
        grandpa->eyeRObj = part(*eyes, "eyeR");
        grandpa->eyelidsObj = part(root, "eyelids");
        grandpa->eyebrownLObj = part(root, "brL");
        grandpa->eyebrownRObj = part(root, "brR");
        for (int i = 0; i < riders; ++i) {
            field.push_back(&scene.root().addChild("rider" + std::to_string(i)));
        }
        grandpa->setOpponent(field);
    }

    std::string eyelidSprite() const
    {
        return grandpa->eyelidsObj->get<platform::SpriteRenderer>()->sprite()->name();
    }

    platform::EngineContext context;
    platform::Scene scene{context};
    std::unique_ptr<platform::SpriteSheet> sheet;
    GrandpaManager* grandpa = nullptr;
    platform::Object* eyes = nullptr;
    std::vector<platform::Object*> field;
};

TEST(GrandpaEyes, TargetFollowsTheRidersPlace)
{
    struct Case {
        Vec3 rider;
        platform::Vec2 eyes;
    };
    // Across, the rider's x is scaled by 0.0085; upwards, y is scaled by -0.00286 and added to
    // 0.305. A rider at y 100 gives -0.286 + 0.305 = 0.019, so the eyes sink as the rider climbs.
    for (const Case& c :
         {Case{{100.0f, 0.0f, 0.0f}, {0.85f, 0.305f}}, Case{{0.0f, 100.0f, 0.0f}, {0.0f, 0.019f}},
          Case{{-3.6f, -6.4f, 0.0f}, {-0.0306f, 0.323304f}}}) {
        const platform::Vec2 e = GrandpaManager::eyeTarget(c.rider);
        EXPECT_NEAR(e.x, c.eyes.x, 1e-5f);
        EXPECT_NEAR(e.y, c.eyes.y, 1e-5f);
    }
}

TEST_F(Grandpa, PartsGetTheirPicturesAndThePlayerIsWatchedFirst)
{
    build(2);
    scene.runFrame(0.02f);
    EXPECT_EQ(grandpa->bodyObj->get<platform::SpriteRenderer>()->sprite()->name(), "body");
    EXPECT_EQ(grandpa->eyeLObj->get<platform::SpriteRenderer>()->sprite()->name(), "eyeL");
    EXPECT_EQ(grandpa->eyebrownRObj->get<platform::SpriteRenderer>()->sprite()->name(), "brR");
    EXPECT_EQ(eyelidSprite(), "brQ1");
    EXPECT_EQ(grandpa->getBumniIndex(), 1);
    EXPECT_EQ(grandpa->getTargetIndex(), 1);
}

TEST_F(Grandpa, EyesMoveAtTheirSpeedAndStopOnTheTarget)
{
    build(2);
    field[1]->setPosition({3.0f, -5.0f, 0.0f});
    // Worked out by hand instead of by calling eyeTarget, giving about (0.0255, 0.3193).
    const Vec3 target{3.0f * 0.0085f, -5.0f * -0.00286f + 0.305f, 0.0f};
    Vec3 last = eyes->localPosition();
    int frames = 0;
    // Exact comparison is intended: the last step must be cut short to land on the target, or the
    // eyes would swing around it until the 1000 frame cap.
    while (eyes->localPosition() != target && frames < 1000) {
        scene.runFrame(0.02f);
        ++frames;
        const float step = (eyes->localPosition() - last).length();
        EXPECT_LE(step, 0.001f + 1e-6f) << "frame " << frames;
        last = eyes->localPosition();
    }
    EXPECT_EQ(eyes->localPosition(), target);
    const float distance = (target - Vec3{0.0f, 0.305f, 0.0f}).length();
    // The distance is about 0.02924, so 29 full steps of 0.001 leave a short remainder and the
    // 30th frame arrives. At 0.02 s a frame that is a speed of 0.05 units a second.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(distance / 0.001f)));
    scene.runFrame(0.02f);
    EXPECT_EQ(eyes->localPosition(), target) << "the eyes passed their target";
}

TEST_F(Grandpa, ABlinkClosesAndOpensFrameByFrame)
{
    context.random.seed(3);
    build(2);
    // Pictures shown, one entry per change; the closed frame stays twice as long.
    std::vector<std::string> shown;
    // Runs in step with shown: entry i counts the frames for which picture i stayed up.
    std::vector<int> framesShown;
    int blinks = 0;
    bool wasBlinking = false;
    // At 0.01 s a frame, 6000 frames make the minute named in the failure message below.
    for (int frame = 0; frame < 6000 && blinks < 2; ++frame) {
        scene.runFrame(0.01f);
        const std::string now = eyelidSprite();
        if (shown.empty() || shown.back() != now) {
            shown.push_back(now);
            framesShown.push_back(0);
        }
        ++framesShown.back();
        // The flag going from true to false marks the end of a blink, by which time the eyelids
        // must be back on frame 1.
        if (wasBlinking && !grandpa->getBlinkFL()) {
            ++blinks;
            EXPECT_EQ(grandpa->getEyelidsFrameNr(), 1) << "after blink " << blinks;
        }
        wasBlinking = grandpa->getBlinkFL();
    }
    ASSERT_EQ(blinks, 2) << "no two blinks within a minute";
    // The eyelids close from brQ2 to brQ5 and open again by the same pictures, ending on the
    // resting brQ1. In shown, entry 0 is the rest before the first blink, so entry 4 is the closed
    // brQ5.
    const std::vector<std::string> oneBlink{"brQ2", "brQ3", "brQ4", "brQ5",
                                            "brQ4", "brQ3", "brQ2", "brQ1"};
    std::vector<std::string> expected{"brQ1"};
    for (int b = 0; b < 2; ++b) {
        expected.insert(expected.end(), oneBlink.begin(), oneBlink.end());
    }
    EXPECT_EQ(shown, expected);
    // Each frame lasts one step; the closed frame is shown by two steps in a row.
    const int step = framesShown[2];
    // A step takes 4 to 6 frames of 0.01 s, as its length need not fall on a whole frame. With a
    // step of 5, the closed picture may last 9 to 11 frames.
    EXPECT_GE(step, 4);
    EXPECT_LE(step, 6);
    EXPECT_GE(framesShown[4], 2 * step - 1);
    EXPECT_LE(framesShown[4], 2 * step + 1);
}

TEST_F(Grandpa, TheEyesLeaveThePlayerForAComputerRiderAndNeverComeBack)
{
    context.random.seed(11);
    build(2);
    for (int frame = 0; frame < 240; ++frame) { // 4.8 s: the first check is at 5 s
        scene.runFrame(0.02f);
    }
    EXPECT_EQ(grandpa->getTargetIndex(), 1);
    EXPECT_FLOAT_EQ(grandpa->getRandomTargetWaitTime(), 5.0f);
    int switchedAt = -1;
    // Runs for 600 s of game time, long enough for the switch and for many later checks. With two
    // riders, index 0 is the only computer rider, so the target has to stay there once it has
    // moved.
    for (int frame = 0; frame < 30000; ++frame) {
        scene.runFrame(0.02f);
        if (switchedAt < 0 && grandpa->getTargetIndex() != 1) {
            switchedAt = frame;
        }
        if (switchedAt >= 0) {
            ASSERT_EQ(grandpa->getTargetIndex(), 0) << "frame " << frame;
        }
    }
    ASSERT_GE(switchedAt, 0);
    // The wait between checks drops from 5 s to 0.5 s once the player has been left.
    EXPECT_FLOAT_EQ(grandpa->getRandomTargetWaitTime(), 0.5f);
}

TEST_F(Grandpa, InALargeFieldEveryComputerRiderGetsWatchedButNeverThePlayerAgain)
{
    context.random.seed(5);
    build(11);
    std::vector<int> watched(11, 0);
    // Runs until the eyes first leave the player. Should that never happen, the first ASSERT_NE in
    // the next loop ends the test.
    for (int frame = 0; frame < 20000; ++frame) {
        scene.runFrame(0.05f);
        ++watched[static_cast<std::size_t>(grandpa->getTargetIndex())];
        if (grandpa->getTargetIndex() != 10) {
            break;
        }
    }
    for (int frame = 0; frame < 20000; ++frame) {
        scene.runFrame(0.05f);
        ASSERT_NE(grandpa->getTargetIndex(), 10);
        ++watched[static_cast<std::size_t>(grandpa->getTargetIndex())];
    }
    // Index 10 is left out because it is the player; each of the ten others must have had at least
    // one frame.
    for (int i = 0; i < 10; ++i) {
        EXPECT_GT(watched[static_cast<std::size_t>(i)], 0) << "rider " << i;
    }
}

} // namespace
