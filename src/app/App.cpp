#include "app/App.hpp"

#include "app/AssetDir.hpp"

#include "app/CommandLine.hpp"
#include "app/GameRunner.hpp"
#include "app/GameServicesChoice.hpp"
#include "app/HeadlessGame.hpp"
#include "app/PlayerTerminal.hpp"
#include "app/ReplayFile.hpp"
#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"
#include "app/WindowLoop.hpp"
#include "app/WindowMemory.hpp"
#include "content/Synth.hpp"
#include "content/SynthClips.hpp"
#include "devices/headless/HeadlessDisplay.hpp"
#include "devices/headless/NullAudioDevice.hpp"
#include "devices/openal/OpenAlAudioDevice.hpp"
#include "devices/sdl/AssetLoader.hpp"
#include "devices/sdl/RasterCache.hpp"
#include "devices/sdl/SdlWindow.hpp"
#include "devices/sqlite/InstanceLock.hpp"
#include "devices/sqlite/ReplayStore.hpp"
#include "devices/sqlite/SaveStoreOpener.hpp"
#include "devices/sqlite/ServicesStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Assets.hpp"
#include "engine/replay/RaceRecorder.hpp"
#include "engine/services/GameServices.hpp"
#include "engine/store/MemoryStore.hpp"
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

/// The options of the command line, or the exit code when there is nothing to play (a bad
/// argument, --help, --version).
std::variant<Options, int> readOptions(int argc, char** argv)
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
    return options;
}

/// Reads --script into `script`; the exit code when it cannot be played.
std::optional<int> loadScript(const Options& options,
                              std::optional<std::vector<ScriptCommand>>& script)
{
    if (!options.script) {
        return std::nullopt;
    }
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
    return std::nullopt;
}

