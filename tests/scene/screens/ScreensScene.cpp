/*
 * Builds the whole game scene on in-memory devices and moves it on one fixed step at a time, as
 * the base of the screen tests. The context is filled with pointers to the game's own members
 * before the scene is made from it. All progress goes through frame(), which feeds input, pumps
 * the services, runs the scene and then lets ads and audio follow; runFor and runUntil only repeat
 * it.
 */
#include "scene/screens/ScreensScene.hpp"

#include "content/Synth.hpp"
#include "content/SynthClips.hpp"
#include "devices/sdl/AssetLoader.hpp"
#include "engine/ads/AdService.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "playerdata/PlayerData.hpp"

#include <cmath>

namespace screenscene {

platform::Assets& ScreensGame::assets()
{
    // Loaded at the first call and shared by all later games.
    static const std::unique_ptr<platform::Assets> loaded =
        platform::loadAssets(std::string(BANANA_SOURCE_DIR) + "/assets");
    return *loaded;
}

const platform::SynthClips& ScreensGame::sounds()
{
    static const platform::SynthClips made = platform::Synth::makeAll();
    return made;
}

ScreensGame::ScreensGame()
{
    context.store = &store;
    context.assets = &assets();
    context.assetDir = std::filesystem::path(BANANA_SOURCE_DIR) / "assets";
    context.audio = &audio;
    context.sounds = &sounds();
    context.gameServices = &services;
    scene = std::make_unique<platform::Scene>(context);
    scene::GameSceneRefs built = scene::buildGameScene(*scene, {});
    race = std::move(built.race);
    scenery = std::move(built.scenery);
    screens = built.screens;
    playerData = built.playerData;
    frame();
}

ScreensGame::~ScreensGame()
{
    // Ends the scene while the stores, devices and references declared around it still exist.
    scene.reset();
}

void ScreensGame::frame()
{
    // Queued text and keys are handed over and cleared, so they count for one frame only.
    scene->input().beginFrame();
    scene->input().addTypedText(typeNext);
    typeNext.clear();
    for (platform::Key key : keysNext) {
        scene->input().pressKey(key);
    }
    keysNext.clear();
    services.pump();
    scene->runFrame(frameDt);
    if (context.ads != nullptr) {
        context.ads->update(*scene);
    }
    // Comes last so that the device sees what the scene asked for in this same frame.
    audio.update(*scene);
}

int ScreensGame::advertisementChecks()
{
    // A counter of 5 therefore reads as 2 checks.
    return 7 - playerData->getAdvCnt();
}

void ScreensGame::runFor(float seconds)
{
    // Rounds, because a division landing just under 30 would otherwise lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / frameDt));
    for (int i = 0; i < frames; ++i) {
        frame();
    }
}

bool ScreensGame::runUntil(const std::function<bool()>& done, float limit)
{
    // Tests before each frame: a condition that already holds costs no time.
    for (float t = 0.0f; t < limit; t += frameDt) {
        if (done()) {
            return true;
        }
        frame();
    }
    return done();
}

platform::Object& ScreensGame::at(const std::string& path) const
{
    platform::Object* found = scene->find(path);
    EXPECT_NE(found, nullptr) << "no object " << path;
    // The failure above does not stop the test, so the root keeps the reference valid.
    return found != nullptr ? *found : scene->root();
}

std::string ScreensGame::press(const std::string& path)
{
    return platform::UiSystem::press(at(path)).value_or("");
}

std::string ScreensGame::textOf(const std::string& path) const
{
    const auto* text = at(path).get<platform::Text>();
    return text != nullptr ? text->text() : "(no text)";
}

bool ScreensGame::shown(const std::string& path) const
{
    // An inactive ancestor hides the object too, but transparency is not considered.
    return at(path).activeInHierarchy();
}

void ScreensGame::openLevelScreen()
{
    ASSERT_TRUE(
        runUntil([&] { return press("MainMenuInterface/startBtnHolder/startBtn").empty(); }));
    ASSERT_TRUE(
        runUntil([&] { return shown("LvlNrInterface") && !shown("LvlNrInterface/topGround"); }));
}

} // namespace screenscene
