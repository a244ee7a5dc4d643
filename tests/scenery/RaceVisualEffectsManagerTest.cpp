/*
 * Plays race finishes into the effects manager and checks what the player sees and hears. The
 * first finisher sets off particles and a fireworks sound after a short delay. The second finisher
 * is compared with the first: if one of them is the player and the gap is under 0.2 s, time slows,
 * a finish camera with the gap text replaces the race screen, and everything returns after 2.25 s
 * of real time. That comparison is made once a race, so setFirstFL(true) has to arm the manager
 * before each new one.
 */
#include "scenery/RaceVisualEffectsManager.hpp"
#include "devices/headless/NullAudioDevice.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using scenery::RaceVisualEffectsManager;

constexpr float frameDt = 1.0f / 60.0f;
// Green is expected when the player finished ahead, red when he finished behind.
constexpr platform::Color green{0.0f, 0.5f, 0.0f, 1.0f};
constexpr platform::Color red{0.75f, 0.0f, 0.0f, 1.0f};

/// The finish effects with two emitters a side, the finish camera with its gap text, a race
/// screen and a fireworks source, armed for a race.
class FinishEffects : public ::testing::Test {
  protected:
    void SetUp() override
    {
        context.audio = &audio;
        platform::Object& holder = scene.root().addChild("RaceVisualEffects");
        effects = &holder.add<RaceVisualEffectsManager>();
        fireworks = &holder.add<platform::AudioSource>();
        // At a rate of 44100 this is one second of sound, so the clip is still playing when the
        // test looks at it after about 0.25 s.
        std::vector<float> samples(44100, 0.1f);
        fireworks->setClip(platform::AudioClip::fromFloat("fireworks", 44100, std::move(samples)));
        effects->fireWorks01 = fireworks;
        // Each side has one emitter on its own object and one on a child, so the tests also notice
        // if only the top emitter is started.
        for (const char* side : {"left", "right"}) {
            platform::Object& effect = holder.addChild(side);
            emitters.push_back(&effect.add<platform::ParticleSystem>());
            emitters.push_back(&effect.addChild("confetti").add<platform::ParticleSystem>());
        }
        // With starting by themselves and looping turned off, an emitter that plays was started by
        // the effects manager.
        for (platform::ParticleSystem* e : emitters) {
            e->main().playOnStart = false;
            e->main().looping = false;
            e->emission().bursts = {{0.0f, 5}};
        }
        // Children are taken by position, so left and right must be added to the holder before the
        // finish camera.
        effects->MetaParticleEffectLeftObj = &holder.child(0);
        effects->MetaParticleEffectRightObj = &holder.child(1);
        platform::Object& cameraObj = holder.addChild("MetaCamera");
        camera = &cameraObj.add<platform::Camera>();
        camera->setDepth(-2.0f);
        gap = &cameraObj.addChild("textTimeDifference").add<platform::Text>();
        effects->MetaCameraObj = &cameraObj;
        effects->textTimeDifferenceaObj = &gap->object();
        raceScreen = &scene.root().addChild("raceInterface");
        effects->RaceInterfaceObj = raceScreen;
        scene.runFrame(frameDt);
        // The finish camera is hidden only after the first frame, so finding it active later means
        // the effects switched it on.
        cameraObj.setActive(false);
        effects->setFirstFL(true);
    }

    /// Runs frames of 1/60 s of real time for `seconds`.
    void run(float seconds)
    {
        // Adding up 1/60 in floats drifts a little. The small margin keeps that from adding a
        // frame, so 0.2 s gives 12 frames.
        for (float t = 0.0f; t < seconds - 1e-4f; t += frameDt) {
            scene.runFrame(frameDt);
        }
    }

    bool slowMotion() const { return scene.time().timeScale < 1.0f; }

    // Declared before the context, which holds a pointer to it, so it is destroyed after the
    // context and the scene.
    platform::NullAudioDevice audio;
    platform::EngineContext context;
    platform::Scene scene{context};
    RaceVisualEffectsManager* effects = nullptr;
    platform::AudioSource* fireworks = nullptr;
    std::vector<platform::ParticleSystem*> emitters;
    platform::Camera* camera = nullptr;
    platform::Text* gap = nullptr;
    platform::Object* raceScreen = nullptr;
};

TEST_F(FinishEffects, TheFirstFinisherSetsOffTheBurstAndTheFireworksAfterAMoment)
{
    EXPECT_TRUE(effects->playMetaVisualParticleEffect(30.0f, false));
    // The second finisher gets false because the burst belongs to the first alone. Being 15 s
    // later, it causes no slow motion either.
    EXPECT_FALSE(effects->playMetaVisualParticleEffect(45.0f, false));
    run(0.2f);
    for (const platform::ParticleSystem* e : emitters) {
        EXPECT_FALSE(e->isPlaying());
    }
    EXPECT_FALSE(fireworks->isPlaying());
    // Three more frames bring the total to 0.25 s, so the delay must end after frame 12 and by
    // frame 15.
    run(0.05f);
    for (const platform::ParticleSystem* e : emitters) {
        EXPECT_TRUE(e->isPlaying()) << e->object().name();
    }
    EXPECT_TRUE(fireworks->isPlaying());
    EXPECT_FALSE(slowMotion());
}

