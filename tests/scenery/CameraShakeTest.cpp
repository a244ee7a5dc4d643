/*
 * Drives a camera shake frame by frame and reads its effect from the camera object's position and
 * the camera's half height. A crash at or above a set speed throws the view away from its rest at
 * the origin, and the throw dies away in game time while a slight zoom keeps the track picture's
 * edge out of sight. The player's option stops the movement but not the log line.
 */
#include "scenery/CameraShake.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using scenery::CameraShake;

constexpr float frameDt = 1.0f / 60.0f;
/// The track picture's half width and half height, in world units.
constexpr float halfWidth = 3.6f;
constexpr float halfHeight = 6.4f;

/// The main camera as the game builds it, seeing the whole track, with its shake.
class CameraShakeTest : public ::testing::Test {
  protected:
    // The lambda reads optionOn each time it is called, so a test can switch the option after the
    // shake is built.
    CameraShakeTest()
    {
        camera = &cameraObj.add<platform::Camera>();
        camera->setHalfHeight(halfHeight);
        shake = &cameraObj.add<CameraShake>();
        shake->shakeOn = [this] { return optionOn; };
        scene.runFrame(frameDt);
    }

    platform::Vec2 offset() const { return cameraObj.position().xy(); }

    /// Whether the view, moved by the shake and narrowed by its zoom, still lies inside the
    /// track picture.
    bool edgeHidden() const
    {
        // The width follows from the height by the picture's 3.6 to 6.4 shape. With a half height
        // of 5.76 the half width is 3.24, which leaves 0.36 to move sideways and 0.64 up or down.
        // Without a zoom only a centred view passes.
        const float h = camera->halfHeight();
        const float w = h * halfWidth / halfHeight;
        const platform::Vec2 at = offset();
        return std::abs(at.x) + w <= halfWidth + 1e-4f && std::abs(at.y) + h <= halfHeight + 1e-4f;
    }

    platform::EngineContext context;
    platform::Scene scene{context};
    platform::Object& cameraObj = scene.root().addChild("MainCamera");
    platform::Camera* camera = nullptr;
    CameraShake* shake = nullptr;
    bool optionOn = true;
};

TEST_F(CameraShakeTest, OnlyAHardCrashShakesAndEveryOneIsLoggedWhateverTheOption)
{
    // The limit itself counts as hard: 2.24 does nothing, 2.25 shakes. At 3.1 with the option off
    // the crash is logged but hardCrash returns false.
    const struct {
        float speed;
        bool option;
        bool shakes;
        const char* logged;
    } cases[] = {
        {2.24f, true, false, nullptr},
        {2.25f, true, true, "hard crash: 2.25"},
        {3.1f, false, false, "hard crash: 3.10"},
        {6.0f, true, true, "hard crash: 6.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        optionOn = c.option;
        // A new capture for each case keeps an earlier crash's line from satisfying this one.
        const platform::LogCapture log;
        EXPECT_EQ(shake->hardCrash(c.speed, {0.0f, 1.0f}), c.shakes);
        scene.runFrame(frameDt);
        EXPECT_EQ(offset().length() > 0.01f, c.shakes);
        EXPECT_EQ(log.contains("hard crash"), c.logged != nullptr);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // Thirty frames are 0.5 s, longer than the 0.4 s shake, so the next case starts from rest.
        for (int i = 0; i < 30; ++i) {
            scene.runFrame(frameDt);
        }
        EXPECT_EQ(offset(), (platform::Vec2{0.0f, 0.0f})) << "back where it rests";
        EXPECT_EQ(camera->halfHeight(), halfHeight);
    }
}

TEST_F(CameraShakeTest, AShakeIsShortStrongestAtTheHitAndNeverShowsThePicturesEdge)
{
    // Hit from the right: thrown left first, as the rider is.
    ASSERT_TRUE(shake->hardCrash(4.25f, {1.0f, 0.0f}));
    // No frame has run since the hit, so the crash call itself must already move the camera.
    EXPECT_LT(offset().x, -0.2f);
    float first = 0.0f;
    float last = 0.0f;
    int frames = 0;
    // The cap of 120 frames ends the loop even if the shake never runs out.
    while (shake->shakeLeft() > 0.0f && frames < 120) {
        EXPECT_TRUE(edgeHidden()) << "frame " << frames;
        const float reach = offset().length();
        // Compares the peak of the first 0.1 s, frames 0 to 5, with that of the last 0.1 s, frames
        // 18 to 23.
        if (frames < 6) {
            first = std::max(first, reach);
        } else if (frames >= 18) {
            last = std::max(last, reach);
        }
        scene.runFrame(frameDt);
        ++frames;
    }
    EXPECT_EQ(frames, 24) << "0.4 s of game time";
    EXPECT_LE(first, CameraShake::largestThrow * 1.12f);
    EXPECT_LT(last, 0.25f * first) << "it dies away";
}

TEST_F(CameraShakeTest, APauseHoldsTheShakeWhereItIs)
{
    ASSERT_TRUE(shake->hardCrash(3.0f, {0.0f, -1.0f}));
    scene.runFrame(frameDt);
    scene.time().timeScale = 0.0f;
    const platform::Vec2 held = offset();
    const float left = shake->shakeLeft();
    // Sixty frames are a second of real time, more than the whole shake lasts, yet with a time
    // scale of 0 nothing may advance.
    for (int i = 0; i < 60; ++i) {
        scene.runFrame(frameDt);
    }
    EXPECT_EQ(offset(), held);
    EXPECT_EQ(shake->shakeLeft(), left);
    EXPECT_TRUE(shake->needsFrames());
}

} // namespace
