// Start-up and memory of the real program, as a player meets them: process start to the first
// drawn menu frame (a script that quits after the first frame), cold raster cache and warm, and
// the peak memory of a scripted race, headless and (when a display is there, e.g. under
// xvfb-run) in a window. Each figure is printed beside its floor measured in the same run: a
// bare SDL process that opens the same kind of surface, draws one full-screen texture and
// quits, so the ratio is what counts on a noisy machine.
//   build/bench/bench_startup            (headless figures)
//   xvfb-run -a build/bench/bench_startup (window figures too)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    double wall = 0.0;
    double cpu = 0.0;
    double peakMiB = 0.0;
    bool ok = false;
};

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

/// Runs `argv` as a child process with `env` added; its wall time, CPU time and peak RSS.
Run runChild(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    Run run;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env) {
            putenv(const_cast<char*>(e.c_str()));
        }
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.wall = static_cast<double>(end.tv_sec - start.tv_sec) +
               static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

fs::path selfPath()
{
    return fs::read_symlink("/proc/self/exe");
}

fs::path gamePath()
{
    // bench/bench_startup sits beside the game in the build folder.
    return selfPath().parent_path().parent_path() / "banana-racer";
}

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("banana-bench-" + std::to_string(getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

bool haveDisplay()
{
    const char* d = std::getenv("DISPLAY");
    return d != nullptr && *d != '\0';
}

/// The floor: a bare SDL process that opens the surface, uploads one full-screen texture,
/// draws it once and quits (this same program, run with --floor).
int floorMain(bool window)
{
    if (!window) {
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, 720, 1280);
        std::vector<Uint32> pixels(720 * 1280, 0xFFE0C080u);
        SDL_UpdateTexture(picture, nullptr, pixels.data(), 720 * 4);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_DestroyTexture(picture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 450,
                                     800, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RenderSetLogicalSize(renderer, 720, 1280);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 720, 1280);
    std::vector<Uint32> pixels(720 * 1280, 0xFFE0C080u);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 720 * 4);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

void report(benchmark::State& state, const Run& game, const Run& floor)
{
    state.counters["wall_s"] = game.wall;
    state.counters["cpu_s"] = game.cpu;
    state.counters["peak_MiB"] = game.peakMiB;
    state.counters["floor_wall_s"] = floor.wall;
    state.counters["floor_cpu_s"] = floor.cpu;
    state.counters["floor_peak_MiB"] = floor.peakMiB;
    state.counters["wall_x_floor"] = floor.wall > 0 ? game.wall / floor.wall : 0.0;
    state.counters["peak_x_floor"] = floor.peakMiB > 0 ? game.peakMiB / floor.peakMiB : 0.0;
    if (!game.ok) {
        state.SkipWithError("the game did not run to its end");
    }
}

std::vector<std::string> gameArgs(bool window, const Scratch& scratch, const fs::path& script,
                                  const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args{gamePath().string(), "--data-dir",
                                  (scratch.dir / "data").string(), "--script", script.string()};
    if (!window) {
        args.emplace_back("--headless");
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

/// Process start to the first drawn menu frame. Arg 0: headless or window; arg 1: cold cache
/// (every run rasterises) or warm (a run before fills it).
void ProcessStartToFirstFrame(benchmark::State& state)
{
    const bool window = state.range(0) != 0;
    const bool cold = state.range(1) != 0;
    if (window && !haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run for the window figures");
        return;
    }
    Scratch scratch;
    const fs::path script = scratch.write(
        "first.script", "screenshot " + (scratch.dir / "f.png").string() + "\nquit\n");
    const std::string cache = "BANANA_RASTER_CACHE=" + (scratch.dir / "cache").string();
    if (!cold) {
        runChild(gameArgs(window, scratch, script), {cache});
    }
    Run game;
    Run floor;
    for (auto _ : state) {
        if (cold) {
            fs::remove_all(scratch.dir / "cache");
        }
        game = runChild(gameArgs(window, scratch, script), {cache});
        floor = runChild({selfPath().string(), window ? "--floor-window" : "--floor-headless"}, {});
    }
    report(state, game, floor);
}
BENCHMARK(ProcessStartToFirstFrame)
    ->ArgNames({"window", "cold"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

/// Peak memory of a scripted race (the beach, level 10, past its first lap), warm cache.
void RacePeakMemory(benchmark::State& state)
{
    const bool window = state.range(0) != 0;
    if (window && !haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run for the window figures");
        return;
    }
    Scratch scratch;
    // Headless, screenshots draw the race (it draws nothing otherwise): with riders, dust and
    // traces on the road, and once the finish is near. A window draws every frame anyway.
    const std::string shot = "screenshot " + (scratch.dir / "race.png").string() + "\n";
    const fs::path script = scratch.write(
        "race.script", window ? std::string("autopilot on\nwait 25\nquit\n")
                              : "autopilot on\nwait 12\n" + shot + "wait 13\n" + shot + "quit\n");
    const std::string cache = "BANANA_RASTER_CACHE=" + (scratch.dir / "cache").string();
    const std::vector<std::string> race{"--race", "0", "10"};
    runChild(gameArgs(window, scratch, script, race), {cache});
    Run game;
    Run floor;
    for (auto _ : state) {
        game = runChild(gameArgs(window, scratch, script, race), {cache});
        floor = runChild({selfPath().string(), window ? "--floor-window" : "--floor-headless"}, {});
    }
    report(state, game, floor);
}
BENCHMARK(RacePeakMemory)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--floor-headless") {
        return floorMain(false);
    }
    if (argc == 2 && std::string(argv[1]) == "--floor-window") {
        return floorMain(true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