TEST_F(FinishEffects, CloseFinishesWithThePlayerSlowTimeAndShowTheGap)
{
    struct Finish {
        double time;
        bool player;
    };
    struct Case {
        const char* what;
        std::vector<Finish> finishes;
        bool slowMotion;
        const char* text;
        platform::Color colour;
    };
    // Only the first two finishers are compared. With computer riders at 30.0 and 30.05 the
    // player's 31.0 comes too late to count, and with the player at 10.0 the rider at 10.3 uses up
    // the comparison before 10.35 arrives. The limit is exclusive: 0.1999 s slows time, 0.2 s does
    // not.
    const Case cases[] = {
        {"the player wins by 0.087 s", {{1.0f, true}, {1.087f, false}}, true, "-00:00:087", green},
        {"the player is 0.1999 s behind",
         {{20.0f, false}, {20.1999f, true}},
         true,
         "+00:00:199",
         red},
        {"the player is 0.2 s behind", {{20.0f, false}, {20.2f, true}}, false, "", red},
        // Race times of the double clock: 41.087 - 41.0 is 86.99999999999 ms in binary.
        {"finish times 41.000 and 41.087 s",
         {{41.0, true}, {41.087, false}},
         true,
         "-00:00:087",
         green},
        {"finish times 41.000 and 41.1999 s",
         {{41.0, false}, {41.1999, true}},
         true,
         "+00:00:199",
         red},
        {"two computer riders close, the player far behind",
         {{30.0f, false}, {30.05f, false}, {31.0f, true}},
         false,
         "",
         red},
        {"a gap under a millisecond", {{5.0f, false}, {5.0004f, true}}, true, "+00:00:001", red},
        {"the player wins by 0.3 s, a second rider is close to him",
         {{10.0f, true}, {10.3f, false}, {10.35f, false}},
         false,
         "",
         red},
    };
    for (const Case& c : cases) {
        // The cases share one manager, so each arms it anew and clears the text; otherwise a case
        // expecting no text would see the previous one's.
        effects->setFirstFL(true);
        gap->setText("");
        for (const Finish& f : c.finishes) {
            effects->playMetaVisualParticleEffect(f.time, f.player);
        }
        EXPECT_EQ(slowMotion(), c.slowMotion) << c.what;
        EXPECT_EQ(gap->text(), c.text) << c.what;
        EXPECT_FALSE(effects->getMetaCameraFL()) << c.what << ": the race's one comparison is made";
        if (c.slowMotion) {
            EXPECT_EQ(gap->color(), c.colour) << c.what;
            EXPECT_TRUE(effects->MetaCameraObj->activeSelf()) << c.what;
            EXPECT_FALSE(raceScreen->activeSelf()) << c.what;
            EXPECT_EQ(camera->depth(), 0.0f) << c.what;
            // Lets the slow motion run out, so that normal time is back for the check below and
            // for the next case.
            run(2.3f);
        }
        EXPECT_FALSE(slowMotion()) << c.what;
    }
}

TEST_F(FinishEffects, SlowMotionLastsTwoAndAQuarterSecondsOfRealTime)
{
    // Kept before the finish because the physics step is scaled along with the time scale.
    const float step = scene.time().fixedDeltaTime;
    effects->playMetaVisualParticleEffect(1.0f, true);
    effects->playMetaVisualParticleEffect(1.087f, false);
    EXPECT_FLOAT_EQ(scene.time().timeScale, 0.025f);
    EXPECT_FLOAT_EQ(scene.time().fixedDeltaTime, step * 0.025f);

    // The checks at 2.2 s and 2.3 s enclose the 2.25 s end. Game time advances only 0.025 times as
    // fast, so a timer counting game time would have reached about 0.06 s by then.
    run(2.2f);
    EXPECT_TRUE(slowMotion());
    EXPECT_TRUE(effects->MetaCameraObj->activeSelf());
    run(0.1f);
    EXPECT_FALSE(slowMotion());
    EXPECT_FLOAT_EQ(scene.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(scene.time().fixedDeltaTime, 0.015f);
    EXPECT_FALSE(effects->MetaCameraObj->activeSelf());
    EXPECT_TRUE(raceScreen->activeSelf());
    EXPECT_EQ(camera->depth(), -2.0f);

    // One comparison a race: a later close finish changes nothing.
    effects->playMetaVisualParticleEffect(1.1f, true);
    // The player came in 0.013 s after the second rider, close enough for slow motion had the
    // comparison still been open.
    EXPECT_FALSE(slowMotion());
}

TEST(FinishGapText, MillisecondsHaveAtLeastThreeDigits)
{
    struct Case {
        double gap;
        bool playerFirst;
        const char* text;
    };
    // Gaps are in seconds and are cut, not rounded, to whole milliseconds: 0.0869 gives 086.
    // Anything below one millisecond shows as 001, and 1.2345 stays 1234 instead of carrying into
    // the seconds. Values a hair under a whole number because of binary storage still count as
    // that number, as with 41.087 - 41.0, but 1.9999 ms must remain 001, so the allowance has to
    // be smaller than 0.0001 ms.
    const Case cases[] = {{0.005f, true, "-00:00:005"},
                          {0.0f, false, "+00:00:001"},
                          {0.0009f, true, "-00:00:001"},
                          {0.1999f, false, "+00:00:199"},
                          {1.2345f, false, "+00:00:1234"},
                          {0.0869f, true, "-00:00:086"},
                          // Finish times on the double clock, 86.99999999999 ms apart in binary.
                          {41.087 - 41.0, true, "-00:00:087"},
                          {41.1999 - 41.0, false, "+00:00:199"},
                          {0.0019999, false, "+00:00:001"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RaceVisualEffectsManager::timeDifferenceText(c.gap, c.playerFirst), c.text)
            << c.gap;
    }
}

} // namespace
