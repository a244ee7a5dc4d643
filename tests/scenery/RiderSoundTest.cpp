/*
 * Builds a rider's engine and crash sources in a small scene, steps it frame by frame and checks
 * which source plays, at what pitch and how loud. RiderSound does the wiring for two fixtures:
 * EngineLogic reads the sources' own state over a silent device, and EngineHeard measures samples
 * that OpenAL renders into memory. Both set the device and the random seed before the rider is
 * built, then run one frame so the components start. Strokes are refused until enough game time
 * has passed since the last one.
 */
#include "scenery/AudioCollisionManager.hpp"
#include "scenery/AudioMotorManager.hpp"

#include "content/Synth.hpp"
#include "devices/headless/NullAudioDevice.hpp"
#include "devices/openal/OpenAlLoopbackDevice.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"

#include "devices/openal/Signal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::AudioSource;
using platform::Object;
using scenery::AudioCollisionManager;
using scenery::AudioMotorManager;

constexpr float frameDt = 1.0f / 60.0f;

// Made once, at the first call, and shared by the tests, so a clip found on a source can be looked
// up in the same lists by comparison.
const platform::SynthClips& clips()
{
    static const platform::SynthClips made = platform::Synth::makeAll();
    return made;
}

/// A rider's sound objects as the rider template carries them: an engine with a ring of
/// sources, crash sources, and the listener the player's rider hears the race with.
struct RiderSound {
    AudioMotorManager* motor = nullptr;
    AudioCollisionManager* crash = nullptr;

    RiderSound(Object& rider, int valves)
    {
        rider.add<platform::AudioListener>();
        Object& engine = rider.addChild("audioMotor");
        motor = &engine.add<AudioMotorManager>();
        motor->soundsMotor = clips().engineStrokes;
        for (int i = 0; i < valves; ++i) {
            motor->valvesMotor.push_back(
                &engine.addChild("valve" + std::to_string(i)).add<AudioSource>());
        }
        Object& hits = rider.addChild("audioCollision");
        crash = &hits.add<AudioCollisionManager>();
        crash->filesSundCollision = clips().crashes;
        for (std::size_t i = 0; i < clips().crashes.size(); ++i) {
            crash->audioCollision.push_back(
                &hits.addChild("crash" + std::to_string(i)).add<AudioSource>());
        }
    }

    /// Stops every engine source, so the next stroke shows which one plays it.
    void silenceEngine()
    {
        for (AudioSource* s : motor->valvesMotor) {
            s->stop();
        }
    }

    /// The one engine source playing, or -1 when none or several are.
    int playingValve() const
    {
        int found = -1;
        for (std::size_t i = 0; i < motor->valvesMotor.size(); ++i) {
            if (motor->valvesMotor[i]->isPlaying()) {
                // A second playing source turns the answer into -1, so a result of 0 or more means
                // exactly one source plays.
                if (found >= 0) {
                    return -1;
                }
                found = static_cast<int>(i);
            }
        }
        return found;
    }
};

// Members are destroyed in reverse order of declaration, so the scene goes while its context and
// the device still stand.
struct EngineLogic : ::testing::Test {
    platform::NullAudioDevice device;
    platform::EngineContext context;
    platform::Scene scene{context};
    std::unique_ptr<RiderSound> rider;

    void SetUp() override
    {
        context.audio = &device;
        context.random.seed(7);
        rider = std::make_unique<RiderSound>(scene.root().addChild("rider"), 4);
        frame(); // the components start
    }

    void frame(float dt = frameDt)
    {
        scene.runFrame(dt);
        device.update(scene);
    }
};

