/*
 * Runs one race from loading to teardown: it activates a track, makes the riders from a template,
 * starts and stops them together and books the result in the player's data. The start-up step
 * gathers the tracks and wired objects, and a level load then builds the field from a snapshot of
 * race settings taken from the player's data, or from a recording when one is being replayed. The
 * riders live in the scene and are only listed here; that list drives starting, stopping,
 * destroying and the check that the whole field has finished. A race is expected to go through
 * loading, then switching the riders on, then the forced end, which needs a loaded track.
 */
#include "race/GameMngr.hpp"

#include "engine/ads/AdService.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/replay/RaceRecorder.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/AdvManager.hpp"
#include "race/BananaRaceData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/HelperSceneObjectsManager.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "race/RaceScreens.hpp"
#include "race/TrackManager.hpp"
#include "scenery/AudienceManager.hpp"
#include "scenery/CameraShake.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace race {

namespace {

// Precondition: the object carries the rider component. The reference stays good only as long as
// the object lives in the scene.
EnemyManager4& riderOf(platform::Object& banan)
{
    auto* rider = banan.get<EnemyManager4>();
    assert(rider != nullptr && "the rider template carries an EnemyManager4");
    return *rider;
}

} // namespace

void GameMngr::start()
{
    if (raceInterfaceObj != nullptr) {
        raceIntMngr = raceInterfaceObj->get<RaceInterfaceManager>();
    }
    if (playerDataObj != nullptr) {
        playerData = playerDataObj->get<playerdata::PlayerData>();
    }
    track.clear();
    if (tracksAllObj != nullptr) {
        for (const auto& child : tracksAllObj->children()) {
            // A child's position becomes its track number. A child without a TrackManager still
            // takes its slot, so the numbers after it don't shift, and isTrackAvailable() turns
            // that slot down later.
            track.push_back(child.get());
            if (auto* trackMgr = child->get<TrackManager>()) {
                // Sensors and starting places are prepared once here, because loading a level only
                // reads them.
                trackMgr->setSensors();
                trackMgr->setStartingPlaces();
            }
        }
    }
    if (HelperSceneObjectsObj != nullptr) {
        helperSceneObjectsMgr = HelperSceneObjectsObj->get<HelperSceneObjectsManager>();
    }
}

void GameMngr::frame()
{
    // The check for an empty list matters: all_of is true for no riders, so without it the
    // recorder would be told of a finish with no race loaded. Race data is null until a rider's
    // own start-up has run, which counts as not finished.
    if (platform::RaceRecorder* recorder = scene().context().recorder;
        recorder != nullptr && !opponent.empty() &&
        std::all_of(opponent.begin(), opponent.end(), [](platform::Object* banan) {
            const BananaRaceData* data = riderOf(*banan).getRaceData();
            return data != nullptr && data->endRaceFL;
        })) {
        recorder->everyoneFinished();
    }
    // While a video is up it owns the keys: R would take the game away under it.
    const platform::AdService* ads = scene().context().ads;
    if (scene().input().keyPressed(platform::Key::R) && (ads == nullptr || !ads->isShowing())) {
        scene().requestReload();
    }
}

bool GameMngr::isTrackAvailable(std::int32_t _nrTrack) const
{
    // The negative test comes first, since a negative number cast to size_t would turn into a huge
    // index.
    if (_nrTrack < 0 || static_cast<std::size_t>(_nrTrack) >= track.size() ||
        track[static_cast<std::size_t>(_nrTrack)] == nullptr) {
        return false;
    }
    const auto* manager = track[static_cast<std::size_t>(_nrTrack)]->get<TrackManager>();
    return manager != nullptr && manager->available;
}

