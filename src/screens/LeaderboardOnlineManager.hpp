#pragma once

#include "engine/core/Component.hpp"

#include <array>
#include <cstdint>

namespace platform {
class References;
class Object;
} // namespace platform

namespace screens {

class GooglePlayGameManager;

/// The second path's button: submits the score 1 to the top-level board through
/// `GooglePlayGameManager`.
/// A name kept from the original design: docs/names.md says what it is.
class LeaderboardOnlineManager : public platform::Component {
  public:
    /// The button's handler.
    void leaderboardOnlineBtn();
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;
    /// The same five scores as `LOMgr::getTopAllLvl`; nothing calls it.
    std::array<std::int64_t, 5> getTopAllLvl();

    /// The player data's object; wired by the scene builder.
    platform::Object* playerData = nullptr;
    /// The lamps' manager; wired by the scene builder.
    GooglePlayGameManager* gpgMgr = nullptr;
};

} // namespace screens
