/*
 * Drives one rider, whether steered by the player or by the computer. In each frame touch or the
 * aim at the next route sensor decides `turnFL`, and this one flag selects the picture, times the
 * dust, traces and motor sound, and gives the spin in the physics step. Passing route sensors
 * moves the target on, counts laps, reports the place and draws new aim values; at the finish the
 * player's rider goes over to computer steering. `start` builds the race data and the motor from
 * the values set before it, and `setOnFL` then releases the rider.
 */
#include "race/EnemyManager4.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Contact.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/render/Texture.hpp"
#include "race/HelperSceneObjectsManager.hpp"
#include "race/PlayerProgress.hpp"
#include "race/RiderAim.hpp"
#include "race/RouteSensorManager.hpp"
#include "scenery/AudioCollisionManager.hpp"
#include "scenery/AudioMotorManager.hpp"
#include "scenery/BananasTypes.hpp"
#include "scenery/CameraShake.hpp"
#include "scenery/ComplimentManager.hpp"
#include "scenery/ParticleBananaCollisionManager.hpp"
#include "scenery/ParticleBananaDustManager.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace race {

namespace {

constexpr const char* routeSensorTag = "planeRouteSensor";
constexpr const char* riderTag = "opponent";

/// The road texture: 100 pixels a world unit, pixel (0, 0) at the bottom-left corner of the
/// track, (-3.6, -6.4).
constexpr float roadPixelsPerUnit = 100.0f;
constexpr float roadOriginPixelX = 360.0f;
constexpr float roadOriginPixelY = 640.0f;
/// Game seconds between the tire traces painted and the road's upload, so that one upload
/// carries many frames of painting.
constexpr float roadUploadDelay = 0.1f;

/// Dust while a turn is held: its rate rises from `dustRateMin` by `dustRatePerSecond` up to
/// `dustRateMax` particles a second, its size from `dustSizeMin` to 1 over the first second.
constexpr float dustRatePerSecond = 10.0f;
constexpr float dustRateMin = 10.0f;
constexpr float dustRateMax = 15.0f;
constexpr float dustSizeMin = 0.3f;
constexpr float dustSizeMax = 1.0f;
/// Tire traces start after a turn has been held this long (seconds); their strength grows by
/// `traceStrengthPerSecond` each second of the turn.
constexpr float traceAfter = 0.2f;
constexpr float traceStrengthPerSecond = 0.1f;

/// The push a heavier player gives a rider it hits, per unit of relative speed and of mass
/// above 1.
constexpr float massPushPerUnit = 200.0f;

/// Pixel of the road texture under a world point, truncated towards zero.
struct Pixel {
    int x;
    int y;
};

// The point (1.25, -2) falls on pixel (485, 440): 125 + 360 and -200 + 640.
Pixel roadPixel(platform::Vec3 world)
{
    return {static_cast<int>(world.x * roadPixelsPerUnit + roadOriginPixelX),
            static_cast<int>(world.y * roadPixelsPerUnit + roadOriginPixelY)};
}

bool inside(const platform::Texture& texture, Pixel p)
{
    return p.x >= 0 && p.y >= 0 && p.x < texture.width() && p.y < texture.height();
}

} // namespace

double EnemyManager4::now() const
{
    return scene().time().time;
}

// ---------------------------------------------------------------- set-up