/// One copy of the game per data folder: a second one would overwrite the first one's
/// progress. The lock is taken before the save is opened and held until the game ends. The exit
/// code when another copy holds it; `cannotTell` when the lock cannot be taken at all (the save
/// is then only read).
std::optional<int> lockDataFolder(const std::filesystem::path& dataDir, bool headless,
                                  std::unique_ptr<platform::InstanceLock>& lock, bool& cannotTell)
{
    if (dataDir.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    platform::InstanceLock::Outcome outcome{};
    lock = platform::InstanceLock::acquire(dataDir, outcome);
    cannotTell = outcome == platform::InstanceLock::Outcome::CannotTell;
    if (outcome != platform::InstanceLock::Outcome::TakenByAnother) {
        return std::nullopt;
    }
    const std::string message = "Banana Racer is already running with the save folder " +
                                dataDir.string() + ". Only one copy can play there.";
    std::fprintf(stderr, "banana-racer: %s\n", message.c_str());
    if (!headless) {
        platform::SdlWindow::showError("Banana Racer", message);
    }
    return 1;
}

/// The game's drawing for the window's icon: beside the art in the source tree, or where the
/// install puts the desktop's icons (share/icons, next to share/banana-racer).
std::string iconPathFor(const std::filesystem::path& assetFolder)
{
    for (const std::filesystem::path& path : {assetFolder / "icons" / "banana-racer.svg",
                                              assetFolder.parent_path() / "icons" / "hicolor" /
                                                  "scalable" / "apps" / "banana-racer.svg"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            return path.string();
        }
    }
    return {};
}

/// How the window opens: as the last player's run left it (made to fit the screens present),
/// unless the command line asks for a size or full screen. A scripted run (a test, a benchmark)
/// opens as its command line says, whatever a player left.
platform::SdlWindow::Options windowOptionsFor(const Options& options,
                                              const std::filesystem::path& assetFolder)
{
    platform::SdlWindow::Options window;
    window.iconPath = iconPathFor(assetFolder);
    const auto remembered =
        options.script ? std::nullopt : WindowMemory::load(WindowMemory::defaultPath());
    if (remembered) {
        const auto fitted = WindowMemory::fitted(*remembered, platform::SdlWindow::usableAreas());
        window.width = fitted.width;
        window.height = fitted.height;
        window.position = fitted.position;
        window.fullscreen = fitted.fullscreen;
        platform::Log::line("window: as last time, " + std::to_string(fitted.width) + "x" +
                            std::to_string(fitted.height) +
                            (fitted.fullscreen ? ", full screen" : ""));
    }
    if (options.windowWidth > 0) {
        // A size asked for is a window of that size, not full screen.
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.fullscreen = false;
        if (remembered && window.position) {
            // The place kept from last time was fitted to last time's size: a wider or taller
            // window asked for at that place would hang off the screen's edge, so it moves in.
            WindowMemory::Placement asked = *remembered;
            asked.width = window.width;
            asked.height = window.height;
            asked.position = window.position;
            asked.fullscreen = false;
            window.position =
                WindowMemory::fitted(asked, platform::SdlWindow::usableAreas()).position;
        }
    }
    if (options.fullscreen) {
        window.fullscreen = true;
    }
    return window;
}

/// A window with no display to show it would be a game no one sees: the exit code, said why,
/// when SDL finds no display. (What the display libraries say while they look goes to the log,
/// as the rest of their chatter does.)
std::optional<int> checkVideoDevice(const Options& options)
{
    std::string noWindow;
    if (options.headless || platform::SdlWindow::hasVideoDevice(noWindow)) {
        return std::nullopt;
    }
    PlayerTerminal::say("banana-racer: cannot open a window: " + noWindow +
                        "; run it with --headless to play without one (banana-racer "
                        "--headless --script FILE)");
    return 2;
}

/// The window, or the off-screen surface of a headless run; null (said why) when neither opens.
std::unique_ptr<platform::Display> openDisplay(const Options& options,
                                               const std::filesystem::path& assetFolder)
{
    std::unique_ptr<platform::Display> display;
    std::string error;
    if (options.headless) {
        display = platform::HeadlessDisplay::open(error);
    } else {
        display = platform::SdlWindow::open(windowOptionsFor(options, assetFolder), error);
    }
    if (!display) {
        PlayerTerminal::say(std::string("banana-racer: cannot open the ") +
                            (options.headless ? "off-screen surface" : "window") + ": " + error);
    }
    return display;
}

/// A race straight from the command line on a track whose data cannot be read would have
/// nothing to ride on: the exit code that refuses it before anything opens.
std::optional<int> checkRaceTrack(const Options& options, const std::filesystem::path& assetFolder)
{
    if (!options.raceTrack) {
        return std::nullopt;
    }
    const scene::TrackDataResult track = scene::loadTrackData(
        scene::trackFilePath((assetFolder / "tracks").string(), *options.raceTrack));
    if (track.ok()) {
        return std::nullopt;
    }
    PlayerTerminal::say("banana-racer: --race: track " + std::to_string(*options.raceTrack) +
                        " is unavailable: " + track.error + "\n" +
                        usageText().substr(0, usageText().size() - 1));
    return 2;
}

/// A headless --replay without a script: frames until the replay's end card has flown in. Exit
/// code 0 when it showed the recorded result, 1 when not (or when it never got there).
int playReplayHeadless(GameRunner& runner, const platform::RaceRecorder& recorder)
{
    // A race of the longest levels is a few minutes; this bounds a replay that went astray.
    const int maxFrames = static_cast<int>(900.0f / runner.frameDt());
    const int cardFrames = static_cast<int>(2.0f / runner.frameDt());
    int after = -1;
    for (int f = 0; f < maxFrames && !runner.quitRequested() && after < cardFrames; ++f) {
        runner.runFrame();
        // Until the whole field is in (the recording's end), and the card has flown in.
        if (after >= 0 || (recorder.replayMatched() && recorder.playing() == nullptr)) {
            ++after;
        }
    }
    if (!recorder.replayMatched()) {
        platform::Log::line("replay: it never reached its end card");
        return 1;
    }
    return *recorder.replayMatched() ? 0 : 1;
}

/// Plays the run to its end: the script, the headless frames until the game quits (or a
/// headless replay to its end card), or the window's loop. Returns the exit code.
int play(GameRunner& runner, const std::optional<std::vector<ScriptCommand>>& script, bool headless,
         const platform::RaceRecorder* replay)
{
    if (script) {
        ScriptRunner scriptRunner(runner);
        return scriptRunner.run(*script);
    }
    if (headless && replay != nullptr) {
        return playReplayHeadless(runner, *replay);
    }
    if (headless) {
        while (!runner.quitRequested()) {
            runner.runFrame();
        }
        return 0;
    }
    playInWindow(runner);
    return 0;
}

/// Runs the game on what the launch made: the runner (its art following the window's scale,
/// the rest of the sounds made beside it once its first frame is up) and the play. Returns the
/// exit code.
int runGame(platform::EngineContext& context, platform::Display& display, const Options& options,
            float artScale, platform::Assets& assets, const platform::SynthClips& sounds,
            const std::optional<std::vector<ScriptCommand>>& script,
            platform::RaceRecorder& recorder, std::optional<platform::RaceRecording> replay)
{
    scene::GameSetup setup;
    setup.raceTrack = options.raceTrack;
    setup.raceLevel = options.raceLevel;
    const bool replaying = replay.has_value();
    if (replay) {
        setup.raceTrack = replay->track;
        setup.raceLevel = replay->level;
        setup.timeTrial = replay->setting("timeTrial") == "1";
        recorder.play(std::move(*replay));
    }

    std::thread soundMaker;
#ifdef __EMSCRIPTEN__
    // The web makes each sound on its first play.
    (void)sounds;
#endif
    int code = 0;
    {
        GameRunner runner(context, display, setup, options.frameDt,
                          options.headless ? GameRunner::Drawing::ForScreenshots
                                           : GameRunner::Drawing::WhenChanged);
        // A window resized across the interface's size gets its art rasterised again for it.
        runner.followArtScale(artScale, [&assets, assetFolder = context.assetDir](float scale) {
            platform::Log::line("assets: rasterising again at " +
                                std::to_string(static_cast<int>(scale)) + "x");
            platform::rasteriseAgain(assets, assetFolder, platform::RasterCache::defaultDir(),
                                     scale);
        });
#ifndef __EMSCRIPTEN__
        if (!options.headless) {
            runner.afterFirstFrame([&soundMaker, &sounds] {
                soundMaker = std::thread([&sounds] { platform::Synth::makeNow(sounds); });
            });
        }
#endif
        code = play(runner, script, options.headless, replaying ? &recorder : nullptr);
        if (auto* window = dynamic_cast<platform::SdlWindow*>(&display);
            window != nullptr && !options.script) {
            // The next run opens where and as this one ended.
            WindowMemory::save(WindowMemory::defaultPath(), window->placement());
        }
    }
    if (soundMaker.joinable()) {
        soundMaker.join();
    }
    return code;
}

} // namespace

