#include "engine/core/Contact.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "scene/RaceSceneFixture.hpp"
#include "scenery/ParticleBananaCollisionManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using racescene::RaceScene;

struct RaceEffects : RaceScene {
    // The child and its particle system must exist, as neither lookup is checked for null.
    static platform::ParticleSystem& emitter(platform::Object& banan, const std::string& child)
    {
        return *banan.findChild(child)->get<platform::ParticleSystem>();
    }

    /// Pixels (at 100 a unit) that the puffs of one emitter cover, overlaps counted each time:
    /// what the software renderer blends for them.
    static float coveredPixels(const platform::ParticleSystem& dust)
    {
        float area = 0.0f;
        for (const platform::ParticleSystem::Particle& p : dust.particles()) {
            // A puff 0.2 units across counts as 20 pixels a side, so it adds 400 pixels.
            const float side = dust.currentSize(p) * 100.0f;
            area += side * side;
        }
        return area;
    }
};

TEST_F(RaceEffects, EveryRiderTrailsShortSoftDustThatAFullFieldDrawsCheaply)
{
    context.random.seed(3);
    context.autopilot = true;
    startRace(0, 10);
    const auto riders = refs.gameMngr->getOpponents();
    ASSERT_EQ(riders.size(), 11u);
    runFor(4.0f);
    ASSERT_TRUE(riders.front()->get<race::EnemyManager4>()->getOnFL());

    std::vector<int> framesWithDust(riders.size(), 0);
    int most = 0;
    float mostCovered = 0.0f;
    float mostAlpha = 0.0f;
    bool turned = false;
    constexpr int frames = 15 * 60;
    for (int f = 0; f < frames; ++f) {
        frame();
        float covered = 0.0f;
        for (std::size_t i = 0; i < riders.size(); ++i) {
            const platform::ParticleSystem& dust = emitter(*riders[i], "particleDust");
            most = std::max(most, dust.particleCount());
            framesWithDust[i] += dust.particleCount() > 0 ? 1 : 0;
            covered += coveredPixels(dust);
            for (const platform::ParticleSystem::Particle& p : dust.particles()) {
                mostAlpha = std::max(mostAlpha, dust.currentColor(p).a);
                turned = turned || p.rotation != 0.0f;
            }
        }
        mostCovered = std::max(mostCovered, covered);
    }
    for (std::size_t i = 0; i < riders.size(); ++i) {
        EXPECT_GT(framesWithDust[i], frames * 9 / 10) << "rider " << i << " rides in its own dust";
    }
    // Puffs that lived long, turned and started nearly opaque piled up into solid smears behind
    // a pack on a bend, and drawing them cost the software renderer more than the whole track
    // picture: turned pictures go through its slow triangle path, upright ones are plain copies.
    EXPECT_LE(most, 14) << "puffs alive behind one rider";
    EXPECT_FALSE(turned) << "puffs stay upright";
    EXPECT_LE(mostAlpha, 0.55f) << "the pure rider colours only tint the road";
    EXPECT_LT(mostCovered, 40000.0f) << "pixels the field's dust blends in one frame";
}

TEST_F(RaceEffects, AHardHitThrowsSparksBigEnoughToSeeForSeveralFrames)
{
    context.random.seed(1);
    startRace(0, 1);
    frame();
    platform::Object& banan = *refs.gameMngr->getOpponents().front();
    platform::ParticleSystem& sparks = emitter(banan, "particleCollision");
    platform::Contact hit;
    hit.relativeVelocity = {2.6f, 0.0f};
    hit.points[0] = {0.5f, -4.8f};
    hit.pointCount = 1;
    banan.findChild("particleCollision")
        ->get<scenery::ParticleBananaCollisionManager>()
        ->bananaCollision(hit);
    frame();
    ASSERT_EQ(sparks.particleCount(), 2) << "a hit just over 2.25 throws two sparks";
    float biggest = 0.0f;
    for (const platform::ParticleSystem::Particle& p : sparks.particles()) {
        biggest = std::max(biggest, sparks.currentSize(p));
    }
    // Pixels of the 720-wide track picture across, half that on a 360-wide phone: a star bigger
    // than a rider, not a speck.
    EXPECT_GE(biggest * 100.0f, 35.0f) << "pixels across: a star, not a speck";
    int shown = 1;
    while (sparks.particleCount() > 0 && shown < 90) {
        frame();
        shown += sparks.particleCount() > 0 ? 1 : 0;
    }
    EXPECT_GE(shown, 20) << "frames the sparks stay on screen: a third of a second and more";
    // Gone within the shortest cycle (0.9 s, 54 frames), so how long they live never decides
    // which bumps are taken.
    EXPECT_LE(shown, 54) << "they cool and are gone";
}

} // namespace