void EnemyManager4::start()
{
    rb = object().get<platform::Rigidbody2D>();
    // The aim object hangs under the scene root and not under the rider, so it does not move or
    // turn with it. It also has to be removed separately, which `destroyTmpObj` does.
    tmpObj = &scene().root().addChild(object().name() + "Aim");
    spriteRenderer = object().get<platform::SpriteRenderer>();
    // Needs the sprite renderer fetched above to show the neutral picture, and has to run before
    // the shop look further down, which replaces the three pictures chosen here.
    setBananaType(bananTypeNr);
    raceData = std::make_unique<BananaRaceData>();
    // The motor copies the begin values at this point, and the body takes its mass just below, so
    // `setMotorParameters` has to be called before `start` for all of them to count.
    motorMngr = std::make_unique<BananaMotorManager>(scene().random(), beginMotorEnginePower,
                                                     beginMotorAngularSpeed, beginMotorSkillMin,
                                                     beginMotorSkillMax);
    if (rb != nullptr) {
        rb->setMass(beginRB2DMass);
    }
    raceData->hwMnLap = hwMnLap;
    particleDustMgr = dustManager();
    if (particleCollisionObj != nullptr) {
        particleCollMnr = particleCollisionObj->get<scenery::ParticleBananaCollisionManager>();
    }
    if (audioMotorObj != nullptr) {
        audioMotorMgr = audioMotorObj->get<scenery::AudioMotorManager>();
    }
    if (audioCollisionObj != nullptr) {
        audioCollision = audioCollisionObj->get<scenery::AudioCollisionManager>();
    }
    if (playerMarkerObj != nullptr) {
        playerMarkerObj->setActive(driverPlayerFL);
    }
    // A shop look finds its pictures by name: the look's own name with "Left", "Right" or
    // "Neutral" added.
    if (newLookImageFL && lookRaceAtlas != nullptr) {
        spriteTurnLeft = lookRaceAtlas->find(newLookImageName + "Left");
        spriteTurnRight = lookRaceAtlas->find(newLookImageName + "Right");
        spriteNeutral = lookRaceAtlas->find(newLookImageName + "Neutral");
        if (spriteRenderer != nullptr) {
            spriteRenderer->setSprite(spriteNeutral);
        }
    }
}

// Looks the manager up on first use, so that dust colour and material can be set before `start`
// has run.
scenery::ParticleBananaDustManager* EnemyManager4::dustManager()
{
    if (particleDustMgr == nullptr && particleDustObj != nullptr) {
        particleDustMgr = particleDustObj->get<scenery::ParticleBananaDustManager>();
    }
    return particleDustMgr;
}

void EnemyManager4::setBananaType(std::int32_t _typeNr)
{
    spriteNameLeft = scenery::BananasTypes::getBananSpriteName(_typeNr, "turnLeft");
    spriteNameRight = scenery::BananasTypes::getBananSpriteName(_typeNr, "turnRight");
    spriteNameNeutral = scenery::BananasTypes::getBananSpriteName(_typeNr, "neutral");
    if (bananasAtlas != nullptr) {
        spriteTurnLeft = bananasAtlas->find(spriteNameLeft);
        spriteTurnRight = bananasAtlas->find(spriteNameRight);
        spriteNeutral = bananasAtlas->find(spriteNameNeutral);
    }
    if (spriteRenderer != nullptr) {
        spriteRenderer->setSprite(spriteNeutral);
    }
    // Fetched from the object and not taken from `particleCollMnr`, because `start` calls this
    // method before it fills that pointer.
    if (particleCollisionObj != nullptr) {
        if (auto* sparks = particleCollisionObj->get<scenery::ParticleBananaCollisionManager>()) {
            sparks->setParticleColor(_typeNr);
        }
    }
}

void EnemyManager4::setOnFL(bool _FL, double _time)
{
    onFL = _FL;
    if (raceData != nullptr) {
        // The race time runs from this instant and so includes the stretch from the grid to the
        // line. The lap start is set again at the first crossing, so the first lap does not
        // include it. Before `start` there is no race data and the times are dropped.
        raceData->timeStart = _time;
        raceData->timeLapStart = _time;
    }
}

void EnemyManager4::setStartDustColor()
{
    if (auto* dust = dustManager()) {
        dust->startColorDust(bananTypeNr);
    }
}

void EnemyManager4::setAudioListener(bool _FL)
{
    if (audioListener != nullptr) {
        audioListener->setEnabled(_FL);
    }
}