TEST_F(EngineLogic, StartDealsStrokeClipsAndTheEngineRollOffToEverySource)
{
    for (AudioSource* valve : rider->motor->valvesMotor) {
        ASSERT_NE(valve->clip(), nullptr);
        EXPECT_NE(
            std::find(clips().engineStrokes.begin(), clips().engineStrokes.end(), valve->clip()),
            clips().engineStrokes.end());
        EXPECT_FLOAT_EQ(valve->volume(), 0.3f);
        EXPECT_FLOAT_EQ(valve->minDistance(), 0.5f);
        EXPECT_FLOAT_EQ(valve->maxDistance(), 1.5f);
        EXPECT_FLOAT_EQ(valve->spatialBlend(), 0.4f);
    }
}

TEST_F(EngineLogic, StrokePitchAndVolumeFollowTheRideThePowerAndTheTimeScale)
{
    struct Case {
        // Pitch runs from 2 at idle to 7.5 flat out; the 0.5 s row lies midway, (2 + 7.5) / 2 =
        // 4.75. Before the finish, volume is pitch / 7.5, so 4.75 gives 0.6333. The finish cuts
        // volume to a fifth, 0.2667 * 0.2 = 0.0533, and leaves pitch alone. Slow motion scales
        // both: at 0.5 they halve, at 0.1 the floor holds and 7.5 * 0.15 = 1.125.
        float hwMn, power, timeScale;
        bool endRace;
        float pitch, volume;
    };
    const Case cases[] = {
        {0.1f, 2.0f, 1.0f, false, 2.0f, 0.2667f},  // just turned: idle revs
        {0.1f, 2.0f, 1.0f, true, 2.0f, 0.0533f},   // the same after the finish
        {0.5f, 3.0f, 1.0f, false, 4.75f, 0.6333f}, // revving up
        {1.0f, 2.0f, 1.0f, false, 7.5f, 1.0f},     // flat out
        {1.0f, 2.0f, 0.1f, false, 1.125f, 0.15f},  // slow motion: never below 0.15 of it
        {1.0f, 2.0f, 0.5f, false, 3.75f, 0.5f},
    };
    for (const Case& c : cases) {
        rider->motor->endRaceFL = c.endRace;
        scene.time().timeScale = c.timeScale;
        frame(1.0f); // well past any interval
        // A stroke still sounding from the case before would make playingValve return -1.
        rider->silenceEngine();
        ASSERT_TRUE(rider->motor->checkAudioMotor(c.hwMn, c.power));
        const int valve = rider->playingValve();
        ASSERT_GE(valve, 0);
        const AudioSource& played = *rider->motor->valvesMotor[static_cast<std::size_t>(valve)];
        EXPECT_NEAR(played.pitch(), c.pitch, 1e-3f)
            << "hwMn " << c.hwMn << " scale " << c.timeScale;
        EXPECT_NEAR(played.volume(), c.volume, 1e-3f)
            << "hwMn " << c.hwMn << " scale " << c.timeScale;
    }
}

TEST_F(EngineLogic, StrokesWaitForTheIntervalOfTheRide)
{
    AudioMotorManager& motor = *rider->motor;
    frame(1.0f);
    ASSERT_TRUE(motor.checkAudioMotor(0.1f, 2.0f));
    EXPECT_FALSE(motor.checkAudioMotor(0.1f, 2.0f)) << "a second call at the same game time";
    frame(0.03f); // the interval at 0.1 s straight on the base engine is 0.035 s
    EXPECT_FALSE(motor.checkAudioMotor(0.1f, 2.0f));
    // Now 0.03 + 0.01 = 0.04 s have passed since the last stroke played, more than 0.035 s: the
    // refused call in between must not restart the wait.
    frame(0.01f);
    EXPECT_TRUE(motor.checkAudioMotor(0.1f, 2.0f));
    frame(0.03f); // a stronger engine strokes sooner: 0.035 - 0.05 * 0.5 = 0.01 s
    EXPECT_TRUE(motor.checkAudioMotor(0.1f, 2.5f));
    scene.time().timeScale = 0.0f; // paused: game time stands, no strokes
    frame();
    frame();
    EXPECT_FALSE(motor.checkAudioMotor(1.0f, 2.0f));
}

