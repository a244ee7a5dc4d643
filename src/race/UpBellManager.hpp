#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <optional>

namespace platform {
class Object;
}

namespace race {

/// The race screen's top strip: the level number and the player's money.
/// A name kept from the original design: docs/names.md says what it is.
class UpBellManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    void setTextNrLevel(std::int32_t _nrLvl);
    /// Money is shown capped at 999999.
    void setTextMoney(std::int32_t _hwMn);
    /// Shows the stored money.
    void refreshTextHwMnMoney();
    /// Follows the stored money while the strip is up, so a prize or a video's cash paid at
    /// the end of the race shows above the card at once.
    void frame() override;

    // Scene references, wired by the scene builder.
    platform::Object* textNrLevelObj = nullptr;
    platform::Object* textMoneyObj = nullptr;
    platform::Object* playerDataObj = nullptr;

  private:
    std::optional<std::int32_t> shownMoney;
};

} // namespace race