void EnemyManager4::setDustParticleMaterial(const std::string& _name)
{
    if (auto* dust = dustManager()) {
        dust->setDustMaterialName(_name);
    }
}

void EnemyManager4::destroyTmpObj()
{
    if (tmpObj != nullptr) {
        scene().destroy(*tmpObj);
        tmpObj = nullptr;
    }
}

void EnemyManager4::setCurves(const std::vector<platform::Object*>& _trackSensors)
{
    assert(!_trackSensors.empty() && "a track has at least two route sensors");
    curves = _trackSensors;
    // The first sensor is the first target, and `passRouteSensor` also treats it as the start and
    // finish line, so the order of the list matters.
    curveTargetObj = _trackSensors[0];
    loadTrackSensorsOK = true;
}

void EnemyManager4::setMotorParameters(float _engPwr, float _angSpd, float _skillMin,
                                       float _skillMax, float _mass)
{
    beginMotorEnginePower = _engPwr;
    beginMotorAngularSpeed = _angSpd;
    beginMotorSkillMin = _skillMin;
    beginMotorSkillMax = _skillMax;
    beginRB2DMass = _mass;
}

void EnemyManager4::setGraphicsOptionsSetings(bool _dustFL, bool _traceFL, bool _traceLightFL)
{
    optionsDustOnRoadFL = _dustFL;
    optionsTraceOfTiresFL = _traceFL;
    optionsTraceOfTiresColorLightFL = _traceLightFL;
}

void EnemyManager4::checkNewLookImageFromShop(bool _FL, const std::string& _name)
{
    newLookImageFL = _FL;
    newLookImageName = _name;
}

void EnemyManager4::setDeltaTraceOfTiresColorDark(float _hwMn)
{
    deltaTraceOfTiresColorDark = _hwMn;
    // The lowest value a colour channel is darkened to. With a begin value of 0.6, passing 0.2
    // gives a floor of 0.4.
    maxTraceOfTiresColorDark = beginTraceOfTiresColorDark - _hwMn;
}

const platform::Sprite* EnemyManager4::getShownSprite() const
{
    return spriteRenderer != nullptr ? spriteRenderer->sprite() : nullptr;
}

// ---------------------------------------------------------------- frame

void EnemyManager4::frame()
{
    if (driverPlayerFL) {
        driverPLAYER();
        // `roadFactureUpdateFL` is false while an upload is pending, so frames in between do not
        // schedule another.
        if (optionsTraceOfTiresFL && optionsTraceOfTiresColorLightFL && roadFactureUpdateFL) {
            roadFactureUpdate();
        }
    } else {
        driverCPU();
    }

    // With dust switched on but the rider not yet released, neither branch runs and the dust is
    // left as it is. With dust switched off, a system still running is stopped.
    if (optionsDustOnRoadFL && onFL) {
        checkParticleDust(turnFL);
    } else if (!optionsDustOnRoadFL) {
        if (auto* dust = dustManager(); dust != nullptr && !dust->checkParticleIsStopped()) {
            dust->stopParticle();
        }
    }

    // Measures how long the present direction has been held, left or right alike; a change sets it
    // back to 0. The motor sound is driven by this time.
    if (timeTurnDeltaFL == turnFL) {
        timeTurnDelta += scene().time().deltaTime;
    } else {
        timeTurnDelta = 0.0f;
        timeTurnDeltaFL = turnFL;
    }

    if (audioMotorFL && audioMotorMgr != nullptr) {
        if (onFL) {
            audioMotorMgr->checkAudioMotor(timeTurnDelta, beginMotorEnginePower);
        } else {
            audioMotorMgr->audioMotorBeforeStartRace(beginMotorEnginePower);
        }
    }
}