// Returns false before touching any race state when the track can't be used. Otherwise the order
// matters: settings are fixed first, then the track, then the riders that stand on it, and last
// the audience, standings and panels that need the finished field.
bool GameMngr::loadLvl(std::int32_t _nrTrack, std::int32_t _nrLvl)
{
    assert(playerData != nullptr && "the race manager is wired to the player data store");
    if (!isTrackAvailable(_nrTrack)) {
        // Its data could not be read (the log said why at start-up): there is nothing to race.
        platform::Log::line("race: track " + std::to_string(_nrTrack) + " is unavailable");
        return false;
    }
    practiceRace = false;
    // The request flag is used up here, so a plain loadLvl() afterwards is an ordinary race again.
    timeTrial = loadingTimeTrial;
    loadingTimeTrial = false;
    actualLvl = _nrLvl;
    // Every race is recorded from here, before its first draw; a replay reads what the
    // recorded race read and puts the generator back as it stood.
    settings = RaceSettings::fromPlayerData(*playerData);
    replay = false;
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        platform::RaceRecording header;
        header.track = _nrTrack;
        header.level = _nrLvl;
        settings.into(header);
        if (timeTrial) {
            header.settings.emplace_back("timeTrial", "1");
        }
        // A non-null result means a recorded race is being replayed, and its settings replace the
        // player's current ones. The header is moved away and must not be read after this call.
        if (const platform::RaceRecording* played =
                recorder->levelLoaded(std::move(header), scene().random())) {
            settings = RaceSettings::fromRecording(*played);
            replay = true;
        }
    }
    // Copied only now, so that a replay's settings are the ones that count.
    optionsDustOnRoadFL = settings.dustOnRoad;
    optionsTraceOfTiresFL = settings.traceOfTires;
    optionsTraceOfTiresColorLightFL = settings.traceOfTiresColorLight;
    optionsSoundsFL = settings.engineSound;

    loadTrack(_nrTrack);
    auto* trackMgr = track[static_cast<std::size_t>(actualTrack)]->get<TrackManager>();
    assert(trackMgr != nullptr && "every track carries its TrackManager");
    startingPlaces = trackMgr->getStartingPlaces();
    startingPlacesRotation = trackMgr->getStartingPlacesRotation();
    // The player's rider gets the listener in loadBananas2(), so the camera gives its own up
    // first.
    setMainCameraAudioListener(false);
    loadBananas2(_nrLvl);
    if (helperSceneObjectsMgr != nullptr) {
        helperSceneObjectsMgr->setFirstFL(true);
    }
    if (auto* audience = track[static_cast<std::size_t>(actualTrack)]
                             ->getInChildren<scenery::AudienceManager>()) {
        audience->makeFans(_nrLvl, _nrTrack, opponent);
    }
    standings.startField(static_cast<std::int32_t>(opponent.size()));
    if (raceIntMngr != nullptr) {
        raceIntMngr->setBeginTextHwMnLap(hwMnLap);
        // Both numbers are the field size because the player starts from the last place, for
        // example 8 of 8.
        raceIntMngr->setBeginTextPosition(hwMnBananas, hwMnBananas);
        if (MiddleBellManager* middleBell = raceIntMngr->getMiddleBell()) {
            middleBell->show(standings, playerClock);
            progress.setPanel(middleBell);
            middleBell->countLaps = !timeTrial;
        }
        raceIntMngr->setRaceInterfacePosition(*trackMgr);
    }
    if (helperSceneObjectsMgr != nullptr) {
        helperSceneObjectsMgr->setRaceInterfacePosition(*trackMgr);
    }
    // A replay rides the race, not the cards the player closed before it.
    if (_nrLvl == 1 && tutorialInterfaceobj != nullptr && !replay && !timeTrial) {
        if (auto* tutorial = tutorialInterfaceobj->get<TutorialScreen>()) {
            tutorial->tutorialSetOn(_nrTrack);
        }
    }
    return true;
}

bool GameMngr::loadTimeTrial(std::int32_t _nrTrack, std::int32_t _nrLvl)
{
    loadingTimeTrial = true;
    const bool loaded = loadLvl(_nrTrack, _nrLvl);
    // Needed when the load fails: loadLvl() then returns before it uses up the flag, and the next
    // ordinary race would become a time trial.
    loadingTimeTrial = false;
    practiceRace = loaded;
    return loaded;
}

bool GameMngr::loadLvlRestart()
{
    // Either load overwrites practiceRace, so the value is kept and put back, also when the load
    // fails.
    const bool practice = practiceRace;
    const bool loaded =
        timeTrial ? loadTimeTrial(actualTrack, actualLvl) : loadLvl(actualTrack, actualLvl);
    practiceRace = practice;
    return loaded;
}

bool GameMngr::raceInterfaceStart()
{
    if (raceInterfaceObj != nullptr) {
        raceInterfaceObj->setActive(true);
    }
    if (raceIntMngr != nullptr) {
        raceIntMngr->animatorStartFadeOut(actualTrack);
        raceIntMngr->setTextNrLevel(actualLvl);
    }
    return true;
}

// Expects a number already passed by isTrackAvailable(), as the index is not checked here.
bool GameMngr::loadTrack(std::int32_t _nrTrack)
{
    actualTrack = _nrTrack;
    platform::Object& current = *track[static_cast<std::size_t>(_nrTrack)];
    current.setActive(true);
    // Cleared first, so a track without a road picture doesn't leave the riders painting on the
    // previous track's texture.
    actualTrackRoadFacture = nullptr;
    if (platform::Object* road = current.find("images/roadFacture")) {
        if (auto* renderer = road->get<platform::SpriteRenderer>();
            renderer != nullptr && renderer->sprite()) {
            actualTrackRoadFacture = &renderer->sprite()->texture();
        }
    }
    return true;
}

