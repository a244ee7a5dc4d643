// Start-up and memory of the real program, as a player meets them: process start to the first
// drawn menu frame (to the line the game logs once its first frame is presented), cold raster
// cache and warm, on all processors and on two, and
// the peak memory of a scripted race, headless and (when a display is there, e.g. under
// xvfb-run) in a window. Each figure is printed beside its floor measured in the same run: a
// bare SDL process that opens the same kind of surface, draws one full-screen texture and
// quits, so the ratio is what counts on a noisy machine.
//   build/bench/bench_startup            (headless figures)
//   xvfb-run -a build/bench/bench_startup (window figures too)
// Sound as in the tests: ALSOFT_DRIVERS=null opens OpenAL's silent output (songs still stream).
#include "ProcessBench.hpp"
#include "app/AssetDir.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    /// Process start to the first frame on the display (the "first frame drawn" line), or to
    /// its exit when it printed none.
    double wall = 0.0;
    /// CPU of every thread up to that first frame, as the process counted it.
    double cpu = 0.0;
    /// The whole run, start to exit (the script's screenshot and the tear-down included).
    double totalWall = 0.0;
    double totalCpu = 0.0;
    double peakMiB = 0.0;
    bool ok = false;
    bool drewFrame = false;
};

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

double since(const timespec& start)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) * 1e-9;
}

/// What the game and the floor print once their first frame is presented.
constexpr const char* firstFrameMark = "first frame drawn: ";

/// Keeps a child on the first `cores` processors it may use (0: all of them).
void keepToCores(int cores)
{
    if (cores <= 0) {
        return;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t kept;
    CPU_ZERO(&kept);
    int taken = 0;
    for (int c = 0; c < CPU_SETSIZE && taken < cores; ++c) {
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &kept);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof kept, &kept);
}