void EnemyManager4::driverPLAYER()
{
    if (!onFL) {
        return;
    }
    // On autopilot the player's rider steers with the same aim routine as the computer's riders,
    // but keeps its nitro and the rest of the player's frame.
    if (scene().context().autopilot && loadTrackSensorsOK) {
        enemyBrain();
    } else {
        turnFL = scene().input().touchHeld();
    }
    showTurnPicture();
    // The nitro works from the `turnFL` decided above and writes the target power, so both calls
    // come ahead of the motor's step at the end.
    nitroCheck();
    nitroOn();
    showNitroFlame();
    motorMngr->checkMotorChanges(scene().time().deltaTime);
}

void EnemyManager4::showNitroFlame()
{
    if (nitroFlameObj == nullptr) {
        return;
    }
    // Step 5 gives no flame, step 6 a rate of 30 and step 8 a rate of 50.
    if (auto* flame = nitroFlameObj->get<platform::ParticleSystem>()) {
        // The flame burns while the nitro adds power (from the sixth step) and grows with it.
        flame->emission().rateOverTime =
            nitro.step() < 6 ? 0.0f : 30.0f + 10.0f * static_cast<float>(nitro.step() - 6);
    }
}

void EnemyManager4::driverCPU()
{
    // Aiming begins as soon as the sensors are known, even before the go signal, so `turnFL` is
    // already decided when the rider is released. Pictures and motor wait for `onFL`.
    if (loadTrackSensorsOK) {
        enemyBrain();
    }
    if (onFL) {
        showTurnPicture();
        motorMngr->checkMotorChanges(scene().time().deltaTime);
    }
}

void EnemyManager4::showTurnPicture()
{
    if (spriteRenderer == nullptr) {
        return;
    }
    // `spriteChangeTurnFL` is true while the left picture is still to be set and false while the
    // right one is. The renderer therefore gets a new sprite only when the direction changes, not
    // in every frame.
    if (turnFL) {
        if (spriteChangeTurnFL) {
            spriteRenderer->setSprite(spriteTurnLeft);
            spriteChangeTurnFL = false;
        }
    } else if (!spriteChangeTurnFL) {
        spriteRenderer->setSprite(spriteTurnRight);
        spriteChangeTurnFL = true;
    }
}

void EnemyManager4::enemyBrain()
{
    auto* sensor = curveTargetObj->get<RouteSensorManager>();
    assert(sensor != nullptr && "every route sensor carries its RouteSensorManager");
    // A rider may aim at a sensor whose own start has not run yet; its ends are then read here,
    // because the aim is computed from them.
    if (!sensor->started()) {
        sensor->readEnds();
    }
    const platform::Vec3 position = object().position();
    // The skill picks the point between the sensor's two ends and the inertia sets how far the
    // heading may be off before the turn changes. The hold flag goes in from the last frame and
    // comes back for the next, so it must not be reset in between.
    const RiderAim aim =
        riderAim(sensor->getLeftV3(), sensor->getRightV3(), motorMngr->skill, motorMngr->inertia,
                 position, object().rotation(), turnBlockInertiaFl);
    // The aim object shows where the rider looks (scripted runs' dumps list it).
    tmpObj->setPosition(position);
    tmpObj->setRotation(aim.heading);
    turnFL = aim.turn;
    turnBlockInertiaFl = aim.turnHeld;
}

// ---------------------------------------------------------------- nitro

void EnemyManager4::nitroCheck()
{
    nitro.check(turnFL, now());
}

void EnemyManager4::nitroOn()
{
    // Worked out from the begin power and not from the present one, so the gain does not build up
    // from frame to frame.
    motorMngr->enginePowerChange = nitro.enginePower(beginMotorEnginePower);
}

// ---------------------------------------------------------------- dust and tire traces

