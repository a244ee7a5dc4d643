/*
 * Checks how the dust and spark components set up the particle system on the same object:
 * material, rate, size, mask and colour. The Particles fixture builds a small scene with one
 * object for each of the two. The dust component takes its material when it starts, which the
 * first frame brings about, so a look has to be named before that frame.
 */
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "scenery/ParticleBananaCollisionManager.hpp"
#include "scenery/ParticleBananaDustManager.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Color;
using scenery::ParticleBananaCollisionManager;
using scenery::ParticleBananaDustManager;

// The members are built in the order they are written, and later ones use earlier ones: the scene
// needs the context, the sprites need the texture, and each particle system is added before the
// component that works on it.
struct Particles : ::testing::Test {
    platform::EngineContext context;
    platform::Scene scene{context};
    std::shared_ptr<platform::Texture> texture = std::make_shared<platform::Texture>(4, 4);
    // Four one-pixel sprites of a single texture. The tests compare their addresses, so what they
    // show does not matter.
    platform::Sprite looks[4] = {{"smoke01", texture, {0, 0, 1, 1}, 100.0f},
                                 {"smoke02", texture, {1, 0, 1, 1}, 100.0f},
                                 {"smoke03", texture, {2, 0, 1, 1}, 100.0f},
                                 {"smoke04", texture, {3, 0, 1, 1}, 100.0f}};

    platform::Object& dustObj = scene.root().addChild("dust");
    platform::ParticleSystem& dustSystem = dustObj.add<platform::ParticleSystem>();
    ParticleBananaDustManager* dust = nullptr;
    platform::Object& sparkObj = scene.root().addChild("sparks");
    platform::ParticleSystem& sparkSystem = sparkObj.add<platform::ParticleSystem>();
    ParticleBananaCollisionManager& sparks = sparkObj.add<ParticleBananaCollisionManager>();

    void SetUp() override
    {
        dust = &dustObj.add<ParticleBananaDustManager>(
            ParticleBananaDustManager::Materials{&looks[0], &looks[1], &looks[2], &looks[3]});
    }
};

TEST_F(Particles, DustTakesTheLookNamedBeforeItStartsAndKeepsItForAnUnknownName)
{
    dust->setDustMaterialName("smoke03");
    // A frame of no length starts the components without letting any time pass.
    scene.runFrame(0.0f);
    EXPECT_EQ(dustSystem.renderer().material, &looks[2]);

    dust->setDustMaterialName("");
    platform::LogCapture log;
    // Calling start by hand repeats the choice of the look. A name that matches none of the four
    // logs a line and leaves the material from before in place.
    dust->start();
    EXPECT_TRUE(log.contains("set dust material particle problem..."));
    EXPECT_EQ(dustSystem.renderer().material, &looks[2]);
}

TEST_F(Particles, DustRateAndSizeFollowTheRider)
{
    scene.runFrame(0.0f);
    dust->setDustRate(12.5f);
    EXPECT_FLOAT_EQ(dustSystem.emission().rateOverDistance, 12.5f);
    // The rider's size scales both ends of the range, so size 0 brings both to zero.
    dust->setDustSize(1.0f);
    EXPECT_EQ(dustSystem.main().startSize, (platform::FloatRange{0.575f, 1.75f}));
    dust->setDustSize(0.0f);
    EXPECT_EQ(dustSystem.main().startSize, (platform::FloatRange{0.0f, 0.0f}));
    dust->setMask(true);
    EXPECT_EQ(dustSystem.renderer().maskInteraction, platform::MaskInteraction::VisibleOutsideMask);
    dust->setMask(false);
    EXPECT_EQ(dustSystem.renderer().maskInteraction, platform::MaskInteraction::None);
    // The system has to be playing first, or the check after stopParticle would pass without it
    // doing anything.
    dustSystem.play();
    EXPECT_FALSE(dust->checkParticleIsStopped());
    dust->stopParticle();
    EXPECT_TRUE(dust->checkParticleIsStopped());
}

TEST_F(Particles, DustAndSparkColoursFollowTheBananaType)
{
    scene.runFrame(0.0f);
    const Color dustColours[] = {{1, 1, 0, 1},
                                 {0, 1, 0, 1},
                                 {1, 0, 0, 1},
                                 {0.5660378f, 0.5622642f, 0, 1},
                                 {0.365f, 0.793f, 0.773f, 1},
                                 {0.6875f, 0.296875f, 0, 1},
                                 {0.91796875f, 0, 1, 1},
                                 {0.25f, 0.25f, 0.25f, 1}};
    for (int type = 0; type < 8; ++type) {
        dust->startColorDust(type);
        EXPECT_EQ(dustSystem.main().startColor, dustColours[type]) << type;
    }
    // A type beyond the table gets the same yellow as type 0.
    dust->startColorDust(9);
    EXPECT_EQ(dustSystem.main().startColor, (Color{1, 1, 0, 1}));

    // This is 1 / 256, so a full channel of 255 becomes 0.99609375 and not 1. It is a power of
    // two, which keeps the products exact and lets the colours be compared without a tolerance.
    constexpr float k = 0.00390625f;
    const Color sparkColours[] = {{0, 255 * k, 10 * k, 1},
                                  {255 * k, 0, 10 * k, 1},
                                  {255 * k, 225 * k, 0, 1},
                                  {93 * k, 203 * k, 198 * k, 1},
                                  {176 * k, 76 * k, 0, 1},
                                  {235 * k, 0, 255 * k, 1},
                                  {0.99609375f, 0.99609375f, 0.99609375f, 1}};
    // Spark colours exist for types 1 to 7, so the table is read at type - 1.
    for (int type = 1; type <= 7; ++type) {
        sparks.setParticleColor(type);
        EXPECT_EQ(sparkSystem.main().startColor, sparkColours[type - 1]) << type;
    }
    // This grey is in neither table, so finding it unchanged shows that types 0 and 12 set no
    // colour at all. The dust differs here, since it falls back to yellow.
    sparkSystem.main().startColor = {0.5f, 0.5f, 0.5f, 1.0f};
    sparks.setParticleColor(0);
    sparks.setParticleColor(12);
    EXPECT_EQ(sparkSystem.main().startColor, (Color{0.5f, 0.5f, 0.5f, 1.0f}))
        << "the template's own colour";
}

} // namespace
