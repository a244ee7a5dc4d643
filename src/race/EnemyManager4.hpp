#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "race/BananaMotorManager.hpp"
#include "race/BananaRaceData.hpp"
#include "race/RiderNitro.hpp"
#include "race/Standings.hpp"

namespace platform {
class AudioListener;
class Object;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
class SpriteSheet;
class Texture;
} // namespace platform

namespace scenery {
class AudioCollisionManager;
class AudioMotorManager;
class CameraShake;
class ParticleBananaCollisionManager;
class ParticleBananaDustManager;
} // namespace scenery

namespace race {

class HelperSceneObjectsManager;
class PlayerProgress;

/// A banana rider, the player's included (`driverPlayerFL`). It never drives straight: every
/// physics step it pushes its body along its heading and turns at its motor's turning speed, left
/// while `turnFL` is set, right otherwise. The player sets the flag by touching, the computer by
/// aiming at a point across the next route sensor. At each sensor it advances its target, counts
/// laps, reports its progress to the standings and re-rolls its aim; while it holds a turn its rear
/// tires darken the road texture.
///
/// The race manager makes every rider from one template and configures it before its start-up
/// runs; the rider owns its motor, its race data, its nitro and its aiming object.
///
/// Timing: the touch (or the computer's aim) is read in `frame()`, and `fixedStep()` turns the
/// body by it; since a frame runs its physics steps before its frame step, the touch read in one
/// frame steers the physics steps of the next. The engine settles the world first (contacts,
/// sensors) so that every rider's decision in a frame sees the same settled positions; the
/// player and the computer riders thus decide on equal terms, one frame (1/60 s) before their
/// bodies follow, and a scripted run steers the same way every time.
/// A name kept from the original design: docs/names.md says what it is.
class EnemyManager4 : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Physics layers of the route sensors that move a rider under or onto a bridge.
    static constexpr int layerUnderBridge = 8;
    static constexpr int layerOnBridgeUp = 9;
    static constexpr int layerOnBridgeDown = 10;

    void start() override;
    void frame() override;
    void fixedStep() override;
    void contactStart(const platform::Contact& contact) override;
    void triggerEnter(platform::Object& other) override;

    /// Racing on or off; the race data's race and lap clocks start at `_time` (game seconds).
    void setOnFL(bool _FL, double _time);
    bool getOnFL() const { return onFL; }
    /// Dust in the rider's colour; once per rider at the start.
    void setStartDustColor();
    /// Hear the race from this rider (the player's) or not.
    void setAudioListener(bool _FL);
    /// The dust style ("smoke01" .. "smoke04"); works before start-up.
    void setDustParticleMaterial(const std::string& _name);
    /// Pictures and spark colour of colour type `_typeNr` (0 = the player's yellow).
    void setBananaType(std::int32_t _typeNr);
    void destroyTmpObj();
    /// The track's route sensors in lap order; the rider heads for the first.
    void setCurves(const std::vector<platform::Object*>& _trackSensors);

    /// One pass of tire traces under both rear wheels with strength `_hwMn` (0..1 per frame).
    void drawToRoadFacture(float _hwMn);
    /// Uploads the painted road 0.1 s of game time from now; no second upload is queued meanwhile.
    void roadFactureUpdate();
    /// The track's road texture, shared by all riders; not owned.
    void setRoadFacture(platform::Texture* _roadFacture) { roadFacture = _roadFacture; }
    /// This rider's darkening; its darkest channel value becomes 0.85 - `_hwMn`.
    void setDeltaTraceOfTiresColorDark(float _hwMn);

    // Configuration by the race manager, before start-up.
    void setDriverPlayerFL(bool _FL) { driverPlayerFL = _FL; }
    bool getDriverPlayerFL() const { return driverPlayerFL; }
    /// Base engine power, target turning speed (degrees/s), skill bounds and body mass.
    void setMotorParameters(float _engPwr, float _angSpd, float _skillMin, float _skillMax,
                            float _mass);
    float getBeginMotorEnginePower() const { return beginMotorEnginePower; }
    float getBeginMotorAngularSpeed() const { return beginMotorAngularSpeed; }
    float getBeginMotorSkillMin() const { return beginMotorSkillMin; }
    float getBeginMotorSkillMax() const { return beginMotorSkillMax; }
    float getBeginRB2DMass() const { return beginRB2DMass; }
    void setBananTypeNr(std::int32_t _typeNr) { bananTypeNr = _typeNr; }
    std::int32_t getBananTypeNr() const { return bananTypeNr; }
    void setHwMnLap(std::int32_t _hwMn) { hwMnLap = _hwMn; }
    std::int32_t getHwMnLap() const { return hwMnLap; }
    /// Where the rider reports its progress, laps and finish (the race manager's); not owned.
    /// Without it the rider keeps its progress to itself.
    void setProgress(PlayerProgress* _progress) { progress = _progress; }
    void setBananaStartingNr(std::int32_t _nr) { bananaStartingNr = _nr; }
    std::int32_t getBananaStartingNr() const { return bananaStartingNr; }
    void setGraphicsOptionsSetings(bool _dustFL, bool _traceFL, bool _traceLightFL);
    void setAudioMotorFL(bool _FL) { audioMotorFL = _FL; }
    /// The relay to the finish effects; not owned.
    void setHelperSceneObjectsMgr(HelperSceneObjectsManager* _mgr) { helperSceneObjectsMgr = _mgr; }
    /// Draw the rider with the shop look `_name` ("look02" ..) instead of its colour pictures.
    void checkNewLookImageFromShop(bool _FL, const std::string& _name);
    float getMaxTraceOfTiresColorDark() const { return maxTraceOfTiresColorDark; }