void EnemyManager4::checkParticleDust(bool _FL)
{
    const double t0 = now();
    scenery::ParticleBananaDustManager* dust = dustManager();
    // A change of direction restarts the clock. The time below is then 0, so the dust leaves this
    // same call at its lowest rate and size.
    if (particleDustFL != _FL) {
        particleDustTmpTime = t0;
        if (dust != nullptr) {
            dust->setDustRate(0.0f);
            dust->setDustSize(0.0f);
        }
    }
    particleDustFL = _FL;
    const auto t = static_cast<float>(t0 - particleDustTmpTime);
    if (dust != nullptr) {
        // The rate is 10 through the first second, 12 at 1.2 s and 15 from 1.5 s on. The size is
        // 0.3 until 0.3 s, then equals the time held, up to 1.
        dust->setDustRate(std::min(std::max(t * dustRatePerSecond, dustRateMin), dustRateMax));
        dust->setDustSize(std::min(std::max(t, dustSizeMin), dustSizeMax));
    }
    // After half a second the strength is 0.05, which takes 5 percent off each colour channel in
    // that frame. `frame` calls this method only with dust switched on, so traces depend on that
    // option as well.
    if (optionsTraceOfTiresFL && t > traceAfter) {
        drawToRoadFacture(t * traceStrengthPerSecond);
    }
}

void EnemyManager4::drawToRoadFacture(float _hwMn)
{
    if (roadFacture == nullptr || rearWheelsLeftObj == nullptr || rearWheelsRightObj == nullptr) {
        return;
    }
    const Pixel left = roadPixel(rearWheelsLeftObj->position());
    const Pixel right = roadPixel(rearWheelsRightObj->position());
    // Both colours are read before anything is painted. Where the two crosses overlap, the right
    // tire would otherwise darken what the left one has just darkened.
    const platform::Color leftColour = roadFacture->getPixel(left.x, left.y);
    const platform::Color rightColour = roadFacture->getPixel(right.x, right.y);
    const auto darken = [this, _hwMn](platform::Color c) {
        const auto channel = [this, _hwMn](float v) {
            // A channel of 0.5 at strength 0.1 becomes 0.45. Passing over the same pixel again
            // darkens it further, down to the floor. Alpha is kept.
            return std::max(v - v * _hwMn, maxTraceOfTiresColorDark);
        };
        return platform::Color{channel(c.r), channel(c.g), channel(c.b), c.a};
    };
    const auto cross = [this](Pixel p, platform::Color c) {
        // A tire off the picture paints nothing, not even the neighbours that are on it.
        if (!inside(*roadFacture, p)) {
            return;
        }
        // The whole cross takes the colour worked out for its centre, so the neighbours' own
        // colours are replaced and not darkened one by one.
        roadFacture->setPixel(p.x, p.y, c);
        roadFacture->setPixel(p.x - 1, p.y, c);
        roadFacture->setPixel(p.x + 1, p.y, c);
        roadFacture->setPixel(p.x, p.y + 1, c);
        roadFacture->setPixel(p.x, p.y - 1, c);
    };
    cross(left, darken(leftColour));
    cross(right, darken(rightColour));
}

void EnemyManager4::roadFactureUpdate()
{
    if (roadFacture == nullptr) {
        return;
    }
    // Lowered before the sequence starts and raised again only after the upload, which leaves one
    // upload pending at a time.
    roadFactureUpdateFL = false;
    scene().startSequence(*this, {{roadUploadDelay, [this] {
                                       roadFacture->upload();
                                       roadFactureUpdateFL = true;
                                   }}});
}

// ---------------------------------------------------------------- physics

void EnemyManager4::fixedStep()
{
    if (!onFL || rb == nullptr) {
        return;
    }
    // The limit only stops the push; it does not brake. A rider knocked beyond `maxSpeed` keeps
    // its speed here and gets no force until it is slower again.
    if (rb->velocity().length() < motorMngr->maxSpeed) {
        rb->addForce(object().up() * motorMngr->enginePower);
    }
    // There is no neutral position: the rider spins one way or the other in each step, and a
    // straight course comes from alternating. At 150 degrees a second a left turn gets 150 and a
    // right turn -127.5 with the factor 0.85.
    rb->setAngularVelocity(turnFL
                               ? motorMngr->maxAngularSpeed
                               : -motorMngr->maxAngularSpeed * motorMngr->angularTurnRightFactor);
}