TEST_F(EngineLogic, StrokesGoRoundTheRingOfSources)
{
    // A second scene, because the fixture's rider has four sources. Seven strokes over three
    // sources wrap twice, which shows that the ring follows the number of sources. Each 0.1 s
    // frame outlasts the 0.06 s interval just after a turn.
    platform::EngineContext context3;
    context3.audio = &device;
    platform::Scene scene3{context3};
    RiderSound three(scene3.root().addChild("rider"), 3);
    std::vector<int> order;
    for (int i = 0; i < 7; ++i) {
        scene3.runFrame(0.1f);
        device.update(scene3);
        three.silenceEngine();
        ASSERT_TRUE(three.motor->checkAudioMotor(0.0f, 2.0f));
        order.push_back(three.playingValve());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(EngineLogic, OnTheGridTheEngineCatchesAtARandomMomentThenIdles)
{
    AudioMotorManager& motor = *rider->motor;
    std::vector<float> strokes;
    int silentFrames = 0;
    for (int i = 0; i < 600; ++i) {
        frame();
        const bool caught = motor.startEngineSoundFL;
        motor.audioMotorBeforeStartRace(2.0f);
        if (!motor.startEngineSoundFL) {
            ++silentFrames;
        }
        if (!caught && !motor.startEngineSoundFL) {
            EXPECT_EQ(rider->playingValve(), -1);
        }
        // A stroke stores its game time in timeTmpDelta, so equality with the current time marks a
        // stroke in this very frame.
        if (motor.timeTmpDelta == scene.time().time) {
            strokes.push_back(static_cast<float>(scene.time().time));
        }
    }
    EXPECT_GT(silentFrames, 0);
    ASSERT_GT(strokes.size(), 10u);
    for (std::size_t i = 1; i < strokes.size(); ++i) {
        const float gap = strokes[i] - strokes[i - 1];
        // The interval can only end on a frame: 0.135 s is 8.1 frames, so a stroke comes on the
        // ninth, 0.15 s after the last. The upper bound therefore allows one frame more, plus a
        // little for rounding.
        EXPECT_GT(gap, 0.135f);
        EXPECT_LT(gap, 0.135f + frameDt + 1e-4f);
    }
    // More than ten strokes have gone round four sources, so each one has played at least twice at
    // the idle pitch.
    for (const AudioSource* valve : motor.valvesMotor) {
        EXPECT_FLOAT_EQ(valve->pitch(), 2.0f);
    }
}

TEST_F(EngineLogic, CrashVolumeFollowsTheImpact)
{
    struct Case {
        // The sounding rows fit force / 7.5, held at 1: 3 gives 0.4, and 10 would give 1.33 but
        // stays at 1. After the finish a fifth is left, 0.4 * 0.2 = 0.08 and 1 * 0.2 = 0.2. Forces
        // of 0.5 and 0.2 make no sound at all.
        float force;
        bool endRace;
        float volume; // < 0: silent
    };
    const Case cases[] = {{0.5f, false, -1.0f}, {0.2f, false, -1.0f}, {3.0f, false, 0.4f},
                          {3.0f, true, 0.08f},  {10.0f, false, 1.0f}, {7.5f, true, 0.2f}};
    for (const Case& c : cases) {
        for (AudioSource* s : rider->crash->audioCollision) {
            s->stop();
        }
        rider->crash->playSoundCollision(c.force, c.endRace);
        int playing = 0;
        for (AudioSource* s : rider->crash->audioCollision) {
            // Checked on silent sources too: the pitch is there before the first crash plays.
            EXPECT_FLOAT_EQ(s->pitch(), 0.25f);
            if (s->isPlaying()) {
                ++playing;
                EXPECT_NEAR(s->volume(), c.volume, 1e-4f) << "force " << c.force;
            }
        }
        EXPECT_EQ(playing, c.volume < 0.0f ? 0 : 1) << "force " << c.force;
    }
}

/// The same through OpenAL rendering into memory: what the player would hear.
struct EngineHeard : ::testing::Test {
    std::unique_ptr<platform::OpenAlLoopbackDevice> device = platform::OpenAlLoopbackDevice::open();
    platform::EngineContext context;
    platform::Scene scene{context};
    std::unique_ptr<RiderSound> rider;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a loopback device that
        // does not open fails here and not on a null pointer.
        ASSERT_NE(device, nullptr);
        context.audio = device.get();
        context.random.seed(11);
        rider = std::make_unique<RiderSound>(scene.root().addChild("rider"), 4);
        frame();
    }

    /// One frame of the game and the device; returns the sound of that frame.
    std::vector<float> frame()
    {
        scene.runFrame(frameDt);
        device->update(scene);
        // Renders a sixtieth of a second, so the sound keeps pace with game time; at 44100 Hz that
        // would be 735 sample frames.
        return device->render(static_cast<std::size_t>(device->sampleRate() / 60));
    }

    /// A second of riding `hwMn` seconds after the last change of direction.
    std::vector<float> ride(float hwMn, int& strokes)
    {
        std::vector<float> heard;
        strokes = 0;
        for (int i = 0; i < 60; ++i) {
            strokes += rider->motor->checkAudioMotor(hwMn, 2.0f) ? 1 : 0;
            const auto out = frame();
            heard.insert(heard.end(), out.begin(), out.end());
        }
        return heard;
    }
};

TEST_F(EngineHeard, RidingStraightStrokesFasterHigherAndLouderThanJustAfterATurn)
{
    int turnedStrokes = 0;
    const auto turned = ride(0.0f, turnedStrokes);
    int straightStrokes = 0;
    const auto straight = ride(1.2f, straightStrokes);

    // The wait of 0.06 s is 3.6 frames, so a stroke falls on every fourth frame: 60 / 4 = 15 in
    // the second, not 0.06 s's even 16.
    EXPECT_NEAR(turnedStrokes, 15, 2) << "one stroke in 0.06 s";
    EXPECT_EQ(straightStrokes, 60) << "one stroke every frame";
    const int rate = device->sampleRate();
    // Zero crossings stand in for pitch: the same clip played faster crosses zero more often.
    EXPECT_GT(audiotest::zeroCrossingRate(straight, rate),
              2.0f * audiotest::zeroCrossingRate(turned, rate));
    EXPECT_GT(audiotest::rms(straight), 3.0f * audiotest::rms(turned));
    EXPECT_LT(audiotest::peak(straight), 1.0f) << "flat out, the engine does not clip";
}

TEST_F(EngineHeard, HarderHitsCrashLouder)
{
    // The effects bus turned down, so the mix's limiter stays out of the way of the rule heard.
    device->setEffectsGain(0.25f);
    std::vector<float> levels;
    for (const float force : {2.0f, 6.0f, 6.0f}) {
        context.random.seed(3); // the same clip each time
        rider->crash->playSoundCollision(force, levels.size() == 2);
        std::vector<float> heard;
        for (int i = 0; i < 50; ++i) {
            const auto out = frame();
            heard.insert(heard.end(), out.begin(), out.end());
        }
        levels.push_back(audiotest::rms(heard));
    }
    EXPECT_GT(levels[0], 0.0f);
    // Force 6 gives 6 / 7.5 = 0.8, still under the cap of 1, against 2 / 7.5 = 0.267 for force 2,
    // hence three times the level. The third hit has the same force after the finish, so only the
    // cut to a fifth separates it from the second.
    EXPECT_NEAR(levels[1] / levels[0], 3.0f, 0.15f);
    EXPECT_NEAR(levels[2] / levels[1], 0.2f, 0.02f) << "after the finish";
}

} // namespace