bool GameMngr::loadBananas2(std::int32_t _nrLvl)
{
    // The last digit of the level gives the number of opponents, with 0 read as 10. Level 7 has 7
    // opponents and 8 riders, level 10 has 11 riders, level 23 has 4. The track must offer at
    // least that many starting places.
    std::int32_t k = _nrLvl % 10;
    if (k == 0) {
        k = 10;
    }
    if (timeTrial) {
        // The player alone on the track.
        k = 0;
    }
    hwMnBananas = k + 1;
    opponent.clear();
    const auto* trackMgr = track[static_cast<std::size_t>(actualTrack)]->get<TrackManager>();
    MiddleBellManager* middleBell = raceIntMngr != nullptr ? raceIntMngr->getMiddleBell() : nullptr;
    for (std::int32_t i = 0; i <= k; ++i) {
        const auto place = static_cast<std::size_t>(i);
        platform::Object& banan = scene().instantiate(opponentPre, "rider" + std::to_string(i));
        opponent.push_back(&banan);
        // The player's rider passes through the opponent setup too and is overwritten below. Any
        // colour draw made for it is part of the random sequence, so skipping it would shift the
        // later draws.
        setBananaParameters(banan, true);
        EnemyManager4& rider = riderOf(banan);
        rider.setCurves(trackMgr->getSensors());
        banan.setPosition(startingPlaces[place]);
        banan.setRotation(startingPlacesRotation[place]);
        rider.setProgress(middleBell != nullptr ? &progress : nullptr);
        rider.setBananaStartingNr(i);
        // The last index is the player's, which also holds in a time trial, where k is 0 and the
        // loop runs once.
        if (i == k) {
            rider.setDriverPlayerFL(true);
            setBananaParameters(banan, false);
            rider.setAudioListener(true);
        }
        rider.setRoadFacture(actualTrackRoadFacture);
        rider.setGraphicsOptionsSetings(optionsDustOnRoadFL, optionsTraceOfTiresFL,
                                        optionsTraceOfTiresColorLightFL);
        rider.setAudioMotorFL(optionsSoundsFL);
        rider.setHelperSceneObjectsMgr(helperSceneObjectsMgr);
        rider.setDeltaTraceOfTiresColorDark(
            scene().random().range(settings.traceOfTiresDark - 0.1f, settings.traceOfTiresDark));
    }
    // Set again for the next field, whose first rider must once more get the fixed colour type.
    firstOpponentFL = true;
    return true;
}

void GameMngr::setBananaParameters(platform::Object& banan, bool isOpponentFL)
{
    EnemyManager4& rider = riderOf(banan);
    // Difficulty step: integer division adds one per ten levels, and each track adds two. Level 25
    // on track 1 gives 24 / 10 + 2 = 4, so the skill bounds are 0.61 and 0.21. They stop falling
    // at 0.4 from step 10 and at 0.05 from step 9.
    const auto s = static_cast<float>((actualLvl - 1) / 10 + 2 * actualTrack);
    const float skillMin = std::max(0.4f, 0.75f - 0.035f * s);
    const float skillMax = std::max(0.05f, 0.35f - 0.035f * s);

    if (isOpponentFL) {
        // Step 4 gives a power of about 2.57 and 104 degrees per second; power is capped from step
        // 12.
        rider.setMotorParameters(std::min(3.9f, s / 6.0f + 1.9f), std::min(175.0f, s + 100.0f),
                                 skillMin, skillMax, 1.0f);
        std::int32_t type = 0;
        // Up to level 70, the first opponent always gets the type of its block of ten levels, so
        // that type is sure to appear. At level 25, c is 2: the first gets type 3 and the others
        // draw with the bounds 1 and 4.
        if (actualLvl <= 70) {
            const std::int32_t c = ((actualLvl - 1) / 10) % 7;
            if (firstOpponentFL) {
                type = c + 1;
                firstOpponentFL = false;
            } else {
                type = scene().random().range(1, c + 2);
            }
        } else {
            type = scene().random().range(1, 8);
        }
        rider.setBananTypeNr(type);
    } else {
        const auto engine = static_cast<float>(settings.enginePowerLvl);
        const auto massLvl = static_cast<float>(settings.massLvl);
        // Engine level 1 gives power 2 and 100 degrees per second, level 11 gives 2.75 and 137.5.
        // Turning speed follows the power and reaches its cap of 200 at power 4, before the power
        // reaches its own at level 31.
        const float power = std::min(4.25f, (engine - 1.0f) * 0.075f + 2.0f);
        const float angular = std::min(200.0f, (power - 2.0f) * 50.0f + 100.0f);
        const float mass = std::min(1.125f, (massLvl - 1.0f) * 0.005f + 1.0f);
        rider.setMotorParameters(power, angular, skillMin, skillMax, mass);
        // Size grows twice as fast as mass: the heaviest rider, 1.125, is drawn at scale 1.25.
        const float scale = 1.0f + 2.0f * (mass - 1.0f);
        banan.setLocalScale({scale, scale, scale});
        rider.setBananTypeNr(0);
        if (MainCameraObj != nullptr) {
            rider.cameraShake = MainCameraObj->get<scenery::CameraShake>();
        }
        const std::string& look = settings.look;
        if (look != "look01") {
            rider.checkNewLookImageFromShop(true, look);
        }
    }

    // Laps rise with the last digit of the level: 1 gives 1, 4 gives 2, 9 and 0 give 5. loadLvl()
    // shows this number after the field is built.
    const std::int32_t r = actualLvl % 10;
    hwMnLap = timeTrial ? 3 : r == 0 ? 5 : (r + 1) / 2;
    rider.setHwMnLap(hwMnLap);
    rider.setDustParticleMaterial(settings.smoke);
}