void EnemyManager4::contactStart(const platform::Contact& contact)
{
    const platform::Vec2 rv = contact.relativeVelocity;
    if (audioCollision != nullptr) {
        audioCollision->playSoundCollision(rv.length(), EndRaceFL);
    }
    // Limited to the player's rider, so a bump between two computer riders is neither counted nor
    // given the extra push.
    if (driverPlayerFL && contact.other != nullptr) {
        scenery::ComplimentManager::addHwMnCollision(contact.other->tag());
        pushOpponent(contact);
    }
    if (cameraShake != nullptr && !EndRaceFL) {
        cameraShake->hardCrash(rv.length(), contact.normal);
    }
    if (particleCollMnr != nullptr) {
        particleCollMnr->bananaCollision(contact);
    }
}

void EnemyManager4::pushOpponent(const platform::Contact& contact)
{
    if (contact.other->tag() != riderTag) {
        return;
    }
    if (auto* otherBody = contact.other->get<platform::Rigidbody2D>()) {
        // A mass of 1 gives no push. With mass 1.5 and a relative velocity of (2, 0) the factor is
        // -200 * 0.5 = -100, so the other rider gets a force of (-200, 0).
        otherBody->addForce(contact.relativeVelocity * (-massPushPerUnit * (beginRB2DMass - 1.0f)));
    }
}

// ---------------------------------------------------------------- route sensors

void EnemyManager4::triggerEnter(platform::Object& other)
{
    // Other triggers are ignored, and so are route sensors until `setCurves` has filled the list
    // that is searched below.
    if (other.tag() != routeSensorTag || !loadTrackSensorsOK) {
        return;
    }
    const auto n = static_cast<std::int32_t>(curves.size());
    // Taken before the sensor is handled: the crossing that ends the race still counts as a lap,
    // while later ones by a finished rider do not.
    const bool endedBefore = raceData->endRaceFL;
    for (std::int32_t i = 0; i < n; ++i) {
        // Sensors are matched by name and the search stops at the first hit, so the names on one
        // track must differ.
        if (curves[static_cast<std::size_t>(i)]->name() == other.name()) {
            passRouteSensor(i, n, endedBefore);
            break;
        }
    }
    // Runs at each route sensor after the finish as well, not just at the crossing that ends the
    // race; `finishRace` guards its one-time parts itself.
    if (raceData->endRaceFL) {
        finishRace();
    }

    // These draws follow `finishRace` because it sets new bounds for inertia and skill, and the
    // draws should already use them. They happen at any route sensor, even one that is not the
    // present target.
    motorMngr->randomInertia();
    motorMngr->randomSkill();
    takeSensorLayer(other.layer());

    if (driverPlayerFL) {
        // By now `curveTargetNr` already names the next target if the right sensor was passed. On
        // the finishing crossing `driverPlayerFL` has just been cleared, so this check is left
        // out.
        scenery::ComplimentManager::checkSensor(n, curveTargetNr);
    }
}

void EnemyManager4::passRouteSensor(std::int32_t i, std::int32_t n, bool endedBefore)
{
    const platform::Object& sensor = *curves[static_cast<std::size_t>(i)];
    // Only the sensor aimed at counts. Touching an earlier one again or cutting ahead to a later
    // one changes neither the target, the lap nor the place.
    if (sensor.name() != curveTargetObj->name()) {
        return;
    }
    // With 8 sensors, index 6 leads to 7, and index 7 wraps round to 0.
    const std::int32_t j = i > n - 2 ? 0 : i + 1;
    curveTargetNr = j;
    curveTargetObj = curves[static_cast<std::size_t>(j)];
    if (!endedBefore && sensor.name() == curves[0]->name()) {
        raceData->startLap(now());
        if (driverPlayerFL && progress != nullptr) {
            progress->playerStartedLap(raceData->actualNrLap, raceData->endRaceFL, now());
        }
    }
    if (progress != nullptr) {
        // Comes after `startLap`, since the progress value is built from the lap count and would
        // otherwise place a rider on the line one lap too low.
        raceData->actualPlace =
            progress->report(bananaStartingNr, Standings::progressAt(i, n, raceData->actualNrLap));
    }
}

