#include "app/WindowLoop.hpp"

#include "app/GameRunner.hpp"
#include "engine/render/Display.hpp"

#include <algorithm>
#include <chrono>

namespace app {

namespace {

/// A frame of a moving game longer than this is a stall (a dragged window): the game moves on
/// by this much only, so the riders are not flung.
constexpr double stallCap = 0.1;
/// The longest the loop sleeps at a stretch when nothing is due: a safety net that costs one
/// frame a second, never what keeps the game on time (deadlines and input do that).
constexpr double longestSleep = 1.0;

} // namespace

void playInWindow(GameRunner& runner)
{
    using clock = std::chrono::steady_clock;
    using seconds = std::chrono::duration<double>;
    platform::Display& display = runner.display();
    const double period = display.refreshSeconds();
    auto last = clock::now();
    // How long the loop meant to wait before this frame: a frame after a planned sleep moves
    // the clock on by the whole sleep, so a timed step it slept towards is met.
    double planned = 0.0;
    while (!runner.quitRequested()) {
        const auto start = clock::now();
        const double elapsed = seconds(start - last).count();
        last = start;
        const double dt = std::min(elapsed, std::max(stallCap, planned + stallCap));
        runner.runFrameOf(dt > 0.0 ? measuredFrameSeconds(dt) : runner.frameDt());
        if (runner.quitRequested()) {
            break;
        }
        // Frames come no faster than the screen refreshes: vertical sync holds a drawn frame
        // there already; an undrawn one, or a driver without vertical sync, waits here.
        const double used = seconds(clock::now() - start).count();
        const double due = std::min(runner.secondsUntilNextFrame(), longestSleep);
        const double wait = std::max(due, period) - used;
        planned = std::max(0.0, wait) + used;
        if (wait > 0.0) {
            display.waitForInput(wait);
        }
    }
}

} // namespace app
