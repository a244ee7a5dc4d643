/*
 * Runs the race scene headless for the tests and advances it in fixed steps. The constructor wires
 * the store, assets and audio into the context before the scene is created from it, then adds the
 * UI system and player data, whose addresses `buildRace` receives through `refs`. Later calls
 * reach the game through those same `refs`.
 */
#include "scene/RaceSceneFixture.hpp"

#include "content/Synth.hpp"
#include "content/SynthClips.hpp"
#include "devices/sdl/AssetLoader.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/UiSystem.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/GameMngr.hpp"

#include <cmath>

namespace racescene {

platform::Assets& RaceScene::assets()
{
    // A function-local static loads on the first call and is then shared by every test in the
    // program, so tests must not alter it.
    static const std::unique_ptr<platform::Assets> loaded =
        platform::loadAssets(std::string(BANANA_SOURCE_DIR) + "/assets");
    return *loaded;
}

const platform::SynthClips& RaceScene::sounds()
{
    static const platform::SynthClips made = platform::Synth::makeAll();
    return made;
}

RaceScene::RaceScene()
{
    context.store = &store;
    context.assets = &assets();
    context.assetDir = std::filesystem::path(BANANA_SOURCE_DIR) / "assets";
    context.audio = &audio;
    scene = std::make_unique<platform::Scene>(context);
    scene->root().addChild("eventSystem").add<platform::UiSystem>();
    platform::Object& holder = scene->root().addChild("PlayerData");
    playerData = &holder.add<playerdata::PlayerData>();
    refs.playerDataObj = &holder;
    refs.sounds = &sounds();
    scene::buildRace(*scene, refs);
    frame();
}

RaceScene::~RaceScene()
{
    // Members die in reverse order, so without this `refs` would go before the scene it points
    // into.
    scene.reset();
}

void RaceScene::frame()
{
    scene->input().beginFrame();
    scene->runFrame(frameDt);
}

void RaceScene::runFor(float seconds)
{
    // Rounds rather than truncates: 0.5 s is 30 frames even if the float division lands just under
    // 30.
    const int frames = static_cast<int>(std::lround(seconds / frameDt));
    for (int i = 0; i < frames; ++i) {
        frame();
    }
}

void RaceScene::startRace(int track, int level)
{
    refs.gameMngr->loadLvl(track, level);
    refs.gameMngr->raceInterfaceStart();
}

} // namespace racescene
