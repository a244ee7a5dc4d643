#include "scene/RiderTemplate.hpp"

#include "content/SynthClips.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Assets.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "race/EnemyManager4.hpp"
#include "race/TyreGrip.hpp"
#include "scenery/AudioCollisionManager.hpp"
#include "scenery/AudioMotorManager.hpp"
#include "scenery/ParticleBananaCollisionManager.hpp"
#include "scenery/ParticleBananaDustManager.hpp"

#include <string>

namespace scene {

namespace {

/// Riders and their dust are drawn over the road and over covers such as the cave's bridge deck
/// (order 18); under the deck the masks hide them.
constexpr int riderDrawOrder = 20;
constexpr int dustDrawOrder = 19;
constexpr int sparkDrawOrder = 25;
/// The player's ring lies on the road under the rider and its dust.
constexpr int markerDrawOrder = 17;
/// The ring of engine sources.
constexpr int engineValves = 4;

void addDust(platform::Object& root, race::EnemyManager4& rider, const platform::Assets& assets)
{
    platform::Object& dust = root.addChild("particleDust");
    // Thrown up between the rear wheels.
    dust.setLocalPosition({0.0f, -0.17f, 0.0f});
    auto& system = dust.add<platform::ParticleSystem>();
    auto& main = system.main();
    main.duration = 1.0f;
    main.looping = true;
    // The rider throws up 10 to 15 puffs a unit, 20 to 30 a second: short lives keep a dozen or
    // so of them behind each rider, a trail about a rider's length or two long. Puffs do not turn:
    // the drawing then copies each one as a plain picture, the cheapest thing the software
    // renderer draws, and the hearts of the candy style stay upright.
    main.startLifetime = {0.3f, 0.55f};
    main.startSpeed = {0.05f, 0.3f};
    main.maxParticles = 120;
    system.emission().rateOverTime = 0.0f;
    system.emission().rateOverDistance = 10.0f;
    system.shape().radius = 0.04f;
    system.shape().spread = 360.0f;
    // The rider sets start sizes of 0.17 to 1.75 as its turn grows; a puff is drawn at about a
    // fifth of that at birth and spreads to twice as much as it fades out from half opacity, so
    // the pure rider colours tint the road instead of painting over it where the puffs pile up.
    system.overLifetime() = {0.22f, 0.4f, 0.5f, 0.0f};
    system.renderer().drawOrder = dustDrawOrder;
    const scenery::ParticleBananaDustManager::Materials looks{
        assets.sprite("particles", "smoke01"), assets.sprite("particles", "smoke02"),
        assets.sprite("particles", "smoke03"), assets.sprite("particles", "smoke04")};
    dust.add<scenery::ParticleBananaDustManager>(looks);
    rider.particleDustObj = &dust;
}

void addSparks(platform::Object& root, race::EnemyManager4& rider, const platform::Assets& assets)
{
    platform::Object& sparks = root.addChild("particleCollision");
    auto& system = sparks.add<platform::ParticleSystem>();
    auto& main = system.main();
    main.looping = false;
    main.playOnStart = false;
    // Sparks leave a hit at three times its speed (seven units a second and more) and a hard hit
    // throws only two to four of them, so on a phone's screen each must be a big, bright star
    // that stays a while: bigger than a rider, turning, living almost half a second while the
    // drag stops it within about a rider's length or three of the hit, shrinking and fading as
    // it cools. (It lives less than the shortest cycle, 0.9 s, so it never decides which bumps
    // are taken.)
    main.startLifetime = {0.38f, 0.5f};
    main.startSize = {0.44f, 0.58f};
    main.startRotation = {0.0f, 90.0f};
    main.rotationSpeed = {-360.0f, 360.0f};
    main.startColor = {1.0f, 0.82f, 0.22f, 1.0f};
    main.drag = 7.0f;
    main.maxParticles = 40;
    system.emission().rateOverTime = 0.0f;
    system.shape().spread = 360.0f;
    system.overLifetime() = {1.0f, 0.45f, 1.0f, 0.25f};
    system.renderer().material = assets.sprite("particles", "spark");
    system.renderer().drawOrder = sparkDrawOrder;
    sparks.add<scenery::ParticleBananaCollisionManager>();
    rider.particleCollisionObj = &sparks;
}

/// The player's ring, under the rider and its dust so it never hides them, and the nitro flame
/// behind the rear wheels. Both stay off for the computer riders.
void addPlayerLooks(platform::Object& root, race::EnemyManager4& rider,
                    const platform::Assets& assets)
{
    platform::Object& marker = root.addChild("playerMarker");
    auto& ring = marker.add<platform::SpriteRenderer>();
    ring.setSprite(assets.sprite("riders", "playerMarker"));
    ring.setDrawOrder(markerDrawOrder);
    marker.setActive(false);
    rider.playerMarkerObj = &marker;

    platform::Object& flame = root.addChild("nitroFlame");
    // Turned to face backwards: the flame blows out behind the rider.
    flame.setLocalPosition({0.0f, -0.22f, 0.0f});
    flame.setLocalRotation(180.0f);
    auto& system = flame.add<platform::ParticleSystem>();
    auto& main = system.main();
    main.duration = 1.0f;
    main.looping = true;
    // A tongue of fire as long as the rider, a fat puff in its own colours every frame or two:
    // at a phone's size it reads as a flame, not a few orange pixels. The puffs are left behind
    // where they were blown, so the faster the rider the longer the tongue.
    main.startLifetime = {0.2f, 0.3f};
    main.startSpeed = {1.0f, 1.8f};
    main.startSize = {0.26f, 0.36f};
    main.startColor = {1.0f, 1.0f, 1.0f, 0.95f};
    main.maxParticles = 40;
    system.emission().rateOverTime = 0.0f;
    system.shape().radius = 0.03f;
    system.shape().spread = 30.0f;
    system.overLifetime() = {1.0f, 0.35f, 1.0f, 0.0f};
    system.renderer().material = assets.sprite("particles", "flame");
    system.renderer().drawOrder = dustDrawOrder;
    rider.nitroFlameObj = &flame;
}

void addSounds(platform::Object& root, race::EnemyManager4& rider,
               const platform::SynthClips* sounds)
{
    platform::Object& motor = root.addChild("audioMotor");
    auto& engine = motor.add<scenery::AudioMotorManager>();
    for (int i = 0; i < engineValves; ++i) {
        engine.valvesMotor.push_back(
            &motor.addChild("valve" + std::to_string(i)).add<platform::AudioSource>());
    }
    rider.audioMotorObj = &motor;

    platform::Object& crash = root.addChild("audioCollision");
    auto& crashes = crash.add<scenery::AudioCollisionManager>();
    rider.audioCollisionObj = &crash;
    if (sounds != nullptr) {
        engine.soundsMotor = sounds->engineStrokes;
        crashes.filesSundCollision = sounds->crashes;
        for (std::size_t i = 0; i < sounds->crashes.size(); ++i) {
            crashes.audioCollision.push_back(
                &crash.addChild("crash" + std::to_string(i)).add<platform::AudioSource>());
        }
    }

    platform::Object& ears = root.addChild("audioListener");
    auto& listener = ears.add<platform::AudioListener>();
    listener.setEnabled(false);
    rider.audioListener = &listener;
}

} // namespace

platform::Template makeRiderTemplate(const platform::Assets& assets,
                                     const platform::SynthClips* sounds)
{
    return [&assets, sounds](platform::Object& root) {
        root.setTag("opponent");
        auto& picture = root.add<platform::SpriteRenderer>();
        picture.setDrawOrder(riderDrawOrder);

        auto& body = root.add<platform::Rigidbody2D>();
        body.setBodyType(platform::BodyType::Dynamic);
        body.setLinearDrag(RiderBodySettings::linearDrag);
        body.setAngularDrag(RiderBodySettings::angularDrag);
        body.setGravityScale(0.0f);
        root.add<race::TyreGrip>().sidewaysDrag = RiderBodySettings::sidewaysDrag;
        for (float offset : {RiderBodySettings::discOffset, -RiderBodySettings::discOffset}) {
            auto& disc = root.add<platform::CircleCollider2D>();
            disc.setRadius(RiderBodySettings::discRadius);
            disc.setOffset({0.0f, offset});
            disc.setFriction(RiderBodySettings::friction);
            disc.setRestitution(RiderBodySettings::restitution);
        }

        auto& rider = root.add<race::EnemyManager4>();
        rider.bananasAtlas = assets.sheet("riders");
        rider.lookRaceAtlas = assets.sheet("looks");
        // The rear tires' contact points, as drawn in the rider pictures.
        rider.rearWheelsLeftObj = &root.addChild("rearWheelsLeft");
        rider.rearWheelsLeftObj->setLocalPosition({-0.102f, -0.152f, 0.0f});
        rider.rearWheelsRightObj = &root.addChild("rearWheelsRight");
        rider.rearWheelsRightObj->setLocalPosition({0.102f, -0.152f, 0.0f});

        addDust(root, rider, assets);
        addSparks(root, rider, assets);
        addPlayerLooks(root, rider, assets);
        addSounds(root, rider, sounds);
    };
}

} // namespace scene
