/*
 * Builds the scene that race tests ride in and moves it on in fixed frames. The constructor makes
 * the store, the pictures, a road and the player data first, because the riders made later point
 * to them. Riders come from one template and are then configured one by one, while sensors are
 * laid out from their two end points. Tests then call run, or tap when the touch has to change, to
 * let time pass.
 */
#include "race/RaceWorld.hpp"

#include "engine/core/Math.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/RouteSensorManager.hpp"
#include "scenery/BananasTypes.hpp"
#include "scenery/ParticleBananaCollisionManager.hpp"
#include "scenery/ParticleBananaDustManager.hpp"

#include <cassert>
#include <cmath>

namespace racetest {

namespace {

// The texture is left undrawn, as a sprite here only has to be found by its name.
void addPicture(platform::SpriteSheet& sheet, const std::string& name)
{
    auto texture = std::make_shared<platform::Texture>(4, 4);
    sheet.add(
        std::make_unique<platform::Sprite>(name, texture, platform::PixelRect{0, 0, 4, 4}, 200.0f));
}

} // namespace

RaceWorld::RaceWorld()
{
    // The store has to be in the context before the scene is built from it.
    context.store = &store;
    scenePtr = std::make_unique<platform::Scene>(context);
    scene = scenePtr.get();
    // The names come from the same function the game code offers, giving 8 types in 3 poses, 24
    // pictures in all.
    for (int type = 0; type < 8; ++type) {
        for (const char* pose : {"turnLeft", "turnRight", "neutral"}) {
            addPicture(riders, scenery::BananasTypes::getBananSpriteName(type, pose));
        }
    }
    for (const char* pose : {"Left", "Right", "Neutral"}) {
        addPicture(looks, std::string("look03") + pose);
    }
    road = std::make_shared<platform::Texture>(720, 1280);
    road->fill({1.0f, 1.0f, 1.0f, 1.0f});
    playerDataObj = &scene->root().addChild("playerData");
    playerData = &playerDataObj->add<playerdata::PlayerData>(store);
    scene->runFrame(0.0f);
}

RaceWorld::~RaceWorld()
{
    // The scene must go first. Left to the members' own order, the road and both sprite sheets
    // would be destroyed before it, while its riders still point to them.
    scenePtr.reset();
}

platform::Template RaceWorld::riderTemplate()
{
    // The template captures this world and hands out addresses of its sheets, so it must not be
    // used after the world is gone.
    return [this](platform::Object& root) {
        root.setTag("opponent");
        root.add<platform::SpriteRenderer>();
        auto& body = root.add<platform::Rigidbody2D>();
        body.setLinearDrag(1.5f);
        root.add<platform::BoxCollider2D>().setSize({0.3f, 0.48f});
        auto& rider = root.add<race::EnemyManager4>();
        rider.bananasAtlas = &riders;
        rider.lookRaceAtlas = &looks;
        rider.rearWheelsLeftObj = &root.addChild("rearWheelsLeft");
        rider.rearWheelsLeftObj->setLocalPosition({-0.1f, -0.2f, 0.0f});
        rider.rearWheelsRightObj = &root.addChild("rearWheelsRight");
        rider.rearWheelsRightObj->setLocalPosition({0.1f, -0.2f, 0.0f});
        platform::Object& dust = root.addChild("dust");
        dust.add<platform::ParticleSystem>();
        dust.add<scenery::ParticleBananaDustManager>();
        rider.particleDustObj = &dust;
        platform::Object& sparks = root.addChild("sparks");
        auto& sparkSystem = sparks.add<platform::ParticleSystem>();
        // Sparks neither loop nor play at the start, so they stay quiet until something sets them
        // off.
        sparkSystem.main().looping = false;
        sparkSystem.main().playOnStart = false;
        sparks.add<scenery::ParticleBananaCollisionManager>();
        rider.particleCollisionObj = &sparks;
    };
}

platform::Object& RaceWorld::rider(const std::string& name, platform::Vec2 position, float rotation,
                                   bool player)
{
    platform::Object& banan = scene->instantiate(riderTemplate(), name);
    banan.setPosition({position.x, position.y, 0.0f});
    banan.setRotation(rotation);
    race::EnemyManager4& r = em(banan);
    r.setMotorParameters(2.0f, 150.0f, 0.75f, 0.35f, 1.0f);
    // Both numbers lie within the 8 types that have pictures.
    r.setBananTypeNr(player ? 0 : 1);
    r.setDriverPlayerFL(player);
    r.setHwMnLap(2);
    // The rider gets a bare pointer; the world's shared pointer keeps the road alive.
    r.setRoadFacture(road.get());
    return banan;
}

platform::Object& RaceWorld::sensor(platform::Object& parent, const std::string& name,
                                    platform::Vec2 left, platform::Vec2 right, int layer)
{
    platform::Object& s = parent.addChild(name);
    s.setTag("planeRouteSensor");
    s.setLayer(layer);
    const platform::Vec2 mid = (left + right) * 0.5f;
    const platform::Vec2 span = right - left;
    s.setPosition({mid.x, mid.y, 0.0f});
    // The box's own x axis runs from left to right. Ends at (1, -1) and (1, 1) give a centre of
    // (1, 0), a turn of 90 degrees and a width of 2.
    s.setRotation(std::atan2(span.y, span.x) * platform::radToDeg);
    auto& box = s.add<platform::BoxCollider2D>();
    box.setSize({span.length(), 0.1f});
    box.setTrigger(true);
    auto& mgr = s.add<race::RouteSensorManager>();
    mgr.leftSideObj = &s.addChild("left");
    // The ends are placed after the sensor has been moved and turned, so that they stay exactly on
    // the given points.
    mgr.leftSideObj->setPosition({left.x, left.y, 0.0f});
    mgr.rightSideObj = &s.addChild("right");
    mgr.rightSideObj->setPosition({right.x, right.y, 0.0f});
    return s;
}

race::EnemyManager4& RaceWorld::em(platform::Object& banan)
{
    auto* r = banan.get<race::EnemyManager4>();
    // The object must carry a rider's manager, as those made by the template do.
    assert(r != nullptr);
    return *r;
}

void RaceWorld::run(float seconds)
{
    // Rounding keeps a tiny float error from costing a frame: 0.5 s gives 30 frames.
    const int frames = static_cast<int>(std::lround(seconds / frameDt));
    for (int i = 0; i < frames; ++i) {
        scene->input().beginFrame();
        scene->runFrame(frameDt);
    }
}

// The touch changes on the first frame and then every perChange frames, so the interval must round
// to at least one frame. With 0.1 s over 1 s it changes 10 times, on frames 0, 6 and so on up to
// 54, and ends as it began.
void RaceWorld::tap(float interval, float seconds)
{
    const int perChange = static_cast<int>(std::lround(interval / frameDt));
    const int frames = static_cast<int>(std::lround(seconds / frameDt));
    for (int i = 0; i < frames; ++i) {
        if (i % perChange == 0) {
            scene->input().setTouchHeld(!scene->input().touchHeld());
        }
        scene->input().beginFrame();
        scene->runFrame(frameDt);
    }
}

} // namespace racetest