bool GameMngr::setOnAllCars()
{
    // The recorder sees the random generator before any rider is switched on.
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        recorder->raceStarted(scene().random());
    }
    // One time is read for the whole field, so the riders' race clocks start level.
    const double t = scene().time().time;
    for (platform::Object* banan : opponent) {
        EnemyManager4& rider = riderOf(*banan);
        rider.setOnFL(true, t);
        rider.setStartDustColor();
    }
    if (raceIntMngr != nullptr) {
        raceIntMngr->setRunTimersFL(true);
    }
    return true;
}

bool GameMngr::statsAddStartRaceCount()
{
    if (replay || timeTrial) {
        return false;
    }
    return playerData->addStartRaceCount();
}

// Replays and time trials leave the statistics alone. For the level's own count, races are added
// up to and including the first win, which then freezes it: places 3, 2, 1 leave a count of 3, and
// later races don't change it.
bool GameMngr::statsEndRace(std::int32_t _playerPlace)
{
    if (replay || timeTrial) {
        return false;
    }
    playerData->addEndRaceCount();
    playerData->addPlaceRaceCount(_playerPlace);
    if (!playerData->getLvlRaceCountFL(actualLvl)) {
        playerData->addLvlRaceCount(actualLvl);
        if (_playerPlace <= 1) {
            playerData->setLvlRaceCountFL(actualLvl, true);
        }
    }
    return true;
}

bool GameMngr::setOffAllCars()
{
    const double t = scene().time().time;
    for (platform::Object* banan : opponent) {
        riderOf(*banan).setOnFL(false, t);
    }
    return true;
}

bool GameMngr::destroyAllCars()
{
    for (platform::Object* banan : opponent) {
        // Called while the rider still exists, before its object is handed over for destruction.
        riderOf(*banan).destroyTmpObj();
        scene().destroy(*banan);
    }
    // The objects go at the end of the frame; the list forgets them now, so nothing reaches a
    // rider of a torn-down race.
    opponent.clear();
    return true;
}

// Riders are switched off before they are destroyed, because destroyAllCars() empties the list
// that setOffAllCars() walks. actualTrack must still name the loaded track.
bool GameMngr::forceEndLvl()
{
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        recorder->abandon();
    }
    if (optionsTraceOfTiresFL && actualTrackRoadFacture != nullptr) {
        actualTrackRoadFacture->upload();
        platform::Log::line("road facture update...");
    }
    setOffAllCars();
    destroyAllCars();
    if (auto* audience = track[static_cast<std::size_t>(actualTrack)]
                             ->getInChildren<scenery::AudienceManager>()) {
        audience->clearFansList();
    }
    // The counterpart of loadTrack(), which activates a track but doesn't switch the previous one
    // off.
    track[static_cast<std::size_t>(actualTrack)]->setActive(false);
    return true;
}

void GameMngr::setMainCameraAudioListener(bool _FL)
{
    if (MainCameraObj == nullptr) {
        return;
    }
    if (auto* listener = MainCameraObj->get<platform::AudioListener>()) {
        listener->setEnabled(_FL);
    }
}

// Null when no ad object is wired, so callers must check.
AdvManager* GameMngr::getAdvMgr() const
{
    return advertisementObj != nullptr ? advertisementObj->get<AdvManager>() : nullptr;
}

std::int32_t GameMngr::getAdvPriceSmall()
{
    return playerData->getAdvPriceSmall();
}

void GameMngr::references(platform::References& refs) const
{
    refs.required("tracksAllObj", tracksAllObj);
    refs.required("raceInterfaceObj", raceInterfaceObj);
    refs.required("playerDataObj", playerDataObj);
    // The rewarded-ad service fills it; without one the race never waits for an ad.
    refs.optional("advertisementObj", advertisementObj);
    refs.required("tutorialInterfaceobj", tutorialInterfaceobj);
    refs.required("HelperSceneObjectsObj", HelperSceneObjectsObj);
    refs.required("MainCameraObj", MainCameraObj);
}

} // namespace race
