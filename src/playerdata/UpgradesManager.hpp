#pragma once

#include "engine/core/Component.hpp"
#include "playerdata/LevelScreenCalls.hpp"

#include <cstdint>

namespace platform {
class Object;
class Text;
} // namespace platform

namespace playerdata {

class PlayerData;
class ProgressDataManager;

/// The upgrade panel of the level screen: the engine-power and mass levels with the price of
/// each next step, and the two buttons that buy a step. The levels live in the player data
/// store; both upgrades share one price series and differ only in their caps (engine 1..31,
/// mass 1..26). Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class UpgradesManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Fetches the progress rules, their store and the four texts, and draws them.
    void start() override;

    /// Redraws both levels and prices ("max  " once an upgrade is at its top).
    void refreshTextUpgrades();
    /// The engine button: buys one engine step when it is below the cap and the money suffices.
    void buttonUpgradeEngine();
    /// The mass button: buys one mass step when it is below the cap and the money suffices.
    void buttonUpgradeMass();
    /// The purchase jingle and the rider's upgrade animation on the level screen.
    void upgradeEffects();

    void setTextEngineLvl(std::int32_t _lvl);
    void setTextMassLvl(std::int32_t _lvl);
    /// Price text: `_hwMn`, or "max  " when `_maxLvlFL`.
    void setTextEngineMoney(std::int32_t _hwMn, bool _maxLvlFL);
    void setTextMassMoney(std::int32_t _hwMn, bool _maxLvlFL);

    // Scene references, wired by the scene builder.
    platform::Object* progressDataObj = nullptr;
    platform::Object* textEngineLvlObj = nullptr;
    platform::Object* textEngineMoneyObj = nullptr;
    platform::Object* textMassLvlObj = nullptr;
    platform::Object* textMassMoneyObj = nullptr;
    /// The level screen's money text, money warning and rider's upgrade animation.
    LevelScreenCalls levelScreen;
    /// Holder of the interface sounds (`scenery::AudioClipsManager`); may be missing.
    platform::Object* audioClipsObj = nullptr;

  private:
    /// Fetches what is not yet known; the level screen may call before this panel has started.
    void fetch();
    /// One purchase from `level` with cap `cap`; `raise` stores the next level.
    template <class Raise>
    void buy(std::int32_t level, std::int32_t cap, const char* atCapLog, const char* shortLog,
             Raise raise);

    ProgressDataManager* progressData = nullptr;
    PlayerData* playerData = nullptr;
    platform::Text* textEngineLvl = nullptr;
    platform::Text* textEngineMoney = nullptr;
    platform::Text* textMassLvl = nullptr;
    platform::Text* textMassMoney = nullptr;
    /// Last engine level from which a step can be bought.
    static constexpr std::int32_t maxLvlEngine = 30;
    /// Last mass level from which a step can be bought.
    static constexpr std::int32_t maxLvlMass = 25;
};

} // namespace playerdata