    // State, for the race manager, the screens and tests.
    bool getTurnFL() const { return turnFL; }
    std::int32_t getNitroStep() const { return nitro.step(); }
    std::int32_t getCurveTargetNr() const { return curveTargetNr; }
    platform::Object* getCurveTargetObj() const { return curveTargetObj; }
    bool getEndRaceFL() const { return EndRaceFL; }
    /// Made at start-up; null before.
    BananaMotorManager* getMotorMngr() const { return motorMngr.get(); }
    BananaRaceData* getRaceData() const { return raceData.get(); }
    /// Whether the rider turns left now (the touch held, or the aim's choice), and its picture
    /// for either way: what a ghost of it shows.
    bool isTurningLeft() const { return turnFL; }
    const platform::Sprite* turnPicture(bool left) const
    {
        return left ? spriteTurnLeft : spriteTurnRight;
    }
    const platform::Sprite* getShownSprite() const;

    // Scene references: parts of the rider template.
    const platform::SpriteSheet* bananasAtlas = nullptr;
    const platform::SpriteSheet* lookRaceAtlas = nullptr;
    platform::Object* particleDustObj = nullptr;
    platform::Object* rearWheelsLeftObj = nullptr;
    platform::Object* rearWheelsRightObj = nullptr;
    platform::Object* audioMotorObj = nullptr;
    platform::AudioListener* audioListener = nullptr;
    platform::Object* audioCollisionObj = nullptr;
    platform::Object* particleCollisionObj = nullptr;
    /// The player's ring (shown only on the player's rider) and the nitro flame behind it.
    platform::Object* playerMarkerObj = nullptr;
    platform::Object* nitroFlameObj = nullptr;
    /// The race camera's shake, handed to the player's rider by the race manager (none for the
    /// computer riders): told of the rider's contacts while its race runs.
    scenery::CameraShake* cameraShake = nullptr;

  private:
    /// Player's frame: touch (or the autopilot's aim) into `turnFL`, nitro, motor.
    void driverPLAYER();
    /// Computer's frame: aim, and while racing the picture and the motor.
    void driverCPU();
    /// The aim step: sets `turnFL` so the rider weaves along the line to its aim point.
    void enemyBrain();
    /// Shows the left or right picture when the turn direction has changed.
    void showTurnPicture();
    /// The frame's tap counting and the engine power it gives.
    void nitroCheck();
    void nitroOn();
    /// A sensor of the track was entered: `i` is its place in lap order, `n` the sensor count.
    /// Advances the target when it was the target, starts a lap at the line, asks for the place.
    void passRouteSensor(std::int32_t i, std::int32_t n, bool endedBefore);
    /// The race is over for this rider: the finish show, the player's end-of-race screen, the
    /// motor's cool-down values.
    void finishRace();
    /// Takes the sensor's physics layer; under a bridge the rider, its dust and its sparks are
    /// hidden by the deck's mask.
    void takeSensorLayer(int sensorLayer);
    /// The player's push on a rider it hits, stronger the heavier the player's upgraded mass.
    void pushOpponent(const platform::Contact& contact);
    void checkParticleDust(bool _FL);
    scenery::ParticleBananaDustManager* dustManager();
    double now() const;
    /// The nitro flame burns while the nitro steps add power.
    void showNitroFlame();

    platform::Object* curveTargetObj = nullptr;
    platform::Object* tmpObj = nullptr;
    std::vector<platform::Object*> curves;
    platform::SpriteRenderer* spriteRenderer = nullptr;
    platform::Rigidbody2D* rb = nullptr;
    platform::Texture* roadFacture = nullptr;
    scenery::ParticleBananaDustManager* particleDustMgr = nullptr;
    scenery::ParticleBananaCollisionManager* particleCollMnr = nullptr;
    scenery::AudioMotorManager* audioMotorMgr = nullptr;
    scenery::AudioCollisionManager* audioCollision = nullptr;
    PlayerProgress* progress = nullptr;
    HelperSceneObjectsManager* helperSceneObjectsMgr = nullptr;
    std::unique_ptr<BananaMotorManager> motorMngr;
    std::unique_ptr<BananaRaceData> raceData;
    const platform::Sprite* spriteTurnLeft = nullptr;
    const platform::Sprite* spriteTurnRight = nullptr;
    const platform::Sprite* spriteNeutral = nullptr;
    std::string spriteNameLeft;
    std::string spriteNameRight;
    std::string spriteNameNeutral;
    std::string newLookImageName;
    bool particleDustFL = false;
    double particleDustTmpTime = 0.0;
    std::int32_t bananTypeNr = 1;
    std::int32_t hwMnLap = 0;
    std::int32_t bananaStartingNr = 0;
    std::int32_t curveTargetNr = 0;
    bool onFL = false;
    bool turnFL = false;
    bool turnBlockInertiaFl = false;
    bool spriteChangeTurnFL = false;
    bool loadTrackSensorsOK = false;
    bool driverPlayerFL = false;
    float beginMotorEnginePower = 0.0f;
    /// Degrees per second.
    float beginMotorAngularSpeed = 0.0f;
    float beginMotorSkillMin = 0.0f;
    float beginMotorSkillMax = 0.0f;
    float beginRB2DMass = 1.0f;
    RiderNitro nitro;
    bool roadFactureUpdateFL = true;
    float maxTraceOfTiresColorDark = 0.75f;
    float deltaTraceOfTiresColorDark = 0.0f;
    float beginTraceOfTiresColorDark = 0.85f;
    bool optionsDustOnRoadFL = false;
    bool optionsTraceOfTiresFL = false;
    bool optionsTraceOfTiresColorLightFL = false;
    bool audioMotorFL = false;
    float timeTurnDelta = 0.0f;
    bool timeTurnDeltaFL = true;
    bool EndRaceFL = false;
    bool newLookImageFL = false;
};

} // namespace race
