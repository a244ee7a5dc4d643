#include "scene/RaceSceneBuilder.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "race/CountingDownManager.hpp"
#include "race/GameMngr.hpp"
#include "race/HelperSceneObjectsManager.hpp"
#include "race/RaceManager.hpp"
#include "scene/RiderTemplate.hpp"
#include "scene/TrackData.hpp"
#include "scene/TrackSceneBuilder.hpp"

namespace scene {

void buildRace(platform::Scene& scene, RaceSceneRefs& refs)
{
    const std::string trackDir = refs.trackDataDir.empty()
                                     ? (scene.context().assetDir / "tracks").string()
                                     : refs.trackDataDir;
    refs.trackData = loadTracks(trackDir).tracks;
    TrackSceneParts tracks = buildTracks(scene, scene.assets(), refs.trackData);
    refs.tracksAllObj = tracks.tracksAllObj;
    refs.tracks = tracks.tracks;

    platform::Object& helper = scene.root().addChild("HelperSceneObjects");
    refs.helperSceneObjectsObj = &helper;
    refs.helperSceneObjectsMgr = &helper.add<race::HelperSceneObjectsManager>();

    refs.screen = buildRaceInterface(scene, scene.assets(), refs.sounds, refs.playerDataObj);

    platform::Object& holder = scene.root().addChild("RaceManager");
    holder.add<race::RaceManager>();
    auto& gameMngr = holder.add<race::GameMngr>();
    gameMngr.opponentPre = makeRiderTemplate(scene.assets(), refs.sounds);
    gameMngr.tracksAllObj = refs.tracksAllObj;
    gameMngr.raceInterfaceObj = refs.screen.raceInterfaceObj;
    gameMngr.playerDataObj = refs.playerDataObj;
    gameMngr.HelperSceneObjectsObj = &helper;
    gameMngr.MainCameraObj = refs.mainCameraObj;
    refs.gameMngrObj = &holder;
    refs.gameMngr = &gameMngr;

    refs.screen.countingDownMgr->gameMngrObj = &holder;
}

} // namespace scene
