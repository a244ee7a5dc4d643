/*
 * Builds the whole game scene in one pass and returns pointers to its main parts. Player data and
 * the main camera come first, then the race, the scenery and the screens, with later builders
 * getting objects the earlier ones left in their refs. Links that point forward, from the race to
 * later screens and effects, are set once all three are built. The music director then gets
 * callbacks that read live state, the wiring is checked, and a setup that names a track adds a
 * shortcut into a race.
 */
#include "scene/GameSceneBuilder.hpp"

#include "engine/ads/AdService.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiSystem.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/GameMngr.hpp"
#include "race/HelperSceneObjectsManager.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "scene/RaceShortcut.hpp"
#include "scenery/CameraShake.hpp"
#include "scenery/MusicManager.hpp"
#include "screens/AnimationInformationInterfaceManager.hpp"
#include "screens/EndRaceInterfaceManager.hpp"
#include "screens/OptionsInterfaceManager.hpp"

namespace scene {

GameSceneRefs buildGameScene(platform::Scene& scene, const GameSetup& setup)
{
    GameSceneRefs refs;
    platform::Object& root = scene.root();
    // The interface system comes first, so control handlers run before every other frame step.
    root.addChild("eventSystem").add<platform::UiSystem>();
    platform::Object& playerDataObj = root.addChild("playerData");
    auto& playerData = playerDataObj.add<playerdata::PlayerData>();
    refs.playerDataObj = &playerDataObj;
    refs.playerData = &playerData;

    // The main camera sees the whole track; it hears the menus until a rider takes over.
    platform::Object& mainCamera = root.addChild("MainCamera");
    mainCamera.add<platform::Camera>();
    mainCamera.add<platform::AudioListener>();
    // The callback reads the option each time it is called, so a changed option needs no new
    // wiring. The captured reference is to the component itself, which has to outlive the
    // callback.
    mainCamera.add<scenery::CameraShake>().shakeOn = [&playerData] {
        return playerData.getOptShake();
    };
    refs.mainCameraObj = &mainCamera;

    const std::string trackDataDir = (scene.context().assetDir / "tracks").string();

    RaceSceneRefs& race = refs.race;
    race.playerDataObj = &playerDataObj;
    race.mainCameraObj = &mainCamera;
    race.sounds = scene.context().sounds;
    race.trackDataDir = trackDataDir;
    // Fills race with the tracks, the manager and the screen objects that the steps below read, so
    // it must run before them.
    buildRace(scene, race);

    SceneryRefs& scenery = refs.scenery;
    scenery.tracks = race.tracks;
    scenery.complimentObj = race.screen.complimentObj;
    scenery.raceInterfaceObj = race.screen.raceInterfaceObj;
    scenery.sounds = scene.context().sounds;
    scenery.trackData = race.trackData;
    // Has to precede the screens, which take transitionBananasObj from it.
    buildScenery(scene, scenery);

    ScreenRefs& screens = refs.screens;
    screens.playerDataObj = &playerDataObj;
    screens.gameMngrObj = race.gameMngrObj;
    screens.raceInterfaceObj = race.screen.raceInterfaceObj;
    screens.transitionBananasObj = scenery.transitionBananasObj;
    buildScreens(scene, screens);

    // The race side calls into the screens and effects built after it.
    race.gameMngr->tutorialInterfaceobj = screens.tutorialInterfaceObj;
    race.gameMngr->advertisementObj = screens.advertisementObj;
    race.screen.raceInterfaceMgr->tutorialInterfaceObj = screens.tutorialInterfaceObj;
    race.screen.raceInterfaceMgr->pauseInterfaceObj = screens.pauseInterfaceObj;
    race.screen.middleBellMgr->endRaceInterfaceObj = screens.endRaceInterfaceObj;
    race.helperSceneObjectsMgr->RaceVisualEffectsObj = scenery.raceVisualEffectsObj;

    // The music director asks the screens and the race what is in view.
    auto& music = root.addChild("music").add<scenery::MusicManager>();
    music.musicDir = scene.context().assetDir / "music";
    {
        platform::Object* raceInterface = race.screen.raceInterfaceObj;
        platform::Object* countingDown =
            raceInterface != nullptr ? raceInterface->find("countingDown") : nullptr;
        platform::Object* endRace = screens.endRaceInterfaceObj;
        platform::Object* pause = screens.pauseInterfaceObj;
        race::GameMngr* gameMngr = race.gameMngr;
        const auto shown = [](const platform::Object* o) {
            // A missing object counts as not shown, so the callbacks built on this need no null
            // checks of their own.
            return o != nullptr && o->activeInHierarchy();
        };
        // Captures copies of the pointers, because these locals are gone when the callback runs;
        // -1 stands for no race in view.
        music.raceTrack = [=] {
            return shown(raceInterface) ? static_cast<int>(gameMngr->getActualtrack()) : -1;
        };
        music.raceRiders = [=] { return static_cast<int>(gameMngr->getHwMnBananas()); };
        music.ducked = [=] { return shown(countingDown) || shown(endRace); };
        music.paused = [=] { return shown(pause); };
        platform::Scene* game = &scene;
        music.videoPlaying = [game] {
            // Looked up at each call, so a service set or removed later is noticed.
            const platform::AdService* ads = game->context().ads;
            return ads != nullptr && ads->isShowing();
        };
        music.soundsAll = [&playerData] { return playerData.getOptSoundSoundsAll(); };
        music.musicOn = [&playerData] { return playerData.getOptSoundMusic(); };
        // The screen gets a function instead of the music component, so it chooses only the moment
        // and whether the race was won.
        screens.endRaceInterfaceMgr->playSting = [&music](bool won) {
            return music.playSting(won ? scenery::MusicManager::Sting::Win
                                       : scenery::MusicManager::Sting::Loss);
        };
        screens.animationInformationInterfaceMgr->playSting = [&music] {
            return music.playSting(scenery::MusicManager::Sting::Award);
        };
        // The toggle is heard at once, not at the next frame.
        screens.optionsInterfaceMgr->onMusicChanged = [&music](bool) { music.frame(); };
    }

    // A reference a builder forgot would fail silently much later; stop here instead.
    platform::requireWiring(scene);

    // Comes after the screens are built, since it dereferences their main menu object, and is
    // added only when the setup names a track.
    if (setup.raceTrack) {
        root.addChild("raceShortcut")
            .add<RaceShortcut>(*race.gameMngr, playerData, *screens.mainMenuInterfaceObj,
                               *setup.raceTrack, setup.raceLevel, setup.timeTrial);
    }
    // The refs point into the scene, so they are good only while the scene's objects live.
    return refs;
}

} // namespace scene