int runApp(int argc, char** argv)
{
    auto read = readOptions(argc, argv);
    if (const int* code = std::get_if<int>(&read)) {
        return *code;
    }
    const Options options = std::get<Options>(read);
    std::optional<std::vector<ScriptCommand>> script;
    if (auto code = loadScript(options, script)) {
        return *code;
    }
    std::optional<platform::RaceRecording> replay;
    if (options.replay) {
        std::string why;
        replay = readReplayFile(*options.replay, BANANA_VERSION, why);
        if (!replay) {
            std::fprintf(stderr, "banana-racer: --replay: %s\n", why.c_str());
            return 2;
        }
    }
    const auto dataDir = platform::SaveStoreOpener::resolveDataDir(options.dataDir.value_or(""));
    std::unique_ptr<platform::InstanceLock> lock;
    bool lockUnknown = false;
    if (auto code = lockDataFolder(dataDir, options.headless, lock, lockUnknown)) {
        return *code;
    }
    const std::filesystem::path assetFolder = assetDir();
    if (assetFolder.empty()) {
        std::fprintf(stderr, "banana-racer: cannot find the game's pictures and tracks next to "
                             "the program (share/banana-racer); set BANANA_ASSETS to their "
                             "folder\n");
        return 1;
    }
    // A player's window run keeps its terminal for what a player needs; the whole log goes to
    // a file. Headless and scripted runs keep the log on standard error, where tests read it.
    std::unique_ptr<PlayerTerminal> terminal;
    if (!options.headless && !options.script) {
        terminal = PlayerTerminal::start(PlayerTerminal::defaultLogPath(), options.verbose);
    }
    if (auto code = checkVideoDevice(options)) {
        return *code;
    }
    // Every launch draws its own races and check indices unless told a seed; the log names the
    // seed either way, so any run can be replayed with --seed.
    const std::uint64_t seed = options.seed ? *options.seed : entropySeed();
    platform::Log::line("seed: " + std::to_string(seed));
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
    // A replay rides on a store in memory: it pays, records and counts nothing of the player's.
    // A lock that cannot be taken could hide a copy already writing the save: this one only
    // reads it.
    platform::SaveStoreOpener::Result store =
        replay        ? platform::SaveStoreOpener::Result{std::make_unique<platform::MemoryStore>(),
                                                   {},
                                                   false}
        : lockUnknown ? platform::SaveStoreOpener::openReadOnly(dataDir)
                      : platform::SaveStoreOpener::open(dataDir);
    ServicesChoice services =
        chooseGameServices(options, store.persistent ? dataDir : std::filesystem::path{});
    platform::ReplayStore::Opened replays =
        platform::ReplayStore::open(store.persistent ? dataDir : std::filesystem::path{});

    std::unique_ptr<platform::Display> display = openDisplay(options, assetFolder);
    if (!display) {
        return 1;
    }
    std::unique_ptr<platform::AudioDevice> audio = earlyAudio.get();
    if (auto code = checkRaceTrack(options, assetFolder)) {
        return *code;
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

    platform::EngineContext context;
    context.random.seed(seed);
    context.store = store.store.get();
    context.assetDir = assetFolder;
    context.assets = assets.get();
    context.audio = audio.get();
    context.sounds = &sounds;
    context.gameServices = services.services.get();
    context.startupMessage = !store.playerMessage.empty()      ? store.playerMessage
                             : !services.playerMessage.empty() ? services.playerMessage
                                                               : replays.playerMessage;
    platform::RaceRecorder recorder;
    recorder.version = BANANA_VERSION;
    recorder.onRecorded = [&replays, &options](const platform::RaceRecording& recording) {
        replays.store->keep(recording);
        if (options.record) {
            writeReplayFile(*options.record, recording);
        }
    };
    context.recorder = &recorder;
    // Headless runs start many races: without a word they never stop at a video.
    const std::string adsMode = options.ads.value_or(options.headless ? "none" : "ready");
    ::services::HouseAdService ads(::services::HouseAdService::parseMode(adsMode).value_or(
        ::services::HouseAdService::Mode::None));
    context.ads = &ads;

    return runGame(context, *display, options, artScale, *assets, sounds, script, recorder,
                   std::move(replay));
}

} // namespace app
