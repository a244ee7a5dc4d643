#include "app/HeadlessGame.hpp"

#include "app/AssetDir.hpp"

#include "content/Synth.hpp"
#include "devices/headless/HeadlessDisplay.hpp"
#include "devices/headless/NullAudioDevice.hpp"
#include "devices/sdl/AssetLoader.hpp"
#include "devices/sdl/RasterCache.hpp"
#include "devices/sqlite/LocalGameServices.hpp"
#include "devices/sqlite/ServicesStore.hpp"
#include "engine/render/Assets.hpp"
#include "engine/store/MemoryStore.hpp"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

/// Each game keeps its own pictures, so one test's painted roads never leak into another.
platform::Assets* loadOwnAssets(std::unique_ptr<platform::Assets>& own)
{
    // The off-screen surface is the 720 x 1280 interface itself: art at its own size.
    own = platform::loadAssets(assetDir(), platform::RasterCache::defaultDir(), 1.0f);
    // The game's one display keeps the pictures; only the roads keep a copy to paint.
    own->keepOnlyPaintedPicturesInMemory();
    return own.get();
}

} // namespace

HeadlessGame::HeadlessGame(scene::GameSetup setup, platform::KeyValueStore* store, float frameDt,
                           platform::GameServices* services, std::optional<std::uint64_t> seed)
    : sounds_(platform::Synth::makeAll())
{
    if (services == nullptr) {
        ownServicesStore_ = platform::ServicesStore::inMemory();
        ownServices_ = std::make_unique<platform::LocalGameServices>(*ownServicesStore_);
        services = ownServices_.get();
    }
    if (store == nullptr) {
        ownStore_ = std::make_unique<platform::MemoryStore>();
        store = ownStore_.get();
    }
    std::string error;
    display_ = platform::HeadlessDisplay::open(error);
    assert(display_ != nullptr);
    audio_ = std::make_unique<platform::NullAudioDevice>();
    if (seed) {
        context_.random.seed(*seed);
    }
    context_.store = store;
    context_.assetDir = assetDir();
    context_.gameServices = services;
    context_.assets = loadOwnAssets(assets_);
    context_.audio = audio_.get();
    context_.sounds = &sounds_;
    recorder_.version = BANANA_VERSION;
    context_.recorder = &recorder_;
    runner_ = std::make_unique<GameRunner>(context_, *display_, setup, frameDt,
                                           GameRunner::Drawing::ForScreenshots);
}

HeadlessGame::~HeadlessGame()
{
    runner_.reset();
}

void HeadlessGame::run(float seconds)
{
    const int frames = static_cast<int>(std::lround(seconds / runner_->frameDt()));
    for (int i = 0; i < frames; ++i) {
        runner_->runFrame();
    }
}

} // namespace app
