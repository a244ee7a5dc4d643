#include "app/App.hpp"

#include "app/AssetDir.hpp"

#include "app/CommandLine.hpp"
#include "app/GameRunner.hpp"
#include "app/GameServicesChoice.hpp"
#include "app/HeadlessGame.hpp"
#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"
#include "app/WindowLoop.hpp"
#include "content/Synth.hpp"
#include "content/SynthClips.hpp"
#include "devices/headless/HeadlessDisplay.hpp"
#include "devices/headless/NullAudioDevice.hpp"
#include "devices/openal/OpenAlAudioDevice.hpp"
#include "devices/sdl/AssetLoader.hpp"
#include "devices/sdl/RasterCache.hpp"
#include "devices/sdl/SdlWindow.hpp"
#include "devices/sqlite/InstanceLock.hpp"
#include "devices/sqlite/SaveStoreOpener.hpp"
#include "devices/sqlite/ServicesStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Assets.hpp"
#include "engine/services/GameServices.hpp"
#include "scene/TrackData.hpp"
#include "services/HouseAdService.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <sstream>
#include <thread>

namespace app {

namespace {

std::optional<std::vector<ScriptCommand>> readScript(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "script: cannot read '%s'\n", path.c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseScript(text.str());
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        std::fprintf(stderr, "script:%d: %s\n", error->line, error->reason.c_str());
        return std::nullopt;
    }
    return std::get<std::vector<ScriptCommand>>(std::move(parsed));
}

/// 64 bits from the operating system's entropy source (the library's own default source where
/// the system's is not available).
std::uint64_t entropySeed()
{
    const auto draw = [](std::random_device& device) {
        const auto high = static_cast<std::uint64_t>(device());
        return high << 32 | static_cast<std::uint64_t>(device());
    };
    try {
        std::random_device system("/dev/urandom");
        return draw(system);
    } catch (const std::exception&) {
        std::random_device fallback;
        return draw(fallback);
    }
}

/// Runs `work` on a thread of its own (where threads exist), its result fetched by `get()`.
template <typename Work> auto beside(Work work)
{
#ifdef __EMSCRIPTEN__
    return std::async(std::launch::deferred, std::move(work));
#else
    return std::async(std::launch::async, std::move(work));
#endif
}

/// The art scale a window is likely to want before it is open: 1x unless asked for a window
/// larger than the interface both ways (a high-density screen or a large full screen may still
/// want 2x: the window's own size says so once open).
float expectedWindowArtScale(const Options& options)
{
    const bool larger = options.windowWidth > 720 && options.windowHeight > 1280;
    return platform::artScaleFor(larger ? 2.0f : 1.0f);
}

} // namespace

