#pragma once

#include <functional>

namespace playerdata {

/// The level screen's calls made by the panels that sit on it but keep their data here (the
/// upgrades, the shop). The level screen lives in screens/, above the player data, so the scene
/// builder hands these over (the level screen's `levelScreenCalls`). An empty one
/// does nothing, as when a panel is tested on its own.
struct LevelScreenCalls {
    /// Redraws the money the level screen shows.
    std::function<void()> refreshTextMoney;
    /// Plays the too-little-money warning.
    std::function<void()> animatorMoneyNoEnoughStart;
    /// Plays the rider's upgrade animation.
    std::function<void()> animatorUpgradeBumniStart;
};

/// Calls `call` when it is set.
inline void callIfSet(const std::function<void()>& call)
{
    if (call) {
        call();
    }
}

} // namespace playerdata
