// What the game costs while no one plays: the real program on its main menu in a window, its
// CPU measured over a stretch of seconds while the menu is at rest (its intro over, its
// decoration loops rested: nothing on the screen changes) and while it still animates (just
// after the intro), each beside its floor from the same run: a bare SDL process that shows one
// full-screen texture in a window of the same size, presenting it at the display's rate
// (vertical sync, or a timer at the refresh rate where the driver has none, as under Xvfb).
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_idle
// BANANA_IDLE_SECONDS sets the measured stretch (default 10 s).
#include "ProcessBench.hpp"
#include "devices/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path selfPath()
{
    return fs::read_symlink("/proc/self/exe");
}

fs::path gamePath()
{
    // bench/bench_idle sits beside the game in the build folder.
    return selfPath().parent_path().parent_path() / "banana-racer";
}

bool haveDisplay()
{
    const char* d = std::getenv("DISPLAY");
    return d != nullptr && *d != '\0';
}

double measuredSeconds()
{
    const char* s = std::getenv("BANANA_IDLE_SECONDS");
    const double v = s != nullptr ? std::atof(s) : 0.0;
    return v > 0.0 ? v : 10.0;
}

/// CPU seconds (user + system) the process has used so far, from /proc.
double cpuOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name is in parentheses and may hold spaces: count fields after it.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0.0;
    }
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos) {
            break;
        }
        at = space + 1;
    }
    // Fields 14 and 15 of the line (utime, stime) are the 12th and 13th after the name.
    if (fields.size() < 13) {
        return 0.0;
    }
    const double ticks = std::atof(fields[11].c_str()) + std::atof(fields[12].c_str());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        bench::becomeChild(argv, env);
    }
    return pid;
}

/// Share of one core the process used between `from` and `from + length` seconds after its
/// start; ends the process after. Negative when it did not live that long.
double coreShare(pid_t pid, double from, double length)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(from));
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuOf(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(length));
    const double c1 = cpuOf(pid);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    int status = 0;
    const bool alive = waitpid(pid, &status, WNOHANG) == 0;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    return alive && wall > 0.0 ? (c1 - c0) / wall : -1.0;
}

/// The floor: one full-screen texture in a window of the game's size, presented at the
/// display's rate until ended (this same program, run with --floor).
int floorMain()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    int w = 0;
    int h = 0;
    platform::SdlWindow::defaultSize(w, h);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RenderSetLogicalSize(renderer, 720, 1280);
    SDL_Texture* picture = bench::floorPicture(renderer);
    SDL_DisplayMode mode{};
    const double period = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0
                              ? 1.0 / mode.refresh_rate
                              : 1.0 / 60.0;
    bool quit = false;
    auto next = std::chrono::steady_clock::now();
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            quit = quit || e.type == SDL_QUIT;
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // Where vertical sync holds the present this waits no more; where it does not, the
        // timer keeps the display's rate.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(period));
        const auto now = std::chrono::steady_clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;
        }
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("banana-idle-" + std::to_string(getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
};

/// The main menu's CPU against the floor's. Arg 0: at rest (measured from 20 s after start,
/// when the intro has played and the decoration loops have rested) or animating (from 2 s,
/// just after the intro).
void MainMenuCpu(benchmark::State& state)
{
    if (!haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const bool rest = state.range(0) != 0;
    const double from = rest ? 20.0 : 2.0;
    const double length = rest ? measuredSeconds() : 5.0;
    Scratch scratch;
    const std::vector<std::string> env{"BANANA_RASTER_CACHE=" + (scratch.dir / "cache").string(),
                                       "ALSOFT_DRIVERS=null",
                                       // The window's memory and its log stay in the scratch
                                       // folder, not the developer's own.
                                       "XDG_CONFIG_HOME=" + (scratch.dir / "config").string(),
                                       "XDG_STATE_HOME=" + (scratch.dir / "state").string()};
    const std::vector<std::string> game{gamePath().string(), "--data-dir",
                                        (scratch.dir / "data").string()};
    // A first launch fills the raster cache, so the measured one starts like a player's.
    coreShare(spawn(game, env), 3.0, 0.1);
    double gameShare = 0.0;
    double floorShare = 0.0;
    for (auto _ : state) {
        gameShare = coreShare(spawn(game, env), from, length);
        floorShare = coreShare(spawn({selfPath().string(), "--floor"}, {}), 1.0, length);
    }
    state.counters["game_core"] = gameShare;
    state.counters["floor_core"] = floorShare;
    state.counters["game_x_floor"] = floorShare > 0.0 ? gameShare / floorShare : 0.0;
    if (gameShare < 0.0 || floorShare < 0.0) {
        state.SkipWithError("the game or the floor ended before it was measured");
    }
}
BENCHMARK(MainMenuCpu)->ArgName("rest")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--floor") {
        return floorMain();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
