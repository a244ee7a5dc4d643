#include "app/WindowLoop.hpp"

#include "app/GameRunner.hpp"

#include <algorithm>
#include <chrono>

namespace app {

void playInWindow(GameRunner& runner)
{
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!runner.quitRequested()) {
        const auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        dt = std::min(dt, 0.1f);
        runner.runFrameOf(dt > 0.0f ? dt : runner.frameDt());
    }
}

} // namespace app