int runApp(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "banana-racer: %s\n%s", error->reason.c_str(), usageText().c_str());
        return 2;
    }
    const Options options = std::get<Options>(parsed);
    if (options.help) {
        std::printf("%s", helpText().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("banana-racer %s\n", BANANA_VERSION);
        return 0;
    }
    // Every launch draws its own races and check indices unless told a seed; the log names the
    // seed either way, so any run can be replayed with --seed.
    const std::uint64_t seed = options.seed ? *options.seed : entropySeed();
    platform::Random::seed(seed);
    platform::Log::line("seed: " + std::to_string(seed));

    std::optional<std::vector<ScriptCommand>> script;
    if (options.script) {
        std::error_code ec;
        if (std::filesystem::is_directory(*options.script, ec)) {
            std::fprintf(stderr, "banana-racer: --script needs a file, and '%s' is a folder\n%s",
                         options.script->c_str(), usageText().c_str());
            return 2;
        }
        script = readScript(*options.script);
        if (!script) {
            return 1;
        }
    }

    const auto dataDir = platform::SaveStoreOpener::resolveDataDir(options.dataDir.value_or(""));
    // One copy of the game per data folder: a second one would overwrite the first one's
    // progress. The lock is taken before the save is opened and held until the game ends.
    std::unique_ptr<platform::InstanceLock> lock;
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        platform::InstanceLock::Outcome outcome{};
        lock = platform::InstanceLock::acquire(dataDir, outcome);
        if (outcome == platform::InstanceLock::Outcome::TakenByAnother) {
            const std::string message = "Banana Racer is already running with the save folder " +
                                        dataDir.string() + ". Only one copy can play there.";
            std::fprintf(stderr, "banana-racer: %s\n", message.c_str());
            if (!options.headless) {
                platform::SdlWindow::showError("Banana Racer", message);
            }
            return 1;
        }
    }
    const std::filesystem::path assetFolder = assetDir();
    if (assetFolder.empty()) {
        std::fprintf(stderr, "banana-racer: cannot find the game's pictures and tracks next to "
                             "the program (share/banana-racer); set BANANA_ASSETS to their "
                             "folder\n");
        return 1;
    }
    // The sound output and the pictures are made beside the save file and the window, which
    // take most of a start's time on the main thread. Pictures are rasterised for the screen
    // they are shown on, not larger: a window is expected to show them at 1x (see below).
    const float expectedArtScale = options.headless ? 1.0f : expectedWindowArtScale(options);
    auto earlyAssets = beside([&assetFolder, expectedArtScale] {
        return platform::loadAssets(assetFolder, platform::RasterCache::defaultDir(),
                                    expectedArtScale);
    });
    const bool headless = options.headless;
    auto earlyAudio = beside([headless]() -> std::unique_ptr<platform::AudioDevice> {
        if (headless) {
            return std::make_unique<platform::NullAudioDevice>();
        }
        return platform::OpenAlAudioDevice::openOrSilent();
    });
    platform::SaveStoreOpener::Result store = platform::SaveStoreOpener::open(dataDir);
    ServicesChoice services =
        chooseGameServices(options, store.persistent ? dataDir : std::filesystem::path{});

    std::unique_ptr<platform::Display> display;
    std::string error;
    if (options.headless) {
        display = platform::HeadlessDisplay::open(error);
    } else {
        platform::SdlWindow::Options windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        windowOptions.fullscreen = options.fullscreen;
        display = platform::SdlWindow::open(windowOptions, error);
    }
    if (!display) {
        std::fprintf(stderr, "banana-racer: cannot open the %s: %s\n",
                     options.headless ? "off-screen surface" : "window", error.c_str());
        return 1;
    }

    std::unique_ptr<platform::AudioDevice> audio = earlyAudio.get();
    if (options.raceTrack) {
        // A race straight from the command line on a track whose data cannot be read would
        // have nothing to ride on: refuse it before anything opens.
        const scene::TrackDataResult track = scene::loadTrackData(
            scene::trackFilePath((assetFolder / "tracks").string(), *options.raceTrack));
        if (!track.ok()) {
            std::fprintf(stderr, "banana-racer: --race: track %d is unavailable: %s\n%s",
                         *options.raceTrack, track.error.c_str(), usageText().c_str());
            return 2;
        }
    }
    // A high-density screen wants its pictures at 2x: loaded again for it (the raster cache
    // makes that a warm start's cost once it has been seen).
    const float artScale = platform::artScaleFor(display->drawScale());
    std::unique_ptr<platform::Assets> assets = earlyAssets.get();
    if (artScale != expectedArtScale) {
        assets = platform::loadAssets(assetFolder, platform::RasterCache::defaultDir(), artScale);
    }
    // One display for the whole run: pictures the game never paints live on it alone.
    assets->keepOnlyPaintedPicturesInMemory();
    // Sounds are made when first played; a window makes the rest beside the game once its
    // first frame is up (below), so neither the first picture nor a first click waits for them.
    const platform::SynthClips sounds = platform::Synth::makeAll();
    std::thread soundMaker;

    platform::EngineContext context;
    context.store = store.store.get();
    context.assetDir = assetFolder;
    context.assets = assets.get();
    context.audio = audio.get();
    context.sounds = &sounds;
    context.gameServices = services.services.get();
    context.startupMessage =
        store.playerMessage.empty() ? services.playerMessage : store.playerMessage;
    // Headless runs start many races: without a word they never stop at a video.
    const std::string adsMode = options.ads.value_or(options.headless ? "none" : "ready");
    ::services::HouseAdService ads(::services::HouseAdService::parseMode(adsMode).value_or(
        ::services::HouseAdService::Mode::None));
    context.ads = &ads;

    scene::GameSetup setup;
    setup.raceTrack = options.raceTrack;
    setup.raceLevel = options.raceLevel;

    int code = 0;
    {
        GameRunner runner(context, *display, setup, options.frameDt,
                          options.headless ? GameRunner::Drawing::ForScreenshots
                                           : GameRunner::Drawing::WhenChanged);
        // A window resized across the interface's size gets its art rasterised again for it.
        runner.followArtScale(artScale, [&assets, &assetFolder](float scale) {
            platform::Log::line("assets: rasterising again at " +
                                std::to_string(static_cast<int>(scale)) + "x");
            platform::rasteriseAgain(*assets, assetFolder, platform::RasterCache::defaultDir(),
                                     scale);
        });
#ifndef __EMSCRIPTEN__
        if (!options.headless) {
            runner.afterFirstFrame([&soundMaker, &sounds] {
                soundMaker = std::thread([&sounds] { platform::Synth::makeNow(sounds); });
            });
        }
#endif
        if (script) {
            ScriptRunner scriptRunner(runner);
            code = scriptRunner.run(*script);
        } else if (options.headless) {
            while (!runner.quitRequested()) {
                runner.runFrame();
            }
        } else {
            playInWindow(runner);
        }
    }
    if (soundMaker.joinable()) {
        soundMaker.join();
    }
    return code;
}

} // namespace app