/// Runs `argv` as a child process with `env` added, on `cores` processors (0: all); its time to
/// the first frame it reports on standard error, its whole wall and CPU time and its peak RSS.
Run runChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             int cores = 0)
{
    Run run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return run;
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        keepToCores(cores);
        std::freopen("/dev/null", "w", stdout);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        bench::becomeChild(argv, env);
    }
    close(pipeFds[1]);
    // The child's log, read as it comes: the first frame's line is timed on arrival.
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        if (run.drewFrame) {
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        const std::size_t mark = pending.find(firstFrameMark);
        if (mark != std::string::npos && pending.find('\n', mark) != std::string::npos) {
            run.wall = since(start);
            run.cpu = std::atof(pending.c_str() + mark + std::strlen(firstFrameMark));
            run.drewFrame = true;
        }
        if (pending.size() > (1u << 20)) {
            pending.erase(0, pending.size() - 256);
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.totalWall = since(start);
    run.totalCpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (!run.drewFrame) {
        run.wall = run.totalWall;
        run.cpu = run.totalCpu;
    }
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

/// The middle run of several (by wall time to the first frame): one slow or lucky run does
/// not move it.
Run middle(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.wall < b.wall; });
    Run m = runs[runs.size() / 2];
    std::vector<double> cpu;
    for (const Run& r : runs) {
        cpu.push_back(r.cpu);
        m.ok = m.ok && r.ok;
        m.drewFrame = m.drewFrame && r.drewFrame;
    }
    std::sort(cpu.begin(), cpu.end());
    m.cpu = cpu[cpu.size() / 2];
    return m;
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

/// The floor's first frame is on the surface: the same line the game prints.
void markFirstFrame()
{
    std::fprintf(stderr, "%s%.3f s CPU\n", firstFrameMark,
                 static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
    std::fflush(stderr);
}

/// The floor's one frame: a full-screen picture uploaded, drawn, presented and marked.
void presentOnePicture(SDL_Renderer* renderer)
{
    SDL_Texture* picture = bench::floorPicture(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    markFirstFrame();
    SDL_DestroyTexture(picture);
}

/// The floor: a bare SDL process that opens the surface, uploads one full-screen texture,
/// draws it once and quits (this same program, run with --floor).
int floorMain(bool window)
{
    if (!window) {
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        presentOnePicture(renderer);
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
    presentOnePicture(renderer);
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
    state.counters["cpu_x_floor"] = floor.cpu > 0 ? game.cpu / floor.cpu : 0.0;
    state.counters["peak_x_floor"] = floor.peakMiB > 0 ? game.peakMiB / floor.peakMiB : 0.0;
    state.counters["total_wall_s"] = game.totalWall;
    state.counters["total_cpu_s"] = game.totalCpu;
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

/// Process start to the first drawn menu frame: to the "first frame drawn" line the game logs
/// once its first frame is presented (the floor prints the same line), with the process's own
/// CPU count at that moment. The script then takes a screenshot, so the run proves a menu was
/// really drawn; the picture's encoding comes after the mark and is not timed. Arg 0: headless
/// or window; arg 1: cold cache (every run rasterises) or warm (a run before fills it); arg 2:
/// the processors the game and the floor may use (0: all; 2: the first two, a small phone's).
void ProcessStartToFirstFrame(benchmark::State& state)
{
    const bool window = state.range(0) != 0;
    const bool cold = state.range(1) != 0;
    const int cores = static_cast<int>(state.range(2));
    if (window && !haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run for the window figures");
        return;
    }
    Scratch scratch;
    const fs::path shot = scratch.dir / "f.png";
    // One frame of the game (a window draws and presents it), then the screenshot (headless,
    // the first drawing) and quit.
    const fs::path script =
        scratch.write("first.script", "wait 0.017\nscreenshot " + shot.string() + "\nquit\n");
    const std::string cache = "BANANA_RASTER_CACHE=" + (scratch.dir / "cache").string();
    if (!cold) {
        runChild(gameArgs(window, scratch, script), {cache}, cores);
    }
    std::vector<Run> games;
    std::vector<Run> floors;
    for (auto _ : state) {
        if (cold) {
            fs::remove_all(scratch.dir / "cache");
        }
        fs::remove(shot);
        games.push_back(runChild(gameArgs(window, scratch, script), {cache}, cores));
        std::error_code ec;
        if (fs::file_size(shot, ec) < 1000) {
            games.back().ok = false;
        }
        floors.push_back(runChild(
            {selfPath().string(), window ? "--floor-window" : "--floor-headless"}, {}, cores));
    }
    const Run game = middle(games);
    report(state, game, middle(floors));
    if (!game.drewFrame) {
        state.SkipWithError("the game logged no first frame");
    }
}
BENCHMARK(ProcessStartToFirstFrame)
    ->ArgNames({"window", "cold", "cores"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 2})
    ->Args({1, 0, 2})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

/// Bytes on disk and pixel bytes (what the entries hold once unpacked) of the raster cache's
/// entries, from their headers (width and height follow the 8-byte magic and the format).
void measureCache(const fs::path& dir, double& diskMiB, double& pixelMiB, int& entries)
{
    diskMiB = 0.0;
    pixelMiB = 0.0;
    entries = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".picture") {
            continue;
        }
        diskMiB += static_cast<double>(fs::file_size(e.path(), ec)) / (1024.0 * 1024.0);
        std::ifstream in(e.path(), std::ios::binary);
        char head[20] = {};
        in.read(head, sizeof head);
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        std::memcpy(&w, head + 12, sizeof w);
        std::memcpy(&h, head + 16, sizeof h);
        pixelMiB += static_cast<double>(w) * h * 4.0 / (1024.0 * 1024.0);
        ++entries;
    }
}

/// The raster cache after a first start has shown every screen's art (a start rasterises all of
/// it) at 1x, headless, and again at 2x in a window larger than the interface (with a
/// display): its size on disk beside what its pictures hold unpacked, and beside the install's
/// own art (the floor: the SVG and PNG files it is drawn from). The target is 15 MiB at most.
void RasterCacheAfterEveryScreen(benchmark::State& state)
{
    Scratch scratch;
    const fs::path script = scratch.write("every.script", "wait 0.1\nquit\n");
    const std::string cache = "BANANA_RASTER_CACHE=" + (scratch.dir / "cache").string();
    double diskMiB = 0.0;
    double pixelMiB = 0.0;
    int entries = 0;
    bool twice = false;
    for (auto _ : state) {
        fs::remove_all(scratch.dir / "cache");
        runChild(gameArgs(false, scratch, script), {cache});
        if (haveDisplay()) {
            runChild(gameArgs(true, scratch, script, {"--window", "1440x2560"}),
                     {cache, "XDG_CONFIG_HOME=" + (scratch.dir / "config").string()});
            twice = true;
        }
        measureCache(scratch.dir / "cache", diskMiB, pixelMiB, entries);
    }
    double artMiB = 0.0;
    std::error_code ec;
    // The art the game beside this benchmark finds (the source tree's, from a build folder).
    for (const auto& e : fs::recursive_directory_iterator(app::assetDir(), ec)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file(ec) && (ext == ".svg" || ext == ".png")) {
            artMiB += static_cast<double>(e.file_size(ec)) / (1024.0 * 1024.0);
        }
    }
    state.counters["cache_MiB"] = diskMiB;
    state.counters["pixels_MiB"] = pixelMiB;
    state.counters["entries"] = entries;
    state.counters["scales"] = twice ? 2 : 1;
    state.counters["floor_art_MiB"] = artMiB;
    state.counters["cache_x_floor"] = artMiB > 0.0 ? diskMiB / artMiB : 0.0;
    state.counters["target_MiB"] = 15.0;
    if (diskMiB > 15.0) {
        state.SkipWithError("the cache is larger than 15 MiB");
    }
}
BENCHMARK(RasterCacheAfterEveryScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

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
