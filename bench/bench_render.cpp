// Drawing cost of a race frame against the floor of drawing anything at all: one full-screen
// copy of a 720 x 1280 picture through the same software renderer. The game's pictures carry
// alpha, so the floor is a blended copy; the opaque copy (what the road costs) is measured too.
#include "app/HeadlessGame.hpp"
#include "devices/headless/HeadlessDisplay.hpp"
#include "devices/sdl/SdlRenderer.hpp"
#include "engine/core/Log.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

/// The benchmarks measure, they do not talk.
const platform::LogQuiet quiet;

/// A level-10 race on the benchmark's track, past the countdown: riders spread over the track
/// with dust and traces behind them.
std::unique_ptr<app::HeadlessGame> raceUnderWay(const benchmark::State& state)
{
    scene::GameSetup setup;
    setup.raceTrack = static_cast<int>(state.range(0));
    setup.raceLevel = 10;
    auto game = std::make_unique<app::HeadlessGame>(setup);
    game->run(12.0f);
    return game;
}

void RaceFrameDraw(benchmark::State& state)
{
    const auto race = raceUnderWay(state);
    app::HeadlessGame& game = *race;
    for (auto _ : state) {
        game.display().draw(game.scene());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RaceFrameDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// A race drawn frame after frame as it moves (a sixtieth of a second of game between two
/// drawings), so the software renderer's copy cache meets new turns and sizes as a player's
/// race would show them: the time includes the game's own frame, and the counters say how
/// often a copy came from the cache (BANANA_COPY_CACHE=off draws every copy directly).
void RaceMovingDraw(benchmark::State& state)
{
    const auto race = raceUnderWay(state);
    app::HeadlessGame& game = *race;
    const auto before = game.display().renderer().copyCacheFigures();
    for (auto _ : state) {
        game.run(1.0f / 60.0f);
        game.display().draw(game.scene());
        benchmark::ClobberMemory();
    }
    const auto after = game.display().renderer().copyCacheFigures();
    const auto hits = static_cast<double>(after.hits - before.hits);
    const auto misses = static_cast<double>(after.misses - before.misses);
    state.counters["copy_hit_share"] = hits + misses > 0.0 ? hits / (hits + misses) : 0.0;
    state.counters["cached_MiB"] = static_cast<double>(after.pixels) * 4.0 / 1048576.0;
}
BENCHMARK(RaceMovingDraw)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void FullScreenCopy(benchmark::State& state)
{
    const bool blended = state.range(0) != 0;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 720, 1280);
    std::vector<Uint32> pixels(720 * 1280, 0xC0E0C080u);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 720 * 4);
    SDL_SetTextureBlendMode(picture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(FullScreenCopy)->ArgName("blended")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

/// Start-up as a player waits for it: save store, pictures, sounds, scene, first drawn frame.
void StartToFirstMenuFrame(benchmark::State& state)
{
    for (auto _ : state) {
        app::HeadlessGame game;
        game.run(1.0f / 60.0f);
        game.display().draw(game.scene());
    }
}
BENCHMARK(StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