void EnemyManager4::finishRace()
{
    EndRaceFL = true;
    // Reports the finish time once, although this method is called again at later sensors.
    if (!raceData->endRaceVisualEffectFL) {
        if (helperSceneObjectsMgr != nullptr) {
            // From the clock's own instants: close finishes compare these to the millisecond.
            helperSceneObjectsMgr->endRace(raceData->timeEnd - raceData->timeStart, driverPlayerFL);
        }
        raceData->endRaceVisualEffectFL = true;
    }
    if (driverPlayerFL) {
        // From the next frame on `driverCPU` steers this rider. The flag is cleared only after
        // `endRace` has been told whose finish it was, and clearing it also keeps `playerFinished`
        // from being called twice.
        driverPlayerFL = false;
        if (progress != nullptr) {
            progress->playerFinished(raceData->actualPlace);
        }
    }
    // Repeated at each further sensor, so a finished rider's driving values keep changing; the
    // power is drawn from the second call on.
    motorMngr->randomEndRaceMotorValues();
    if (audioMotorMgr != nullptr) {
        audioMotorMgr->endRaceFL = true;
    }
}

void EnemyManager4::takeSensorLayer(int sensorLayer)
{
    object().setLayer(sensorLayer);
    const int layer = object().layer();
    // Any other layer is taken over too, but the mask settings stay as the last bridge layer left
    // them.
    if (layer != layerOnBridgeUp && layer != layerOnBridgeDown && layer != layerUnderBridge) {
        return;
    }
    const bool under = layer == layerUnderBridge;
    if (spriteRenderer != nullptr) {
        // Under the bridge the rider is drawn only outside the mask, so the masked part of the
        // road covers it. Dust, sparks, marker ring and flame follow the same rule, or they would
        // show on top of the bridge while the rider is hidden.
        spriteRenderer->setMaskInteraction(under ? platform::MaskInteraction::VisibleOutsideMask
                                                 : platform::MaskInteraction::None);
    }
    if (auto* dust = dustManager()) {
        dust->setMask(under);
    }
    if (particleCollMnr != nullptr) {
        particleCollMnr->setMask(under);
    }
    const platform::MaskInteraction hidden =
        under ? platform::MaskInteraction::VisibleOutsideMask : platform::MaskInteraction::None;
    if (playerMarkerObj != nullptr) {
        if (auto* ring = playerMarkerObj->get<platform::SpriteRenderer>()) {
            ring->setMaskInteraction(hidden);
        }
    }
    if (nitroFlameObj != nullptr) {
        if (auto* flame = nitroFlameObj->get<platform::ParticleSystem>()) {
            flame->renderer().maskInteraction = hidden;
        }
    }
}

void EnemyManager4::references(platform::References& refs) const
{
    // The player marker and the nitro flame are not listed as required; the code tests both for
    // null wherever it uses them.
    refs.required("bananasAtlas", bananasAtlas);
    refs.required("lookRaceAtlas", lookRaceAtlas);
    refs.required("particleDustObj", particleDustObj);
    refs.required("rearWheelsLeftObj", rearWheelsLeftObj);
    refs.required("rearWheelsRightObj", rearWheelsRightObj);
    refs.required("audioMotorObj", audioMotorObj);
    refs.required("audioListener", audioListener);
    refs.required("audioCollisionObj", audioCollisionObj);
    refs.required("particleCollisionObj", particleCollisionObj);
}

} // namespace race
