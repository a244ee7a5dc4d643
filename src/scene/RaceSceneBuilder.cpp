/*
 * Assembles everything a race needs and ties it together through one RaceSceneRefs, which carries
 * the caller's inputs in and the made objects out. The tracks and the race screen come first
 * because the race manager is given both; the ghost and the countdown are then linked back to the
 * manager's holder, which did not exist when the screen was built.
 */
#include "scene/RaceSceneBuilder.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "race/CountingDownManager.hpp"
#include "race/GameMngr.hpp"
#include "race/GhostManager.hpp"
#include "race/HelperSceneObjectsManager.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RaceManager.hpp"
#include "scene/RiderTemplate.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/TrackData.hpp"
#include "scene/TrackSceneBuilder.hpp"

namespace scene {

namespace {
/// Just under the riders (20), so a rider drives over its own ghost.
constexpr int ghostDrawOrder = 19;
} // namespace

void buildRace(platform::Scene& scene, RaceSceneRefs& refs)
{
    // An empty folder name means the "tracks" folder among the scene's assets.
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
    // The template keeps a reference to the assets and the bare sounds pointer, and uses them
    // whenever a rider is made, so both must outlive it.
    gameMngr.opponentPre = makeRiderTemplate(scene.assets(), refs.sounds);
    gameMngr.tracksAllObj = refs.tracksAllObj;
    gameMngr.raceInterfaceObj = refs.screen.raceInterfaceObj;
    gameMngr.playerDataObj = refs.playerDataObj;
    gameMngr.HelperSceneObjectsObj = &helper;
    gameMngr.MainCameraObj = refs.mainCameraObj;
    refs.gameMngrObj = &holder;

    // The best-lap ghost: a see-through rider with no body, no dust and no sound.
    platform::Object& ghost = scene.root().addChild("ghost");
    ghost.add<platform::SpriteRenderer>().setDrawOrder(ghostDrawOrder);
    auto& ghosts = holder.add<race::GhostManager>();
    ghosts.gameMngrObj = &holder;
    ghosts.playerDataObj = refs.playerDataObj;
    ghosts.ghostObj = &ghost;
    screenkit::TextStyle gapStyle = screenkit::headline(30);
    gapStyle.box = {130.0f, 40.0f};
    // Hangs on the lap-time pill, so the race screen must already be built. The 130 wide box
    // around 165 starts at 100, just past the pill's right edge at 95.
    ghosts.gapTextObj = &screenkit::addText(*refs.screen.middleBellMgr->lapTimeInfo, "ghostGapText",
                                            "", {165.0f, 0.0f, 0.0f}, gapStyle)
                             .object();
    refs.gameMngr = &gameMngr;

    // Closes the loop: the countdown was built before the race manager's holder existed.
    refs.screen.countingDownMgr->gameMngrObj = &holder;
}

} // namespace scene
